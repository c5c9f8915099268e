#pragma once

#include "QmlJob.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class EstimateTileCacheSizeJobImpl;
} // namespace QGVImpl

class QmlEstimateTileCacheSizeResult;

// An estimate of a tile cache export ("EstimateTileCacheSizeJob"): its result counts tiles and bytes.
class QmlEstimateTileCacheSizeJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlEstimateTileCacheSizeResult *result READ result NOTIFY resultChanged)

public:
    Q_INVOKABLE explicit QmlEstimateTileCacheSizeJob(QObject *parent = nullptr);
    QmlEstimateTileCacheSizeJob(
        const std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl> &job, QObject *parent);
    ~QmlEstimateTileCacheSizeJob() override;

    QGVImpl::EstimateTileCacheSizeJobImpl *rtEstimateTileCacheSizeJobImpl() const;
    std::shared_ptr<QGVImpl::EstimateTileCacheSizeJobImpl> rtEstimateTileCacheSizeJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    QmlEstimateTileCacheSizeResult *result() const;

    // The elements of a task's job list: a new wrapper over each core job.
    static int listCount(QQmlListProperty<QmlEstimateTileCacheSizeJob> *list);
    static QmlEstimateTileCacheSizeJob *listAt(
        QQmlListProperty<QmlEstimateTileCacheSizeJob> *list, int index);

signals:
    void resultChanged();

private:
    void connectJobSignals();
};
