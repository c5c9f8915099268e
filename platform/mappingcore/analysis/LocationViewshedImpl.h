#pragma once

#include "ViewshedImpl.h"

#include <memory>

namespace QGVImpl {

class CameraImpl;
class PointImpl;

// A viewshed from a fixed point (taken to WGS 84; a missing z counts as 0) with a heading and a pitch. A
// camera, initial or later, gives all three at once.
class LocationViewshedImpl : public ViewshedImpl
{
    Q_OBJECT

public:
    LocationViewshedImpl();
    ~LocationViewshedImpl() override;

    std::shared_ptr<PointImpl> location() const { return m_location; }
    void setLocation(const std::shared_ptr<PointImpl> &location);
    double heading() const { return m_heading; }
    void setHeading(double heading);
    double pitch() const { return m_pitch; }
    void setPitch(double pitch);
    std::shared_ptr<CameraImpl> initCamera() const { return m_initCamera; }
    void setInitCamera(const std::shared_ptr<CameraImpl> &camera);
    // Observes from the camera's location along its heading and pitch; an empty camera changes nothing.
    void updateFromCamera(const std::shared_ptr<CameraImpl> &camera);

protected:
    bool currentObserver(Observer *observer) const override;

private:
    std::shared_ptr<PointImpl> m_location;
    double m_heading = 0.0;
    double m_pitch = 90.0;
    std::shared_ptr<CameraImpl> m_initCamera;
};

} // namespace QGVImpl
