#pragma once

#include "QmlEnums.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {
class TaskWatcherImpl;
} // namespace QGVImpl

class QLoggingCategory;
class QmlObject;

// Mixin of wrappers with asynchronous operations: keeps the running ones by task id so that QML can
// cancel them. The combining QML class declares the invokable cancelTask(taskId), which calls cancelTask_.
class QmlCancelable
{
public:
    struct QmlTaskInfo
    {
        std::shared_ptr<QGVImpl::TaskWatcherImpl> watcher;
        // The combining object's status field of the operation, or null.
        QmlEnums::TaskStatus *status = nullptr;
        std::function<void()> cancelCallback;
    };

    virtual ~QmlCancelable();

    virtual bool cancelTask(const QString &taskId) = 0;
    virtual QObject *qobject() = 0;

    // "{00000000-0000-0000-0000-000000000000}": what an operation returns when it did not start.
    static QString invalidTaskId();

    // Keeps the operation of a valid watcher until it completes or is cancelled; returns its task id,
    // or the invalid task id (keeping nothing) for an empty or invalid watcher.
    QString addTask(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher, QmlEnums::TaskStatus *status,
        const std::function<void()> &cancelCallback);
    // Cancels a kept operation: its status goes back to ready (without a signal), its callback runs, and
    // the watcher's answer is returned. False for ids that name no kept operation.
    bool cancelTask_(const QString &taskId);

    // The one-at-a-time rule of an operation: while its status is in progress, a new call logs, sets the
    // operation's text as the object's error and is refused (true); the caller then returns invalidTaskId().
    static bool refuseWhileInProgress(QmlObject *object, QmlEnums::TaskStatus status, const QString &message,
        const QLoggingCategory &category, const char *function);
    // "There is a <operation> operation currently in progress.Please try again after the current operation
    // completes."
    static QString operationInProgressText(const QString &operation);
    // Sets the status of a started operation (in progress when a valid watcher came back, errored otherwise)
    // and keeps it; the caller then emits the status change signal and returns the result.
    QString trackTask(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher, QmlEnums::TaskStatus *status,
        const std::function<void()> &cancelCallback);

    int taskCount() const { return m_tasks.size(); }

private:
    QHash<QUuid, std::shared_ptr<QmlTaskInfo>> m_tasks;
};
