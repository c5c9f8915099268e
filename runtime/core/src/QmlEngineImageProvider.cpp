/*
 * Forwards one engine's image requests to the shared provider.
 */
#include "QmlEngineImageProvider.h"

#include "QmlImageProvider.h"

// The provider must not be null: the base initialiser already dereferences it.
QmlEngineImageProvider::QmlEngineImageProvider(QmlImageProvider *provider)
    : QQuickImageProvider(provider->imageType(), provider->flags())
    , m_provider(provider)
{ }

QmlEngineImageProvider::~QmlEngineImageProvider() = default;

QImage QmlEngineImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Null once the provider is destroyed; a null image then answers.
    return m_provider ? m_provider->requestImage(id, size, requestedSize) : QImage();
}
