#pragma once

#include "QmlJob.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class ExportTileCacheJobImpl;
} // namespace QGVImpl

class QmlTileCache;

// A tile cache export ("ExportTileCacheJob"): its result is the written tile package.
class QmlExportTileCacheJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlTileCache *result READ result NOTIFY resultChanged)

public:
    Q_INVOKABLE explicit QmlExportTileCacheJob(QObject *parent = nullptr);
    QmlExportTileCacheJob(const std::shared_ptr<QGVImpl::ExportTileCacheJobImpl> &job, QObject *parent);
    ~QmlExportTileCacheJob() override;

    QGVImpl::ExportTileCacheJobImpl *rtExportTileCacheJobImpl() const;
    std::shared_ptr<QGVImpl::ExportTileCacheJobImpl> rtExportTileCacheJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    QmlTileCache *result() const;

    // The elements of a task's job list: a new wrapper over each core job.
    static int listCount(QQmlListProperty<QmlExportTileCacheJob> *list);
    static QmlExportTileCacheJob *listAt(QQmlListProperty<QmlExportTileCacheJob> *list, int index);

signals:
    void resultChanged();

private:
    void connectJobSignals();
};
