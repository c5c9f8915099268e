/*
 * Connects a wrapper to the image provider on demand. requestImageUrl registers the source if
 * needed, registration looks up the provider, and the provider found is cached in m_provider,
 * which unregistering uses later. The lookup tries the QML engine of the source object first and
 * then a pointer kept as a property on the application.
 */
#include "QmlImageSource.h"

#include "QmlEngineImageProvider.h"
#include "QmlImageProvider.h"
#include "TerrikRuntimeLogging.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

QmlImageSource::QmlImageSource(QObject *sourceObject)
    : m_sourceObject(sourceObject)
{ }

QmlImageSource::~QmlImageSource()
{
    // For a source that already unregistered in its own destructor this is a second call, which is
    // harmless because removing an absent id does nothing.
    unregisterImageSource();
}

QImage QmlImageSource::defaultImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // The caller's size is left untouched.
    Q_UNUSED(size)
    qCCritical(QML_CORE) << Q_FUNC_INFO
                         << "Unhandled image request:" << m_sourceObject->metaObject()->className() << id
                         << requestedSize;
    return QImage();
}

QmlImageProvider *QmlImageSource::imageProvider(QObject *object)
{
    // Objects created in C++ have no QML context unless one was set for them; for those the lookup
    // ends below with null.
    QQmlContext *context = object ? QQmlEngine::contextForObject(object) : nullptr;
    if (!context) {
        qCCritical(QML_CORE) << Q_FUNC_INFO
                             << "No context for:" << (object ? object->metaObject()->className() : "nullptr");
        return nullptr;
    }
    QQmlEngine *engine = context->engine();
    // If a provider of another type is registered under this name, dynamic_cast gives null instead
    // of a wrongly typed pointer.
    auto *engineProvider = engine
        ? dynamic_cast<QmlEngineImageProvider *>(engine->imageProvider(QmlImageProvider::providerName()))
        : nullptr;
    if (!engineProvider || !engineProvider->provider()) {
        qCCritical(QML_CORE) << Q_FUNC_INFO << context
                             << "Image provider not availble:" << QmlImageProvider::providerName();
        return nullptr;
    }
    return engineProvider->provider();
}

QmlImageProvider *QmlImageSource::imageProvider()
{
    // Once found, the provider is kept for the life of the source and not looked up again.
    if (m_provider)
        return m_provider;

    if (QmlImageProvider *provider = imageProvider(m_sourceObject)) {
        m_provider = provider;
        return m_provider;
    }

    // The property is named after the provider and holds it as void*. It must be stored from a
    // QmlImageProvider pointer: the class has two bases, and the cast back from void* would not
    // correct the address of a base pointer.
    const QVariant global = QCoreApplication::instance()
        ? QCoreApplication::instance()->property(QmlImageProvider::providerName().toLatin1().constData())
        : QVariant();
    if (auto *provider = static_cast<QmlImageProvider *>(global.value<void *>())) {
        qCDebug(QML_CORE) << Q_FUNC_INFO << "Using global image provider" << global << provider;
        m_provider = provider;
        return m_provider;
    }
    qCCritical(QML_CORE) << Q_FUNC_INFO << "No global image provider registered" << global;
    return nullptr;
}

bool QmlImageSource::registerImageSource()
{
    // One id per source: a repeated call adds no second entry to the provider's table.
    if (!m_sourceId.isNull())
        return true;
    QmlImageProvider *provider = imageProvider();
    if (!provider) {
        qCCritical(QML_CORE) << Q_FUNC_INFO
                             << "Image provider not available:" << m_sourceObject->metaObject()->className();
        return false;
    }
    m_sourceId = provider->registerSource(this);
    qCDebug(QML_CORE) << Q_FUNC_INFO << m_sourceId;
    return true;
}

void QmlImageSource::unregisterImageSource()
{
    if (m_sourceId.isNull() || !m_provider)
        return;
    m_provider->unregisterSource(m_sourceId);
}

QUrl QmlImageSource::requestImageUrl(const QString &imageId)
{
    if (!registerImageSource()) {
        qCCritical(QML_CORE) << Q_FUNC_INFO << "Not registered" << m_sourceObject;
        return QUrl();
    }
    // m_provider is set by now, since registration only succeeds after imageProvider() has stored
    // it.
    return m_provider->requestImageUrl(m_sourceId, imageId);
}
