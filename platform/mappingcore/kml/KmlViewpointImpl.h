#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QtGlobal>

#include <memory>

namespace QGVImpl {

class PointImpl;

// A KML Camera (type Camera, the camera's own position) or LookAt (type LookAt, the target with the range
// from it). Angles in degrees as the document gives them; range and altitude in metres.
class KmlViewpointImpl : public ObjectImpl
{
    Q_OBJECT

public:
    KmlViewpointImpl(Qelvo::TerrikRuntime::KmlViewpointType type, const std::shared_ptr<PointImpl> &location);
    ~KmlViewpointImpl() override;

    Qelvo::TerrikRuntime::KmlViewpointType type() const { return m_type; }
    std::shared_ptr<PointImpl> location() const { return m_location; }
    Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode() const { return m_altitudeMode; }
    double heading() const { return m_heading; }
    double pitch() const { return m_pitch; }
    double roll() const { return m_roll; }
    double range() const { return m_range; }

    void setAltitudeMode(Qelvo::TerrikRuntime::KmlAltitudeMode mode) { m_altitudeMode = mode; }
    void setAngles(double heading, double pitch, double roll)
    {
        m_heading = heading;
        m_pitch = pitch;
        m_roll = roll;
    }
    void setRange(double range) { m_range = range; }

private:
    Qelvo::TerrikRuntime::KmlViewpointType m_type;
    std::shared_ptr<PointImpl> m_location;
    Qelvo::TerrikRuntime::KmlAltitudeMode m_altitudeMode
        = Qelvo::TerrikRuntime::KmlAltitudeMode::KmlAltitudeModeClampToGround;
    double m_heading = 0.0;
    double m_pitch = 0.0;
    double m_roll = 0.0;
    double m_range = qQNaN();
};

} // namespace QGVImpl
