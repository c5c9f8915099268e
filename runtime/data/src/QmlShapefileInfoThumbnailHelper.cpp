/*
 * Fetches a shapefile's thumbnail once, on the first request for its URL or image, and keeps it
 * under a mutex.
 */
#include "QmlShapefileInfoThumbnailHelper.h"

#include "QmlShapefileInfo.h"
#include "ShapefileInfoImpl.h"

#include <QMutexLocker>

namespace {

const QString shapefileThumbnailId = QStringLiteral("thumbnail");

} // namespace

QmlShapefileInfoThumbnailHelper::QmlShapefileInfoThumbnailHelper(QObject *parent)
    : QmlObject(parent)
    , QmlImageSource(this)
    , m_info(qobject_cast<QmlShapefileInfo *>(parent))
{ }

QmlShapefileInfoThumbnailHelper::~QmlShapefileInfoThumbnailHelper()
{
    // The base destructor would be too late for this, as m_mutex and m_thumbnail are destroyed
    // before it runs.
    unregisterImageSource();
}

bool QmlShapefileInfoThumbnailHelper::fetch()
{
    const QMutexLocker lock(&m_mutex);
    if (m_fetched || !m_info || !m_info->rtShapefileInfoImpl())
        return false;
    m_fetched = true;
    m_thumbnail = m_info->rtShapefileInfoImpl()->thumbnail();
    return true;
}

QUrl QmlShapefileInfoThumbnailHelper::url()
{
    if (fetch()) {
        bool any = false;
        {
            // The lock ends before the signal, since a handler that reads url() locks the same
            // non-recursive mutex in fetch().
            const QMutexLocker lock(&m_mutex);
            any = !m_thumbnail.isNull();
        }
        if (any) {
            m_url = requestImageUrl(shapefileThumbnailId);
            emit urlChanged();
        }
    }
    return m_url;
}

QImage QmlShapefileInfoThumbnailHelper::requestImage(
    const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_info || id != shapefileThumbnailId)
        return defaultImage(id, size, requestedSize);
    // Must come before the lock, as fetch() takes it too.
    fetch();
    const QMutexLocker lock(&m_mutex);
    if (size)
        *size = m_thumbnail.size();
    return m_thumbnail;
}
