/*
 * Wraps a core size estimate for QML and announces its result when the core job ends. The job
 * comes in through the constructor or setJson(), and both connect its end through
 * connectJobSignals(). The static list functions serve a list of core jobs kept elsewhere, making
 * a wrapper only for the element asked for.
 */
#include "QmlEstimateTileCacheSizeJob.h"

#include "ExportTileCacheTaskImpl.h"
#include "QmlEstimateTileCacheSizeResult.h"
#include "QmlJavaScriptOwned.h"
#include "TileCacheImpl.h"

QmlEstimateTileCacheSizeJob::QmlEstimateTileCacheSizeJob(QObject *parent)
    : QmlJob(QmlEnums::JobType::JobTypeEstimateTileCacheSizeJob, parent)
{ }

QmlEstimateTileCacheSizeJob::QmlEstimateTileCacheSizeJob(
    const std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl> &job, QObject *parent)
    : QmlJob(job, parent)
{
    connectJobSignals();
}

QmlEstimateTileCacheSizeJob::~QmlEstimateTileCacheSizeJob() = default;

QGVImpl::EstimateTileCacheSizeJobImpl *QmlEstimateTileCacheSizeJob::rtEstimateTileCacheSizeJobImpl() const
{
    // Null for a missing job or one of another type, which result() and connectJobSignals() test
    // for.
    return qobject_cast<QGVImpl::EstimateTileCacheSizeJobImpl *>(const_cast<QGVImpl::JobImpl *>(rtJobImpl()));
}

std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl>
QmlEstimateTileCacheSizeJob::rtEstimateTileCacheSizeJobImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::EstimateTileCacheSizeJobImpl>(rtJobImplSP());
}

void QmlEstimateTileCacheSizeJob::connectJobSignals()
{
    // The result comes before the base hears of the same end.
    if (auto *job = rtEstimateTileCacheSizeJobImpl())
        connect(job, &QGVImpl::JobImpl::jobDone, this, &QmlEstimateTileCacheSizeJob::resultChanged);
    // Kept after the connect above, since Qt runs directly connected receivers in connection
    // order.
    connectSignals();
}

void QmlEstimateTileCacheSizeJob::setJson(const QJsonValue &json)
{
    // The copy keeps the old job alive across the base call, so a new job cannot turn up at the
    // same address and pass for the old one. An unchanged job is left alone, or its end would be
    // announced twice.
    const auto before = rtJobImplSP();
    QmlJob::setJson(json);
    if (rtJobImplSP() != before)
        connectJobSignals();
}

QmlEstimateTileCacheSizeResult *QmlEstimateTileCacheSizeJob::result() const
{
    const auto *job = rtEstimateTileCacheSizeJobImpl();
    return job ? javaScriptOwned<QmlEstimateTileCacheSizeResult>(job->result()) : nullptr;
}

int QmlEstimateTileCacheSizeJob::listCount(QQmlListProperty<QmlEstimateTileCacheSizeJob> *list)
{
    // The data pointer carries no type, so whoever builds the list must store exactly this QList
    // type, and that QList must outlive the property.
    const auto *jobs
        = static_cast<const QList<std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl>> *>(list->data);
    return jobs ? jobs->size() : 0;
}

QmlEstimateTileCacheSizeJob *QmlEstimateTileCacheSizeJob::listAt(
    QQmlListProperty<QmlEstimateTileCacheSizeJob> *list, int index)
{
    const auto *jobs
        = static_cast<const QList<std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl>> *>(list->data);
    // With three jobs the indexes 0 to 2 are answered; -1 and 3 give null instead of reaching
    // QList::at(), which requires a valid index.
    if (!jobs || index < 0 || index >= jobs->size())
        return nullptr;
    return javaScriptOwned<QmlEstimateTileCacheSizeJob>(jobs->at(index));
}
