/*
 * Turns points into a heat map image: each point adds a round falloff to a grid of densities, the
 * grid is scaled by its highest value, and the result is looked up in a colour ramp built from the
 * stops. The stops and blur radius come from JSON as given; unusable values are sorted out only
 * when an image is made.
 */
#include "HeatmapRendererImpl.h"

#include "JsonMembers.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QGVImpl {

namespace {

const QString HeatmapBlurRadiusKey = QStringLiteral("blurRadius");
const QString HeatmapColorStopsKey = QStringLiteral("colorStops");

} // namespace

HeatmapRendererImpl::HeatmapRendererImpl() = default;
HeatmapRendererImpl::~HeatmapRendererImpl() = default;

QString HeatmapRendererImpl::kindName()
{
    return QStringLiteral("heatmap");
}

QString HeatmapRendererImpl::typeName() const
{
    return kindName();
}

void HeatmapRendererImpl::readMembers(QJsonObject &json)
{
    RendererImpl::readMembers(json);
    m_blurRadius = JsonMembers::takeNumber(json, HeatmapBlurRadiusKey, 10.0f);
    m_colorStops.clear();
    const QJsonArray stops = json.take(HeatmapColorStopsKey).toArray();
    for (const QJsonValue &value : stops) {
        // An entry that is not an object reads as an empty one and is still appended, with ratio 0
        // and an invalid colour; densityImage() later leaves such stops out.
        QJsonObject stop = value.toObject();
        ColorStop entry;
        entry.ratio = JsonMembers::takeNumber(stop, QStringLiteral("ratio"), 0.0f);
        entry.color = JsonMembers::takeColor(stop, QStringLiteral("color"), QColor());
        m_colorStops.append(entry);
    }
}

void HeatmapRendererImpl::writeMembers(QJsonObject &json) const
{
    RendererImpl::writeMembers(json);
    JsonMembers::putNumber(json, HeatmapBlurRadiusKey, float(m_blurRadius));
    QJsonArray stops;
    for (const ColorStop &stop : m_colorStops) {
        QJsonObject entry;
        JsonMembers::putNumber(entry, QStringLiteral("ratio"), float(stop.ratio));
        JsonMembers::putColor(entry, QStringLiteral("color"), stop.color);
        stops.append(entry);
    }
    json.insert(HeatmapColorStopsKey, stops);
}

// Points are multiplied by ratio to get pixels of the image, whereas pixelSize is already in those
// pixels. A null image means there is nothing to draw.
QImage HeatmapRendererImpl::densityImage(
    const QVector<QPointF> &points, const QSize &pixelSize, double ratio) const
{
    if (pixelSize.isEmpty() || points.isEmpty())
        return QImage();
    // The limits apply before scaling, so a radius of 10 at ratio 2 spreads over 20 pixels. A
    // radius that is not finite counts as 10.
    const double radius
        = (std::isfinite(m_blurRadius) ? qBound(1.0, m_blurRadius, double(MaximumBlurRadius)) : 10.0) * ratio;
    // Summed falloffs, (1 - d/r)^2 within the radius, in floats so that dense places keep their detail.
    const int width = pixelSize.width();
    const int height = pixelSize.height();
    std::vector<float> density(size_t(width) * size_t(height), 0.0f);
    const int reach = int(std::ceil(radius));
    for (const QPointF &dip : points) {
        const QPointF at = dip * ratio;
        // Points just outside still count, as their falloff reaches into the image. The test must
        // precede the conversions to int below, which are undefined for NaN and for values out of
        // range.
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || at.x() < -radius || at.y() < -radius
            || at.x() > width + radius || at.y() > height + radius)
            continue;
        const int cx = int(std::floor(at.x()));
        const int cy = int(std::floor(at.y()));
        for (int y = qMax(0, cy - reach); y <= qMin(height - 1, cy + reach); ++y) {
            float *line = density.data() + size_t(y) * size_t(width);
            // Distances are measured to the pixel's centre, hence the half. A centre right at the
            // point adds 1, one at half the radius adds 0.25.
            const double dy = y + 0.5 - at.y();
            for (int x = qMax(0, cx - reach); x <= qMin(width - 1, cx + reach); ++x) {
                const double dx = x + 0.5 - at.x();
                const double d = std::sqrt(dx * dx + dy * dy) / radius;
                if (d < 1.0)
                    line[x] += float((1.0 - d) * (1.0 - d));
            }
        }
    }
    // The scale is relative to this image, so the densest pixel gets the ramp's last colour
    // however few points there are. The peak stays 0 when no point reaches a pixel.
    const float peak = *std::max_element(density.begin(), density.end());
    if (!(peak > 0.0f))
        return QImage();

    // The ramp by ratio in 256 steps.
    QVector<ColorStop> stops = m_colorStops;
    stops.erase(
        std::remove_if(stops.begin(), stops.end(),
            [](const ColorStop &stop) { return !stop.color.isValid() || !std::isfinite(stop.ratio); }),
        stops.end());
    if (stops.isEmpty())
        stops = { { 0.0, QColor(255, 0, 0, 0) }, { 1.0, QColor(255, 0, 0, 255) } };
    // Lookup needs ascending ratios. Stops of equal ratio keep their given order, which makes a
    // hard step: with red and then blue both at 0.5, values up to 0.5 lead to red and those above
    // start from blue.
    std::stable_sort(
        stops.begin(), stops.end(), [](const ColorStop &a, const ColorStop &b) { return a.ratio < b.ratio; });
    QRgb ramp[256];
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        QColor colour;
        // Below the first stop the ramp is fully transparent: with a first ratio of 0.5, step 127
        // (0.498) is clear and step 128 (0.502) has colour.
        if (t < stops.first().ratio) {
            colour = stops.first().color;
            colour.setAlpha(0);
        } else if (t >= stops.last().ratio) {
            colour = stops.last().color;
        } else {
            for (int s = 1; s < stops.size(); ++s) {
                if (t <= stops.at(s).ratio) {
                    const ColorStop &a = stops.at(s - 1);
                    const ColorStop &b = stops.at(s);
                    // Two stops at the same ratio would divide by zero; the later one's colour is
                    // taken instead.
                    const double f = b.ratio > a.ratio ? (t - a.ratio) / (b.ratio - a.ratio) : 1.0;
                    colour = QColor::fromRgbF(a.color.redF() + (b.color.redF() - a.color.redF()) * f,
                        a.color.greenF() + (b.color.greenF() - a.color.greenF()) * f,
                        a.color.blueF() + (b.color.blueF() - a.color.blueF()) * f,
                        a.color.alphaF() + (b.color.alphaF() - a.color.alphaF()) * f);
                    break;
                }
            }
        }
        // Blending was done on plain colours; the image format below expects premultiplied ones.
        ramp[i] = qPremultiply(colour.rgba());
    }
    QImage coloured(pixelSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const float *from = density.data() + size_t(y) * size_t(width);
        auto *to = reinterpret_cast<QRgb *>(coloured.scanLine(y));
        // Pixels no point reached stay transparent even if the ramp starts with an opaque colour.
        // Otherwise a quarter of the peak gives 63.75, rounded to step 64.
        for (int x = 0; x < width; ++x)
            to[x] = from[x] <= 0.0f ? 0 : ramp[qBound(0, int(std::lround(from[x] / peak * 255.0f)), 255)];
    }
    return coloured;
}

} // namespace QGVImpl
