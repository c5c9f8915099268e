/*
 * Fills the rings of an area with a repeated picture and then lets the base fill draw the outline.
 * The picture comes from PictureResource and is null until a load succeeds, in which case just the
 * outline is drawn. The tile is worked out anew on each draw from the size, scale and angle
 * members, which also go to and from JSON.
 */
#include "PictureFillSymbolImpl.h"

#include "JsonMembers.h"

#include <QJsonValue>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

namespace QGVImpl {

namespace {

const bool pictureFillKindRegistered = [] {
    SymbolImpl::registerKind(
        QStringLiteral("pictureFillSymbol"), [] { return std::make_shared<PictureFillSymbolImpl>(); });
    return true;
}();

// Tiles smaller than this would make the brush loop over too many copies; larger ones are cut to a side.
constexpr qreal FillSmallestTile = 1.0;

// Tells three cases apart: an explicit null gives NaN, a missing key or a value that is not a
// number gives the fallback, and a number is returned as it is. take() also removes the key from
// the object.
double fillTakeDouble(QJsonObject &json, const QString &key, double fallback)
{
    const QJsonValue value = json.take(key);
    if (value.isNull())
        return std::nan("");
    return value.isDouble() ? value.toDouble() : fallback;
}

void fillPutDouble(QJsonObject &json, const QString &key, double value)
{
    // JSON has no NaN or infinity, so these are written as null, which fillTakeDouble reads back
    // as NaN.
    json.insert(key, std::isfinite(value) ? QJsonValue(value) : QJsonValue());
}

} // namespace

PictureFillSymbolImpl::PictureFillSymbolImpl()
{
    Q_UNUSED(pictureFillKindRegistered)
    // The picture fills; the colour is not drawn.
    setColor(QColor());
}

PictureFillSymbolImpl::~PictureFillSymbolImpl() = default;

void PictureFillSymbolImpl::drawParts(QPainter &painter, const SwatchPainting::FittedGeometry &parts) const
{
    // Point geometry has no area, so neither picture nor outline is drawn.
    if (parts.points)
        return;
    const QImage picture = image();
    if (!picture.isNull()) {
        const auto side = [](float given, int own) {
            return std::isfinite(given) && given > 0 ? qMin(qreal(given), qreal(MaximumSide)) : qreal(own);
        };
        // A scale of 0 or one that is not finite counts as 1. The callers take the absolute value,
        // so a negative scale does not mirror the tile.
        const auto scale = [](double value) { return std::isfinite(value) && value != 0 ? value : 1.0; };
        const qreal width = side(m_width, picture.width()) * std::abs(scale(m_scaleX));
        const qreal height = side(m_height, picture.height()) * std::abs(scale(m_scaleY));
        // The limits apply again after scaling: a width of 3000 with scaleX 2 gives 6000, above
        // 4096, and the picture is left out while the outline is still drawn.
        if (width >= FillSmallestTile && height >= FillSmallestTile && width <= MaximumSide
            && height <= MaximumSide) {
            const QImage tile = picture.scaled(qMax(1, qRound(width)), qMax(1, qRound(height)),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QBrush brush(tile);
            // QTransform turns clockwise for positive angles on a y-down device, so the sign is
            // flipped to turn counter-clockwise.
            brush.setTransform(QTransform().rotate(-(std::isfinite(m_angle) ? m_angle : 0.0)));
            QPainterPath area;
            // With the odd-even rule a ring inside another one becomes a hole.
            area.setFillRule(Qt::OddEvenFill);
            for (const QPolygonF &ring : parts.parts) {
                area.addPolygon(ring);
                area.closeSubpath();
            }
            painter.save();
            // Multiplied with the painter's own opacity, so 0.5 on a painter at 0.5 draws at 0.25.
            // The restore below keeps this away from the outline.
            painter.setOpacity(
                painter.opacity() * qBound(0.0, std::isfinite(m_opacity) ? qreal(m_opacity) : 1.0, 1.0));
            painter.fillPath(area, brush);
            painter.restore();
        }
    }
    // The outline, as any fill draws it (its colour is invalid, so nothing else).
    FillSymbolImpl::drawParts(painter, parts);
}

QString PictureFillSymbolImpl::typeName() const
{
    return QStringLiteral("pictureFillSymbol");
}

void PictureFillSymbolImpl::readMembers(QJsonObject &json)
{
    FillSymbolImpl::readMembers(json);
    // The colour member is the fill's; a picture fill draws none.
    setColor(QColor());
    if (json.contains(QStringLiteral("url")))
        setUrl(QUrl(JsonMembers::takeString(json, QStringLiteral("url"))));
    m_width = JsonMembers::takeNumber(json, QStringLiteral("width"), m_width);
    m_height = JsonMembers::takeNumber(json, QStringLiteral("height"), m_height);
    m_opacity = JsonMembers::takeNumber(json, QStringLiteral("opacity"), m_opacity);
    m_angle = fillTakeDouble(json, QStringLiteral("angle"), m_angle);
    m_scaleX = fillTakeDouble(json, QStringLiteral("scaleX"), m_scaleX);
    m_scaleY = fillTakeDouble(json, QStringLiteral("scaleY"), m_scaleY);
}

void PictureFillSymbolImpl::writeMembers(QJsonObject &json) const
{
    FillSymbolImpl::writeMembers(json);
    json.insert(QStringLiteral("url"), url().toString());
    JsonMembers::putNumber(json, QStringLiteral("width"), m_width);
    JsonMembers::putNumber(json, QStringLiteral("height"), m_height);
    JsonMembers::putNumber(json, QStringLiteral("opacity"), m_opacity);
    fillPutDouble(json, QStringLiteral("angle"), m_angle);
    fillPutDouble(json, QStringLiteral("scaleX"), m_scaleX);
    fillPutDouble(json, QStringLiteral("scaleY"), m_scaleY);
}

} // namespace QGVImpl
