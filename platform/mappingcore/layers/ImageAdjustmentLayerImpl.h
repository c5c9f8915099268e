#pragma once

#include "LayerContentImpl.h"

#include <QImage>

namespace QGVImpl {

// Base of the layers that draw images. Brightness, contrast and gamma each run from -100 to 100 (values
// outside are clamped when drawing), 0 leaving the image as it is. A channel value v in [0, 1] becomes
//   g = v ^ (2 ^ (-gamma / 50))                  gamma 100 lifts the mid tones, -100 darkens them
//   c = (g - 0.5) * (1 + contrast / 100) + 0.5   contrast 100 doubles the spread around the middle
//   v' = clamp(c + brightness / 100, 0, 1)       brightness 100 adds full white
// for red, green and blue; alpha stays.
class ImageAdjustmentLayerImpl : public LayerImpl
{
    Q_OBJECT

public:
    ImageAdjustmentLayerImpl();
    ~ImageAdjustmentLayerImpl() override;

    float brightness() const { return m_brightness; }
    void setBrightness(float brightness);
    float contrast() const { return m_contrast; }
    void setContrast(float contrast);
    float gamma() const { return m_gamma; }
    void setGamma(float gamma);

    // Whether drawing changes the images at all.
    bool isAdjusting() const { return m_brightness != 0.0f || m_contrast != 0.0f || m_gamma != 0.0f; }
    // A number that changes with the adjustments, for caching adjusted images.
    quint64 adjustmentKey() const;
    // The image as the adjustments draw it (premultiplied ARGB).
    QImage adjusted(const QImage &image) const;
    static QImage adjust(const QImage &image, float brightness, float contrast, float gamma);

private:
    float m_brightness = 0.0f;
    float m_contrast = 0.0f;
    float m_gamma = 0.0f;
};

} // namespace QGVImpl
