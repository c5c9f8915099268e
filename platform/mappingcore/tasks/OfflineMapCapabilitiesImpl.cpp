/*
 * Stores the two capability maps it is given and answers whether an entry in either carries an
 * error.
 */
#include "OfflineMapCapabilitiesImpl.h"

#include "OfflineCapabilityImpl.h"

namespace QGVImpl {

OfflineMapCapabilitiesImpl::OfflineMapCapabilitiesImpl(
    const QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> &layers,
    const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> &tables)
    : m_layers(layers)
    , m_tables(tables)
{ }

OfflineMapCapabilitiesImpl::~OfflineMapCapabilitiesImpl() = default;

// Stops at the first error found. Values are dereferenced unchecked, so both maps must hold
// non-null capabilities; two empty maps give false.
bool OfflineMapCapabilitiesImpl::hasErrors() const
{
    for (const auto &capability : m_layers) {
        if (capability->error())
            return true;
    }
    for (const auto &capability : m_tables) {
        if (capability->error())
            return true;
    }
    return false;
}

} // namespace QGVImpl
