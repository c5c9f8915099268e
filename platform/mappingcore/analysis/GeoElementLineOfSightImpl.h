#pragma once

#include "LineOfSightImpl.h"

#include <functional>
#include <memory>

namespace QGVImpl {

class GeoElementImpl;

// A line of sight between two geo elements: each end is its element's point geometry moved by its offsets
// (metres east, north and up at the point). An element without a point geometry leaves its end missing.
// The ends follow the elements' moves (graphics announce theirs).
class GeoElementLineOfSightImpl : public LineOfSightImpl
{
    Q_OBJECT

public:
    GeoElementLineOfSightImpl();
    ~GeoElementLineOfSightImpl() override;

    std::shared_ptr<GeoElementImpl> observerGeoElement() const { return m_observer; }
    void setObserverGeoElement(const std::shared_ptr<GeoElementImpl> &element);
    std::shared_ptr<GeoElementImpl> targetGeoElement() const { return m_target; }
    void setTargetGeoElement(const std::shared_ptr<GeoElementImpl> &element);

    double observerOffsetX() const { return m_observerOffset[0]; }
    void setObserverOffsetX(double offset) { setOffset(m_observerOffset[0], offset); }
    double observerOffsetY() const { return m_observerOffset[1]; }
    void setObserverOffsetY(double offset) { setOffset(m_observerOffset[1], offset); }
    double observerOffsetZ() const { return m_observerOffset[2]; }
    void setObserverOffsetZ(double offset) { setOffset(m_observerOffset[2], offset); }
    double targetOffsetX() const { return m_targetOffset[0]; }
    void setTargetOffsetX(double offset) { setOffset(m_targetOffset[0], offset); }
    double targetOffsetY() const { return m_targetOffset[1]; }
    void setTargetOffsetY(double offset) { setOffset(m_targetOffset[1], offset); }
    double targetOffsetZ() const { return m_targetOffset[2]; }
    void setTargetOffsetZ(double offset) { setOffset(m_targetOffset[2], offset); }

    // The element's point moved by the offsets (east, north, up in metres); false without a point.
    static bool elementPosition(
        const std::shared_ptr<GeoElementImpl> &element, const double offset[3], Position *position);
    // A connection that calls back when a graphic moves; none for other elements.
    static QMetaObject::Connection followElement(
        const std::shared_ptr<GeoElementImpl> &element, QObject *context, const std::function<void()> &moved);

protected:
    bool currentEnds(Position *observer, Position *target) const override;

private:
    void setOffset(double &field, double offset);

    std::shared_ptr<GeoElementImpl> m_observer;
    std::shared_ptr<GeoElementImpl> m_target;
    QMetaObject::Connection m_observerMoves;
    QMetaObject::Connection m_targetMoves;
    double m_observerOffset[3] = { 0.0, 0.0, 0.0 };
    double m_targetOffset[3] = { 0.0, 0.0, 0.0 };
};

} // namespace QGVImpl
