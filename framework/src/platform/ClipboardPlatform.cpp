/*
 * Chooses the share back-end for the running platform and keeps one shared instance, built at the
 * first instance() call; a platform switch after that affects only getPlatform().
 */
#include "ClipboardPlatform.h"

#include "ClipboardAndroid.h"
#include "ClipboardDesktop.h"
#include "RunningPlatform.h"

#include <QGlobalStatic>

#include <memory>

namespace {

struct ClipboardBackEnd
{
    // Without a parent, the object lives exactly as long as this holder.
    std::unique_ptr<ClipboardInterface> object { ClipboardPlatform::getPlatform() };
};

Q_GLOBAL_STATIC(ClipboardBackEnd, s_clipboardBackEnd)

} // namespace

ClipboardInterface *ClipboardPlatform::getPlatform()
{
    if (RunningPlatform::isAndroid())
        return new ClipboardAndroid;
    return new ClipboardDesktop;
}

ClipboardInterface *ClipboardPlatform::instance()
{
    return s_clipboardBackEnd()->object.get();
}
