/*
 * Gives QML read-only values of ground and screen overlays. The base node holds the core object
 * under its general node type, so a getter first casts it to its overlay kind and then asks the
 * core for the value, keeping no copy here. When the cast gives null, the getter answers a neutral
 * value: zero, an invalid colour, the unknown altitude mode or a null geometry.
 */
#include "QmlKmlOverlays.h"

#include "GeometryImpl.h"
#include "KmlGroundOverlayImpl.h"
#include "KmlScreenOverlayImpl.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"

QmlKmlGroundOverlay::QmlKmlGroundOverlay(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{ }

QmlKmlGroundOverlay::~QmlKmlGroundOverlay() = default;

QGVImpl::KmlGroundOverlayImpl *QmlKmlGroundOverlay::rtKmlGroundOverlayImpl() const
{
    // A null node and a node of another kind both come out as null here, so callers test the
    // result. The shared pointer is a temporary that dies with this statement; the raw pointer
    // stays valid because the base's own m_node still holds the object.
    return dynamic_cast<QGVImpl::KmlGroundOverlayImpl *>(rtKmlNodeImplSP().get());
}

std::shared_ptr<QGVImpl::KmlGroundOverlayImpl> QmlKmlGroundOverlay::rtKmlGroundOverlayImplSP() const
{
    // Shares ownership with the base, so the caller's pointer keeps the core overlay alive even
    // after this wrapper is gone.
    return std::dynamic_pointer_cast<QGVImpl::KmlGroundOverlayImpl>(rtKmlNodeImplSP());
}

double QmlKmlGroundOverlay::altitude() const
{
    const auto *overlay = rtKmlGroundOverlayImpl();
    return overlay ? overlay->altitude() : 0.0;
}

QmlEnums::KmlAltitudeMode QmlKmlGroundOverlay::altitudeMode() const
{
    const auto *overlay = rtKmlGroundOverlayImpl();
    return overlay ? static_cast<QmlEnums::KmlAltitudeMode>(overlay->altitudeMode())
                   : QmlEnums::KmlAltitudeMode::KmlAltitudeModeUnknown;
}

QColor QmlKmlGroundOverlay::color() const
{
    const auto *overlay = rtKmlGroundOverlayImpl();
    // A default QColor is invalid, so isValid() tells a missing overlay from one that is really
    // black.
    return overlay ? overlay->color() : QColor();
}

int QmlKmlGroundOverlay::drawOrder() const
{
    const auto *overlay = rtKmlGroundOverlayImpl();
    return overlay ? overlay->drawOrder() : 0;
}

QmlGeometry *QmlKmlGroundOverlay::geometry() const
{
    const auto *overlay = rtKmlGroundOverlayImpl();
    return overlay ? QmlGeometryFactory::create(overlay->geometry()) : nullptr;
}

double QmlKmlGroundOverlay::rotation() const
{
    const auto *overlay = rtKmlGroundOverlayImpl();
    return overlay ? overlay->rotation() : 0.0;
}

QmlKmlScreenOverlay::QmlKmlScreenOverlay(const std::shared_ptr<QGVImpl::KmlNodeImpl> &impl, QObject *parent)
    : QmlKmlNode(impl, parent)
{ }

QmlKmlScreenOverlay::~QmlKmlScreenOverlay() = default;

QGVImpl::KmlScreenOverlayImpl *QmlKmlScreenOverlay::rtKmlScreenOverlayImpl() const
{
    return dynamic_cast<QGVImpl::KmlScreenOverlayImpl *>(rtKmlNodeImplSP().get());
}

std::shared_ptr<QGVImpl::KmlScreenOverlayImpl> QmlKmlScreenOverlay::rtKmlScreenOverlayImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::KmlScreenOverlayImpl>(rtKmlNodeImplSP());
}

QColor QmlKmlScreenOverlay::color() const
{
    const auto *overlay = rtKmlScreenOverlayImpl();
    return overlay ? overlay->color() : QColor();
}

int QmlKmlScreenOverlay::drawOrder() const
{
    const auto *overlay = rtKmlScreenOverlayImpl();
    return overlay ? overlay->drawOrder() : 0;
}
