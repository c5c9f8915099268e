/*
 * Passes brightness, contrast and gamma through to the runtime layer that QmlLayer holds; no value
 * is stored here, so a getter shows the runtime's current one. The setters share one pattern:
 * compare, write, then signal.
 */
#include "QmlImageAdjustmentLayer.h"

#include "ImageAdjustmentLayerImpl.h"

QmlImageAdjustmentLayer::QmlImageAdjustmentLayer(
    const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{ }

QmlImageAdjustmentLayer::~QmlImageAdjustmentLayer() = default;

QGVImpl::ImageAdjustmentLayerImpl *QmlImageAdjustmentLayer::rtImageAdjustmentLayerImpl()
{
    // Unchecked cast: it relies on the constructor having been given an ImageAdjustmentLayerImpl
    // or a type derived from it.
    return static_cast<QGVImpl::ImageAdjustmentLayerImpl *>(rtLayerImpl());
}

const QGVImpl::ImageAdjustmentLayerImpl *QmlImageAdjustmentLayer::rtImageAdjustmentLayerImpl() const
{
    return static_cast<const QGVImpl::ImageAdjustmentLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::ImageAdjustmentLayerImpl> QmlImageAdjustmentLayer::rtImageAdjustmentLayerImplSP()
{
    // Shares ownership with the base's pointer, so the runtime layer lives on while a caller holds
    // the copy.
    return std::static_pointer_cast<QGVImpl::ImageAdjustmentLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::ImageAdjustmentLayerImpl>
QmlImageAdjustmentLayer::rtImageAdjustmentLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::ImageAdjustmentLayerImpl>(rtLayerImplSP());
}

float QmlImageAdjustmentLayer::brightness() const
{
    const auto *impl = rtImageAdjustmentLayerImpl();
    // Without a runtime layer the answer is 0, which a caller cannot tell from a real 0.
    return impl ? impl->brightness() : 0.0f;
}

void QmlImageAdjustmentLayer::setBrightness(float brightness)
{
    auto *impl = rtImageAdjustmentLayerImpl();
    // A NaN never equals itself: always a change.
    if (!impl || !(impl->brightness() != brightness))
        return;
    impl->setBrightness(brightness);
    // Signalled after the write, so a handler that reads brightness gets the new value.
    emit brightnessChanged();
}

float QmlImageAdjustmentLayer::contrast() const
{
    const auto *impl = rtImageAdjustmentLayerImpl();
    return impl ? impl->contrast() : 0.0f;
}

void QmlImageAdjustmentLayer::setContrast(float contrast)
{
    auto *impl = rtImageAdjustmentLayerImpl();
    // Setting 1.5 twice writes and signals once; this also ends the loop when two properties are
    // bound to each other.
    if (!impl || !(impl->contrast() != contrast))
        return;
    impl->setContrast(contrast);
    emit contrastChanged();
}

float QmlImageAdjustmentLayer::gamma() const
{
    const auto *impl = rtImageAdjustmentLayerImpl();
    return impl ? impl->gamma() : 0.0f;
}

void QmlImageAdjustmentLayer::setGamma(float gamma)
{
    auto *impl = rtImageAdjustmentLayerImpl();
    if (!impl || !(impl->gamma() != gamma))
        return;
    impl->setGamma(gamma);
    emit gammaChanged();
}
