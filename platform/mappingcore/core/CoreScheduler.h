#pragma once

#include <QObject>
#include <QUuid>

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
    // As post(), for the completion of a task, so that a test can release that one alone.
    static void post(QObject *context, std::function<void()> completion, const QUuid &taskId);

    static void hold();
    static void release();
    // Whether completions are held now: while they are not, post() only queues.
    static bool holding();
    static int heldCount();
    // Queues the held completion of the task; false when none is held for it.
    static bool releaseOne(const QUuid &taskId);

    static void setNextLoadFailure(const std::shared_ptr<ErrorImpl> &error);
    static std::shared_ptr<ErrorImpl> takeNextLoadFailure();

    static void setInvalidWatcherNext(bool invalid);
    static bool takeInvalidWatcher();

    // A cancelled task still delivers its completion, as a real core may.
    static void setDeliverCancelled(bool deliver);
    static bool deliverCancelled();
    static void setRefuseNextCancel(bool refuse);
    static bool takeRefuseCancel();
};

} // namespace QGVImpl
