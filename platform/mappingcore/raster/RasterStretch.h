#pragma once

#include "GdalAccess.h"

#include <QByteArray>
#include <QImage>
#include <QVector>

#include <memory>

namespace QGVImpl {

class RasterRendererImpl;
class StretchParametersImpl;

// A band's statistics over its data cells: minimum, maximum, mean, population standard deviation and a
// histogram of 256 equal bins from minimum to maximum. Estimated statistics read about one cell in
// every cells / 250000, spread evenly.
struct RasterBandStatistics
{
    qint64 count = 0;
    double min = 0.0;
    double max = 0.0;
    double mean = 0.0;
    double standardDeviation = 0.0;
    QVector<qint64> histogram;

    static RasterBandStatistics compute(const RasterBand &band, bool estimate);
};

// How a band's values become 0-255. Linear stretches map [low, high] as gdal_translate -scale low high 0 255
// -ot Byte does: v' = (v - low) * 255 / (high - low), clamped to 0-255 and rounded half up; a band whose
// range is empty maps to 0. Then the gamma g (a positive number other than 1): v'' = 255 * (v' / 255)^(1/g),
// rounded. Histogram equalization maps through the cumulative histogram instead.
class BandStretch
{
public:
    // From the parameters (null: min-max from the statistics) for band index.
    BandStretch(const StretchParametersImpl *parameters, int index, const RasterBandStatistics &statistics,
        double gamma);
    static BandStretch linear(double low, double high, double gamma);

    double low() const { return m_low; }
    double high() const { return m_high; }
    uchar apply(float value) const;
    // Stretches every cell of the band to a byte (no-data cells give 0).
    QByteArray applyAll(const RasterBand &band) const;

private:
    BandStretch() = default;
    uchar linearValue(double value) const;

    double m_low = 0.0;
    double m_high = 0.0;
    double m_scale = 0.0;
    // Gamma or equalization lookup over the linear result; empty for none.
    QVector<uchar> m_lookup;
    // Equalization: the histogram's bin edges of the statistics.
    bool m_equalize = false;
};

// Draws a raster's cells with a renderer (null: a min-max stretch from the statistics) into an image of the
// raster's size; no-data cells are transparent.
class RasterStretch
{
public:
    RasterStretch() = delete;
    static QImage render(const RasterContent &content, const RasterRendererImpl *renderer);
};

} // namespace QGVImpl
