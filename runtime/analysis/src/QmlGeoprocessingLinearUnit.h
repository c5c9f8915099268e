/*
 * Declares the QML type of a distance parameter whose unit can be set by enum value or as a unit
 * object.
 */
#pragma once

#include "QmlGeoprocessingParameter.h"

namespace QGVImpl {
class GeoprocessingLinearUnitImpl;
} // namespace QGVImpl

class QmlLinearUnit;

// As linearUnit is the default property, a unit object declared inside this type in QML is
// assigned to it without naming the property.
class QmlGeoprocessingLinearUnit : public QmlGeoprocessingParameter
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "linearUnit")

    Q_PROPERTY(double distance READ distance WRITE setDistance NOTIFY distanceChanged)
    Q_PROPERTY(QmlEnums::GeoprocessingLinearUnits unit READ unit WRITE setUnit NOTIFY unitChanged)
    Q_PROPERTY(QmlLinearUnit *linearUnit READ linearUnit WRITE setLinearUnit NOTIFY linearUnitChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingLinearUnit(QObject *parent = nullptr);
    QmlGeoprocessingLinearUnit(
        const std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl> &impl, QObject *parent);
    ~QmlGeoprocessingLinearUnit() override;

    QGVImpl::GeoprocessingLinearUnitImpl *rtGeoprocessingLinearUnitImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl> rtGeoprocessingLinearUnitImplSP() const;

    double distance() const;
    void setDistance(double distance);
    QmlEnums::GeoprocessingLinearUnits unit() const;
    void setUnit(QmlEnums::GeoprocessingLinearUnits unit);
    QmlLinearUnit *linearUnit() const;
    // Gives up this wrapper's share in the former core object, so a raw pointer taken from
    // rtGeoprocessingLinearUnitImpl() before the call must not be used after it.
    void setLinearUnit(QmlLinearUnit *linearUnit);

signals:
    void distanceChanged();
    void unitChanged();
    void linearUnitChanged();
};
