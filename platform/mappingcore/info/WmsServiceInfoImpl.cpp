/*
 * Copies the service's texts and image formats out of parsed capabilities and builds its top
 * layers.
 */
#include "WmsServiceInfoImpl.h"

#include "OgcCapabilities.h"
#include "WmsLayerInfoImpl.h"

namespace QGVImpl {

WmsServiceInfoImpl::WmsServiceInfoImpl() = default;

WmsServiceInfoImpl::WmsServiceInfoImpl(const WmsCapabilities &capabilities)
    : m_name(capabilities.name)
    , m_title(capabilities.title)
    , m_description(capabilities.abstract)
    , m_keywords(capabilities.keywords)
{
    for (const auto format : capabilities.imageFormats)
        m_imageFormats.append(format);
    // One table serves the whole layer tree. It goes away with the constructor, while the layers
    // keep the shared references alive.
    WmsLayerInfoImpl::References references;
    for (const auto &layer : capabilities.layers)
        m_layerInfos.append(std::make_shared<WmsLayerInfoImpl>(layer, &references));
}

WmsServiceInfoImpl::~WmsServiceInfoImpl() = default;

} // namespace QGVImpl
