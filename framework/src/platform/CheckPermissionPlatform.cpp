#include "CheckPermissionPlatform.h"

#include "CheckPermissionAndroid.h"
#include "CheckPermissionDesktop.h"
#include "RunningPlatform.h"

#include <QGlobalStatic>

#include <memory>

namespace {

struct BackEnd
{
    std::unique_ptr<CheckPermissionInterface> object { CheckPermissionPlatform::getPlatform() };
};

Q_GLOBAL_STATIC(BackEnd, s_backEnd)

} // namespace

CheckPermissionInterface *CheckPermissionPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new CheckPermissionAndroid;
    return new CheckPermissionDesktop;
}

CheckPermissionInterface *CheckPermissionPlatform::instance()
{
    return s_backEnd()->object.get();
}
