/*
 * Keeps the view in step with one map and one set of label properties through signal connections.
 * setMap swaps the connections and hands over the drawn layers at once, then again on each
 * drawnLayersChanged. mapLoaded, run when loading is done, settles the spatial reference first and
 * the viewpoint after it. The connection handles are stored because a replaced map or label object
 * may live on elsewhere and would otherwise still drive this view.
 */
#include "MapViewImpl.h"

#include "CalloutDataImpl.h"
#include "LayerListImpl.h"
#include "LocationDisplayImpl.h"
#include "MapImpl.h"
#include "ViewLabelPropertiesImpl.h"
#include "ViewpointImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

MapViewImpl::MapViewImpl(int width, int height)
    : GeoViewImpl(GeoViewType::GeoViewTypeMapView, width, height)
    , m_labeling(std::make_shared<ViewLabelPropertiesImpl>())
    , m_calloutData(std::make_shared<CalloutDataImpl>(this))
    , m_locationDisplay(std::make_shared<LocationDisplayImpl>(this))
{
    m_labelingConnection = connect(
        m_labeling.get(), &ViewLabelPropertiesImpl::labelingEnabledChanged, this, [this] { requestFrame(); });
}

MapViewImpl::~MapViewImpl() = default;

void MapViewImpl::setLabeling(const std::shared_ptr<ViewLabelPropertiesImpl> &labeling)
{
    if (labeling == m_labeling)
        return;
    disconnect(m_labelingConnection);
    m_labeling = labeling;
    if (labeling) {
        m_labelingConnection = connect(labeling.get(), &ViewLabelPropertiesImpl::labelingEnabledChanged, this,
            [this] { requestFrame(); });
    }
    requestFrame();
}

bool MapViewImpl::labelsShown() const
{
    // Null properties count as labels on, so callers need no object to see labels.
    return !m_labeling || m_labeling->isLabelingEnabled();
}

void MapViewImpl::setMap(const std::shared_ptr<MapImpl> &map)
{
    if (map == m_map)
        return;
    for (const auto &connection : qAsConst(m_mapConnections))
        disconnect(connection);
    m_mapConnections.clear();
    m_map = map;
    // Until mapLoaded sets the new map's spatial reference the view has none, so the previous
    // map's is not applied to the new layers.
    setSpatialReferenceInternal(nullptr);
    if (map) {
        MapImpl *raw = map.get();
        m_mapConnections.append(connect(raw, &MapImpl::drawnLayersChanged, this, [this] {
            if (m_map)
                setLayers(m_map->drawnLayers());
        }));
        m_mapConnections.append(connect(raw, &LoadableImpl::doneLoading, this, &MapViewImpl::mapLoaded));
        setLayers(map->drawnLayers());
        // A map that is already loaded goes straight to mapLoaded instead of waiting for
        // doneLoading.
        if (map->loadStatus() == LoadStatus::LoadStatusLoaded)
            mapLoaded();
        else
            map->load();
    } else {
        setLayers({});
    }
    emit mapChanged();
}

void MapViewImpl::mapLoaded()
{
    // The status is tested because the end of loading does not by itself mean success.
    if (!m_map || m_map->loadStatus() != LoadStatus::LoadStatusLoaded)
        return;
    // A document read on loading brings its layers.
    setLayers(m_map->drawnLayers());
    setSpatialReferenceInternal(m_map->spatialReference());
    if (!spatialReference())
        return;
    // A viewpoint the app asked for before the map loaded wins over the map's own.
    if (applyPendingViewpoint())
        return;
    if (m_map->initialViewpoint())
        setViewpoint(m_map->initialViewpoint());
    else
        fitLayersExtent();
}

void MapViewImpl::setWrapAroundMode(WrapAroundMode mode)
{
    if (mode == m_wrapAroundMode)
        return;
    m_wrapAroundMode = mode;
    wrapAroundMayHaveChanged();
}

void MapViewImpl::setMagnifierEnabled(bool enabled)
{
    m_magnifierEnabled = enabled;
    // Turning the magnifier on shows nothing yet; only turning it off acts on a lens.
    if (!enabled)
        hideMagnifier();
}

QList<std::shared_ptr<LayerImpl>> MapViewImpl::operationalLayers() const
{
    if (!m_map || !m_map->operationalLayers())
        return {};
    return m_map->operationalLayers()->elements();
}

bool MapViewImpl::wrapAroundAllowed() const
{
    return m_wrapAroundMode == WrapAroundMode::WrapAroundModeEnabledWhenSupported;
}

} // namespace QGVImpl
