#pragma once

#include "GeoViewImpl.h"

namespace QGVImpl {

class CalloutDataImpl;
class LocationDisplayImpl;
class MapImpl;
class ViewLabelPropertiesImpl;

// A 2D view of a map. Given a map, it loads it and hands its drawn layers (the basemap's base layers, the
// operational layers, the reference layers, bottom first) to the view on every change. Once the map has
// loaded, the view takes its spatial reference and goes to its initial viewpoint, else to the layers' full
// extent. Without a map it has no scale (NaN) and converts nothing.
//
// Wrap-around applies in mode EnabledWhenSupported to a geographic or Web Mercator map. The pinch flags
// steer two-finger touch input (zoom on by default, rotation off). The magnifier (see GeoViewImpl) shows
// while magnifierEnabled (off at start) and pans the map at the edges while allowMagnifierToPanMap (on at
// start); turning the magnifier off hides a lens that shows. Label properties: both flags true at start.
class MapViewImpl : public GeoViewImpl
{
    Q_OBJECT

public:
    using WrapAroundMode = Qelvo::TerrikRuntime::WrapAroundMode;

    MapViewImpl(int width, int height);
    ~MapViewImpl() override;

    std::shared_ptr<MapImpl> map() const { return m_map; }
    void setMap(const std::shared_ptr<MapImpl> &map);

    std::shared_ptr<ViewLabelPropertiesImpl> labeling() const { return m_labeling; }
    // Null draws labels.
    void setLabeling(const std::shared_ptr<ViewLabelPropertiesImpl> &labeling);
    std::shared_ptr<CalloutDataImpl> calloutData() const { return m_calloutData; }
    std::shared_ptr<LocationDisplayImpl> locationDisplay() const { return m_locationDisplay; }
    WrapAroundMode wrapAroundMode() const { return m_wrapAroundMode; }
    void setWrapAroundMode(WrapAroundMode mode);
    bool allowMagnifierToPanMap() const { return m_allowMagnifierToPanMap; }
    void setAllowMagnifierToPanMap(bool allow) { m_allowMagnifierToPanMap = allow; }
    bool magnifierEnabled() const { return m_magnifierEnabled; }
    void setMagnifierEnabled(bool enabled);
    bool isMagnifierAvailable() const override { return m_magnifierEnabled; }
    bool isMagnifierPanningMap() const override { return m_allowMagnifierToPanMap; }
    // The map's operational layers.
    QList<std::shared_ptr<LayerImpl>> operationalLayers() const override;

signals:
    void mapChanged();

protected:
    bool wrapAroundAllowed() const override;
    bool labelsShown() const override;

private:
    void mapLoaded();

    std::shared_ptr<MapImpl> m_map;
    QList<QMetaObject::Connection> m_mapConnections;
    std::shared_ptr<ViewLabelPropertiesImpl> m_labeling;
    QMetaObject::Connection m_labelingConnection;
    std::shared_ptr<CalloutDataImpl> m_calloutData;
    std::shared_ptr<LocationDisplayImpl> m_locationDisplay;
    WrapAroundMode m_wrapAroundMode = WrapAroundMode::WrapAroundModeEnabledWhenSupported;
    bool m_allowMagnifierToPanMap = true;
    bool m_magnifierEnabled = false;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MapViewImpl>)
