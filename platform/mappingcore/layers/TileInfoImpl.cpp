/*
 * Picks the level of detail for a wanted resolution, tells whether a tiling scheme has enough to
 * place tiles, and turns format names into enum values. Entries in the level list may be null or
 * have a resolution that is not positive, so both loops test an entry before they use it.
 */
#include "TileInfoImpl.h"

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
    // Written as a negation so that NaN fails too.
    if (!(resolution > 0) || !std::isfinite(resolution))
        return nullptr;
    std::shared_ptr<LevelOfDetailImpl> best;
    double bestDistance = 0.0;
    for (const auto &level : m_levels) {
        if (!level || !(level->resolution() > 0) || !std::isfinite(level->resolution()))
            continue;
        // The log of the quotient measures distance by ratio: for a wanted 10, levels of 5 and 20
        // are equally far (log 2), and the strict comparison below then keeps the one listed
        // first.
        const double distance = std::fabs(std::log(level->resolution() / resolution));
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

} // namespace QGVImpl
