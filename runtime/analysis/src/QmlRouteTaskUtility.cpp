/*
 * Starts the solving of a portal item's route on the core's shared route task and tracks it for
 * QML. The constructor subscribes to that task once; createRouteResult starts the work, and the
 * outcome comes back through the completion handler.
 */
#include "QmlRouteTaskUtility.h"

#include "ErrorImpl.h"
#include "PortalItemImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPortalItem.h"
#include "QmlRouteResult.h"
#include "RouteResultImpl.h"
#include "RouteTaskImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::RouteTaskImpl;

QmlRouteTaskUtility::QmlRouteTaskUtility(QObject *parent)
    : QmlObject(parent)
{
    RouteTaskImpl *task = RouteTaskImpl::instance().get();
    // With this object as context, Qt drops both connections when the utility is destroyed, which
    // matters because the shared task can outlive it.
    connect(
        task, &RouteTaskImpl::errorOccurred, this, [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            setError(error);
            emit errorChanged();
        });
    connect(task, &RouteTaskImpl::createRouteResultCompleted, this,
        [this](const QUuid &, const std::shared_ptr<QGVImpl::RouteResultImpl> &result) {
            // Result and status are both stored before the signal, since the two properties are
            // read again on the same emission.
            m_result = result;
            m_status = result ? QmlEnums::TaskStatus::TaskStatusCompleted
                              : QmlEnums::TaskStatus::TaskStatusErrored;
            emit createRouteResultStatusChanged();
        });
}

QmlRouteTaskUtility::~QmlRouteTaskUtility() = default;

QmlRouteResult *QmlRouteTaskUtility::createRouteResultResult() const
{
    return javaScriptOwned<QmlRouteResult>(m_result);
}

QString QmlRouteTaskUtility::createRouteResult(QmlPortalItem *portalItem)
{
    if (refuseWhileInProgress(this, m_status, operationInProgressText(QStringLiteral("createRouteResult")),
            QML_TASK(), "QString QmlRouteTaskUtility::createRouteResult(QmlPortalItem*)"))
        return invalidTaskId();
    // A null portal item is passed to the core as null, not refused here.
    const QString taskId = trackTask(
        RouteTaskImpl::instance()->createRouteResult(portalItem ? portalItem->rtPortalItemImplSP() : nullptr),
        &m_status, [this]() { emit createRouteResultStatusChanged(); });
    emit createRouteResultStatusChanged();
    return taskId;
}

bool QmlRouteTaskUtility::cancelTask(const QString &taskId)
{
    return cancelTask_(taskId);
}
