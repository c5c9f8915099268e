#include "SysInfoPlatform.h"

#include "RunningPlatform.h"
#include "SysInfoAndroid.h"
#include "SysInfoDesktop.h"

#include <QGlobalStatic>

#include <memory>

namespace {

struct BackEnd
{
    std::unique_ptr<SysInfoInterface> object { SysInfoPlatform::getPlatform() };
};

Q_GLOBAL_STATIC(BackEnd, s_backEnd)

} // namespace

SysInfoInterface *SysInfoPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new SysInfoAndroid;
    return new SysInfoDesktop;
}

SysInfoInterface *SysInfoPlatform::instance()
{
    return s_backEnd()->object.get();
}
