/*
 * Gives QML a delta import with a status and layer results, one import at a time: the caller
 * starts it, gets a task id and waits for the status signal, which also announces the results.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class SyncLayerResultImpl;
} // namespace QGVImpl

class QmlGeodatabase;
class QmlSyncLayerResult;

// Delta imports without a task or a service ("GeodatabaseSyncTaskUtility" singleton).
class QmlGeodatabaseSyncTaskUtility : public QmlObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::TaskStatus importGeodatabaseDeltaStatus READ importGeodatabaseDeltaStatus NOTIFY
            importGeodatabaseDeltaStatusChanged)
    Q_PROPERTY(QQmlListProperty<QmlSyncLayerResult> importGeodatabaseDeltaResults READ
            importGeodatabaseDeltaResults NOTIFY importGeodatabaseDeltaStatusChanged)

public:
    explicit QmlGeodatabaseSyncTaskUtility(QObject *parent);
    ~QmlGeodatabaseSyncTaskUtility() override;

    QmlEnums::TaskStatus importGeodatabaseDeltaStatus() const { return m_status; }
    QQmlListProperty<QmlSyncLayerResult> importGeodatabaseDeltaResults();

    // Answers the invalid task id when an import of this utility is still running.
    Q_INVOKABLE QString importGeodatabaseDelta(QmlGeodatabase *geodatabase, const QString &pathToDeltaFile);
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    QObject *qobject() override { return this; }

signals:
    void importGeodatabaseDeltaStatusChanged();

private:
    // Handed by address to trackTask, along with the callback that announces changes.
    QmlEnums::TaskStatus m_status = QmlEnums::TaskStatus::TaskStatusReady;
    // Backs the list property directly; replaced by each completed import of this utility, and
    // empty after a failed one.
    QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> m_results;
    // The import this utility started: only its end moves the status.
    QString m_taskId;
};
