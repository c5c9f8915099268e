#pragma once

#include "QmlJob.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class ExportVectorTilesJobImpl;
} // namespace QGVImpl

class QmlExportVectorTilesResult;

// A vector tile export ("ExportVectorTilesJob"): tiles, style resources, or both.
class QmlExportVectorTilesJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlExportVectorTilesResult *result READ result NOTIFY resultChanged)

public:
    Q_INVOKABLE explicit QmlExportVectorTilesJob(QObject *parent = nullptr);
    QmlExportVectorTilesJob(const std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl> &job, QObject *parent);
    ~QmlExportVectorTilesJob() override;

    QGVImpl::ExportVectorTilesJobImpl *rtExportVectorTilesJobImpl() const;
    std::shared_ptr<QGVImpl::ExportVectorTilesJobImpl> rtExportVectorTilesJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    QmlExportVectorTilesResult *result() const;

    // The elements of a task's job list: a new wrapper over each core job.
    static int listCount(QQmlListProperty<QmlExportVectorTilesJob> *list);
    static QmlExportVectorTilesJob *listAt(QQmlListProperty<QmlExportVectorTilesJob> *list, int index);

signals:
    void resultChanged();

private:
    void connectJobSignals();
};
