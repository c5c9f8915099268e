#include "TaskWatcherImpl.h"

#include "CoreScheduler.h"
#include "TaskGate.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

namespace QGVImpl {

namespace {

// The core's own pool, so that its work never waits behind (or holds up) what an app puts on Qt's global
// pool. It outlives every owner: at exit it waits for running work, which the owners' ends have cancelled.
QThreadPool &workers()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return true;
    }();
    Q_UNUSED(sized)
    return pool;
}

// The work's hand-overs between the threads go through Qt's queues; these flags make each one also a
// release and an acquire of our own, which ThreadSanitizer sees (it does not see inside Qt).
using HandOver = std::shared_ptr<std::atomic_bool>;

class WorkRunnable : public QRunnable
{
public:
    WorkRunnable(TaskWatcherImpl *watcher, std::function<void(const TaskCancel &)> work, TaskCancel cancel,
        std::function<void()> ended, HandOver handedBack)
        : m_watcher(watcher)
        , m_work(std::move(work))
        , m_cancel(std::move(cancel))
        , m_ended(std::move(ended))
        , m_handedBack(std::move(handedBack))
    {
        setAutoDelete(true);
        m_handedOver.store(true, std::memory_order_release);
    }

    void run() override
    {
        m_handedOver.load(std::memory_order_acquire);
        if (!m_cancel.isCancelled())
            m_work(m_cancel);
        // What the work holds goes here, before the hand-back: its result is the owner thread's from then on.
        m_work = nullptr;
        m_handedBack->store(true, std::memory_order_release);
        // The watcher keeps itself alive until it has run this, and is not touched here otherwise.
        QMetaObject::invokeMethod(m_watcher, std::move(m_ended), Qt::QueuedConnection);
    }

private:
    TaskWatcherImpl *m_watcher;
    std::function<void(const TaskCancel &)> m_work;
    TaskCancel m_cancel;
    std::function<void()> m_ended;
    HandOver m_handedBack;
    std::atomic_bool m_handedOver { false };
};

} // namespace

TaskWatcherImpl::TaskWatcherImpl() = default;

TaskWatcherImpl::TaskWatcherImpl(std::function<void()> cancelHandler)
    : m_taskId(QUuid::createUuid())
    , m_cancelHandler(std::move(cancelHandler))
{ }

TaskWatcherImpl::~TaskWatcherImpl() = default;

bool TaskWatcherImpl::cancel()
{
    if (!isValid() || m_done || CoreScheduler::takeRefuseCancel())
        return false;
    m_done = true;
    // A core that delivers cancelled tasks lets their work run to its end.
    if (!CoreScheduler::deliverCancelled())
        m_cancel.raise();
    if (m_cancelHandler)
        m_cancelHandler();
    emit taskCompleted();
    return true;
}

void TaskWatcherImpl::finish()
{
    if (!isValid() || m_done)
        return;
    m_done = true;
    emit taskCompleted();
}

int TaskWatcherImpl::workerCount()
{
    return workers().maxThreadCount();
}

std::shared_ptr<TaskWatcherImpl> TaskWatcherImpl::start(QObject *owner,
    std::function<void(const QUuid &)> deliver, std::function<void()> cancelHandler,
    const std::shared_ptr<TaskGate> &gate)
{
    if (!owner || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();

    auto watcher = std::make_shared<TaskWatcherImpl>(std::move(cancelHandler));
    // An operation of an object that goes away ends with it.
    connect(owner, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    // The watcher is kept alive by the pending delivery, so the outcome arrives even when nobody holds it.
    const QUuid taskId = watcher->taskId();
    CoreScheduler::post(
        owner,
        [watcher, deliver = std::move(deliver), gate]() {
            auto run = [watcher, deliver]() {
                if (watcher->isDone() && !CoreScheduler::deliverCancelled())
                    return;
                if (deliver)
                    deliver(watcher->taskId());
                watcher->finish();
            };
            if (gate)
                gate->runExclusive(std::move(run));
            else
                run();
        },
        taskId);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> TaskWatcherImpl::startOnWorker(QObject *owner,
    std::function<void(const TaskCancel &)> work, std::function<void(const QUuid &)> deliver,
    const std::shared_ptr<TaskGate> &gate)
{
    if (!owner || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();

    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    TaskWatcherImpl *raw = watcher.get();
    raw->m_self = watcher;
    raw->m_gate = gate;
    raw->m_deliver = std::move(deliver);
    // An operation of an object that goes away ends with it, and so does its work; nothing is delivered.
    connect(owner, &QObject::destroyed, raw, [raw]() {
        raw->m_cancel.raise();
        raw->m_released = false;
        raw->finish();
    });
    // The delivery may go once the work has ended (its end arrives queued, so never inside this call). While
    // a test holds completions it also waits for this task's release, posted before the work begins so that
    // it never trails a work's end. Otherwise the release needs no turn of the event loop of its own.
    if (CoreScheduler::holding()) {
        CoreScheduler::post(
            owner,
            [watcher]() {
                watcher->m_released = true;
                if (watcher->m_workEnded)
                    watcher->deliverWork();
            },
            raw->taskId());
    } else {
        raw->m_released = true;
    }

    auto begin = [raw, work = std::move(work)]() mutable {
        const HandOver handedBack = std::make_shared<std::atomic_bool>(false);
        workers().start(new WorkRunnable(
            raw, std::move(work), raw->m_cancel,
            [raw, handedBack]() {
                handedBack->load(std::memory_order_acquire);
                raw->workEnded();
            },
            handedBack));
    };
    if (gate)
        gate->enterShared(std::move(begin));
    else
        begin();
    return watcher;
}

void TaskWatcherImpl::workEnded()
{
    // The last hold of a watcher nobody else keeps goes at the end of this turn.
    const auto self = std::move(m_self);
    m_workEnded = true;
    if (const auto gate = std::move(m_gate))
        gate->leaveShared();
    if (m_released)
        deliverWork();
}

void TaskWatcherImpl::deliverWork()
{
    auto deliver = std::move(m_deliver);
    m_deliver = nullptr;
    // Dropping deliver frees a cancelled operation's result.
    if (!deliver || (m_done && !CoreScheduler::deliverCancelled()))
        return;
    deliver(m_taskId);
    finish();
}

} // namespace QGVImpl
