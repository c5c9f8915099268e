/*
 * Runs red, green and blue through one 256-entry table built from the three settings. The setters
 * store values as given and emit drawingChanged even when nothing changed; limits apply only in
 * adjust. ImageTiledLayerImpl compares adjustmentKey to decide whether a kept result of adjusted
 * still fits.
 */
#include "ImageAdjustmentLayerImpl.h"

#include <cmath>
#include <cstring>

namespace QGVImpl {

ImageAdjustmentLayerImpl::ImageAdjustmentLayerImpl() = default;

ImageAdjustmentLayerImpl::~ImageAdjustmentLayerImpl() = default;

void ImageAdjustmentLayerImpl::setBrightness(float brightness)
{
    m_brightness = brightness;
    emit drawingChanged();
}

void ImageAdjustmentLayerImpl::setContrast(float contrast)
{
    m_contrast = contrast;
    emit drawingChanged();
}

void ImageAdjustmentLayerImpl::setGamma(float gamma)
{
    m_gamma = gamma;
    emit drawingChanged();
}

quint64 ImageAdjustmentLayerImpl::adjustmentKey() const
{
    quint32 b = 0;
    quint32 c = 0;
    quint32 g = 0;
    std::memcpy(&b, &m_brightness, sizeof b);
    std::memcpy(&c, &m_contrast, sizeof c);
    std::memcpy(&g, &m_gamma, sizeof g);
    // Shifting g by 42 pushes its top 10 bits out of the key; the last xor brings them back in the
    // low half.
    return (quint64(b) * 1000003u) ^ (quint64(c) << 21) ^ (quint64(g) << 42) ^ g;
}

QImage ImageAdjustmentLayerImpl::adjusted(const QImage &image) const
{
    return isAdjusting() ? adjust(image, m_brightness, m_contrast, m_gamma) : image;
}

QImage ImageAdjustmentLayerImpl::adjust(const QImage &image, float brightness, float contrast, float gamma)
{
    const auto clampSetting
        = [](float value) { return std::isfinite(value) ? qBound(-100.0, double(value), 100.0) : 0.0; };
    const double b = clampSetting(brightness) / 100.0;
    const double c = 1.0 + clampSetting(contrast) / 100.0;
    const double exponent = std::pow(2.0, -clampSetting(gamma) / 50.0);
    uchar table[256];
    for (int v = 0; v < 256; ++v) {
        const double g = std::pow(v / 255.0, exponent);
        // With brightness 20, contrast 50 and gamma 0, v = 153 gives 0.1 * 1.5 + 0.5 + 0.2 = 0.85,
        // stored as 217.
        const double out = qBound(0.0, (g - 0.5) * c + 0.5 + b, 1.0);
        table[v] = static_cast<uchar>(std::lround(out * 255.0));
    }
    // Straight alpha, so that the table applies to the colour itself.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // The non-const scanLine detaches, so the caller's image keeps its pixels even if the
    // conversion shared them.
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace QGVImpl
