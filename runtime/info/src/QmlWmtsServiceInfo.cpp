/*
 * Answers reads of a WMTS description from the shared implementation, with an empty value when
 * there is none. Text and keywords are fetched again on each call. The layers and tile matrix sets
 * go through descriptionListProperty, which gets a member list of this object and a function that
 * supplies the elements.
 */
#include "QmlWmtsServiceInfo.h"

#include "QmlDescriptionList.h"

#include "QmlJavaScriptOwned.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsServiceInfoImpl.h"
#include "WmtsTileMatrixSetImpl.h"

QmlWmtsServiceInfo::QmlWmtsServiceInfo(
    const std::shared_ptr<QGVImpl::WmtsServiceInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlWmtsServiceInfo::~QmlWmtsServiceInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlWmtsServiceInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlWmtsServiceInfo::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QStringList QmlWmtsServiceInfo::keywords() const
{
    return m_impl ? m_impl->keywords() : QStringList();
}

QQmlListProperty<QmlWmtsLayerInfo> QmlWmtsServiceInfo::layerInfos()
{
    // decltype ties the empty fallback to the member's own list type, so the two can't drift
    // apart.
    return descriptionListProperty<QmlWmtsLayerInfo>(
        this, &m_layerInfos, [this] { return m_impl ? m_impl->layerInfos() : decltype(m_layerInfos)(); });
}

QQmlListProperty<QmlWmtsTileMatrixSet> QmlWmtsServiceInfo::tileMatrixSets()
{
    return descriptionListProperty<QmlWmtsTileMatrixSet>(this, &m_tileMatrixSets,
        [this] { return m_impl ? m_impl->tileMatrixSets() : decltype(m_tileMatrixSets)(); });
}

QString QmlWmtsServiceInfo::title() const
{
    return m_impl ? m_impl->title() : QString();
}

QString QmlWmtsServiceInfo::version() const
{
    return m_impl ? m_impl->version() : QString();
}
