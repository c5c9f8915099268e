/*
 * Shows a geoprocessing job to QML on top of the generic job wrapper. The core job belongs to the
 * base class and is reached through a checked cast, so result and parameters read null without
 * one. Its signals are connected when the wrapper is built from a core job and again when
 * setJson() brings in another.
 */
#include "QmlGeoprocessingJob.h"

#include "GeoprocessingTaskImpl.h"
#include "QmlGeoprocessingParameters.h"
#include "QmlGeoprocessingResult.h"
#include "QmlJavaScriptOwned.h"

QmlGeoprocessingJob::QmlGeoprocessingJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeGeoprocessingJob, parent)
{ }

QmlGeoprocessingJob::QmlGeoprocessingJob(
    const std::shared_ptr<QGVImpl::GeoprocessingJobImpl> &impl, QObject *parent)
    : QmlJob(impl, parent)
{
    connectJobSignals();
}

QmlGeoprocessingJob::~QmlGeoprocessingJob() = default;

QGVImpl::GeoprocessingJobImpl *QmlGeoprocessingJob::rtGeoprocessingJobImpl() const
{
    // The const_cast is needed because rtJobImpl() is const here; qobject_cast gives null for no
    // job or one of another class.
    return qobject_cast<QGVImpl::GeoprocessingJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

void QmlGeoprocessingJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtGeoprocessingJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlGeoprocessingJob::resultChanged);
    connectSignals();
}

void QmlGeoprocessingJob::setJson(const QJsonValue &json)
{
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    // Connecting the same core job a second time would deliver each resultChanged twice.
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlGeoprocessingResult *QmlGeoprocessingJob::result() const
{
    const auto *job = rtGeoprocessingJobImpl();
    return job ? javaScriptOwned<QmlGeoprocessingResult>(job->result()) : nullptr;
}

QmlGeoprocessingParameters *QmlGeoprocessingJob::parameters() const
{
    const auto *job = rtGeoprocessingJobImpl();
    return job ? javaScriptOwned<QmlGeoprocessingParameters>(job->parameters()) : nullptr;
}
