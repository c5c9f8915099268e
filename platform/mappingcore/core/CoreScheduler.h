#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace QGVImpl {

class ErrorImpl;

// Delivers the ends of the core's asynchronous work (loads, tasks) on the event loop, always queued,
// and keeps the switches that TestHooks sets. GUI thread only.
class CoreScheduler
{
public:
    // Runs completion later on context's thread; dropped when context is gone by then.
    static void post(QObject *context, std::function<void()> completion);

    static void hold();
    static void release();
    static int heldCount();

    static void setNextLoadFailure(const std::shared_ptr<ErrorImpl> &error);
    static std::shared_ptr<ErrorImpl> takeNextLoadFailure();

    static void setInvalidWatcherNext(bool invalid);
    static bool takeInvalidWatcher();
};

} // namespace QGVImpl
