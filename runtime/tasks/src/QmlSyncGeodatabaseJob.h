#pragma once

#include "QmlJob.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class SyncGeodatabaseJobImpl;
class SyncLayerResultImpl;
} // namespace QGVImpl

class QmlSyncLayerResult;

// The sync of a geodatabase with its service ("SyncGeodatabaseJob"): its result is one entry per layer.
class QmlSyncGeodatabaseJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlSyncLayerResult> syncLayerResults READ syncLayerResults NOTIFY
            syncLayerResultsChanged)

public:
    Q_INVOKABLE explicit QmlSyncGeodatabaseJob(QObject *parent = nullptr);
    QmlSyncGeodatabaseJob(const std::shared_ptr<QGVImpl::JobImpl> &job, QObject *parent);
    ~QmlSyncGeodatabaseJob() override;

    QGVImpl::SyncGeodatabaseJobImpl *rtSyncGeodatabaseJobImpl() const;
    std::shared_ptr<QGVImpl::SyncGeodatabaseJobImpl> rtSyncGeodatabaseJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    // Taken from the core while empty: the first read after the end fixes them.
    QQmlListProperty<QmlSyncLayerResult> syncLayerResults();

    static int listCount(QQmlListProperty<QmlSyncGeodatabaseJob> *list);
    static QmlSyncGeodatabaseJob *listAt(QQmlListProperty<QmlSyncGeodatabaseJob> *list, int index);
    static void listAppend(QQmlListProperty<QmlSyncGeodatabaseJob> *list, QmlSyncGeodatabaseJob *job);
    static void listClear(QQmlListProperty<QmlSyncGeodatabaseJob> *list);

signals:
    void syncLayerResultsChanged();

private:
    void connectJobSignals();

    QList<std::shared_ptr<QGVImpl::SyncLayerResultImpl>> m_results;
};
