/*
 * Declares a read-only QML view of a tool's description. Every property is constant, so QML is
 * never told to read again, and a changed description needs a new object.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlGeoprocessingParameterInfo.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class GeoprocessingParameterInfoImpl;
class GeoprocessingTaskInfoImpl;
} // namespace QGVImpl

class QmlGeoprocessingParameterInfo;

// The description of a tool ("GeoprocessingTaskInfo"); made by the task only.
class QmlGeoprocessingTaskInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingExecutionType executionType READ executionType CONSTANT)
    Q_PROPERTY(QUrl helpURL READ helpURL CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlGeoprocessingParameterInfo> parameterInfos READ parameterInfos CONSTANT)

public:
    // The description may be null; the getters then return empty values.
    QmlGeoprocessingTaskInfo(
        const std::shared_ptr<QGVImpl::GeoprocessingTaskInfoImpl> &impl, QObject *parent);
    ~QmlGeoprocessingTaskInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QUrl url() const;
    QString category() const;
    QString description() const;
    QString displayName() const;
    QmlEnums::GeoprocessingExecutionType executionType() const;
    QUrl helpURL() const;
    QString name() const;
    // Not const, because the first call fills the member copy and the list needs a mutable owner.
    QQmlListProperty<QmlGeoprocessingParameterInfo> parameterInfos();

    // The list gets only count and access callbacks, none to append or clear, so QML cannot change
    // it.
    static int listCount(QQmlListProperty<QmlGeoprocessingParameterInfo> *list);
    static QmlGeoprocessingParameterInfo *listAt(
        QQmlListProperty<QmlGeoprocessingParameterInfo> *list, int index);

private:
    std::shared_ptr<QGVImpl::GeoprocessingTaskInfoImpl> m_impl;
    // Backing store of the QML list, which keeps a pointer to it.
    QList<std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl>> m_parameterInfos;
};
