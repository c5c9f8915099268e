#pragma once

#include "OrbitCameraControllerImpl.h"

namespace QGVImpl {

class GeoElementImpl;

// Orbits a geo element: the target is the element's point geometry (for other geometries the centre of
// their extent) moved by the target offsets (metres east, north and up). The element's moves are followed
// (graphics announce theirs). setTargetOffsets animates the offsets like moveCamera.
class OrbitGeoElementCameraControllerImpl : public OrbitCameraControllerImpl
{
    Q_OBJECT

public:
    OrbitGeoElementCameraControllerImpl();
    ~OrbitGeoElementCameraControllerImpl() override;

    std::shared_ptr<GeoElementImpl> targetGeoElement() const { return m_element; }
    void setTargetGeoElement(const std::shared_ptr<GeoElementImpl> &element);

    bool isAutoHeadingEnabled() const { return m_autoHeading; }
    void setAutoHeadingEnabled(bool enabled) { m_autoHeading = enabled; }
    bool isAutoPitchEnabled() const { return m_autoPitch; }
    void setAutoPitchEnabled(bool enabled) { m_autoPitch = enabled; }
    bool isAutoRollEnabled() const { return m_autoRoll; }
    void setAutoRollEnabled(bool enabled) { m_autoRoll = enabled; }
    float targetVerticalScreenFactor() const { return m_verticalScreenFactor; }
    void setTargetVerticalScreenFactor(float factor) { m_verticalScreenFactor = factor; }

    double targetOffsetX() const { return m_offset[0]; }
    void setTargetOffsetX(double offset);
    double targetOffsetY() const { return m_offset[1]; }
    void setTargetOffsetY(double offset);
    double targetOffsetZ() const { return m_offset[2]; }
    void setTargetOffsetZ(double offset);

    std::shared_ptr<TaskWatcherImpl> setTargetOffsets(double x, double y, double z, float duration);

signals:
    void setTargetOffsetsCompleted(const QUuid &taskId, bool succeeded);

protected:
    std::shared_ptr<PointImpl> targetPoint() const override;

private:
    void setOffsets(double x, double y, double z);

    std::shared_ptr<GeoElementImpl> m_element;
    QMetaObject::Connection m_moves;
    bool m_autoHeading = true;
    bool m_autoPitch = true;
    bool m_autoRoll = true;
    float m_verticalScreenFactor = 0.5f;
    double m_offset[3] = { 0.0, 0.0, 0.0 };
};

} // namespace QGVImpl
