#pragma once

#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {

// Watches one asynchronous operation of the core. taskCompleted() is emitted once, when the
// operation ends in any way, cancellation included.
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

    // True when the operation was still running and is now cancelled.
    bool cancel();
    // The operation ended; called by the core.
    void finish();

    // Starts an operation whose outcome reaches owner later on the event loop: deliver gets the task id
    // and emits owner's completion signal, then the watcher finishes. A cancelled operation delivers nothing.
    static std::shared_ptr<TaskWatcherImpl> start(
        QObject *owner, std::function<void(const QUuid &)> deliver, std::function<void()> cancelHandler = {});

signals:
    void taskCompleted();

private:
    QUuid m_taskId;
    bool m_done = false;
    std::function<void()> m_cancelHandler;
};

} // namespace QGVImpl
