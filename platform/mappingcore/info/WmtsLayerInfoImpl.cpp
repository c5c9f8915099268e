/*
 * Builds a WMTS layer from parsed capabilities and links it to the service's tile matrix sets,
 * which must therefore be made first.
 */
#include "WmtsLayerInfoImpl.h"

#include "OgcCapabilities.h"
#include "WmtsTileMatrixSetImpl.h"

namespace QGVImpl {

WmtsLayerInfoImpl::WmtsLayerInfoImpl() = default;

WmtsLayerInfoImpl::WmtsLayerInfoImpl(
    const WmtsLayerCapabilities &layer, const QList<std::shared_ptr<WmtsTileMatrixSetImpl>> &serviceSets)
    : m_wmtsLayerId(layer.id)
    , m_title(layer.title)
    , m_description(layer.abstract)
    , m_keywords(layer.keywords)
    , m_styles(layer.styles)
    , m_resourceUrls(layer.resourceUrls)
{
    for (const auto format : layer.imageFormats)
        m_imageFormats.append(format);
    // The layer's own order is kept: links B, A against service sets A, B, C give B, A. The first
    // set with a matching identifier is used.
    for (const QString &id : layer.tileMatrixSetIds) {
        for (const auto &set : serviceSets) {
            if (set->id() == id) {
                m_tileMatrixSets.append(set);
                break;
            }
        }
    }
}

WmtsLayerInfoImpl::~WmtsLayerInfoImpl() = default;

} // namespace QGVImpl
