/*
 * Wraps core camera controllers for QML. A script either constructs a globe controller, which
 * makes its own core object, or receives a wrapper from the factory, which picks the wrapper class
 * from the core object's type. Wrappers share ownership of the core controller, so it lives at
 * least as long as they do.
 */
#include "QmlCameraController.h"

#include "CameraControllerImpl.h"
#include "QmlOrbitGeoElementCameraController.h"
#include "QmlOrbitLocationCameraController.h"

#include <QQmlEngine>

// Leaves m_impl empty: the type then reads CameraControllerTypeUnknown and the core accessors
// return null.
QmlCameraController::QmlCameraController(QObject *parent)
    : QmlObject(parent)
{ }

QmlCameraController::QmlCameraController(
    const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlCameraController::~QmlCameraController() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCameraController::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::CameraControllerType QmlCameraController::cameraControllerType() const
{
    // The cast carries the number over unchanged, so both enums must give the same kind the same
    // value.
    return m_impl ? static_cast<QmlEnums::CameraControllerType>(m_impl->cameraControllerType())
                  : QmlEnums::CameraControllerType::CameraControllerTypeUnknown;
}

QmlGlobeCameraController::QmlGlobeCameraController(QObject *parent)
    : QmlGlobeCameraController(std::make_shared<QGVImpl::GlobeCameraControllerImpl>(), parent)
{ }

QmlGlobeCameraController::QmlGlobeCameraController(
    const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl, QObject *parent)
    : QmlCameraController(impl, parent)
{ }

QmlGlobeCameraController::~QmlGlobeCameraController() = default;

QmlCameraController *QmlCameraControllerFactory::create(
    const std::shared_ptr<QGVImpl::CameraControllerImpl> &impl)
{
    if (!impl)
        return nullptr;
    QmlCameraController *wrapper = nullptr;
    switch (impl->cameraControllerType()) {
    case QGVImpl::CameraControllerImpl::Type::Globe:
        wrapper = new QmlGlobeCameraController(impl, nullptr);
        break;
    case QGVImpl::CameraControllerImpl::Type::OrbitGeoElement:
        wrapper = new QmlOrbitGeoElementCameraController(impl, nullptr);
        break;
    case QGVImpl::CameraControllerImpl::Type::OrbitLocation:
        wrapper = new QmlOrbitLocationCameraController(impl, nullptr);
        break;
    default:
        return nullptr;
    }
    // The wrapper has no parent, so the engine is told that it may collect it; by default an
    // object read through a property would stay with C++ and nobody would delete it.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}
