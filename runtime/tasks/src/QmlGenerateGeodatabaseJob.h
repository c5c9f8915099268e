#pragma once

#include "QmlJob.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class GenerateGeodatabaseJobImpl;
} // namespace QGVImpl

class QmlGeodatabase;

// The generation of a geodatabase ("GenerateGeodatabaseJob"): its result is the written geodatabase.
class QmlGenerateGeodatabaseJob : public QmlJob
{
    Q_OBJECT

    Q_PROPERTY(QmlGeodatabase *geodatabase READ geodatabase NOTIFY geodatabaseChanged)

public:
    Q_INVOKABLE explicit QmlGenerateGeodatabaseJob(QObject *parent = nullptr);
    QmlGenerateGeodatabaseJob(const std::shared_ptr<QGVImpl::JobImpl> &job, QObject *parent);
    ~QmlGenerateGeodatabaseJob() override;

    QGVImpl::GenerateGeodatabaseJobImpl *rtGenerateGeodatabaseJobImpl() const;
    std::shared_ptr<QGVImpl::GenerateGeodatabaseJobImpl> rtGenerateGeodatabaseJobImplSP() const;

    void setJson(const QJsonValue &json) override;
    QmlGeodatabase *geodatabase() const;

    // The elements of a task's job list: a new wrapper over each core job.
    static int listCount(QQmlListProperty<QmlGenerateGeodatabaseJob> *list);
    static QmlGenerateGeodatabaseJob *listAt(QQmlListProperty<QmlGenerateGeodatabaseJob> *list, int index);
    static void listAppend(QQmlListProperty<QmlGenerateGeodatabaseJob> *list, QmlGenerateGeodatabaseJob *job);
    static void listClear(QQmlListProperty<QmlGenerateGeodatabaseJob> *list);

signals:
    void geodatabaseChanged();

private:
    void connectJobSignals();
};
