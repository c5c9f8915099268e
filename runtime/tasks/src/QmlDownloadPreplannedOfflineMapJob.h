/*
 * Declares a job whose result has a change signal while its inputs have none. The class has no
 * data of its own: it reads the core job held by the base, narrowed to the preplanned type by the
 * two rt accessors. It overrides setJson() so that a replaced core job has its end connected too.
 */
#pragma once

#include "QmlJob.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class DownloadPreplannedOfflineMapJobImpl;
} // namespace QGVImpl

class QmlDownloadPreplannedOfflineMapParameters;
class QmlDownloadPreplannedOfflineMapResult;
class QmlMap;
class QmlPreplannedMapArea;

// The download of a preplanned map area ("DownloadPreplannedOfflineMapJob"); its inputs are fixed.
class QmlDownloadPreplannedOfflineMapJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlDownloadPreplannedOfflineMapResult *result READ result NOTIFY resultChanged)
    Q_PROPERTY(QUrl downloadDirectoryPath READ downloadDirectoryPath CONSTANT)
    Q_PROPERTY(QmlMap *onlineMap READ onlineMap CONSTANT)
    Q_PROPERTY(QmlPreplannedMapArea *preplannedMapArea READ preplannedMapArea CONSTANT)
    Q_PROPERTY(bool excludeBasemap READ excludeBasemap CONSTANT)
    Q_PROPERTY(QmlDownloadPreplannedOfflineMapParameters *parameters READ parameters CONSTANT REVISION 4)

public:
    // Does not connect jobDone; setJson() does so once it brings in a core job.
    Q_INVOKABLE explicit QmlDownloadPreplannedOfflineMapJob(QObject *parent = nullptr);
    QmlDownloadPreplannedOfflineMapJob(
        const std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapJobImpl> &job, QObject *parent);
    ~QmlDownloadPreplannedOfflineMapJob() override;

    // A borrowed pointer, null when the core job is missing or of another type.
    QGVImpl::DownloadPreplannedOfflineMapJobImpl *rtDownloadPreplannedOfflineMapJobImpl() const;
    std::shared_ptr<QGVImpl::DownloadPreplannedOfflineMapJobImpl>
    rtDownloadPreplannedOfflineMapJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    QmlDownloadPreplannedOfflineMapResult *result() const;
    QUrl downloadDirectoryPath() const;
    QmlMap *onlineMap() const;
    QmlPreplannedMapArea *preplannedMapArea() const;
    bool excludeBasemap() const;
    QmlDownloadPreplannedOfflineMapParameters *parameters() const;

signals:
    // Fired straight from the core job's jobDone; no method here emits it.
    void resultChanged();

private:
    // Call it once for each new core job, after the base has taken that job.
    void connectJobSignals();
};
