/*
 * Keeps a callout's screen point in step with its view. Changes of the view, the location or the
 * element lead to updateScreenPoint(), which asks anchor() for the map point, has the view turn it
 * into screen coordinates and emits when the result differs from the last one.
 */
#include "CalloutDataImpl.h"

#include "EnvelopeImpl.h"
#include "GeoViewImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "GraphicImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"

#include <cmath>

namespace QGVImpl {

CalloutDataImpl::CalloutDataImpl(GeoViewImpl *view)
    : m_view(view)
{
    // Without a view the callout still holds its data, but updateScreenPoint() never places it.
    if (!view)
        return;
    connect(view, &GeoViewImpl::viewpointChanged, this, &CalloutDataImpl::updateScreenPoint);
    connect(view, &GeoViewImpl::rectChanged, this, &CalloutDataImpl::updateScreenPoint);
    connect(view, &GeoViewImpl::spatialReferenceChanged, this, &CalloutDataImpl::updateScreenPoint);
}

CalloutDataImpl::~CalloutDataImpl() = default;

void CalloutDataImpl::setImageUrl(const QUrl &url)
{
    if (url == m_imageUrl)
        return;
    m_imageUrl = url;
    emit imageUrlChanged();
}

void CalloutDataImpl::setLocation(const std::shared_ptr<PointImpl> &location)
{
    m_location = location;
    updateScreenPoint();
}

void CalloutDataImpl::setGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    // Drops the previous graphic's link, so that its edits no longer trigger updates here.
    disconnect(m_elementConnection);
    m_geoElement = element;
    // A graphic says when its geometry changes; other elements are read when the view moves.
    if (auto *graphic = dynamic_cast<GraphicImpl *>(element.get()))
        m_elementConnection
            = connect(graphic, &GraphicImpl::drawingChanged, this, &CalloutDataImpl::updateScreenPoint);
    updateScreenPoint();
}

std::shared_ptr<PointImpl> CalloutDataImpl::anchor() const
{
    const auto geometry = m_geoElement ? m_geoElement->geometry() : nullptr;
    if (!geometry || geometry->isEmpty())
        return m_location;
    if (auto point = std::dynamic_pointer_cast<PointImpl>(geometry))
        return point;
    // A failed label point falls through to the centre of the extent below.
    if (auto polygon = std::dynamic_pointer_cast<PolygonImpl>(geometry)) {
        if (auto inside = GeometryEngineImpl::instance()->labelPoint(polygon))
            return inside;
    }
    const auto extent = geometry->extent();
    if (!extent)
        return m_location;
    return std::make_shared<PointImpl>((extent->xMin() + extent->xMax()) / 2.0,
        (extent->yMin() + extent->yMax()) / 2.0, geometry->spatialReference());
}

void CalloutDataImpl::updateScreenPoint()
{
    const auto point = anchor();
    if (!m_view || !point)
        return;
    const QPointF screen = m_view->locationToScreen(point);
    // locationToScreen() answers NaN for a point it cannot place; the last good point then stays.
    if (std::isnan(screen.x()) || std::isnan(screen.y()))
        return;
    // m_placed lets the first placement through even at (0, 0), which a fresh m_screenPoint
    // already equals.
    if (m_placed && screen == m_screenPoint)
        return;
    m_placed = true;
    m_screenPoint = screen;
    emit screenPointChanged(screen);
}

} // namespace QGVImpl
