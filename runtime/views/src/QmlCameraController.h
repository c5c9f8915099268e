#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class CameraControllerImpl;
} // namespace QGVImpl

// Base of the camera controllers of a scene view ("CameraController", not creatable). Not one-to-one: each
// wrapper is new and keeps its own operation statuses.
class QmlCameraController : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::CameraControllerType cameraControllerType READ cameraControllerType CONSTANT)

public:
    explicit QmlCameraController(QObject *parent = nullptr);
    QmlCameraController(const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent);
    ~QmlCameraController() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::CameraControllerImpl *rtCameraControllerImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::CameraControllerImpl> rtCameraControllerImplSP() const { return m_impl; }

    QmlEnums::CameraControllerType cameraControllerType() const;

private:
    std::shared_ptr<QGVImpl::CameraControllerImpl> m_impl;
};

// The default controller: the view's own navigation moves the camera ("GlobeCameraController").
class QmlGlobeCameraController : public QmlCameraController
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QmlGlobeCameraController(QObject *parent = nullptr);
    QmlGlobeCameraController(const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent);
    ~QmlGlobeCameraController() override;
};

// The road from a core controller to a new wrapper of its kind.
class QmlCameraControllerFactory
{
public:
    QmlCameraControllerFactory() = delete;
    // A new wrapper owned by JavaScript; null for null or an unknown kind.
    static QmlCameraController *create(const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl);
};
