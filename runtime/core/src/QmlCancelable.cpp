/*
 * Keeps running operations in a hash from task id to watcher, status field and callback, for
 * classes that mix it in. A caller first asks refuseWhileInProgress, then starts the operation and
 * passes its watcher to trackTask, which sets the status and adds the entry. The entry leaves on
 * completion or on cancelling, whichever comes first.
 */
#include "QmlCancelable.h"

#include "QmlObject.h"
#include "TaskWatcherImpl.h"

#include <QLoggingCategory>

QmlCancelable::~QmlCancelable() = default;

QString QmlCancelable::invalidTaskId()
{
    static const QString id = QUuid().toString();
    return id;
}

QString QmlCancelable::addTask(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher,
    QmlEnums::TaskStatus *status, const std::function<void()> &cancelCallback)
{
    if (!watcher || !watcher->isValid())
        return invalidTaskId();

    const QUuid taskId = watcher->taskId();
    // The mixin is no QObject itself, so qobject() serves as the context that ends the link
    // together with the combining object. Completion removes the entry only; the status field is
    // not changed here.
    QObject::connect(watcher.get(), &QGVImpl::TaskWatcherImpl::taskCompleted, qobject(),
        [this, taskId]() { m_tasks.remove(taskId); });
    m_tasks.insert(taskId, std::make_shared<QmlTaskInfo>(QmlTaskInfo { watcher, status, cancelCallback }));
    return taskId.toString();
}

bool QmlCancelable::cancelTask_(const QString &taskId)
{
    const QUuid id(taskId);
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end())
        return false;
    const std::shared_ptr<QmlTaskInfo> info = it.value();
    // Erased before the callback runs, so a callback that cancels the same id again gets false.
    // The copied pointer keeps the entry alive for the lines below.
    m_tasks.erase(it);
    if (info->status)
        *info->status = QmlEnums::TaskStatus::TaskStatusReady;
    if (info->cancelCallback)
        info->cancelCallback();
    return info->watcher->cancel();
}

bool QmlCancelable::refuseWhileInProgress(QmlObject *object, QmlEnums::TaskStatus status,
    const QString &message, const QLoggingCategory &category, const char *function)
{
    if (status != QmlEnums::TaskStatus::TaskStatusInProgress)
        return false;
    qCDebug(category).noquote() << function << message;
    object->setError(QmlObject::errorWithMessage(message));
    return true;
}

QString QmlCancelable::operationInProgressText(const QString &operation)
{
    return QStringLiteral("There is a %1 operation currently in progress.Please try again after the current "
                          "operation completes.")
        .arg(operation);
}

QString QmlCancelable::trackTask(const std::shared_ptr<QGVImpl::TaskWatcherImpl> &watcher,
    QmlEnums::TaskStatus *status, const std::function<void()> &cancelCallback)
{
    // A watcher that watches nothing did not start anything either.
    const bool started = watcher && watcher->isValid();
    if (status)
        *status
            = started ? QmlEnums::TaskStatus::TaskStatusInProgress : QmlEnums::TaskStatus::TaskStatusErrored;
    return addTask(watcher, status, cancelCallback);
}
