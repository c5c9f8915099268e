/*
 * Pairs the layers and tables of a map with their offline capabilities, in two maps that are fixed
 * at construction, read through getters and scanned together by hasErrors().
 */
#pragma once

#include "ObjectImpl.h"

#include <QMap>

#include <memory>

namespace QGVImpl {

class FeatureTableImpl;
class LayerImpl;
class OfflineCapabilityImpl;

class OfflineMapCapabilitiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapCapabilitiesImpl(
        const QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> &layers,
        const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> &tables);
    ~OfflineMapCapabilitiesImpl() override;

    bool hasErrors() const;
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> layerCapabilities() const
    {
        return m_layers;
    }
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> tableCapabilities() const
    {
        return m_tables;
    }

private:
    // The keys are shared pointers, which QMap orders by address, so a lookup needs the very same
    // layer object, not one with equal content.
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> m_layers;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> m_tables;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl>)
