/*
 * Fixes each controller's type at construction; the member is const, so a controller never changes
 * its kind.
 */
#include "CameraControllerImpl.h"

namespace QGVImpl {

CameraControllerImpl::CameraControllerImpl(Type type)
    : m_type(type)
{ }

CameraControllerImpl::~CameraControllerImpl() = default;

GlobeCameraControllerImpl::GlobeCameraControllerImpl()
    : CameraControllerImpl(Type::Globe)
{ }

GlobeCameraControllerImpl::~GlobeCameraControllerImpl() = default;

} // namespace QGVImpl
