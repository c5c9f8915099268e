/*
 * Holds a tiling scheme, works out which of its tiles a view needs, and converts the scheme from
 * and to JSON. tileRange() picks a level through nearestLevel() and then turns map coordinates
 * into columns counted right and rows counted down from the origin. isUsable() tells beforehand
 * whether the scheme has what this calculation needs. Levels may be null or lack a resolution, so
 * code that walks the list skips such entries.
 */
#include "TileInfoImpl.h"

#include "DescriptionJson.h"
#include "EnvelopeImpl.h"

#include "LevelOfDetailImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::TileImageFormat;

TileInfoImpl::TileInfoImpl() = default;

TileInfoImpl::~TileInfoImpl() = default;

std::shared_ptr<LevelOfDetailImpl> TileInfoImpl::nearestLevel(double resolution) const
{
    // The negated comparison also turns away NaN, which a plain resolution <= 0 would let through.
    if (!(resolution > 0) || !std::isfinite(resolution))
        return nullptr;
    std::shared_ptr<LevelOfDetailImpl> best;
    double bestDistance = 0.0;
    for (const auto &level : m_levels) {
        if (!level || !(level->resolution() > 0) || !std::isfinite(level->resolution()))
            continue;
        // The logarithm makes half and double equally far away. For resolution 2.2 and levels of 1
        // and 4, the distances are about 0.79 and 0.60, so 4 wins although 1 is nearer by
        // subtraction.
        const double distance = std::fabs(std::log(level->resolution() / resolution));
        // Strictly less, so on a tie the level that comes first in the list stays.
        if (!best || distance < bestDistance) {
            best = level;
            bestDistance = distance;
        }
    }
    return best;
}

bool TileInfoImpl::isUsable() const
{
    if (m_tileWidth <= 0 || m_tileHeight <= 0 || !m_origin)
        return false;
    for (const auto &level : m_levels) {
        if (level && level->resolution() > 0)
            return true;
    }
    return false;
}

bool TileInfoImpl::tileRange(double resolution, double left, double right, double bottom, double top,
    const EnvelopeImpl *within, int maximumTiles, TileRange *range) const
{
    // The tile size is not tested here although the spans are divisors below, so it must be
    // positive; isUsable() checks that.
    const auto level = nearestLevel(resolution);
    if (!level || !m_origin)
        return false;
    // These fields are set before the later checks, so after a false result range may hold a new
    // level beside old columns and rows. Use it only when the result is true.
    range->level = level;
    range->originX = m_origin->x();
    range->originY = m_origin->y();
    range->spanX = m_tileWidth * level->resolution();
    range->spanY = m_tileHeight * level->resolution();
    if (within) {
        left = qMax(left, within->xMin());
        right = qMin(right, within->xMax());
        bottom = qMax(bottom, within->yMin());
        top = qMin(top, within->yMax());
    }
    // Catches an area that does not overlap the extent, as well as NaN edges.
    if (!(left < right) || !(bottom < top))
        return false;
    // With originX 0 and tiles 512 wide, a view from 600 to 1536 starts in column floor(1.17) = 1
    // and ends in ceil(3 - 1e-9) - 1 = 2. Column 3 only touches the edge and is left out. There
    // are no tiles left of the origin, hence the lower bound of 0.
    const double firstColumn = qMax(0.0, std::floor((left - range->originX) / range->spanX));
    // A view that ends on a tile edge does not reach the next tile: the tolerance keeps rounding out.
    const double lastColumn = std::ceil((right - range->originX) / range->spanX - 1e-9) - 1;
    // Rows grow downwards while y grows upwards, so the top edge gives the first row and the
    // bottom edge the last.
    const double firstRow = qMax(0.0, std::floor((range->originY - top) / range->spanY));
    const double lastRow = std::ceil((range->originY - bottom) / range->spanY - 1e-9) - 1;
    // A view wholly left of or above the origin ends below 0 and fails the first tests. The count
    // is worked out in double, where it cannot overflow as an int product could, and the 2e9
    // bounds keep the conversions to int below within range.
    if (lastColumn < firstColumn || lastRow < firstRow
        || (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > maximumTiles || lastColumn > 2e9
        || lastRow > 2e9)
        return false;
    range->firstColumn = int(firstColumn);
    range->lastColumn = int(lastColumn);
    range->firstRow = int(firstRow);
    range->lastRow = int(lastRow);
    return true;
}

TileImageFormat TileInfoImpl::formatFromText(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("PNG"))
        return TileImageFormat::TileImageFormatPNG;
    if (t == QLatin1String("PNG8"))
        return TileImageFormat::TileImageFormatPNG8;
    if (t == QLatin1String("PNG24"))
        return TileImageFormat::TileImageFormatPNG24;
    if (t == QLatin1String("PNG32"))
        return TileImageFormat::TileImageFormatPNG32;
    if (t == QLatin1String("JPG") || t == QLatin1String("JPEG"))
        return TileImageFormat::TileImageFormatJPG;
    if (t == QLatin1String("MIXED"))
        return TileImageFormat::TileImageFormatMIXED;
    if (t == QLatin1String("LERC"))
        return TileImageFormat::TileImageFormatLERC;
    return TileImageFormat::TileImageFormatUnknown;
}

QString TileInfoImpl::formatText(TileImageFormat format)
{
    switch (format) {
    case TileImageFormat::TileImageFormatPNG:
        return QStringLiteral("PNG");
    case TileImageFormat::TileImageFormatPNG8:
        return QStringLiteral("PNG8");
    case TileImageFormat::TileImageFormatPNG24:
        return QStringLiteral("PNG24");
    case TileImageFormat::TileImageFormatPNG32:
        return QStringLiteral("PNG32");
    case TileImageFormat::TileImageFormatJPG:
        return QStringLiteral("JPG");
    case TileImageFormat::TileImageFormatMIXED:
        return QStringLiteral("MIXED");
    case TileImageFormat::TileImageFormatLERC:
        return QStringLiteral("LERC");
    // Shares the return after the switch with values outside the enumeration. Text that
    // formatFromText() did not recognise is therefore written back as "UNKNOWN", not as it was
    // read.
    case TileImageFormat::TileImageFormatUnknown:
        break;
    }
    return QStringLiteral("UNKNOWN");
}

std::shared_ptr<TileInfoImpl> TileInfoImpl::fromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Text that does not parse gives a null document, which is not an object either, so both cases
    // return null.
    return document.isObject() ? fromJsonObject(document.object()) : nullptr;
}

std::shared_ptr<TileInfoImpl> TileInfoImpl::fromJsonObject(
    const QJsonObject &source, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<TileInfoImpl>();
    info->m_tileWidth = takeInt(object, QStringLiteral("tileWidth"), info->m_tileWidth);
    info->m_tileHeight = takeInt(object, QStringLiteral("tileHeight"), info->m_tileHeight);
    info->m_dpi = takeInt(object, QStringLiteral("dpi"), info->m_dpi);
    // Without this test a missing format would go through formatFromText() and not keep the PNG of
    // a new scheme.
    if (object.contains(QStringLiteral("format")))
        info->m_format = formatFromText(takeString(object, QStringLiteral("format")));
    info->m_compressionQuality
        = static_cast<float>(takeDouble(object, QStringLiteral("compressionQuality"), 0.0));
    // Settled before the origin is read, because the origin falls back on it. A reference taken
    // over from the container is later written out as the scheme's own.
    info->m_spatialReference = takeSpatialReference(object, QStringLiteral("spatialReference"));
    if (!info->m_spatialReference)
        info->m_spatialReference = spatialReference;
    info->m_origin = takePoint(object, QStringLiteral("origin"), info->m_spatialReference);
    const QJsonArray levels = object.take(QStringLiteral("levelsOfDetail")).toArray();
    // An entry that is not an object still adds a level, with number -1 and NaN for resolution and
    // scale; nearestLevel() passes over it.
    for (const QJsonValue &level : levels) {
        QJsonObject entry = level.toObject();
        info->m_levels.append(std::make_shared<LevelOfDetailImpl>(takeInt(entry, QStringLiteral("level"), -1),
            takeDouble(entry, QStringLiteral("resolution"), std::nan("")),
            takeDouble(entry, QStringLiteral("scale"), std::nan(""))));
    }
    info->m_unknownJson = object;
    return info;
}

QString TileInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TileInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("tileWidth"), m_tileWidth);
    object.insert(QStringLiteral("tileHeight"), m_tileHeight);
    object.insert(QStringLiteral("dpi"), m_dpi);
    object.insert(QStringLiteral("format"), formatText(m_format));
    // The value is held as a float, so 0.9 comes back as about 0.89999998.
    object.insert(QStringLiteral("compressionQuality"), static_cast<double>(m_compressionQuality));
    if (m_spatialReference)
        object.insert(QStringLiteral("spatialReference"), m_spatialReference->toJsonObject());
    if (m_origin)
        object.insert(QStringLiteral("origin"), pointJson(m_origin));
    QJsonArray levels;
    for (const auto &level : m_levels) {
        // setLevelsOfDetail() accepts null entries; they are dropped here, so the written list can
        // be shorter than m_levels.
        if (!level)
            continue;
        levels.append(QJsonObject { { QStringLiteral("level"), level->level() },
            { QStringLiteral("resolution"), level->resolution() },
            { QStringLiteral("scale"), level->scale() } });
    }
    object.insert(QStringLiteral("levelsOfDetail"), levels);
    return object;
}

} // namespace QGVImpl
