/*
 * Gives QML the fields of a core task description, with empty values when there is none. The
 * parameter descriptions are the exception to plain reading: they are copied into a member, and a
 * read-only QML list works on that copy through two static callbacks.
 */
#include "QmlGeoprocessingTaskInfo.h"

#include "GeoprocessingTaskImpl.h"
#include "QmlJavaScriptOwned.h"

QmlGeoprocessingTaskInfo::QmlGeoprocessingTaskInfo(
    const std::shared_ptr<QGVImpl::GeoprocessingTaskInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingTaskInfo::~QmlGeoprocessingTaskInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingTaskInfo::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlGeoprocessingTaskInfo::url() const
{
    return m_impl ? m_impl->url : QUrl();
}

QString QmlGeoprocessingTaskInfo::category() const
{
    return m_impl ? m_impl->category : QString();
}

QString QmlGeoprocessingTaskInfo::description() const
{
    return m_impl ? m_impl->description : QString();
}

QString QmlGeoprocessingTaskInfo::displayName() const
{
    return m_impl ? m_impl->displayName : QString();
}

QmlEnums::GeoprocessingExecutionType QmlGeoprocessingTaskInfo::executionType() const
{
    // Without a core description the number -1 is cast, so callers must expect a value that comes
    // from no tool.
    return static_cast<QmlEnums::GeoprocessingExecutionType>(m_impl ? m_impl->executionType : -1);
}

QUrl QmlGeoprocessingTaskInfo::helpURL() const
{
    return m_impl ? m_impl->helpUrl : QUrl();
}

QString QmlGeoprocessingTaskInfo::name() const
{
    return m_impl ? m_impl->name : QString();
}

QQmlListProperty<QmlGeoprocessingParameterInfo> QmlGeoprocessingTaskInfo::parameterInfos()
{
    // Filled at the first call that finds descriptions. The list receives the address of this
    // member, so the copy has to live as long as this object and must not become a local variable.
    if (m_parameterInfos.isEmpty() && m_impl)
        m_parameterInfos = m_impl->parameterInfos;
    return QQmlListProperty<QmlGeoprocessingParameterInfo>(
        this, &m_parameterInfos, &QmlGeoprocessingTaskInfo::listCount, &QmlGeoprocessingTaskInfo::listAt);
}

int QmlGeoprocessingTaskInfo::listCount(QQmlListProperty<QmlGeoprocessingParameterInfo> *list)
{
    const auto *infos
        = static_cast<QList<std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl>> *>(list->data);
    return infos ? infos->size() : 0;
}

QmlGeoprocessingParameterInfo *QmlGeoprocessingTaskInfo::listAt(
    QQmlListProperty<QmlGeoprocessingParameterInfo> *list, int index)
{
    const auto *infos
        = static_cast<QList<std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl>> *>(list->data);
    // With three descriptions the indexes 0 to 2 are served, while -1 and 3 give null.
    if (!infos || index < 0 || index >= infos->size())
        return nullptr;
    // The wrapper is made on request; the member holds only core objects.
    return javaScriptOwned<QmlGeoprocessingParameterInfo>(infos->at(index));
}
