#pragma once

#include "OrbitCameraControllerImpl.h"

namespace QGVImpl {

// Orbits a fixed location. An initial camera location gives the start distance and angles: the straight
// distance to the target, the heading from it towards the target and the pitch from straight down
// (GeographicLib's local frame at the target).
class OrbitLocationCameraControllerImpl : public OrbitCameraControllerImpl
{
    Q_OBJECT

public:
    OrbitLocationCameraControllerImpl();
    ~OrbitLocationCameraControllerImpl() override;

    std::shared_ptr<PointImpl> targetLocation() const { return m_target; }
    void setTargetLocation(const std::shared_ptr<PointImpl> &location);
    std::shared_ptr<PointImpl> initialCameraLocation() const { return m_initialCamera; }
    void setInitialCameraLocation(const std::shared_ptr<PointImpl> &location);

protected:
    std::shared_ptr<PointImpl> targetPoint() const override { return m_target; }

private:
    void placeFromInitialCamera();

    std::shared_ptr<PointImpl> m_target;
    std::shared_ptr<PointImpl> m_initialCamera;
};

} // namespace QGVImpl
