/*
 * Builds a WMS layer and the tree below it from parsed capabilities. The constructor runs again
 * for each sublayer and hands the same table down, so layers that state the same code share one
 * spatial reference object.
 */
#include "WmsLayerInfoImpl.h"

#include "EnvelopeImpl.h"
#include "OgcCapabilities.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

WmsLayerInfoImpl::WmsLayerInfoImpl() = default;

WmsLayerInfoImpl::WmsLayerInfoImpl(const WmsLayerCapabilities &layer, References *references)
    : m_name(layer.name)
    , m_title(layer.title)
    , m_description(layer.abstract)
    , m_keywords(layer.keywords)
    , m_styles(layer.styles)
    , m_queryable(layer.queryable)
    , m_opaque(layer.opaque)
    , m_fixedImageWidth(layer.fixedWidth)
    , m_fixedImageHeight(layer.fixedHeight)
    , m_timeExtent(layer.timeExtent)
    , m_minScaleDenominator(layer.minScaleDenominator)
    , m_maxScaleDenominator(layer.maxScaleDenominator)
{
    for (int code : layer.spatialReferences) {
        // The lookup adds a null entry for a new code, and filling it through the reference stores
        // the object for later layers. The table must not be null once a layer states a code.
        auto &reference = (*references)[code];
        if (!reference)
            reference
                = code == 4326 ? SpatialReferenceImpl::wgs84() : std::make_shared<SpatialReferenceImpl>(code);
        m_spatialReferences.append(reference);
    }
    if (layer.extent.valid) {
        m_extent = std::make_shared<EnvelopeImpl>(layer.extent.xMin, layer.extent.yMin, layer.extent.xMax,
            layer.extent.yMax, SpatialReferenceImpl::wgs84());
    }
    for (const auto &sublayer : layer.sublayers)
        m_sublayerInfos.append(std::make_shared<WmsLayerInfoImpl>(sublayer, references));
}

WmsLayerInfoImpl::~WmsLayerInfoImpl() = default;

} // namespace QGVImpl
