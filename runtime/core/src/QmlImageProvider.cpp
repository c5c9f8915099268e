/*
 * Maps random ids to live image sources and routes an image request to the source its URL names.
 * requestImageUrl joins provider name, source id and image id; Qt strips the scheme and provider
 * name, and requestImage splits the rest to find the source again. Failed lookups are logged and
 * answered with a null image.
 */
#include "QmlImageProvider.h"

#include "QmlImageSource.h"
#include "TerrikRuntimeLogging.h"

#include <QMutexLocker>

QmlImageProvider::QmlImageProvider(QQmlImageProviderBase::Flags flags)
    : QQuickImageProvider(QQmlImageProviderBase::Image, flags)
{ }

QmlImageProvider::~QmlImageProvider() = default;

QString QmlImageProvider::providerName()
{
    return QStringLiteral("TerrikRuntimeImageProvider");
}

QUuid QmlImageProvider::registerSource(QmlImageSource *source)
{
    const QUuid id = QUuid::createUuid();
    QMutexLocker locker(&m_mutex);
    m_sources.insert(id, source);
    return id;
}

// Waits while a request draws on another thread, since requestImage holds the same lock. An id
// that is not in the table is ignored.
void QmlImageProvider::unregisterSource(const QUuid &sourceId)
{
    QMutexLocker locker(&m_mutex);
    m_sources.remove(sourceId);
}

QUrl QmlImageProvider::requestImageUrl(const QUuid &sourceId, const QString &imageId) const
{
    return QUrl(QStringLiteral("image://%1/%2/%3").arg(providerName(), idToString(sourceId), imageId));
}

QString QmlImageProvider::idToString(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

QUuid QmlImageProvider::stringToId(const QString &text)
{
    // Text that is no UUID gives the null id, which is never registered, so requestImage reports
    // it as an invalid source.
    return QUuid(text);
}

QImage QmlImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // Exactly a source id and an image id are expected: "a/b" gives 2 parts, "a/b/c" gives 3, and
    // so does "a//b" because empty parts are kept. An image id therefore cannot contain a slash.
    if (parts.size() != 2) {
        qCCritical(QML_CORE) << Q_FUNC_INFO << "Invalid image request:" << id << parts;
        return QImage();
    }

    const QUuid sourceId = stringToId(parts.at(0));
    QMutexLocker locker(&m_mutex);
    QmlImageSource *source = m_sources.value(sourceId);
    if (!source) {
        qCCritical(QML_CORE) << Q_FUNC_INFO << "Invalid source id:" << sourceId << id << parts;
        return QImage();
    }

    // Runs under the lock; as the mutex is recursive, the source may call back into the provider
    // from this thread.
    const QImage image = source->requestImage(parts.at(1), size, requestedSize);
    qCDebug(QML_CORE) << Q_FUNC_INFO << source->sourceObject() << parts.at(1) << requestedSize << "->"
                      << (size ? *size : QSize()) << image;
    return image;
}
