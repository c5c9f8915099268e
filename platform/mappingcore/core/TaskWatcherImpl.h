#pragma once

#include <QObject>
#include <QRunnable>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>

namespace QGVImpl {

class OwnerTasks;
class TaskGate;
class WorkInbox;

// The cancel flag of one operation, shared by its watcher and its work. cancel() of the watcher, and the
// end of the operation's owner, raise it; work that runs beside the owner's thread reads it wherever it can
// stop (each turn of its loops, SQLite's progress handler) and then gives up, keeping nothing.
class TaskCancel
{
public:
    bool isCancelled() const { return m_flag->load(std::memory_order_relaxed); }
    void raise() const { m_flag->store(true, std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic_bool> m_flag = std::make_shared<std::atomic_bool>(false);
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
    template<typename Result>
    static std::shared_ptr<TaskWatcherImpl> startWork(QObject *owner,
        std::function<Result(const TaskCancel &)> work, std::function<void(const QUuid &, Result &)> deliver,
        const std::shared_ptr<TaskGate> &gate = nullptr)
    {
        // Written by the worker before it hands over, read on the owner's thread after.
        auto result = std::make_shared<Result>();
        return startOnWorker(
            owner, [work = std::move(work), result](const TaskCancel &cancel) { *result = work(cancel); },
            [deliver = std::move(deliver), result](const QUuid &taskId) { deliver(taskId, *result); }, gate);
    }

    // How many workers the core's pool has.
    static int workerCount();

signals:
    void taskCompleted();

private:
    friend class OwnerTasks;
    friend class WorkInbox;

    static std::shared_ptr<TaskWatcherImpl> startOnWorker(QObject *owner,
        std::function<void(const TaskCancel &)> work, std::function<void(const QUuid &)> deliver,
        const std::shared_ptr<TaskGate> &gate);
    void workEnded();
    void deliverWork();
    // The owner is going: the operation ends, and work on a worker stops and delivers nothing.
    void ownerEnded();

    QUuid m_taskId;
    bool m_done = false;
    std::function<void()> m_cancelHandler;
    TaskCancel m_cancel;

    // The owner's running operations, linked through their watchers.
    OwnerTasks *m_ownerTasks = nullptr;
    TaskWatcherImpl *m_previousOfOwner = nullptr;
    TaskWatcherImpl *m_nextOfOwner = nullptr;

    // Work on a worker: the watcher keeps itself while the work runs, so the worker can hand back to it.
    std::shared_ptr<TaskWatcherImpl> m_self;
    std::shared_ptr<TaskGate> m_gate;
    std::function<void(const QUuid &)> m_deliver;
    std::unique_ptr<QRunnable> m_runnable;
    bool m_onWorker = false;
    bool m_workEnded = false;
    bool m_released = false;
};

} // namespace QGVImpl
