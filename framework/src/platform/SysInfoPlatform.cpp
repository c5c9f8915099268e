/*
 * Chooses the system information back-end for the running platform and keeps one shared instance,
 * built at the first instance() call and not exchanged afterwards.
 */
#include "SysInfoPlatform.h"

#include "RunningPlatform.h"
#include "SysInfoAndroid.h"
#include "SysInfoDesktop.h"

#include <QGlobalStatic>

#include <memory>

namespace {

struct SysInfoBackEnd
{
    // Deletes the parentless object when the global goes.
    std::unique_ptr<SysInfoInterface> object { SysInfoPlatform::getPlatform() };
};

Q_GLOBAL_STATIC(SysInfoBackEnd, s_sysInfoBackEnd)

} // namespace

SysInfoInterface *SysInfoPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new SysInfoAndroid;
    return new SysInfoDesktop;
}

SysInfoInterface *SysInfoPlatform::instance()
{
    return s_sysInfoBackEnd()->object.get();
}
