/*
 * Completions go through one process-wide state: post() queues them on the context's event loop at
 * once or, between hold() and release(), parks them in a list. release() and releaseOne() hand
 * parked entries to the same queued call, so a completion never runs inside the call that posts or
 * releases it. The state also carries the test switches; the take functions read a switch and
 * reset it in one step. Nothing locks this state, so calls must stay on one thread.
 */
#include "CoreScheduler.h"

#include "ErrorImpl.h"

#include <QPointer>
#include <QVector>

#include <utility>

namespace QGVImpl {

namespace {

// The QPointer turns null if the context is destroyed while its completion is parked, so the entry
// is dropped instead of queued on a dangling object.
struct HeldCompletion
{
    QPointer<QObject> context;
    std::function<void()> completion;
    QUuid taskId;
};

struct SchedulerState
{
    bool held = false;
    QVector<HeldCompletion> heldCompletions;
    std::shared_ptr<ErrorImpl> nextLoadFailure;
    bool invalidWatcherNext = false;
    bool deliverCancelled = false;
    bool refuseNextCancel = false;
};

SchedulerState &state()
{
    static SchedulerState s;
    return s;
}

void queue(QObject *context, std::function<void()> completion)
{
    // Qt discards the queued call if context dies first, which is why a completion may capture its
    // context as a raw pointer.
    QMetaObject::invokeMethod(context, std::move(completion), Qt::QueuedConnection);
}

} // namespace

void CoreScheduler::post(QObject *context, std::function<void()> completion)
{
    post(context, std::move(completion), QUuid());
}

void CoreScheduler::post(QObject *context, std::function<void()> completion, const QUuid &taskId)
{
    if (!context || !completion)
        return;
    if (state().held) {
        state().heldCompletions.append({ context, std::move(completion), taskId });
        return;
    }
    queue(context, std::move(completion));
}

bool CoreScheduler::releaseOne(const QUuid &taskId)
{
    auto &held = state().heldCompletions;
    for (int i = 0; i < held.size(); ++i) {
        // Completions posted without a task carry a null id, so a null taskId must match nothing;
        // those entries leave only through release().
        if (!taskId.isNull() && held.at(i).taskId == taskId) {
            const HeldCompletion entry = held.takeAt(i);
            // A vanished context still counts as released: the entry is gone and the result is
            // true, though nothing was queued.
            if (entry.context)
                queue(entry.context, entry.completion);
            return true;
        }
    }
    return false;
}

void CoreScheduler::hold()
{
    state().held = true;
}

bool CoreScheduler::holding()
{
    return state().held;
}

void CoreScheduler::release()
{
    state().held = false;
    // The list is emptied before queueing, and entries go out in the order they were posted.
    const QVector<HeldCompletion> held = std::exchange(state().heldCompletions, {});
    for (const HeldCompletion &entry : held) {
        if (entry.context)
            queue(entry.context, entry.completion);
    }
}

int CoreScheduler::heldCount()
{
    return state().heldCompletions.size();
}

void CoreScheduler::setNextLoadFailure(const std::shared_ptr<ErrorImpl> &error)
{
    state().nextLoadFailure = error;
}

std::shared_ptr<ErrorImpl> CoreScheduler::takeNextLoadFailure()
{
    // One shot: the first load to ask gets the failure, the next gets null.
    return std::exchange(state().nextLoadFailure, nullptr);
}

void CoreScheduler::setInvalidWatcherNext(bool invalid)
{
    state().invalidWatcherNext = invalid;
}

bool CoreScheduler::takeInvalidWatcher()
{
    return std::exchange(state().invalidWatcherNext, false);
}

void CoreScheduler::setDeliverCancelled(bool deliver)
{
    state().deliverCancelled = deliver;
}

bool CoreScheduler::deliverCancelled()
{
    return state().deliverCancelled;
}

void CoreScheduler::setRefuseNextCancel(bool refuse)
{
    state().refuseNextCancel = refuse;
}

bool CoreScheduler::takeRefuseCancel()
{
    return std::exchange(state().refuseNextCancel, false);
}

} // namespace QGVImpl
