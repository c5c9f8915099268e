/*
 * Fetches the cache's thumbnail when it is first needed, either by a URL read or by an image
 * request, and keeps it for later requests.
 */
#include "QmlVectorTileCacheThumbnail.h"

#include "QmlVectorTileCache.h"
#include "VectorTileCacheImpl.h"

namespace {

const QString vectorTileCacheThumbnailId = QStringLiteral("thumbnail");

} // namespace

// A parent that is not a QmlVectorTileCache leaves m_cache null; url() then returns an empty URL
// and image requests get the default image.
QmlVectorTileCacheThumbnail::QmlVectorTileCacheThumbnail(QObject *parent)
    : QmlObject(parent)
    , QmlImageSource(this)
    , m_cache(qobject_cast<QmlVectorTileCache *>(parent))
{ }

QmlVectorTileCacheThumbnail::~QmlVectorTileCacheThumbnail()
{
    unregisterImageSource();
}

QUrl QmlVectorTileCacheThumbnail::url()
{
    bool fetched = false;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_thumbnail.isNull() && m_cache) {
            m_thumbnail = m_cache->rtVectorTileCacheImplSP()->thumbnail();
            fetched = true;
        }
    }
    // Done after the lock is released, because a slot that reads the URL again would block on the
    // non-recursive mutex.
    if (fetched) {
        m_url = requestImageUrl(vectorTileCacheThumbnailId);
        emit urlChanged();
    }
    return m_url;
}

QImage QmlVectorTileCacheThumbnail::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_cache || id != vectorTileCacheThumbnailId)
        return defaultImage(id, size, requestedSize);
    const QMutexLocker lock(&m_mutex);
    if (m_thumbnail.isNull())
        m_thumbnail = m_cache->rtVectorTileCacheImplSP()->thumbnail();
    // Reports the image's own size; requestedSize is not applied to it.
    if (size)
        *size = m_thumbnail.size();
    return m_thumbnail;
}
