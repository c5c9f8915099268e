/*
 * Holds one layer's hits and, through the sublayer results, a tree of results of the same type,
 * each kept alive by its parent's shared pointers.
 */
#include "IdentifyLayerResultImpl.h"

#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "LayerContentImpl.h"
#include "PopupImpl.h"

namespace QGVImpl {

// The limit flag and error are stored as passed, not derived from sublayerResults, so a sublayer's
// error shows only in its own result.
IdentifyLayerResultImpl::IdentifyLayerResultImpl(const std::shared_ptr<LayerContentImpl> &layerContent,
    const QList<std::shared_ptr<GeoElementImpl>> &geoElements,
    const QList<std::shared_ptr<PopupImpl>> &popups, bool transferLimitExceeded,
    const std::shared_ptr<ErrorImpl> &error,
    const QList<std::shared_ptr<IdentifyLayerResultImpl>> &sublayerResults)
    : m_layerContent(layerContent)
    , m_geoElements(geoElements)
    , m_popups(popups)
    , m_transferLimitExceeded(transferLimitExceeded)
    , m_error(error)
    , m_sublayerResults(sublayerResults)
{ }

IdentifyLayerResultImpl::~IdentifyLayerResultImpl() = default;

} // namespace QGVImpl
