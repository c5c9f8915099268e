/*
 * Turns raster bands of float cells into a drawable image, one used band at a time.
 * RasterBandStatistics::compute measures a band, BandStretch turns those figures and the
 * renderer's parameters into a low end, a scale and an optional 256-entry lookup, and applyAll
 * runs the cells through them to give bytes. RasterStretch::render drives this order and then
 * joins the bytes into colours, through a palette for one band or as red, green and blue for
 * three. No-data cells have to be tested again at the end, because the byte 0 they receive is also
 * a valid dark value.
 */
#include "RasterStretch.h"

#include "ColorRampImpl.h"
#include "RasterRendererImpl.h"
#include "StretchParametersImpl.h"

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::StretchParametersType;

namespace {

constexpr int StretchBins = 256;
constexpr qint64 StretchSampleTarget = 250000;

// gdal_translate's conversion of a scaled value to a byte.
uchar stretchClampRound(double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also gives 0 and
    // never reaches the cast to uchar.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    // Halves go up: 50.5 becomes 51.
    return uchar(std::floor(value + 0.5));
}

// The value where the histogram's cumulative count first reaches the given count.
double stretchHistogramValue(const RasterBandStatistics &statistics, double count, bool fromHigh)
{
    // Works on whole bins, so a clip end is accurate to one bin width. With min 0, max 256 and
    // bins 0, 1, 2 holding 1, 1 and 3 cells, a count of 2 gives running sums 1, 2, 5; the third is
    // the first above 2, so the low end is 2.
    const double width = (statistics.max - statistics.min) / StretchBins;
    double sum = 0;
    for (int i = 0; i < StretchBins; ++i) {
        const int bin = fromHigh ? StretchBins - 1 - i : i;
        sum += double(statistics.histogram.value(bin));
        // The test is strict so that a count of 0 stops at the first bin holding cells. Min lies
        // in bin 0 and max in the last bin, so clipping 0 percent returns the full range.
        if (sum > count)
            return fromHigh ? statistics.min + (bin + 1) * width : statistics.min + bin * width;
    }
    // A count of all cells is never exceeded; the result is then the opposite end of the range,
    // which leaves the stretch without width.
    return fromHigh ? statistics.min : statistics.max;
}

double stretchPercent(double value)
{
    // NaN fails both comparisons and so clips nothing, like any value out of range.
    return value > 0 && value <= 100 ? value : 0;
}

} // namespace

RasterBandStatistics RasterBandStatistics::compute(const RasterBand &band, bool estimate)
{
    RasterBandStatistics statistics;
    const qint64 cells = band.cells.size();
    // Integer division: 1,000,000 cells give a step of 4, while fewer than 500,000 give 1 and are
    // all read.
    const qint64 step = estimate ? qMax<qint64>(1, cells / StretchSampleTarget) : 1;
    double sum = 0;
    double sumSquares = 0;
    bool first = true;
    for (qint64 i = 0; i < cells; i += step) {
        const float value = band.cells.at(int(i));
        // Infinities and NaN are left out even when the band counts them as data, since a single
        // one would spoil the sums and the range.
        if (!band.isData(value) || !std::isfinite(value))
            continue;
        const double v = value;
        if (first) {
            statistics.min = statistics.max = v;
            first = false;
        }
        statistics.min = qMin(statistics.min, v);
        statistics.max = qMax(statistics.max, v);
        sum += v;
        sumSquares += v * v;
        ++statistics.count;
    }
    // Filled before the early return, so the histogram has its 256 bins even for a band without
    // usable cells.
    statistics.histogram.fill(0, StretchBins);
    if (statistics.count == 0)
        return statistics;
    statistics.mean = sum / double(statistics.count);
    // Mean of squares minus square of mean. For nearly constant bands rounding can push this
    // slightly below 0, where the square root would be NaN, hence the floor at 0.
    statistics.standardDeviation
        = std::sqrt(qMax(0.0, sumSquares / double(statistics.count) - statistics.mean * statistics.mean));
    const double range = statistics.max - statistics.min;
    // The range must be known before binning, so the cells are read twice. Step and filter have to
    // match the first pass, or the bins would no longer add up to count.
    for (qint64 i = 0; i < cells; i += step) {
        const float value = band.cells.at(int(i));
        if (!band.isData(value) || !std::isfinite(value))
            continue;
        // The maximum itself computes to bin 256 and is pulled back into 255. A constant band has
        // no range to divide by and goes wholly into bin 0.
        const int bin
            = range > 0 ? qMin(StretchBins - 1, int((value - statistics.min) / range * StretchBins)) : 0;
        ++statistics.histogram[bin];
    }
    return statistics;
}

BandStretch BandStretch::linear(double low, double high, double gamma)
{
    BandStretch stretch;
    stretch.m_low = low;
    stretch.m_high = high;
    // With low 0 and high 510 the scale is 0.5, so 101 becomes 50.5 and then 51. Equal or reversed
    // ends give scale 0, which sends every value to 0.
    stretch.m_scale = high > low ? 255.0 / (high - low) : 0.0;
    // A gamma of 1 or an unusable one leaves the lookup empty, which apply and applyAll take as no
    // second step. Gamma 2 lifts 64 to 255 * sqrt(64 / 255) = 127.75, so 128.
    if (std::isfinite(gamma) && gamma > 0 && gamma != 1) {
        stretch.m_lookup.resize(256);
        for (int i = 0; i < 256; ++i)
            stretch.m_lookup[i] = stretchClampRound(255.0 * std::pow(i / 255.0, 1.0 / gamma));
    }
    return stretch;
}

BandStretch::BandStretch(
    const StretchParametersImpl *parameters, int index, const RasterBandStatistics &statistics, double gamma)
{
    // The band's own range is the starting point; a parameter kind replaces either end only where
    // it has something to say. Null parameters count as min-max and fail the cast below, so they
    // keep this range.
    double low = statistics.min;
    double high = statistics.max;
    const StretchParametersType type = parameters
        ? parameters->stretchParametersType()
        : StretchParametersType::StretchParametersTypeMinMaxStretchParameters;
    switch (type) {
    case StretchParametersType::StretchParametersTypeMinMaxStretchParameters:
        if (const auto *minMax = dynamic_cast<const MinMaxStretchParametersImpl *>(parameters)) {
            // NaN stands for a missing list entry. Each end is judged separately, so a band may
            // have a given low and a measured high.
            const double givenLow = minMax->minValues().value(index, std::nan(""));
            const double givenHigh = minMax->maxValues().value(index, std::nan(""));
            if (std::isfinite(givenLow))
                low = givenLow;
            if (std::isfinite(givenHigh))
                high = givenHigh;
        }
        break;
    case StretchParametersType::StretchParametersTypeStandardDeviationStretchParameters:
        if (const auto *deviation
            = dynamic_cast<const StandardDeviationStretchParametersImpl *>(parameters)) {
            const double factor = std::isfinite(deviation->factor()) ? deviation->factor() : 0.0;
            // Mean 100, deviation 10 and factor 2 give 80 to 120. The range may reach beyond the
            // band's real values.
            low = statistics.mean - factor * statistics.standardDeviation;
            high = statistics.mean + factor * statistics.standardDeviation;
        }
        break;
    case StretchParametersType::StretchParametersTypePercentClipStretchParameters:
        if (const auto *clip = dynamic_cast<const PercentClipStretchParametersImpl *>(parameters)) {
            // Both ends are counted inward from their own side. If the two shares together cover
            // the whole histogram, the ends can meet or cross, and the scale becomes 0.
            low = stretchHistogramValue(
                statistics, statistics.count * stretchPercent(clip->min()) / 100.0, false);
            high = stretchHistogramValue(
                statistics, statistics.count * stretchPercent(clip->max()) / 100.0, true);
        }
        break;
    case StretchParametersType::StretchParametersTypeHistogramEqualizationStretchParameters:
        m_equalize = true;
        break;
    case StretchParametersType::StretchParametersTypeUnknown:
        break;
    }
    *this = linear(low, high, gamma);
    if (type == StretchParametersType::StretchParametersTypeHistogramEqualizationStretchParameters
        && statistics.count > 0) {
        // The histogram's bins become 256 steps of the linear range, each mapped to its cumulative share.
        m_low = statistics.min;
        m_high = statistics.max;
        m_scale = m_high > m_low ? 255.0 / (m_high - m_low) : 0.0;
        QVector<uchar> lookup(256);
        qint64 sum = 0;
        for (int i = 0; i < 256; ++i) {
            sum += statistics.histogram.value(i);
            // With 1000 cells, of which 250 lie in bins 0 to i, the entry is 255 * 250 / 1000 =
            // 63.75, so 64. The last entry is 255, because the bins add up to count.
            lookup[i] = stretchClampRound(255.0 * double(sum) / double(statistics.count));
        }
        // linear has left the gamma table here. Chaining it behind the equalized value keeps one
        // lookup per cell: an equalized 64 with gamma 2 is stored as 128.
        if (!m_lookup.isEmpty()) {
            for (uchar &value : lookup)
                value = m_lookup.at(value);
        }
        m_lookup = lookup;
    }
}

uchar BandStretch::linearValue(double value) const
{
    return stretchClampRound((value - m_low) * m_scale);
}

// Makes no no-data test, unlike applyAll; a no-data marker passed here is stretched like any other
// number.
uchar BandStretch::apply(float value) const
{
    const uchar linear = linearValue(value);
    return m_lookup.isEmpty() ? linear : m_lookup.at(linear);
}

QByteArray BandStretch::applyAll(const RasterBand &band) const
{
    const int cells = band.cells.size();
    // The bytes start out undefined, so each pass of the loop must write its cell, no-data
    // included.
    QByteArray out(cells, Qt::Uninitialized);
    uchar *target = reinterpret_cast<uchar *>(out.data());
    const float *source = band.cells.constData();
    const double low = m_low;
    const double scale = m_scale;
    const bool lookup = !m_lookup.isEmpty();
    for (int i = 0; i < cells; ++i) {
        const float value = source[i];
        if (!band.isData(value)) {
            target[i] = 0;
            continue;
        }
        const uchar linear = stretchClampRound((value - low) * scale);
        target[i] = lookup ? m_lookup.at(linear) : linear;
    }
    return out;
}

QImage RasterStretch::render(const RasterContent &content, const RasterRendererImpl *renderer)
{
    // A null image is the answer for content with nothing to draw.
    if (content.bands.isEmpty() || content.width <= 0 || content.height <= 0)
        return QImage();
    // Casting a null renderer gives null, so the defaults below apply: full statistics, min-max
    // stretch, gamma 1 and grey.
    const auto *stretchRenderer = dynamic_cast<const StretchRendererImpl *>(renderer);
    const auto *base = dynamic_cast<const BaseStretchRendererImpl *>(renderer);
    const bool estimate = base && base->isEstimateStatistics();
    const StretchParametersImpl *parameters = base ? base->stretchParameters().get() : nullptr;
    const std::shared_ptr<ColorRampImpl> ramp = stretchRenderer ? stretchRenderer->colorRamp() : nullptr;
    const bool colorRamped = ramp && ramp->size() > 0;
    // A colour ramp needs one value per cell, so it uses the first band even when three exist. Two
    // bands draw the first as grey; beyond three, the rest are ignored.
    const int used = colorRamped || content.bands.size() < 3 ? 1 : 3;

    QVector<QByteArray> stretched;
    for (int b = 0; b < used; ++b) {
        const RasterBand &band = content.bands.at(b);
        const double gamma = base ? base->gammas().value(b, 1.0) : 1.0;
        // Statistics are per band, so the three channels are stretched independently of each
        // other.
        const BandStretch stretch(parameters, b, RasterBandStatistics::compute(band, estimate), gamma);
        stretched.append(stretch.applyAll(band));
    }
    QVector<QRgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = colorRamped ? ramp->colorAt(i / 255.0) : qRgb(i, i, i);

    QImage image(content.width, content.height, QImage::Format_ARGB32);
    for (int y = 0; y < content.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < content.width; ++x) {
            const int cell = y * content.width + x;
            bool data = true;
            // One used band without data makes the whole cell transparent. Each used band must
            // hold width * height cells in row order for this index to fit.
            for (int b = 0; b < used && data; ++b)
                data = content.bands.at(b).isData(content.bands.at(b).cells.at(cell));
            if (!data) {
                line[x] = qRgba(0, 0, 0, 0);
            } else if (used == 3) {
                line[x] = qRgb(uchar(stretched.at(0).at(cell)), uchar(stretched.at(1).at(cell)),
                    uchar(stretched.at(2).at(cell)));
            } else {
                line[x] = palette.at(uchar(stretched.at(0).at(cell)));
            }
        }
    }
    return image;
}

} // namespace QGVImpl
