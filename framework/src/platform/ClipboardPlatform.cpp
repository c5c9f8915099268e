#include "ClipboardPlatform.h"

#include "ClipboardAndroid.h"
#include "ClipboardDesktop.h"
#include "RunningPlatform.h"

#include <QGlobalStatic>

#include <memory>

namespace {

struct BackEnd
{
    std::unique_ptr<ClipboardInterface> object { ClipboardPlatform::getPlatform() };
};

Q_GLOBAL_STATIC(BackEnd, s_backEnd)

} // namespace

ClipboardInterface *ClipboardPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new ClipboardAndroid;
    return new ClipboardDesktop;
}

ClipboardInterface *ClipboardPlatform::instance()
{
    return s_backEnd()->object.get();
}
