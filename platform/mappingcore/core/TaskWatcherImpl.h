#pragma once

#include <QObject>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace QGVImpl {

class OwnerTasks;
class TaskGate;
class WorkInbox;
class WorkQueue;

// The cancel flag of one operation, shared by its watcher and its work. cancel() of the watcher, and the
// end of the operation's owner, raise it; work that runs beside the owner's thread reads it wherever it can
// stop (each turn of its loops, SQLite's progress handler) and then gives up, keeping nothing. A watcher's
// flag lives in the watcher, which outlives its work (the work gets it by reference and keeps no copy); a
// flag made on its own owns its state.
class TaskCancel
{
public:
    TaskCancel()
        : m_owned(std::make_shared<std::atomic_bool>(false))
        , m_flag(m_owned.get())
    { }

    bool isCancelled() const { return m_flag->load(std::memory_order_relaxed); }
    void raise() const { m_flag->store(true, std::memory_order_relaxed); }

private:
    friend class TaskWatcherImpl;
    explicit TaskCancel(std::atomic_bool *flag)
        : m_flag(flag)
    { }

    std::shared_ptr<std::atomic_bool> m_owned;
    std::atomic_bool *m_flag;
};

// Watches one asynchronous operation of the core. taskCompleted() is emitted once, when the
// operation ends in any way, cancellation included.
//
// Two ways to start an operation; both deliver on the owner's thread, always queued (never inside the
// call that starts it), with the owner's completion signal first and taskCompleted() after it, and a
// cancelled operation delivers nothing.
// - start(): the whole operation runs on the owner's thread, in one turn of its event loop. For cheap work
//   and for work that changes the owner: edits of a table, loads of small descriptions, setting values.
// - startWork(): the work part runs on the core's worker pool (one QThreadPool of the core, as many
//   threads as the machine has cores) and only its delivery on the owner's thread; results arrive in the
//   order the work finished. The works that end together reach the owner's thread in one event, and what a
//   work held is freed there, so that many short works cost little more than the works themselves. For work
//   whose cost the caller's input decides or that reads much: feature queries, counts and extents, and
//   later every scan of a file, geometry operation over many features, projection of many points, or
//   decode of large data.
//
// Rules for work that runs on a worker (every later change keeps them):
// - It gets its inputs copied, or shared immutably, when the operation starts on the owner's thread, and
//   gives back plain values (Qt's implicitly shared values, numbers, geometry models). It never touches a
//   QObject of the owner's thread, holds no shared pointer to one (a last release there would destroy the
//   object on the worker), and makes the core's objects only in its delivery.
// - An SQLite connection is used by one thread at a time: a worker opens connections of its own (read-only
//   where it only reads, with the same untrusted-schema and defensive settings), or a connection is
//   serialized between threads; never one connection by two threads at once.
// - GEOS only through its reentrant _r API, with a context handle per thread (or per operation).
// - PROJ with a context per thread (ProjContext::current()).
// - It reads the TaskCancel it is given in every loop that may run long and in SQLite's progress handler,
//   and returns early when it is raised; the watcher then drops what it returned.
class TaskWatcherImpl : public QObject
{
    Q_OBJECT

public:
    // A watcher that watches nothing: what an operation answers when it did not start.
    TaskWatcherImpl();
    // A watcher of a new operation with a new task id; cancelHandler stops the operation's work.
    explicit TaskWatcherImpl(std::function<void()> cancelHandler);
    ~TaskWatcherImpl() override;

    bool isValid() const { return !m_taskId.isNull(); }
    QUuid taskId() const { return m_taskId; }
    bool isDone() const { return m_done; }

    // True when the operation was still running and is now cancelled; its work is told to stop.
    bool cancel();
    // The operation ended; called by the core.
    void finish();

    // Starts an operation whose outcome reaches owner later on the event loop: deliver gets the task id
    // and emits owner's completion signal, then the watcher finishes. A cancelled operation delivers nothing.
    // With a gate, deliver runs alone: after the gate's shared work that began before it has ended.
    static std::shared_ptr<TaskWatcherImpl> start(QObject *owner, std::function<void(const QUuid &)> deliver,
        std::function<void()> cancelHandler = {}, const std::shared_ptr<TaskGate> &gate = nullptr);

    // Starts an operation whose work runs on a worker of the core and whose outcome reaches owner on its
    // thread: work gets the cancel flag and returns the result, deliver gets the task id and that result
    // and emits owner's completion signal, then the watcher finishes. With a gate, the work is the gate's
    // shared work: it begins once the gate's earlier exclusive work has run.
    template<typename Result, typename Work, typename Deliver>
    static std::shared_ptr<TaskWatcherImpl> startWork(
        QObject *owner, Work &&work, Deliver &&deliver, const std::shared_ptr<TaskGate> &gate = nullptr)
    {
        if (refusesStart(owner))
            return std::make_shared<TaskWatcherImpl>();
        // The watcher, the work, its delivery and its result in one allocation: a query that costs little
        // must not cost several allocations and their first touch.
        auto watcher = std::make_shared<WorkWatcher<Result, std::decay_t<Work>, std::decay_t<Deliver>>>(
            std::forward<Work>(work), std::forward<Deliver>(deliver));
        startOnWorker(owner, watcher, gate);
        return watcher;
    }

    // How many workers the core's pool has.
    static int workerCount();

signals:
    void taskCompleted();

private:
    friend class OwnerTasks;
    friend class WorkInbox;
    friend class WorkQueue;

    template<typename Result, typename Work, typename Deliver>
    class WorkWatcher;

    struct WorkTag
    {
    };
    explicit TaskWatcherImpl(WorkTag);

    // No owner, or a test asked for an invalid watcher.
    static bool refusesStart(QObject *owner);
    static void startOnWorker(QObject *owner, const std::shared_ptr<TaskWatcherImpl> &watcher,
        const std::shared_ptr<TaskGate> &gate);
    // On a worker: runs the work unless cancelled, then hands the watcher back to its owner's thread.
    void runOnWorker();
    void workEnded();
    void deliverWork();
    // The owner is going: the operation ends, and work on a worker stops and delivers nothing.
    void ownerEnded();

    // What startWork's watcher holds. runWork runs on a worker; the others on the owner's thread, which frees
    // what the work and its delivery held.
    virtual void runWork(const TaskCancel &) { }
    virtual void dropWork() { }
    virtual void deliverResult() { }
    virtual void dropResult() { }

    QUuid m_taskId;
    bool m_done = false;
    std::atomic_bool m_cancelled { false };
    TaskCancel m_cancel { &m_cancelled };
    // Only operations that have one (most have none).
    std::unique_ptr<std::function<void()>> m_cancelHandler;

    // The owner's running operations, linked through their watchers.
    OwnerTasks *m_ownerTasks = nullptr;
    TaskWatcherImpl *m_previousOfOwner = nullptr;
    TaskWatcherImpl *m_nextOfOwner = nullptr;

    // Work on a worker: the watcher keeps itself while the work runs, so the worker can hand back to it.
    std::shared_ptr<TaskWatcherImpl> m_self;
    std::shared_ptr<TaskGate> m_gate;
    std::shared_ptr<WorkInbox> m_inbox;
    bool m_onWorker = false;
    bool m_workEnded = false;
    bool m_released = false;
    bool m_delivered = false;
};

template<typename Result, typename Work, typename Deliver>
class TaskWatcherImpl::WorkWatcher final : public TaskWatcherImpl
{
public:
    WorkWatcher(Work work, Deliver deliver)
        : TaskWatcherImpl(WorkTag())
    {
        m_work.emplace(std::move(work));
        m_deliver.emplace(std::move(deliver));
    }

private:
    void runWork(const TaskCancel &cancel) override { m_result = (*m_work)(cancel); }
    void dropWork() override { m_work.reset(); }
    void deliverResult() override { (*m_deliver)(taskId(), m_result); }
    void dropResult() override
    {
        m_deliver.reset();
        m_result = Result();
    }

    std::optional<Work> m_work;
    std::optional<Deliver> m_deliver;
    // Written by the worker before it hands over, read on the owner's thread after.
    Result m_result {};
};

} // namespace QGVImpl
