/*
 * Turns the process-wide stay-awake state on and off, through a window flag on Android and through
 * a display request elsewhere. setStayAwake screens the call, then one of the two platform setters
 * does the work and records the new value in mStayAwake.
 */
#include "PlatformPrivate.h"

#include "AndroidStandIn.h"
#include "DisplayRequest.h"
#include "PlatformUtility.h"
#include "RunningPlatform.h"

#include <QDebug>

#include <memory>

bool PlatformPrivate::mStayAwake = false;

namespace {

constexpr int kFlagKeepScreenOn = 128;

// The process's display request, empty until first needed and again after a failed call.
std::unique_ptr<PalloraWindows::DisplayRequest> &displayRequest()
{
    static std::unique_ptr<PalloraWindows::DisplayRequest> request;
    return request;
}

} // namespace

int PlatformPrivate::setStayAwake(bool stayAwake)
{
    // A repeated value ends here: a second true would otherwise make another active request.
    if (stayAwake == mStayAwake)
        return Success;
    if (stayAwake && !PlatformUtility::isApplicationForeground())
        return ApplicationHidden;
    return RunningPlatform::isAndroid() ? setStayAwakeAndroid(stayAwake)
                                        : setStayAwakeDisplayRequest(stayAwake);
}

int PlatformPrivate::setStayAwakeAndroid(bool stayAwake)
{
    // A window's flags may be changed only on Android's UI thread, hence the hop; stayAwake is
    // captured by value so that the task does not depend on this call's frame.
    PalloraAndroid::runOnAndroidThread([stayAwake] {
        const PalloraAndroid::JniObject window
            = PalloraAndroid::androidActivity().callObjectMethod("getWindow", "()Landroid/view/Window;");
        if (window.isValid())
            window.callMethod<void>(stayAwake ? "addFlags" : "clearFlags", "(I)V", kFlagKeepScreenOn);
    });
    mStayAwake = stayAwake;
    return Success;
}

int PlatformPrivate::setStayAwakeDisplayRequest(bool stayAwake)
{
    std::unique_ptr<PalloraWindows::DisplayRequest> &request = displayRequest();
    // The request object is made on first use and kept for later calls, so a release goes to the
    // object that made the request.
    if (!request)
        request = PalloraWindows::DisplayRequest::activate();
    if (!request) {
        qWarning() << Q_FUNC_INFO << "No display request: the session bus cannot be reached";
        return Failed;
    }
    if (!(stayAwake ? request->requestActive() : request->requestRelease())) {
        qWarning() << Q_FUNC_INFO << request->errorString();
        // Hold nothing, so that the next request starts afresh.
        request.reset();
        return Failed;
    }
    mStayAwake = stayAwake;
    return Success;
}
