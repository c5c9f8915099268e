#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class CameraImpl;

// How a scene view's camera moves. The globe controller leaves the camera to the view's own navigation
// (drag turns the globe, the wheel zooms toward the pointer); the orbit controllers place it around a
// target. cameraChanged follows every change of the camera a controller places.
class CameraControllerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // The CameraControllerType numbers.
    enum class Type { Unknown = -1, Globe = 1, OrbitGeoElement = 2, OrbitLocation = 3 };

    ~CameraControllerImpl() override;

    Type cameraControllerType() const { return m_type; }
    // The camera the controller places; null for the globe controller and while an orbit has no target.
    virtual std::shared_ptr<CameraImpl> camera() const { return nullptr; }

signals:
    void cameraChanged();

protected:
    explicit CameraControllerImpl(Type type);

private:
    const Type m_type;
};

// The default controller of a scene view.
class GlobeCameraControllerImpl : public CameraControllerImpl
{
    Q_OBJECT

public:
    GlobeCameraControllerImpl();
    ~GlobeCameraControllerImpl() override;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CameraControllerImpl>)
