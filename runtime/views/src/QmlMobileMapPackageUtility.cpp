/*
 * Runs two core operations on package files for QML, the direct read check and unpacking, and
 * reports how they end. A call starts a core task and returns its id at once; the end arrives
 * later through a signal of the shared core instance, which updates the status and notifies QML.
 * Each operation has its own status and running id, so the two may overlap, but a second call of
 * the same kind is refused while the first is in progress.
 */
#include "QmlMobileMapPackageUtility.h"

#include "ErrorImpl.h"
#include "MobileMapPackageImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

namespace {

QString packageLocalPath(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? url.path() : QString();
}

} // namespace

QmlMobileMapPackageUtility::QmlMobileMapPackageUtility(QObject *parent)
    : QmlObject(parent)
{
    connectSignals();
    auto *core = QGVImpl::MobileMapPackageImpl::instance();
    // The core instance is shared and not owned here. Naming this object as the context makes Qt
    // drop the connection when it is destroyed, so the lambda never runs on a dead object.
    connect(core, &QGVImpl::ObjectImpl::errorOccurred, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) { setError(error); });
    connect(core, &QGVImpl::MobileMapPackageImpl::isDirectReadSupportedCompleted, this,
        [this](const QUuid &taskId, bool result) {
            // An earlier check's late end must not end the one that runs now.
            if (m_isDirectReadSupportedStatus == QmlEnums::TaskStatus::TaskStatusInProgress
                && taskId != m_runningCheck)
                return;
            // The result is stored and announced before the status, so a QML handler that waits
            // for the completed status already reads the new result.
            m_isDirectReadSupportedResult = result;
            emit isDirectReadSupportedResultChanged();
            m_isDirectReadSupportedStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
            emit isDirectReadSupportedStatusChanged();
        });
    connect(core, &QGVImpl::MobileMapPackageImpl::unpackCompleted, this,
        [this](const QUuid &taskId, bool success) {
            // Say task A was cancelled and task B now runs: A's end carries an id that differs
            // from m_runningUnpack, so it is dropped and B stays in progress. When nothing is in
            // progress, the id is not compared.
            if (m_unpackStatus == QmlEnums::TaskStatus::TaskStatusInProgress && taskId != m_runningUnpack)
                return;
            m_unpackStatus = success ? QmlEnums::TaskStatus::TaskStatusCompleted
                                     : QmlEnums::TaskStatus::TaskStatusErrored;
            emit unpackStatusChanged();
        });
}

QmlMobileMapPackageUtility::~QmlMobileMapPackageUtility() = default;

bool QmlMobileMapPackageUtility::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}

QString QmlMobileMapPackageUtility::isDirectReadSupported(const QUrl &mobileMapPackageFilePath)
{
    if (refuseWhileInProgress(this, m_isDirectReadSupportedStatus,
            QStringLiteral(
                "There is an isDirectReadSupported operation currently in progress.Please try again "
                "after the current operation completes."),
            QML_TASK(), "QString QmlMobileMapPackageUtility::isDirectReadSupported(const QUrl&)"))
        return invalidTaskId();
    // The call returns a watcher and not the answer, which comes through
    // isDirectReadSupportedCompleted.
    const auto watcher
        = QGVImpl::MobileMapPackageImpl::isDirectReadSupported(packageLocalPath(mobileMapPackageFilePath));
    const QString taskId = trackTask(
        watcher, &m_isDirectReadSupportedStatus, [this] { emit isDirectReadSupportedStatusChanged(); });
    // Without a valid watcher the id becomes null, so no id of an earlier task is left to match.
    m_runningCheck = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    // Sent after the id is stored, so a handler that reacts to it finds the status and the id in
    // step.
    emit isDirectReadSupportedStatusChanged();
    return taskId;
}

QString QmlMobileMapPackageUtility::unpack(const QUrl &mobileMapPackageFilePath, const QUrl &outputDirectory)
{
    if (refuseWhileInProgress(this, m_unpackStatus,
            QStringLiteral("There is an unpack operation currently in progress.Please try again after the "
                           "current operation completes."),
            QML_TASK(), "QString QmlMobileMapPackageUtility::unpack(const QUrl&, const QUrl&)"))
        return invalidTaskId();
    // Both URLs go through the same conversion, so the output directory must be local as well.
    const auto watcher = QGVImpl::MobileMapPackageImpl::unpack(
        packageLocalPath(mobileMapPackageFilePath), packageLocalPath(outputDirectory));
    const QString taskId = trackTask(watcher, &m_unpackStatus, [this] { emit unpackStatusChanged(); });
    m_runningUnpack = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit unpackStatusChanged();
    return taskId;
}
