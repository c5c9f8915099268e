/*
 * Declares the QML type of a geoprocessing job, which adds the tool's result and parameters to the
 * generic job.
 */
#pragma once

#include "QmlJob.h"

#include <memory>

namespace QGVImpl {
class GeoprocessingJobImpl;
} // namespace QGVImpl

class QmlGeoprocessingParameters;
class QmlGeoprocessingResult;

// A run of a tool ("GeoprocessingJob"), made by the task or restored from its JSON.
class QmlGeoprocessingJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlGeoprocessingResult *result READ result NOTIFY resultChanged)
    Q_PROPERTY(QmlGeoprocessingParameters *parameters READ parameters CONSTANT REVISION 1)

public:
    Q_INVOKABLE explicit QmlGeoprocessingJob(QObject *parent = nullptr);
    QmlGeoprocessingJob(const std::shared_ptr<QGVImpl::GeoprocessingJobImpl> &impl, QObject *parent);
    ~QmlGeoprocessingJob() override;

    QGVImpl::GeoprocessingJobImpl *rtGeoprocessingJobImpl() const;

    void setJson(const QJsonValue &json) override;
    QmlGeoprocessingResult *result() const;
    QmlGeoprocessingParameters *parameters() const;

signals:
    void resultChanged();

private:
    // Call it once for each core job, as soon as the base holds that job: it looks the job up
    // itself and does not check for connections already made.
    void connectJobSignals();
};
