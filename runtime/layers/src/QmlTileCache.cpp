#include "QmlTileCache.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlTileInfo.h"
#include "TileCacheImpl.h"
#include "TileInfoImpl.h"

QmlTileCache::QmlTileCache(QObject *parent)
    : QmlTileCache(std::make_shared<QGVImpl::TileCacheImpl>(QString()), parent)
{ }

QmlTileCache::QmlTileCache(const std::shared_ptr<QGVImpl::TileCacheImpl> &impl, QObject *parent)
    : QmlObject(parent)
{
    adopt(impl);
    connectSignals();
}

QmlTileCache::~QmlTileCache() = default;

void QmlTileCache::adopt(const std::shared_ptr<QGVImpl::TileCacheImpl> &impl)
{
    for (const auto &connection : qAsConst(m_connections))
        disconnect(connection);
    m_impl = impl;
    if (m_impl)
        m_connections = QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlTileCache::rtObjectImplSP() const
{
    return m_impl;
}

void QmlTileCache::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlTileCache::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlTileCache::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

void QmlTileCache::emitLoadablePropertiesChanged()
{
    emit tileInfoChanged();
    emit fullExtentChanged();
}

QmlEnums::LoadStatus QmlTileCache::loadStatus() const
{
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QString QmlTileCache::path() const
{
    return m_impl ? m_impl->path() : QString();
}

void QmlTileCache::setPath(const QString &path)
{
    if (!isInstantiating() || path == this->path())
        return;
    // The core takes its path when it is made; the new object replaces the empty one.
    adopt(std::make_shared<QGVImpl::TileCacheImpl>(path));
    emit pathChanged();
    emit objectChanged();
}

QmlError *QmlTileCache::loadError() const
{
    if (!m_impl || !m_impl->loadError())
        return nullptr;
    return javaScriptOwned(new QmlError(m_impl->loadError(), nullptr));
}

QmlTileInfo *QmlTileCache::tileInfo() const
{
    if (!m_impl || !m_impl->tileInfo())
        return nullptr;
    return javaScriptOwned(new QmlTileInfo(m_impl->tileInfo(), nullptr));
}

QmlEnvelope *QmlTileCache::fullExtent() const
{
    if (!m_impl || !m_impl->fullExtent())
        return nullptr;
    return javaScriptOwned(new QmlEnvelope(m_impl->fullExtent(), nullptr));
}
