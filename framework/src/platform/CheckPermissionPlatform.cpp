/*
 * Chooses the Android or desktop permission check at run time and keeps one shared instance in a
 * global that is built lazily, so the platform found at the first instance() call holds for the
 * rest of the process.
 */
#include "CheckPermissionPlatform.h"

#include "CheckPermissionAndroid.h"
#include "CheckPermissionDesktop.h"
#include "RunningPlatform.h"

#include <QGlobalStatic>

#include <memory>

namespace {

struct CheckPermissionBackEnd
{
    // The object has no parent, so this holder is what deletes it.
    std::unique_ptr<CheckPermissionInterface> object { CheckPermissionPlatform::getPlatform() };
};

Q_GLOBAL_STATIC(CheckPermissionBackEnd, s_checkPermissionBackEnd)

} // namespace

CheckPermissionInterface *CheckPermissionPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new CheckPermissionAndroid;
    return new CheckPermissionDesktop;
}

CheckPermissionInterface *CheckPermissionPlatform::instance()
{
    return s_checkPermissionBackEnd()->object.get();
}
