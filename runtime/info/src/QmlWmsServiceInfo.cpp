/*
 * Shows QML what a WMS reports about itself, reading from the shared impl and giving empty values
 * when it is null. The layers it lists are top entries from which QML can go down through each
 * layer's own sublayerInfos.
 */
#include "QmlWmsServiceInfo.h"

#include "QmlDescriptionList.h"

#include "WmsLayerInfoImpl.h"
#include "WmsServiceInfoImpl.h"

QmlWmsServiceInfo::QmlWmsServiceInfo(
    const std::shared_ptr<QGVImpl::WmsServiceInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlWmsServiceInfo::~QmlWmsServiceInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmsServiceInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmsServiceInfo::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QVariantList QmlWmsServiceInfo::imageFormats() const
{
    QVariantList formats;
    if (m_impl) {
        // Stored as plain ints so that QML can compare them with enum constants.
        for (const auto format : m_impl->imageFormats())
            formats.append(static_cast<int>(format));
    }
    return formats;
}

QStringList QmlWmsServiceInfo::keywords() const
{
    return m_impl ? m_impl->keywords() : QStringList();
}

QQmlListProperty<QmlWmsLayerInfo> QmlWmsServiceInfo::layerInfos()
{
    // The lambda reads m_impl when called, so the layers are not fetched just by creating this
    // wrapper.
    return descriptionListProperty<QmlWmsLayerInfo>(
        this, &m_layerInfos, [this] { return m_impl ? m_impl->layerInfos() : decltype(m_layerInfos)(); });
}

QString QmlWmsServiceInfo::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlWmsServiceInfo::title() const
{
    return m_impl ? m_impl->title() : QString();
}
