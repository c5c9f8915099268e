/*
 * Turns parsed WMTS capabilities into one service object, copying the texts and wrapping each tile
 * matrix set and each layer in a shared object of its own.
 */
#include "WmtsServiceInfoImpl.h"

#include "OgcCapabilities.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsTileMatrixSetImpl.h"

namespace QGVImpl {

WmtsServiceInfoImpl::WmtsServiceInfoImpl() = default;

WmtsServiceInfoImpl::WmtsServiceInfoImpl(const WmtsCapabilities &capabilities)
    : m_title(capabilities.title)
    , m_description(capabilities.abstract)
    , m_keywords(capabilities.keywords)
    , m_version(capabilities.version)
{
    // The sets are built first because the layers below receive the finished list.
    for (const auto &set : capabilities.tileMatrixSets)
        m_tileMatrixSets.append(std::make_shared<WmtsTileMatrixSetImpl>(set));
    for (const auto &layer : capabilities.layers)
        m_layerInfos.append(std::make_shared<WmtsLayerInfoImpl>(layer, m_tileMatrixSets));
}

WmtsServiceInfoImpl::~WmtsServiceInfoImpl() = default;

} // namespace QGVImpl
