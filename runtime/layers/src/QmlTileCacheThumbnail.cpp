/*
 * Serves a tile cache's thumbnail as an image URL: url() fetches the image and registers it, and
 * requestImage() delivers it when that URL is resolved. Both use m_thumbnail under m_mutex.
 */
#include "QmlTileCacheThumbnail.h"

#include "QmlTileCache.h"
#include "TileCacheImpl.h"

namespace {

const QString tileCacheThumbnailId = QStringLiteral("thumbnail");

} // namespace

QmlTileCacheThumbnail::QmlTileCacheThumbnail(QObject *parent)
    : QmlObject(parent)
    , QmlImageSource(this)
    , m_cache(qobject_cast<QmlTileCache *>(parent))
{ }

QmlTileCacheThumbnail::~QmlTileCacheThumbnail()
{
    // Done in the destructor body, while the image and mutex still exist.
    unregisterImageSource();
}

QUrl QmlTileCacheThumbnail::url()
{
    bool fetched = false;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_thumbnail.isNull() && m_cache) {
            m_thumbnail = m_cache->rtTileCacheImplSP()->thumbnail();
            fetched = true;
        }
    }
    // The lock is already released here, so a slot that calls url() again can take it.
    if (fetched) {
        m_url = requestImageUrl(tileCacheThumbnailId);
        emit urlChanged();
    }
    return m_url;
}

QImage QmlTileCacheThumbnail::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_cache || id != tileCacheThumbnailId)
        return defaultImage(id, size, requestedSize);
    const QMutexLocker lock(&m_mutex);
    if (m_thumbnail.isNull())
        m_thumbnail = m_cache->rtTileCacheImplSP()->thumbnail();
    // Reports the image's own size; requestedSize is not applied to the thumbnail.
    if (size)
        *size = m_thumbnail.size();
    return m_thumbnail;
}
