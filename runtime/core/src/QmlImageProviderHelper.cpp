/*
 * Keeps one lazily produced image and its URL. Both url() and requestImage() run the producer when
 * no image is kept, and m_mutex guards the image between the threads they run on.
 */
#include "QmlImageProviderHelper.h"

#include <QMutexLocker>

namespace {

const QString kThumbnailImageId = QStringLiteral("thumbnail");

} // namespace

QmlImageProviderHelper::QmlImageProviderHelper(QObject *parent, const std::function<QImage()> &producer)
    : QObject(parent)
    , QmlImageSource(this)
    , m_producer(producer)
{ }

QmlImageProviderHelper::~QmlImageProviderHelper()
{
    // Leave the provider before the image goes, so no request can reach a half-destroyed source.
    unregisterImageSource();
}

QUrl QmlImageProviderHelper::url()
{
    bool produced = false;
    {
        QMutexLocker locker(&m_mutex);
        if (m_image.isNull()) {
            // The producer runs with the non-recursive m_mutex held, so it must not call url(),
            // reset() or requestImage() of this helper. If it returns a null image, the next call
            // runs it again.
            m_image = m_producer ? m_producer() : QImage();
            produced = true;
        }
    }
    // Done after m_mutex is released: requestImageUrl can take the provider's lock, which an image
    // request holds before it takes m_mutex. Nesting the two the other way round here could
    // deadlock.
    if (produced) {
        m_url = requestImageUrl(kThumbnailImageId);
        emit urlChanged();
    }
    return m_url;
}

void QmlImageProviderHelper::reset()
{
    QMutexLocker locker(&m_mutex);
    m_image = QImage();
    m_url = QUrl();
}

QImage QmlImageProviderHelper::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (id != kThumbnailImageId)
        return defaultImage(id, size, requestedSize);
    QMutexLocker locker(&m_mutex);
    if (m_image.isNull() && m_producer)
        m_image = m_producer();
    if (size)
        *size = m_image.size();
    // A deep copy, so the caller's pixels are not shared with m_image.
    return m_image.copy();
}
