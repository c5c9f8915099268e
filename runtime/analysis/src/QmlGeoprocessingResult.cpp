/*
 * Reads the outputs and the map image layer of a geoprocessing result out of the core object. This
 * class caches neither, so each read asks the core again; without a core result they are an empty
 * map and null.
 */
#include "QmlGeoprocessingResult.h"

#include "CreateModeOneToOne.h"
#include "GeoprocessingTaskImpl.h"
#include "QmlGeoprocessingParameterFactory.h"
#include "QmlTerrikMapImageLayer.h"
#include "TerrikMapImageLayerImpl.h"

QmlGeoprocessingResult::QmlGeoprocessingResult(
    const std::shared_ptr<QGVImpl::GeoprocessingResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingResult::~QmlGeoprocessingResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingResult::rtObjectImplSP() const
{
    return m_impl;
}

QVariantMap QmlGeoprocessingResult::outputs() const
{
    return m_impl ? QmlGeoprocessingParameterFactory::createMap(m_impl->outputs()) : QVariantMap();
}

QmlTerrikMapImageLayer *QmlGeoprocessingResult::mapImageLayer() const
{
    return m_impl ? CreateModeOneToOne::wrapperFor<QmlTerrikMapImageLayer>(m_impl->mapImageLayer()) : nullptr;
}
