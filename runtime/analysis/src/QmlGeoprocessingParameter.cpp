/*
 * Holds the one core object behind a parameter wrapper and hands it out by raw or shared pointer.
 * The derived kinds cast it to their own class, while the type is asked of the core object and not
 * taken from the wrapper's class.
 */
#include "QmlGeoprocessingParameter.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingParameter::QmlGeoprocessingParameter(
    const std::shared_ptr<QGVImpl::GeoprocessingParameterImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingParameter::~QmlGeoprocessingParameter() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingParameter::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::GeoprocessingParameterImpl *QmlGeoprocessingParameter::rtGeoprocessingParameterImpl() const
{
    return m_impl.get();
}

QGVImpl::GeoprocessingParameterImpl *QmlGeoprocessingParameter::rtGeoprocessingParameterImpl()
{
    return m_impl.get();
}

QmlEnums::GeoprocessingParameterType QmlGeoprocessingParameter::parameterType() const
{
    const auto *impl = rtGeoprocessingParameterImpl();
    // An empty pointer reads as the unknown type.
    return static_cast<QmlEnums::GeoprocessingParameterType>(impl
            ? impl->parameterType()
            : int(QmlEnums::GeoprocessingParameterType::
                    GeoprocessingParameterTypeGeoprocessingUnknownParameter));
}
