/*
 * Holds a draped image's state in two groups, where it lies and how it looks, each replaced as a
 * whole by one setter. The image itself is kept in the base node, and the layer reads both when it
 * builds a picture. Neither setter emits a signal, so a caller that changes an overlay already
 * shown has to bring about the redraw itself.
 */
#pragma once

#include "KmlNodeImpl.h"

#include <memory>

namespace QGVImpl {

class GeometryImpl;

// A GroundOverlay: its LatLonBox as a WGS 84 polygon (or its gx:LatLonQuad), colour, order and rotation.
class KmlGroundOverlayImpl : public KmlNodeImpl
{
    Q_OBJECT

public:
    KmlGroundOverlayImpl();
    ~KmlGroundOverlayImpl() override;

    double altitude() const { return m_altitude; }
    Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode() const { return m_altitudeMode; }
    QColor color() const { return m_color; }
    int drawOrder() const { return m_drawOrder; }
    std::shared_ptr<GeometryImpl> geometry() const { return m_geometry; }
    double rotation() const { return m_rotation; }
    QString imageHref() const { return m_imageHref; }

    void setPlacement(const std::shared_ptr<GeometryImpl> &geometry, double rotation, double altitude,
        Qelvo::TerrikRuntime::KmlAltitudeMode altitudeMode);
    void setLook(const QColor &color, int drawOrder, const QString &imageHref)
    {
        m_color = color;
        m_drawOrder = drawOrder;
        m_imageHref = imageHref;
    }

private:
    double m_altitude = 0.0;
    Qelvo::TerrikRuntime::KmlAltitudeMode m_altitudeMode
        = Qelvo::TerrikRuntime::KmlAltitudeMode::KmlAltitudeModeClampToGround;
    QColor m_color = Qt::white;
    int m_drawOrder = 0;
    std::shared_ptr<GeometryImpl> m_geometry;
    // Degrees counter-clockwise; the layer negates it, since its screen y runs down.
    double m_rotation = 0.0;
    QString m_imageHref;
};

} // namespace QGVImpl
