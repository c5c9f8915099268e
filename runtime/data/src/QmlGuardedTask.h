#pragma once

#include "QmlEnums.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

namespace QGVImpl {
class TaskWatcherImpl;
} // namespace QGVImpl

class QmlCancelable;
class QmlObject;

// One operation of a wrapper that runs at most once at a time: its status, the task its running call
// started, and whether the core marked that task failed. Only the running task's own completion ends it,
// so a late completion of a cancelled or earlier task changes nothing; a failed task ends Errored and its
// completion's result is not stored.
class QmlGuardedTask
{
public:
    QmlEnums::TaskStatus status = QmlEnums::TaskStatus::TaskStatusReady;

    // The one-at-a-time start: refused (logged, set as the object's error, invalid task id) while in
    // progress; otherwise the core's watcher is kept and the status signal emitted once.
    QString start(QmlObject *object, QmlCancelable *cancelable, const char *signature, const QString &message,
        const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin,
        const std::function<void()> &emitStatus);
    void markFailed(const QUuid &taskId);
    // True when the completion is the running task's: the status is then Completed, or Errored after a
    // failure mark. *failed tells which.
    bool complete(const QUuid &taskId, bool *failed = nullptr);

private:
    QUuid m_running;
    bool m_failed = false;
};

// "Overflow detected on property <name>: <value> truncated to <double>" set on object when value does not
// survive the way through a double; the double in every case.
double qmlDoubleView(QmlObject *object, const char *property, qint64 value);
double qmlDoubleView(QmlObject *object, const char *property, quint64 value);
