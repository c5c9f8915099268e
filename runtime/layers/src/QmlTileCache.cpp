/*
 * Gives QML access to a core TileCacheImpl: loading calls go straight to it, and results come back
 * as plain values or as new wrappers owned by JavaScript. The path has to be set before loading.
 * The thumbnail takes a detour through a helper object that is created on first use and turns the
 * image into a URL.
 */
#include "QmlTileCache.h"

#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlTileCacheThumbnail.h"
#include "QmlTileInfo.h"
#include "TerrikRuntimeLogging.h"
#include "TileCacheImpl.h"
#include "TileInfoImpl.h"

QmlTileCache::QmlTileCache(QObject *parent)
    : QmlTileCache(std::make_shared<QGVImpl::TileCacheImpl>(), parent)
{ }

// A null impl is replaced by an empty core cache, so m_impl is never null after construction and
// the methods below use it without a test.
QmlTileCache::QmlTileCache(const std::shared_ptr<QGVImpl::TileCacheImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::TileCacheImpl>())
{
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    connectSignals();
}

QmlTileCache::~QmlTileCache() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTileCache::rtObjectImplSP() const
{
    return m_impl;
}

void QmlTileCache::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlTileCache::load()
{
    m_impl->load();
}

void QmlTileCache::retryLoad()
{
    m_impl->retryLoad();
}

void QmlTileCache::emitLoadablePropertiesChanged()
{
    // Covers the values that become known by loading; the path, load status and load error are not
    // announced here.
    emit tileInfoChanged();
    emit thumbnailUrlChanged();
    emit antialiasingChanged();
    emit cacheStorageFormatChanged();
    emit fullExtentChanged();
}

QmlEnums::LoadStatus QmlTileCache::loadStatus() const
{
    // The cast keeps the number, so QmlEnums::LoadStatus must use the same values as the core
    // enum. The storage format below relies on this too.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QUrl QmlTileCache::path() const
{
    return QUrl::fromLocalFile(m_impl->path());
}

void QmlTileCache::setPath(const QUrl &path)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_MAP(), "void QmlTileCache::setPath(const QUrl&)",
            QStringLiteral("Cannot set path on a TileCache after it's loaded")))
        return;
    // A URL without a scheme (a plain path given from QML) names a local file too.
    m_impl->setPath(path.isLocalFile() ? path.toLocalFile()
            : path.scheme().isEmpty()  ? path.path()
                                       : QString());
    emit pathChanged();
}

QmlError *QmlTileCache::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QUrl QmlTileCache::thumbnailUrl()
{
    if (!m_thumbnail) {
        m_thumbnail = new QmlTileCacheThumbnail(this);
        // Connected before url() is called below, so the signal from the very first fetch is
        // passed on as well.
        connect(m_thumbnail, &QmlTileCacheThumbnail::urlChanged, this, &QmlTileCache::thumbnailUrlChanged);
    }
    return m_thumbnail->url();
}

QmlTileInfo *QmlTileCache::tileInfo() const
{
    return javaScriptOwned<QmlTileInfo>(m_impl->tileInfo());
}

bool QmlTileCache::antialiasing() const
{
    return m_impl->antialiasing();
}

QmlEnums::CacheStorageFormat QmlTileCache::cacheStorageFormat() const
{
    return static_cast<QmlEnums::CacheStorageFormat>(m_impl->cacheStorageFormat());
}

QmlEnvelope *QmlTileCache::fullExtent() const
{
    return javaScriptOwned<QmlEnvelope>(m_impl->fullExtent());
}
