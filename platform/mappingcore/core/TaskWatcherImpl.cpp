#include "TaskWatcherImpl.h"

#include "CoreScheduler.h"
#include "TaskGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QRandomGenerator>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace QGVImpl {

// Where the workers hand finished work back to one thread. A worker queues the watcher and wakes the thread
// only when no wake-up is pending, so a burst of short tasks costs the thread a few events, not one each;
// the thread then ends the works one at a time, in the order they were queued.
class WorkInbox
{
public:
    // The inbox of the calling thread, made on its first use there.
    static std::shared_ptr<WorkInbox> ofCurrentThread();

    // Any thread.
    void push(TaskWatcherImpl *watcher);
    // The inbox's thread: ends what was queued when the wake-up was sent.
    void drain();
    // The inbox's thread, at its end: later hand-backs are dropped (their watchers are never freed).
    void close();

private:
    class Receiver;

    // With the lock held.
    void wake();

    std::mutex m_mutex;
    std::deque<TaskWatcherImpl *> m_ended;
    bool m_wakePending = false;
    QObject *m_receiver = nullptr;
};

class WorkInbox::Receiver : public QObject
{
public:
    explicit Receiver(WorkInbox *inbox)
        : m_inbox(inbox)
    { }

    static QEvent::Type wakeType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != wakeType())
            return QObject::event(event);
        m_inbox->drain();
        return true;
    }

private:
    WorkInbox *m_inbox;
};

std::shared_ptr<WorkInbox> WorkInbox::ofCurrentThread()
{
    struct Holder
    {
        std::shared_ptr<WorkInbox> inbox;
        std::unique_ptr<QObject> receiver;

        ~Holder()
        {
            if (inbox)
                inbox->close();
        }
    };
    thread_local Holder holder;
    if (!holder.inbox) {
        holder.inbox = std::make_shared<WorkInbox>();
        holder.receiver = std::make_unique<Receiver>(holder.inbox.get());
        holder.inbox->m_receiver = holder.receiver.get();
    }
    return holder.inbox;
}

void WorkInbox::push(TaskWatcherImpl *watcher)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_receiver)
        return;
    m_ended.push_back(watcher);
    if (!m_wakePending)
        wake();
}

void WorkInbox::wake()
{
    m_wakePending = true;
    QCoreApplication::postEvent(m_receiver, new QEvent(Receiver::wakeType()));
}

void WorkInbox::drain()
{
    size_t count = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_wakePending = false;
        // What arrives from here on waits for the next wake-up, so that a steady stream of ends never starves
        // the thread's other events.
        count = m_ended.size();
    }
    while (count-- > 0) {
        TaskWatcherImpl *watcher = nullptr;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_ended.empty())
                return;
            watcher = m_ended.front();
            m_ended.pop_front();
            // An end may run an event loop of its own (a wait in a slot): the rest must reach that loop too.
            if (!m_ended.empty() && !m_wakePending)
                wake();
        }
        watcher->workEnded();
    }
}

void WorkInbox::close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
    m_ended.clear();
}

// The operations of one owner that may still end, so that the owner's end ends them: one connection to the
// owner's end for all its operations, not one each. The owner's thread only.
class OwnerTasks
{
public:
    static void add(QObject *owner, TaskWatcherImpl *watcher)
    {
        OwnerTasks *&tasks = (*byOwner())[owner];
        if (!tasks) {
            tasks = new OwnerTasks;
            QObject::connect(owner, &QObject::destroyed, [owner]() {
                if (const std::unique_ptr<OwnerTasks> ended { byOwner()->take(owner) })
                    ended->endAll();
                // What an end started on the going owner stays unended, as a connection made then would, and
                // the next object at the owner's address starts afresh.
                if (const std::unique_ptr<OwnerTasks> late { byOwner()->take(owner) }) {
                    while (TaskWatcherImpl *watcher = late->m_first)
                        remove(watcher);
                }
            });
        }
        watcher->m_ownerTasks = tasks;
        watcher->m_previousOfOwner = tasks->m_last;
        (tasks->m_last ? tasks->m_last->m_nextOfOwner : tasks->m_first) = watcher;
        tasks->m_last = watcher;
    }

    static void remove(TaskWatcherImpl *watcher)
    {
        OwnerTasks *tasks = std::exchange(watcher->m_ownerTasks, nullptr);
        if (!tasks)
            return;
        TaskWatcherImpl *previous = std::exchange(watcher->m_previousOfOwner, nullptr);
        TaskWatcherImpl *next = std::exchange(watcher->m_nextOfOwner, nullptr);
        (previous ? previous->m_nextOfOwner : tasks->m_first) = next;
        (next ? next->m_previousOfOwner : tasks->m_last) = previous;
    }

private:
    // Never freed: an owner may end after the thread's own objects at exit.
    static QHash<QObject *, OwnerTasks *> *byOwner()
    {
        thread_local auto *owners = new QHash<QObject *, OwnerTasks *>;
        return owners;
    }

    void endAll()
    {
        // In the order the operations started; an end may free other watchers, which then leave the list.
        while (TaskWatcherImpl *watcher = m_first) {
            remove(watcher);
            watcher->ownerEnded();
        }
    }

    TaskWatcherImpl *m_first = nullptr;
    TaskWatcherImpl *m_last = nullptr;
};

namespace {

// The cores this process may run on: more workers than those only take turns on them.
int availableCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
#endif
    return QThread::idealThreadCount();
}

// The core's own pool, so that its work never waits behind (or holds up) what an app puts on Qt's global
// pool. It outlives every owner: at exit it waits for running work, which the owners' ends have cancelled.
QThreadPool &workers()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::max(2, availableCores()));
        return true;
    }();
    Q_UNUSED(sized)
    return pool;
}

} // namespace

// Hands the core's works to its pool. A work goes to the runner that is looking for one, else to a new runner
// while the pool has room, else it waits for the next free runner, in the order the works came. A runner
// whose queue ran dry looks again now and then for a moment before it ends: short works started one after
// another then reach a running thread instead of waking one each, which would cost the starting thread more
// than the works themselves.
class WorkQueue
{
public:
    // Never freed: the pool's runners may still look at it while the pool ends at exit.
    static WorkQueue &instance()
    {
        static auto *queue = new WorkQueue;
        return *queue;
    }

    void submit(TaskWatcherImpl *work)
    {
        bool newRunner = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_works.push_back(work);
            m_queued.store(int(m_works.size()), std::memory_order_relaxed);
            if (int(m_works.size()) > m_looking && m_runners < workers().maxThreadCount()) {
                ++m_runners;
                newRunner = true;
            }
        }
        if (newRunner)
            workers().start(new Runner(this));
    }

private:
    class Runner : public QRunnable
    {
    public:
        explicit Runner(WorkQueue *queue)
            : m_queue(queue)
        { }
        void run() override
        {
            // Background work: a runner that wakes to look does not take the core from the thread it serves
            // (an app's GUI thread); it runs when that thread yields or at the scheduler's next tick. Same
            // share of the machine as before; a thread with a policy of the app's own keeps it.
#ifdef Q_OS_LINUX
            thread_local const bool batch = [] {
                const sched_param parameter {};
                return sched_getscheduler(0) == SCHED_OTHER
                    && sched_setscheduler(0, SCHED_BATCH, &parameter) == 0;
            }();
            Q_UNUSED(batch)
#endif
            m_queue->runWorks();
        }

    private:
        WorkQueue *m_queue;
    };

    static constexpr std::chrono::microseconds LookEvery { 50 };
    static constexpr int Looks = 20;

    void runWorks()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!m_works.empty()) {
                TaskWatcherImpl *work = m_works.front();
                m_works.pop_front();
                m_queued.store(int(m_works.size()), std::memory_order_relaxed);
                lock.unlock();
                work->runOnWorker();
                lock.lock();
                continue;
            }
            // Sleeps between the looks: a work queued meanwhile waits a little, and nobody pays a wake-up.
            ++m_looking;
            lock.unlock();
            for (int look = 0; look < Looks && m_queued.load(std::memory_order_relaxed) == 0; ++look)
                std::this_thread::sleep_for(LookEvery);
            lock.lock();
            --m_looking;
            // Decided under the lock that submit() takes, so a work queued now finds a runner.
            if (m_works.empty()) {
                --m_runners;
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::deque<TaskWatcherImpl *> m_works;
    int m_runners = 0;
    // Runners with nothing to do, looking for a work.
    int m_looking = 0;
    // The queue's length, for the lookers to watch without the lock.
    std::atomic_int m_queued { 0 };
};

TaskWatcherImpl::TaskWatcherImpl() = default;

// A new task id: random, as QUuid::createUuid() makes them (version 4), but drawn from a generator of the
// thread seeded once from the system's source, which may be a CPU instruction dear on a virtual machine.
static QUuid newTaskId()
{
    thread_local QRandomGenerator64 generator = [] {
        quint32 seed[8];
        QRandomGenerator::system()->fillRange(seed);
        return QRandomGenerator64(seed, 8);
    }();
    const quint64 high = generator.generate64();
    const quint64 low = generator.generate64();
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0fff) | 0x4000),
        uchar(((low >> 56) & 0x3f) | 0x80), uchar(low >> 48), uchar(low >> 40), uchar(low >> 32),
        uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}

TaskWatcherImpl::TaskWatcherImpl(std::function<void()> cancelHandler)
    : m_taskId(newTaskId())
    , m_cancelHandler(
          cancelHandler ? std::make_unique<std::function<void()>>(std::move(cancelHandler)) : nullptr)
{ }

TaskWatcherImpl::TaskWatcherImpl(WorkTag)
    : m_taskId(newTaskId())
    , m_onWorker(true)
{ }

TaskWatcherImpl::~TaskWatcherImpl()
{
    OwnerTasks::remove(this);
}

bool TaskWatcherImpl::cancel()
{
    if (!isValid() || m_done || CoreScheduler::takeRefuseCancel())
        return false;
    m_done = true;
    // A core that delivers cancelled tasks lets their work run to its end.
    if (!CoreScheduler::deliverCancelled())
        m_cancel.raise();
    if (m_cancelHandler)
        (*m_cancelHandler)();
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
    OwnerTasks::add(owner, watcher.get());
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

bool TaskWatcherImpl::refusesStart(QObject *owner)
{
    return !owner || CoreScheduler::takeInvalidWatcher();
}

void TaskWatcherImpl::startOnWorker(
    QObject *owner, const std::shared_ptr<TaskWatcherImpl> &watcher, const std::shared_ptr<TaskGate> &gate)
{
    TaskWatcherImpl *raw = watcher.get();
    raw->m_self = watcher;
    raw->m_gate = gate;
    // An operation of an object that goes away ends with it, and so does its work; nothing is delivered.
    OwnerTasks::add(owner, raw);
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

    auto begin = [raw]() {
        raw->m_inbox = WorkInbox::ofCurrentThread();
        WorkQueue::instance().submit(raw);
    };
    if (gate)
        gate->enterShared(std::move(begin));
    else
        begin();
}

// Its hand-over goes through the queue's mutex and its hand-back through the inbox's, both of which
// ThreadSanitizer sees (it does not see inside Qt's queues).
void TaskWatcherImpl::runOnWorker()
{
    if (!m_cancel.isCancelled())
        runWork(m_cancel);
    // Once handed back the watcher is the owner's thread's: nothing here touches it after.
    const std::shared_ptr<WorkInbox> inbox = m_inbox;
    inbox->push(this);
}

void TaskWatcherImpl::workEnded()
{
    // The last hold of a watcher nobody else keeps goes at the end of this turn.
    const auto self = std::move(m_self);
    m_workEnded = true;
    // What the work held goes here, on the thread that made it: memory is freed by the thread that took it,
    // so workers and the owner's thread do not queue on each other's heaps.
    dropWork();
    m_inbox.reset();
    if (const auto gate = std::move(m_gate))
        gate->leaveShared();
    if (m_released)
        deliverWork();
}

void TaskWatcherImpl::ownerEnded()
{
    if (m_onWorker) {
        m_cancel.raise();
        m_released = false;
    }
    finish();
}

void TaskWatcherImpl::deliverWork()
{
    if (std::exchange(m_delivered, true))
        return;
    // A cancelled operation's result is dropped undelivered.
    if (!m_done || CoreScheduler::deliverCancelled()) {
        deliverResult();
        finish();
    }
    dropResult();
}

} // namespace QGVImpl
