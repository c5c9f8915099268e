#include "QmlWmtsServiceInfo.h"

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
    if (m_layerInfos.isEmpty() && m_impl)
        m_layerInfos = m_impl->layerInfos();
    return QQmlListProperty<QmlWmtsLayerInfo>(
        this, &m_layerInfos, &QmlWmtsLayerInfo::listCount, &QmlWmtsLayerInfo::listAt);
}

QQmlListProperty<QmlWmtsTileMatrixSet> QmlWmtsServiceInfo::tileMatrixSets()
{
    if (m_tileMatrixSets.isEmpty() && m_impl)
        m_tileMatrixSets = m_impl->tileMatrixSets();
    return QQmlListProperty<QmlWmtsTileMatrixSet>(
        this, &m_tileMatrixSets, &QmlWmtsTileMatrixSet::listCount, &QmlWmtsTileMatrixSet::listAt);
}

QString QmlWmtsServiceInfo::title() const
{
    return m_impl ? m_impl->title() : QString();
}

QString QmlWmtsServiceInfo::version() const
{
    return m_impl ? m_impl->version() : QString();
}
