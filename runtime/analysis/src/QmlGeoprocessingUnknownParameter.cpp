/*
 * Wraps a parameter of unknown type for QML and adds only typed access to the core object kept by
 * the base. Unlike the string parameter, it has no constructor that makes a core object, so one
 * must be passed in.
 */
#include "QmlGeoprocessingUnknownParameter.h"

#include "GeoprocessingParameterImpl.h"

QmlGeoprocessingUnknownParameter::QmlGeoprocessingUnknownParameter(
    const std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingUnknownParameter::~QmlGeoprocessingUnknownParameter() = default;

QGVImpl::GeoprocessingUnknownParameterImpl *
QmlGeoprocessingUnknownParameter::rtGeoprocessingUnknownParameterImpl() const
{
    return implAs<QGVImpl::GeoprocessingUnknownParameterImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingUnknownParameterImpl>
QmlGeoprocessingUnknownParameter::rtGeoprocessingUnknownParameterImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingUnknownParameterImpl>();
}
