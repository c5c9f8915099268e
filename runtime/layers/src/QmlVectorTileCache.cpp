/*
 * Exposes a core vector tile cache to QML as a loadable object. Loading calls go straight to the
 * shared core object, whose signals the constructor connects back to this wrapper. The path has to
 * be set before loading, since later changes are refused. Thumbnail reads go through a helper
 * object made on first use.
 */
#include "QmlVectorTileCache.h"

#include "ErrorImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlVectorTileCacheThumbnail.h"
#include "QmlVectorTileSourceInfo.h"
#include "TerrikRuntimeLogging.h"
#include "VectorTileCacheImpl.h"
#include "VectorTileSourceInfoImpl.h"

QmlVectorTileCache::QmlVectorTileCache(QObject *parent)
    : QmlVectorTileCache(std::make_shared<QGVImpl::VectorTileCacheImpl>(), parent)
{ }

// A null impl is replaced by a fresh core object, so m_impl is never null after construction and
// the other methods use it unchecked.
QmlVectorTileCache::QmlVectorTileCache(
    const std::shared_ptr<QGVImpl::VectorTileCacheImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::VectorTileCacheImpl>())
{
    QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    connectSignals();
}

QmlVectorTileCache::~QmlVectorTileCache() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlVectorTileCache::rtObjectImplSP() const
{
    return m_impl;
}

void QmlVectorTileCache::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlVectorTileCache::load()
{
    m_impl->load();
}

void QmlVectorTileCache::retryLoad()
{
    m_impl->retryLoad();
}

// The source info and the thumbnail come from the core, so bindings are told to read both again.
void QmlVectorTileCache::emitLoadablePropertiesChanged()
{
    emit sourceInfoChanged();
    emit thumbnailUrlChanged();
}

QmlEnums::LoadStatus QmlVectorTileCache::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

QUrl QmlVectorTileCache::path() const
{
    return QUrl::fromLocalFile(m_impl->path());
}

// A file URL for /data/town.tiles becomes /data/town.tiles, while an http URL becomes a null
// string. Each accepted call emits pathChanged, even for the same path.
void QmlVectorTileCache::setPath(const QUrl &path)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_MAP(), "void QmlVectorTileCache::setPath(const QUrl&)",
            QStringLiteral("Cannot set path on a VectorTileCache after it's loaded")))
        return;
    // A URL without a scheme (a plain path given from QML) names a local file too.
    m_impl->setPath(path.isLocalFile() ? path.toLocalFile()
            : path.scheme().isEmpty()  ? path.path()
                                       : QString());
    emit pathChanged();
}

QmlError *QmlVectorTileCache::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QUrl QmlVectorTileCache::thumbnailUrl()
{
    if (!m_thumbnail) {
        m_thumbnail = new QmlVectorTileCacheThumbnail(this);
        // Connected before url() runs below, so the signal sent during the very first read is
        // forwarded too.
        connect(m_thumbnail, &QmlVectorTileCacheThumbnail::urlChanged, this,
            &QmlVectorTileCache::thumbnailUrlChanged);
    }
    return m_thumbnail->url();
}

QmlVectorTileSourceInfo *QmlVectorTileCache::sourceInfo() const
{
    return javaScriptOwned<QmlVectorTileSourceInfo>(m_impl->sourceInfo());
}
