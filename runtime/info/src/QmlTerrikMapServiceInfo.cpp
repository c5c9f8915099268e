#include "QmlTerrikMapServiceInfo.h"

#include "EnvelopeImpl.h"
#include "MapServiceInfoImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "QmlTileInfo.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"

QmlTerrikMapServiceInfo::QmlTerrikMapServiceInfo(
    const std::shared_ptr<QGVImpl::MapServiceInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlTerrikMapServiceInfo::~QmlTerrikMapServiceInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikMapServiceInfo::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlTerrikMapServiceInfo::url() const
{
    return m_impl ? m_impl->url() : QUrl();
}

QString QmlTerrikMapServiceInfo::mapName() const
{
    return m_impl ? m_impl->mapName() : QString();
}

QString QmlTerrikMapServiceInfo::serviceDescription() const
{
    return m_impl ? m_impl->serviceDescription() : QString();
}

QString QmlTerrikMapServiceInfo::attribution() const
{
    return m_impl ? m_impl->attribution() : QString();
}

QmlEnvelope *QmlTerrikMapServiceInfo::fullExtent() const
{
    if (!m_impl || !m_impl->fullExtent())
        return nullptr;
    return javaScriptOwned(new QmlEnvelope(m_impl->fullExtent(), nullptr));
}

QmlSpatialReference *QmlTerrikMapServiceInfo::spatialReference() const
{
    if (!m_impl || !m_impl->spatialReference())
        return nullptr;
    return javaScriptOwned(new QmlSpatialReference(m_impl->spatialReference(), nullptr));
}

QmlTileInfo *QmlTerrikMapServiceInfo::tileInfo() const
{
    if (!m_impl || !m_impl->tileInfo())
        return nullptr;
    return javaScriptOwned(new QmlTileInfo(m_impl->tileInfo(), nullptr));
}

QmlTerrikMapServiceSublayerInfo::QmlTerrikMapServiceSublayerInfo(
    const std::shared_ptr<QGVImpl::MapServiceSublayerInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlTerrikMapServiceSublayerInfo::~QmlTerrikMapServiceSublayerInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikMapServiceSublayerInfo::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlTerrikMapServiceSublayerInfo::url() const
{
    return m_impl ? m_impl->url() : QUrl();
}

QString QmlTerrikMapServiceSublayerInfo::sublayerId() const
{
    return m_impl ? QString::number(m_impl->id()) : QString();
}

QString QmlTerrikMapServiceSublayerInfo::name() const
{
    return m_impl ? m_impl->name() : QString();
}

bool QmlTerrikMapServiceSublayerInfo::defaultVisibility() const
{
    return m_impl && m_impl->defaultVisibility();
}

double QmlTerrikMapServiceSublayerInfo::minScale() const
{
    return m_impl ? m_impl->minScale() : 0.0;
}

double QmlTerrikMapServiceSublayerInfo::maxScale() const
{
    return m_impl ? m_impl->maxScale() : 0.0;
}
