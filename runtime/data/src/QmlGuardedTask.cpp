/*
 * Lets a wrapper run one task at a time and reports 64-bit numbers that do not survive as a QML
 * double. start() stores the id of the task it began; markFailed() and complete() act on that id
 * alone. A failure has to be marked before the completion arrives, because complete() clears the
 * id and turns the mark into the final status.
 */
#include "QmlGuardedTask.h"

#include "QmlCancelable.h"
#include "QmlObject.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

QString QmlGuardedTask::start(QmlObject *object, QmlCancelable *cancelable, const char *signature,
    const QString &message, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin,
    const std::function<void()> &emitStatus)
{
    if (QmlCancelable::refuseWhileInProgress(object, status, message, QML_GEODATABASE(), signature))
        return QmlCancelable::invalidTaskId();
    const auto watcher = begin();
    m_failed = false;
    // This callback forgets the running id, so a completion that still arrives for the task no
    // longer matches in complete() and leaves the status alone.
    const QString taskId = cancelable->trackTask(watcher, &status, [this, emitStatus]() {
        m_running = QUuid();
        emitStatus();
    });
    // Without a valid watcher the id stays null, and complete() then turns every completion away.
    m_running = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emitStatus();
    return taskId;
}

void QmlGuardedTask::markFailed(const QUuid &taskId)
{
    if (!m_running.isNull() && m_running == taskId)
        m_failed = true;
}

bool QmlGuardedTask::complete(const QUuid &taskId, bool *failed)
{
    if (status != QmlEnums::TaskStatus::TaskStatusInProgress || m_running.isNull() || m_running != taskId)
        return false;
    m_running = QUuid();
    status = m_failed ? QmlEnums::TaskStatus::TaskStatusErrored : QmlEnums::TaskStatus::TaskStatusCompleted;
    if (failed)
        *failed = m_failed;
    return true;
}

namespace {

void qmlReportOverflow(QmlObject *object, const char *property, const QString &exact, double value)
{
    object->setError(QmlObject::errorWithMessage(
        QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
            .arg(QLatin1String(property), exact, QString::number(value, 'f', 0))));
}

} // namespace

double qmlDoubleView(QmlObject *object, const char *property, qint64 value)
{
    // A double holds every whole number only up to 2^53: 9007199254740993 becomes
    // 9007199254740992, the cast back differs, and the overflow is reported.
    const double d = static_cast<double>(value);
    // 2^63 itself is one past the largest qint64: it cannot have come back unchanged.
    if (d >= 9223372036854775808.0 || static_cast<qint64>(d) != value)
        qmlReportOverflow(object, property, QString::number(value), d);
    return d;
}

double qmlDoubleView(QmlObject *object, const char *property, quint64 value)
{
    const double d = static_cast<double>(value);
    // The bound is tested before the cast, which would be undefined for 2^64; 18446744073709551615
    // rounds up to exactly that.
    if (d >= 18446744073709551616.0 || static_cast<quint64>(d) != value)
        qmlReportOverflow(object, property, QString::number(value), d);
    return d;
}
