/*
 * Shows the description of one tool parameter to QML as read-only values. The getters read the
 * shared description when called and fall back to fixed defaults when there is none. Only the
 * default parameter takes a further step, as the factory has to wrap it.
 */
#include "QmlGeoprocessingParameterInfo.h"

#include "GeoprocessingTaskImpl.h"
#include "QmlGeoprocessingParameterFactory.h"

QmlGeoprocessingParameterInfo::QmlGeoprocessingParameterInfo(
    const std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingParameterInfo::~QmlGeoprocessingParameterInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingParameterInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlGeoprocessingParameterInfo::category() const
{
    return m_impl ? m_impl->category : QString();
}

QString QmlGeoprocessingParameterInfo::description() const
{
    return m_impl ? m_impl->description : QString();
}

QStringList QmlGeoprocessingParameterInfo::choiceList() const
{
    return m_impl ? m_impl->choiceList : QStringList();
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingParameterInfo::dataType() const
{
    // The cast does no mapping, so the core's numbers must agree with the QML enum. Without a
    // description this reads as 10, as does multiValueDataType().
    return static_cast<QmlEnums::GeoprocessingParameterType>(m_impl ? m_impl->dataType : 10);
}

QmlEnums::GeoprocessingParameterDirection QmlGeoprocessingParameterInfo::direction() const
{
    return static_cast<QmlEnums::GeoprocessingParameterDirection>(m_impl ? m_impl->direction : 0);
}

QString QmlGeoprocessingParameterInfo::displayName() const
{
    return m_impl ? m_impl->displayName : QString();
}

bool QmlGeoprocessingParameterInfo::isRequired() const
{
    // A missing description reads as not required.
    return m_impl && m_impl->required;
}

QString QmlGeoprocessingParameterInfo::name() const
{
    return m_impl ? m_impl->name : QString();
}

bool QmlGeoprocessingParameterInfo::featuresRequireGeometry() const
{
    return m_impl && m_impl->featuresRequireGeometry;
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingParameterInfo::multiValueDataType() const
{
    return static_cast<QmlEnums::GeoprocessingParameterType>(m_impl ? m_impl->multiValueDataType : 10);
}

QmlGeoprocessingParameter *QmlGeoprocessingParameterInfo::defaultParameter() const
{
    // create() returns null for an empty pointer, so a parameter without a default needs no check
    // of its own.
    return m_impl ? QmlGeoprocessingParameterFactory::create(m_impl->defaultParameter()) : nullptr;
}
