/*
 * Keeps the state common to KML nodes and answers a container's questions about its subtree.
 * Setters for visibility, highlight and images store the value and then emit a signal, on which
 * the layer redraws; setIcon emits nothing, as the picture itself comes through setIconImage.
 * Partial visibility and container extents are worked out from the children on each call, so they
 * follow children that are replaced.
 */
#include "KmlNodeImpl.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "KmlViewpointImpl.h"
#include "SpatialReferenceImpl.h"

#include <QPainter>
#include <QPainterPath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::KmlNodeType;

namespace {

// The list icon of a node without an IconStyle image: a small picture of its kind.
QImage kmlDrawnIcon(KmlNodeType type)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    switch (type) {
    case KmlNodeType::KmlNodeTypeKmlDocument:
        painter.setBrush(Qt::white);
        // Half-pixel coordinates centre the 1-pixel pen on whole pixels, which keeps straight
        // edges sharp under antialiasing: the edge at 3.5 covers 3 to 4.
        painter.drawRect(QRectF(3.5, 1.5, 9, 13));
        painter.drawLine(QPointF(5, 5), QPointF(11, 5));
        painter.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    case KmlNodeType::KmlNodeTypeKmlFolder:
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(QRectF(1.5, 4.5, 13, 9));
        painter.drawRect(QRectF(1.5, 2.5, 6, 2));
        break;
    case KmlNodeType::KmlNodeTypeKmlNetworkLink:
        painter.setBrush(QColor(120, 170, 240));
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        painter.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        break;
    case KmlNodeType::KmlNodeTypeKmlPlacemark: {
        QPainterPath pin;
        // Two curves mirrored about x = 8 run from the tip at (8, 15) up to (8, 1.5) and back.
        pin.moveTo(8, 15);
        pin.cubicTo(2, 8, 3, 1.5, 8, 1.5);
        pin.cubicTo(13, 1.5, 14, 8, 8, 15);
        painter.setBrush(QColor(220, 60, 60));
        painter.drawPath(pin);
        break;
    }
    case KmlNodeType::KmlNodeTypeKmlTour:
        painter.setBrush(QColor(80, 180, 80));
        painter.drawPolygon(QPolygonF({ QPointF(4, 2), QPointF(13, 8), QPointF(4, 14) }));
        break;
    default:
        painter.setBrush(QColor(150, 150, 220));
        painter.drawRect(QRectF(1.5, 3.5, 13, 9));
        break;
    }
    return image;
}

} // namespace

KmlNodeImpl::KmlNodeImpl(KmlNodeType type)
    : m_type(type)
{ }

KmlNodeImpl::~KmlNodeImpl() = default;

QString KmlNodeImpl::balloonContent() const
{
    return m_balloonText.isEmpty() ? m_description : m_balloonText;
}

void KmlNodeImpl::setVisible(bool visible)
{
    // An unchanged value emits nothing, which spares the layer a needless redraw.
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibilityChanged();
}

QImage KmlNodeImpl::uxIcon() const
{
    return m_iconImage.isNull() ? kmlDrawnIcon(m_type) : m_iconImage;
}

void KmlNodeImpl::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    emit highlightedChanged();
}

void KmlNodeImpl::setIcon(const QString &href, int id, const QColor &color)
{
    m_iconHref = href;
    m_uxIconId = id;
    m_uxIconColor = color;
}

void KmlNodeImpl::setIconImage(const QImage &image)
{
    m_iconImage = image;
    emit iconUpdated();
}

void KmlNodeImpl::setOverlayImage(const QImage &image)
{
    m_overlayImage = image;
    emit overlayImageUpdated();
}

void KmlNodeImpl::setRefreshStatus(
    Qelvo::TerrikRuntime::KmlRefreshStatus status, const std::shared_ptr<ErrorImpl> &error)
{
    // Errors are compared by pointer, so a new error object counts as a change even with the same
    // status and text.
    if (m_refreshStatus == status && m_refreshError == error)
        return;
    m_refreshStatus = status;
    m_refreshError = error;
    emit refreshStatusChanged();
}

KmlContainerImpl::KmlContainerImpl(KmlNodeType type)
    : KmlNodeImpl(type)
{ }

KmlContainerImpl::~KmlContainerImpl() = default;

bool KmlContainerImpl::isPartiallyVisible() const
{
    // A hidden container is not partially visible, whatever its children are.
    return isVisible() && hasInvisibleDescendant(childNodes());
}

bool KmlContainerImpl::hasInvisibleDescendant(const QList<std::shared_ptr<KmlNodeImpl>> &nodes)
{
    for (const auto &node : nodes) {
        // Stops at the first hidden node at any depth; an empty list gives false.
        if (!node->isVisible() || hasInvisibleDescendant(node->childNodes()))
            return true;
    }
    return false;
}

std::shared_ptr<EnvelopeImpl> KmlContainerImpl::unionExtent(const QList<std::shared_ptr<KmlNodeImpl>> &nodes)
{
    // Starting from opposite infinities lets the first extent set all four bounds: x ranges 0 to
    // 10 and 5 to 20 give 0 to 20. The flag keeps these infinities from being returned when no
    // extent counts.
    double xMin = qInf(), yMin = qInf(), xMax = -qInf(), yMax = -qInf();
    bool any = false;
    for (const auto &node : nodes) {
        // A container's extent() calls this method on its own children, so the union reaches down
        // the tree.
        const auto extent = node ? node->extent() : nullptr;
        if (!extent || extent->isEmpty())
            continue;
        any = true;
        xMin = qMin(xMin, extent->xMin());
        yMin = qMin(yMin, extent->yMin());
        xMax = qMax(xMax, extent->xMax());
        yMax = qMax(yMax, extent->yMax());
    }
    if (!any)
        return nullptr;
    return std::make_shared<EnvelopeImpl>(xMin, yMin, xMax, yMax, SpatialReferenceImpl::wgs84());
}

} // namespace QGVImpl
