#pragma once

#include "NetworkValue.h"
#include "ObjectImpl.h"

#include <QHash>

#include <memory>

namespace QGVImpl {

class PointImpl;
class PolygonImpl;
class PolylineImpl;

// A barrier: type 0 (restriction) closes what it covers, type 1 (cost adjustment) adds cost. A point barrier
// adds its added cost of the impedance when passed; line and area barriers scale the impedance of the edges
// they cross by their scale factor (1 when none is set).
template<typename Geometry>
class BarrierValues : public ObjectImpl
{
public:
    QGV_NETWORK_VALUE(std::shared_ptr<Geometry>, geometry, setGeometry, nullptr)
    QGV_NETWORK_VALUE(int, barrierType, setBarrierType, 0)
    QGV_NETWORK_VALUE(QString, name, setName, {})
};

class PointBarrierImpl : public BarrierValues<PointImpl>
{
    Q_OBJECT

public:
    PointBarrierImpl() = default;
    ~PointBarrierImpl() override = default;

    double addedCost(const QString &attributeName) const { return m_addedCosts.value(attributeName, 0); }
    void setAddedCost(const QString &attributeName, double cost) { m_addedCosts.insert(attributeName, cost); }

    QGV_NETWORK_VALUE(int, curbApproach, setCurbApproach, 0)
    QGV_NETWORK_VALUE(int, locationStatus, setLocationStatus, 0)

private:
    QHash<QString, double> m_addedCosts;
};

// Line and area barriers.
template<typename Geometry>
class ScalingBarrierValues : public BarrierValues<Geometry>
{
public:
    double scaleFactorForCost(const QString &attributeName) const { return m_scales.value(attributeName, 1); }
    void setScaleFactorForCost(const QString &attributeName, double scale)
    {
        m_scales.insert(attributeName, scale);
    }

private:
    QHash<QString, double> m_scales;
};

class PolylineBarrierImpl : public ScalingBarrierValues<PolylineImpl>
{
    Q_OBJECT

public:
    PolylineBarrierImpl() = default;
    ~PolylineBarrierImpl() override = default;
};

class PolygonBarrierImpl : public ScalingBarrierValues<PolygonImpl>
{
    Q_OBJECT

public:
    PolygonBarrierImpl() = default;
    ~PolygonBarrierImpl() override = default;
};

} // namespace QGVImpl
