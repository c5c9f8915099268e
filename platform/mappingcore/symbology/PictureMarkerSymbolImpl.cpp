/*
 * Draws a loaded picture centred on the marker's point. The drawn size combines the width and
 * height members with the picture's own size, and both the painting and the extent reported to the
 * base class use it, so the two agree. Without a picture nothing is painted.
 */
#include "PictureMarkerSymbolImpl.h"

#include "JsonMembers.h"

#include <QPainter>

#include <cmath>

namespace QGVImpl {

namespace {

const bool pictureMarkerKindRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("pictureMarkerSymbol"), [] { return std::make_shared<PictureMarkerSymbolImpl>(); });
    return true;
}();

// A given side is capped at MaximumSide; zero, negative or non-finite values fall back to the
// picture's own side.
qreal pictureSide(float given, int own)
{
    return std::isfinite(given) && given > 0 ? qMin(qreal(given), qreal(PictureResource::MaximumSide))
                                             : qreal(own);
}

} // namespace

PictureMarkerSymbolImpl::PictureMarkerSymbolImpl()
{
    Q_UNUSED(pictureMarkerKindRegistered)
}

PictureMarkerSymbolImpl::~PictureMarkerSymbolImpl() = default;

QSizeF PictureMarkerSymbolImpl::drawnSize() const
{
    // Each side is chosen alone, so the aspect ratio may change: width 32 and height 0 on a 64 x
    // 48 picture give 32 x 48. A null picture has sides of 0, so before loading just the given
    // sides count.
    const QImage picture = image();
    return QSizeF(pictureSide(m_width, picture.width()), pictureSide(m_height, picture.height()));
}

qreal PictureMarkerSymbolImpl::markerExtent() const
{
    const QSizeF size = drawnSize();
    return qMax(size.width(), size.height());
}

void PictureMarkerSymbolImpl::drawMarker(QPainter &painter) const
{
    const QImage picture = image();
    if (picture.isNull())
        return;
    const QSizeF size = drawnSize();
    painter.save();
    painter.setOpacity(
        painter.opacity() * qBound(0.0, std::isfinite(m_opacity) ? qreal(m_opacity) : 1.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin is the marker's point: a 32 x 48 picture starts at (-16, -24).
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), picture);
    painter.restore();
}

QString PictureMarkerSymbolImpl::typeName() const
{
    return QStringLiteral("pictureMarkerSymbol");
}

void PictureMarkerSymbolImpl::readMembers(QJsonObject &json)
{
    MarkerSymbolImpl::readMembers(json);
    if (json.contains(QStringLiteral("url")))
        setUrl(QUrl(JsonMembers::takeString(json, QStringLiteral("url"))));
    m_width = JsonMembers::takeNumber(json, QStringLiteral("width"), m_width);
    m_height = JsonMembers::takeNumber(json, QStringLiteral("height"), m_height);
    m_opacity = JsonMembers::takeNumber(json, QStringLiteral("opacity"), m_opacity);
}

void PictureMarkerSymbolImpl::writeMembers(QJsonObject &json) const
{
    MarkerSymbolImpl::writeMembers(json);
    json.insert(QStringLiteral("url"), url().toString());
    JsonMembers::putNumber(json, QStringLiteral("width"), m_width);
    JsonMembers::putNumber(json, QStringLiteral("height"), m_height);
    JsonMembers::putNumber(json, QStringLiteral("opacity"), m_opacity);
}

} // namespace QGVImpl
