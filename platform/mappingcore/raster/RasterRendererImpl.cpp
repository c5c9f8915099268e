/*
 * Turns a loaded raster's cells into an image of the same width and height, one pixel per cell,
 * with cells lacking data transparent; only pansharpening yields another size. Each render first
 * goes through loadedContent, which logs why a raster cannot be drawn and yields null, and a null
 * image follows. Plain stretching is left to RasterStretch, while the colormap, hillshade, blend
 * and RGB renderers compute their pixels here. The drawingKey methods tell RasterLayerImpl when
 * its cached image is out of date, so a setting that changes the pixels must also change the key.
 */
#include "RasterRendererImpl.h"

#include "ColorRampImpl.h"
#include "ColormapImpl.h"
#include "RasterImpl.h"
#include "RasterStretch.h"
#include "StretchParametersImpl.h"

#include <QtMath>

#include <cmath>

Q_LOGGING_CATEGORY(CATEGORY_RASTER_DRAWING, "Qelvo.TerrikRuntime.Core.RasterDrawing")

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::PansharpenType;
using Qelvo::TerrikRuntime::SlopeType;

namespace {

// 17 digits keep two different doubles from giving the same text, so a tiny edit still changes the
// key.
QString rendererListKey(const QList<double> &values)
{
    QStringList texts;
    for (double value : values)
        texts.append(QString::number(value, 'g', 17));
    return texts.join(QLatin1Char(','));
}

// Follows the loaded cells and not the raster object: the key changes when the raster is loaded
// for the first time (from 0) or loaded again.
QString rendererRasterKey(const std::shared_ptr<RasterImpl> &raster)
{
    return QString::number(quintptr(raster ? raster->content().get() : nullptr));
}

} // namespace

RasterRendererImpl::RasterRendererImpl() = default;
RasterRendererImpl::~RasterRendererImpl() = default;

// The pointer is borrowed from the raster's shared content. It holds only while the raster lives
// and is not loaded again, so callers use it within one render and do not store it. A non-null
// result has at least one band and a positive width and height, which is why callers take
// bands.first() unchecked.
const RasterContent *RasterRendererImpl::loadedContent(const std::shared_ptr<RasterImpl> &raster)
{
    if (!raster) {
        qCWarning(CATEGORY_RASTER_DRAWING) << "No raster to draw";
        return nullptr;
    }
    const RasterContent *content = raster->content().get();
    if (raster->loadStatus() != LoadStatus::LoadStatusLoaded || !content) {
        qCWarning(CATEGORY_RASTER_DRAWING) << "The raster is not loaded:" << raster->path();
        return nullptr;
    }
    if (content->bands.isEmpty() || content->width <= 0 || content->height <= 0) {
        qCWarning(CATEGORY_RASTER_DRAWING) << "The raster has no cells:" << raster->path();
        return nullptr;
    }
    return content;
}

QImage RasterRendererImpl::render(const std::shared_ptr<RasterImpl> &raster) const
{
    const RasterContent *content = loadedContent(raster);
    // Passes this renderer along, so that RasterStretch can read the settings of the subclass.
    return content ? RasterStretch::render(*content, this) : QImage();
}

QString RasterRendererImpl::drawingKey() const
{
    // The address tells renderers apart and the revision tells the states of one renderer apart.
    // Subclasses append what they read from other objects.
    return QStringLiteral("%1:%2").arg(quintptr(this)).arg(m_revision);
}

BaseStretchRendererImpl::BaseStretchRendererImpl() = default;
BaseStretchRendererImpl::~BaseStretchRendererImpl() = default;

QString BaseStretchRendererImpl::drawingKey() const
{
    // The stretch parameters are an object of their own, so their values are written into the key.
    // Minimum 0 with maximum 255 adds "|mm:0:255", a clip of 2 and 0.5 adds "|pc:2:0.5"; a kind
    // with no values to compare adds a fixed mark.
    QString key = RasterRendererImpl::drawingKey();
    const auto *parameters = m_stretchParameters.get();
    if (const auto *minMax = dynamic_cast<const MinMaxStretchParametersImpl *>(parameters))
        key += QStringLiteral("|mm:%1:%2")
                   .arg(rendererListKey(minMax->minValues()), rendererListKey(minMax->maxValues()));
    else if (const auto *clip = dynamic_cast<const PercentClipStretchParametersImpl *>(parameters))
        key += QStringLiteral("|pc:%1:%2").arg(clip->min(), 0, 'g', 17).arg(clip->max(), 0, 'g', 17);
    else if (const auto *deviation = dynamic_cast<const StandardDeviationStretchParametersImpl *>(parameters))
        key += QStringLiteral("|sd:%1").arg(deviation->factor(), 0, 'g', 17);
    else if (parameters)
        key += QStringLiteral("|he");
    return key;
}

StretchRendererImpl::StretchRendererImpl() = default;
StretchRendererImpl::~StretchRendererImpl() = default;

QImage StretchRendererImpl::render(const std::shared_ptr<RasterImpl> &raster) const
{
    return RasterRendererImpl::render(raster);
}

ColormapRendererImpl::ColormapRendererImpl() = default;
ColormapRendererImpl::~ColormapRendererImpl() = default;

QImage ColormapRendererImpl::render(const std::shared_ptr<RasterImpl> &raster) const
{
    const RasterContent *content = loadedContent(raster);
    if (!content)
        return QImage();
    QVector<QRgb> table;
    // An invalid colour keeps its place as a transparent entry; skipping it would shift the
    // colours after it to wrong cell values. Without a colormap the table is empty and the whole
    // image is transparent.
    for (const QColor &color : m_colormap ? m_colormap->colors() : QList<QColor>())
        table.append(color.isValid() ? color.rgba() : qRgba(0, 0, 0, 0));
    const RasterBand &band = content->bands.first();
    QImage image(content->width, content->height, QImage::Format_ARGB32);
    for (int y = 0; y < content->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const float *cells = band.cells.constData() + qsizetype(y) * content->width;
        for (int x = 0; x < content->width; ++x) {
            const float value = cells[x];
            // Only whole values index the list; NaN fails every comparison.
            const bool listed = band.isData(value) && value >= 0 && value < float(table.size())
                && std::floor(value) == value;
            // With three colours the values 0, 1 and 2 are drawn, while -1, 1.5 and 3 stay
            // transparent.
            line[x] = listed ? table.at(int(value)) : qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

HillshadeRendererImpl::HillshadeRendererImpl() = default;
HillshadeRendererImpl::~HillshadeRendererImpl() = default;

// Gives one byte per cell of the first band: 1 to 255 is a shade, 0 means none. A shade needs all
// eight neighbours, so the outermost rows and columns stay 0, as does a whole raster narrower or
// lower than three cells. BlendRendererImpl uses the same bytes, so the meaning of 0 must hold for
// both.
QByteArray HillshadeRendererImpl::shades(const RasterContent &content) const
{
    const int width = content.width;
    const int height = content.height;
    QByteArray out(qsizetype(width) * height, '\0');
    if (content.bands.isEmpty() || width < 3 || height < 3)
        return out;
    const RasterBand &band = content.bands.first();
    const auto &t = content.geoTransform;
    // The sign is dropped because row heights are usually negative; a zero size falls back to 1 to
    // keep the divisions below finite.
    const double ewres = std::abs(t[1]) > 0 ? std::abs(t[1]) : 1.0;
    const double nsres = std::abs(t[5]) > 0 ? std::abs(t[5]) : 1.0;
    double z = std::isfinite(m_zFactor) ? m_zFactor : 1.0;
    // Scaled slopes exaggerate the height by cell size: with z 1, cell width 100, power 0.5 and
    // factor 0.1, z becomes 1 + 10 * 0.1 = 2.
    if (m_slopeType == SlopeType::SlopeTypeScaled)
        z = z + std::pow(ewres, m_pixelSizePower) * m_pixelSizeFactor;
    const double altitude = qDegreesToRadians(m_altitude);
    const double azimuth = qDegreesToRadians(m_azimuth);
    // gdaldem's terms: light above the plane and its horizontal direction, scaled to 254 levels.
    const double sinAltitude254 = 254.0 * std::sin(altitude);
    const double cosAzimuthAltitudeZ254 = 254.0 * std::cos(azimuth) * std::cos(altitude) * z;
    const double sinAzimuthAltitudeZ254 = 254.0 * std::sin(azimuth) * std::cos(altitude) * z;
    const double squareZ = z * z;
    // The weights 1, 2, 1 add up to 4 and the outer columns lie two cells apart, hence 8 cell
    // widths. Heights falling by 10 per column at a width of 10 give a difference of 80, times
    // 1/80, a slope of 1.
    const double inverseEw = 1.0 / (8.0 * ewres);
    const double inverseNs = 1.0 / (8.0 * nsres);
    uchar *target = reinterpret_cast<uchar *>(out.data());
    const float *cells = band.cells.constData();
    for (int y = 1; y < height - 1; ++y) {
        const float *above = cells + qsizetype(y - 1) * width;
        const float *row = above + width;
        const float *below = row + width;
        for (int x = 1; x < width - 1; ++x) {
            const float a = above[x - 1], b = above[x], c = above[x + 1];
            const float d = row[x - 1], e = row[x], f = row[x + 1];
            const float g = below[x - 1], h = below[x], i = below[x + 1];
            // One missing neighbour is enough to leave the cell at 0, since the slope would
            // otherwise be computed from a no-data value.
            if (!band.isData(a) || !band.isData(b) || !band.isData(c) || !band.isData(d) || !band.isData(e)
                || !band.isData(f) || !band.isData(g) || !band.isData(h) || !band.isData(i))
                continue;
            // West minus east, north minus south (Horn; gdaldem divides by the negative row height).
            const double dx = ((double(a) + 2.0 * d + g) - (double(c) + 2.0 * f + i)) * inverseEw;
            const double dy = ((double(a) + 2.0 * b + c) - (double(g) + 2.0 * h + i)) * inverseNs;
            const double shade254
                = (sinAltitude254 - (dy * cosAzimuthAltitudeZ254 - dx * sinAzimuthAltitudeZ254))
                / std::sqrt(1.0 + squareZ * (dx * dx + dy * dy));
            // Slopes turned away from the light get 1, not 0, because 0 is kept for cells without
            // a shade. Flat ground at an altitude of 45 degrees gives 254 * 0.7071 = 179.6, plus
            // 1, rounded to 181.
            const double shade = shade254 <= 0.0 ? 1.0 : 1.0 + shade254;
            target[qsizetype(y) * width + x] = uchar(qBound(1.0, std::floor(shade + 0.5), 255.0));
        }
    }
    return out;
}

QImage HillshadeRendererImpl::render(const std::shared_ptr<RasterImpl> &raster) const
{
    const RasterContent *content = loadedContent(raster);
    if (!content)
        return QImage();
    const QByteArray shade = shades(*content);
    QImage image(content->width, content->height, QImage::Format_ARGB32);
    for (int y = 0; y < content->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *values
            = reinterpret_cast<const uchar *>(shade.constData()) + qsizetype(y) * content->width;
        // A shade of 0 becomes transparent, so the raster's one-cell border is not drawn.
        for (int x = 0; x < content->width; ++x)
            line[x] = values[x] ? qRgb(values[x], values[x], values[x]) : qRgba(0, 0, 0, 0);
    }
    return image;
}

BlendRendererImpl::BlendRendererImpl() = default;
BlendRendererImpl::~BlendRendererImpl() = default;

QString BlendRendererImpl::drawingKey() const
{
    // The elevation raster is loaded apart from this renderer, so its content goes into the key;
    // otherwise shading would not appear once it has loaded.
    return RasterRendererImpl::drawingKey() + QLatin1Char('|') + rendererRasterKey(m_elevationRaster);
}

QImage BlendRendererImpl::render(const std::shared_ptr<RasterImpl> &raster) const
{
    const RasterContent *content = loadedContent(raster);
    if (!content)
        return QImage();
    const RasterBand &band = content->bands.first();
    const RasterBandStatistics statistics = RasterBandStatistics::compute(band, false);
    // Reads the first entry only. An empty list and a NaN or infinite entry both give the
    // fallback, so the limits can be set one by one.
    const auto finiteOr = [](const QList<double> &values, double fallback) {
        const double value = values.value(0, fallback);
        return std::isfinite(value) ? value : fallback;
    };
    const double sourceMin = finiteOr(m_sourceMinValues, statistics.min);
    const double sourceMax = finiteOr(m_sourceMaxValues, statistics.max);
    const double outputMin = qBound(0.0, finiteOr(m_outputMinValues, 0.0), 255.0);
    const double outputMax = qBound(0.0, finiteOr(m_outputMaxValues, 255.0), 255.0);
    // The gamma is used as 1 / gamma below, so zero and negative values are replaced by 1, which
    // changes nothing.
    const double gamma = finiteOr(m_gammas, 1.0) > 0 ? finiteOr(m_gammas, 1.0) : 1.0;
    const bool ramped = m_colorRamp && m_colorRamp->size() > 0;

    // The elevation's shades, read at each drawn cell's centre.
    QByteArray shade;
    const RasterContent *elevation = nullptr;
    // The first four terms are the inverted matrix; the last two are the elevation's origin, to be
    // subtracted from a map point before multiplying, not an offset to add afterwards.
    std::array<double, 6> inverse {};
    if (m_elevationRaster) {
        elevation = loadedContent(m_elevationRaster);
        if (elevation) {
            const auto &e = elevation->geoTransform;
            const double det = e[1] * e[5] - e[2] * e[4];
            if (det != 0) {
                shade = shades(*elevation);
                // Map to cell: the inverse of the elevation's geotransform.
                inverse = { { e[5] / det, -e[2] / det, -e[4] / det, e[1] / det, e[0], e[3] } };
            } else {
                // Cells without area cannot be looked up; a null elevation makes shadeAt return 1,
                // so the raster is drawn unshaded.
                elevation = nullptr;
            }
        }
    } else {
        qCWarning(CATEGORY_RASTER_DRAWING) << "The blend renderer has no elevation raster: drawn unshaded";
    }
    // Finds the elevation cell under the centre of a drawn cell. Map coordinates are compared as
    // they are, without reprojection, so both rasters must share a spatial reference. With {0, 10,
    // 0, 100, 0, -10} over an elevation of {0, 20, 0, 100, 0, -20}, cell (3, 1) has its centre at
    // (35, 85), which falls in column 1, row 0.
    const auto shadeAt = [&](int x, int y) -> double {
        if (!elevation)
            return 1.0;
        const auto &t = content->geoTransform;
        const double mx = t[0] + (x + 0.5) * t[1] + (y + 0.5) * t[2] - inverse[4];
        const double my = t[3] + (x + 0.5) * t[4] + (y + 0.5) * t[5] - inverse[5];
        const double col = std::floor(inverse[0] * mx + inverse[1] * my);
        const double row = std::floor(inverse[2] * mx + inverse[3] * my);
        if (!(col >= 0 && row >= 0 && col < elevation->width && row < elevation->height))
            return 1.0;
        const uchar value = uchar(shade.at(int(row) * elevation->width + int(col)));
        // No shade counts as full light, so the elevation's border and gaps leave the colour as it
        // is instead of turning it black.
        return value ? value / 255.0 : 1.0;
    };

    QImage image(content->width, content->height, QImage::Format_ARGB32);
    const double range = sourceMax - sourceMin;
    for (int y = 0; y < content->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < content->width; ++x) {
            const float value = band.cells.at(y * content->width + x);
            if (!band.isData(value) || !std::isfinite(value) || m_noDataValues.contains(double(value))) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // A raster of one single value has no range and is drawn at the output minimum.
            // Otherwise, with a source of 0 to 200, the value 50 gives 0.25; a gamma of 2 raises
            // it to 0.5, and an output of 0 to 255 makes that level 127.5, drawn as grey 128.
            double t = range > 0 ? qBound(0.0, (value - sourceMin) / range, 1.0) : 0.0;
            if (gamma != 1.0)
                t = std::pow(t, 1.0 / gamma);
            const double level = outputMin + t * (outputMax - outputMin);
            // The ramp is read at level / 255, so the output limits also choose the part of the
            // ramp in use: an output of 0 to 127.5 keeps to its lower half.
            const QRgb color = ramped ? m_colorRamp->colorAt(level / 255.0)
                                      : qRgb(int(level + 0.5), int(level + 0.5), int(level + 0.5));
            const double factor = shadeAt(x, y);
            // Shading scales the three channels alike: grey 128 under a shade of 181 becomes 128 *
            // 181 / 255, rounded to 91.
            line[x] = qRgb(int(qRed(color) * factor + 0.5), int(qGreen(color) * factor + 0.5),
                int(qBlue(color) * factor + 0.5));
        }
    }
    return image;
}

RGBRendererImpl::RGBRendererImpl() = default;
RGBRendererImpl::~RGBRendererImpl() = default;

QString RGBRendererImpl::drawingKey() const
{
    // Like the blend renderer's elevation, the panchromatic raster may load later, and its content
    // in the key brings the sharpened image then.
    return BaseStretchRendererImpl::drawingKey() + QLatin1Char('|') + rendererRasterKey(m_panchromaticRaster);
}

QImage RGBRendererImpl::render(const std::shared_ptr<RasterImpl> &raster) const
{
    const RasterContent *source = loadedContent(raster);
    if (!source)
        return QImage();
    QList<int> indexes = m_bandIndexes;
    // Without chosen bands the first three are taken. A raster with fewer gives a shorter list,
    // which the next check refuses.
    if (indexes.isEmpty()) {
        for (int b = 0; b < qMin(3, source->bands.size()); ++b)
            indexes.append(b);
    }
    if (indexes.size() != 3) {
        qCWarning(CATEGORY_RASTER_DRAWING) << "An RGB renderer needs three bands, not" << indexes.size();
        return QImage();
    }
    // Indexes count from 0 and are checked here, before they select bands or are handed to
    // GdalAccess.
    for (int index : indexes) {
        if (index < 0 || index >= source->bands.size()) {
            qCWarning(CATEGORY_RASTER_DRAWING) << "The raster has no band" << index << ":" << raster->path();
            return QImage();
        }
    }
    // Pansharpened cells replace the multispectral ones, at the panchromatic raster's resolution.
    RasterContent sharpened;
    // Points at the raster's own cells or at the local sharpened ones, which are declared outside
    // the branch because they must live until the image is finished.
    const RasterContent *content = source;
    if (m_pansharpenType != PansharpenType::PansharpenTypeNone && m_panchromaticRaster) {
        if (m_pansharpenType != PansharpenType::PansharpenTypeBrovey) {
            qCWarning(CATEGORY_RASTER_DRAWING)
                << "Only Brovey pansharpening is available; drawn without pansharpening";
        } else if (loadedContent(m_panchromaticRaster)) {
            QString error;
            // Works from the files at both paths, not from the loaded cells. On failure content
            // still points at the raster itself, so it is drawn unsharpened.
            if (GdalAccess::pansharpen(
                    m_panchromaticRaster->path(), raster->path(), indexes, m_weights, &sharpened, &error)) {
                content = &sharpened;
                // The sharpened result holds just the chosen bands in the chosen order. Keeping
                // indexes such as 4, 3, 2 would reach past its three bands.
                indexes = { 0, 1, 2 };
            } else {
                qCWarning(CATEGORY_RASTER_DRAWING) << "Pansharpening failed, drawn without it:" << error;
            }
        }
    }
    const StretchParametersImpl *parameters = stretchParameters().get();
    QVector<QByteArray> stretched;
    for (int i = 0; i < 3; ++i) {
        // The loop number is the colour channel and selects the stretch limits and the gamma,
        // while indexes selects the band: with indexes 3, 2, 1 the first gamma applies to band 3,
        // drawn as red. A missing gamma is 1.
        const RasterBand &band = content->bands.at(indexes.at(i));
        const BandStretch stretch(parameters, i, RasterBandStatistics::compute(band, isEstimateStatistics()),
            gammas().value(i, 1.0));
        stretched.append(stretch.applyAll(band));
    }
    QImage image(content->width, content->height, QImage::Format_ARGB32);
    for (int y = 0; y < content->height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < content->width; ++x) {
            const int cell = y * content->width + x;
            bool data = true;
            // Stops at the first band without data: a colour mixed from two bands would be
            // misleading, so the pixel becomes transparent.
            for (int i = 0; i < 3 && data; ++i) {
                const RasterBand &band = content->bands.at(indexes.at(i));
                data = band.isData(band.cells.at(cell));
            }
            line[x] = data ? qRgb(uchar(stretched.at(0).at(cell)), uchar(stretched.at(1).at(cell)),
                          uchar(stretched.at(2).at(cell)))
                           : qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

} // namespace QGVImpl
