/*
 * Declares the QML side of the image adjustments, with the values themselves kept in the runtime
 * layer. There is no constructor without a runtime layer, so a derived class or a wrapping caller
 * has to supply one.
 */
#pragma once

#include "QmlLayer.h"

namespace QGVImpl {
class ImageAdjustmentLayerImpl;
} // namespace QGVImpl

// Base of the layers that draw images ("ImageAdjustmentLayer"): brightness, contrast and gamma, at any time.
class QmlImageAdjustmentLayer : public QmlLayer
{
    Q_OBJECT

    Q_PROPERTY(float brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(float contrast READ contrast WRITE setContrast NOTIFY contrastChanged)
    Q_PROPERTY(float gamma READ gamma WRITE setGamma NOTIFY gammaChanged)

public:
    // Not invokable, so the meta-object system cannot create this class by itself; impl must
    // really be an ImageAdjustmentLayerImpl, since the accessors below cast without a check.
    QmlImageAdjustmentLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent);
    ~QmlImageAdjustmentLayer() override;

    QGVImpl::ImageAdjustmentLayerImpl *rtImageAdjustmentLayerImpl();
    const QGVImpl::ImageAdjustmentLayerImpl *rtImageAdjustmentLayerImpl() const;
    std::shared_ptr<QGVImpl::ImageAdjustmentLayerImpl> rtImageAdjustmentLayerImplSP();
    std::shared_ptr<QGVImpl::ImageAdjustmentLayerImpl> rtImageAdjustmentLayerImplSP() const;

    float brightness() const;
    void setBrightness(float brightness);
    float contrast() const;
    void setContrast(float contrast);
    float gamma() const;
    void setGamma(float gamma);

signals:
    // The setters emit these on a real change only; setting an equal value stays silent.
    void brightnessChanged();
    void contrastChanged();
    void gammaChanged();
};
