#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class RouteResultImpl;
} // namespace QGVImpl

class QmlPortalItem;
class QmlRouteResult;

// Route results from portal items ("RouteTaskUtility"): the item's route document is solved on the network
// it names by the core's process-wide route task. One operation at a time; any completion of that task
// reaches the utility, and one without a result ends Errored.
class QmlRouteTaskUtility : public QmlObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::TaskStatus createRouteResultStatus READ createRouteResultStatus NOTIFY
            createRouteResultStatusChanged)
    Q_PROPERTY(QmlRouteResult *createRouteResultResult READ createRouteResultResult NOTIFY
            createRouteResultStatusChanged)

public:
    explicit QmlRouteTaskUtility(QObject *parent);
    ~QmlRouteTaskUtility() override;

    QmlEnums::TaskStatus createRouteResultStatus() const { return m_status; }
    QmlRouteResult *createRouteResultResult() const;

    Q_INVOKABLE QString createRouteResult(QmlPortalItem *portalItem);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }

signals:
    void createRouteResultStatusChanged();

private:
    QmlEnums::TaskStatus m_status = QmlEnums::TaskStatus::TaskStatusReady;
    std::shared_ptr<QGVImpl::RouteResultImpl> m_result;
};
