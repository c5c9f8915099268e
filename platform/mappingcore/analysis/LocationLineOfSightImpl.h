#pragma once

#include "LineOfSightImpl.h"

#include <memory>

namespace QGVImpl {

class PointImpl;

// A line of sight between two fixed points (taken to WGS 84; a missing z counts as 0).
class LocationLineOfSightImpl : public LineOfSightImpl
{
    Q_OBJECT

public:
    LocationLineOfSightImpl();
    ~LocationLineOfSightImpl() override;

    std::shared_ptr<PointImpl> observerLocation() const { return m_observer; }
    void setObserverLocation(const std::shared_ptr<PointImpl> &location);
    std::shared_ptr<PointImpl> targetLocation() const { return m_target; }
    void setTargetLocation(const std::shared_ptr<PointImpl> &location);

protected:
    bool currentEnds(Position *observer, Position *target) const override;

private:
    std::shared_ptr<PointImpl> m_observer;
    std::shared_ptr<PointImpl> m_target;
};

} // namespace QGVImpl
