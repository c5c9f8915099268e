/*
 * Wraps a core marker symbol whose picture comes from a URL, so that QML can set it up, load it
 * and show the result. What must be settled before loading (JSON, URL, credential) goes through a
 * refusal check, while size, opacity and request configuration can change later. Property calls
 * use the core held by the base, but picture requests come from another thread and use
 * m_servedPicture instead, so connectLoadable must bring the two into step after a core swap.
 */
#include "QmlPictureMarkerSymbol.h"

#include "CredentialImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlCredential.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

#include <memory>

using QGVImpl::PictureMarkerSymbolImpl;

QmlPictureMarkerSymbol::QmlPictureMarkerSymbol(QObject *parent)
    : QmlPictureMarkerSymbol(std::make_shared<PictureMarkerSymbolImpl>(), parent)
{ }

QmlPictureMarkerSymbol::QmlPictureMarkerSymbol(
    const std::shared_ptr<PictureMarkerSymbolImpl> &impl, QObject *parent)
    : QmlMarkerSymbol(impl, parent)
    , QmlImageSource(this)
{
    connectLoadable();
}

// The members and base classes are destroyed after this body, so unregistering here ends requests
// while m_servedPicture still exists.
QmlPictureMarkerSymbol::~QmlPictureMarkerSymbol()
{
    // No picture request may reach this object once it is being destroyed.
    unregisterImageSource();
}

// The pointer is borrowed: setJson may put another core in place, so fetch it again for each use
// rather than storing it.
const PictureMarkerSymbolImpl *QmlPictureMarkerSymbol::rtPictureMarkerSymbolImpl() const
{
    return rtSymbolImplAs<PictureMarkerSymbolImpl>();
}

PictureMarkerSymbolImpl *QmlPictureMarkerSymbol::rtPictureMarkerSymbolImpl()
{
    return rtSymbolImplAs<PictureMarkerSymbolImpl>();
}

std::shared_ptr<PictureMarkerSymbolImpl> QmlPictureMarkerSymbol::rtPictureMarkerSymbolImplSP() const
{
    return std::dynamic_pointer_cast<PictureMarkerSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<PictureMarkerSymbolImpl> QmlPictureMarkerSymbol::rtPictureMarkerSymbolImplSP()
{
    return std::dynamic_pointer_cast<PictureMarkerSymbolImpl>(rtSymbolImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlPictureMarkerSymbol::rtRemoteResourceImpl() const
{
    return rtPictureMarkerSymbolImpl();
}

QGVImpl::RemoteResourceImpl *QmlPictureMarkerSymbol::rtRemoteResourceImpl()
{
    return rtPictureMarkerSymbolImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlPictureMarkerSymbol::rtRemoteResourceImplSP()
{
    return rtPictureMarkerSymbolImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlPictureMarkerSymbol::rtRemoteResourceImplSP() const
{
    return rtPictureMarkerSymbolImplSP();
}

// Needed again after a core swap, as the old core's load signals and picture no longer count. A
// core of another kind stores null here, and requestImage then gives a null image.
void QmlPictureMarkerSymbol::connectLoadable()
{
    followLoad();
    std::atomic_store(&m_servedPicture, rtPictureMarkerSymbolImplSP());
    QmlObject::connectSignals();
}

void QmlPictureMarkerSymbol::setJson(const QJsonValue &json)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "virtual void QmlPictureMarkerSymbol::setJson(const QJsonValue&)",
            QStringLiteral("Cannot set JSON on a picture marker symbol after it's loaded")))
        return;
    const auto before = rtSymbolImplSP();
    QmlSymbol::setJson(json);
    // An unchanged pointer means the base took no new core, so nothing needs reconnecting or
    // signalling.
    if (rtSymbolImplSP() == before)
        return;
    connectLoadable();
    emit objectChanged();
    emitLoadablePropertiesChanged();
}

void QmlPictureMarkerSymbol::emitLoadablePropertiesChanged()
{
    emitAllChanged();
    emit imageChanged();
    emit heightChanged();
    emit widthChanged();
    emit opacityChanged();
}

QImage QmlPictureMarkerSymbol::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (id != QLatin1String("picture"))
        return defaultImage(id, size, requestedSize);
    // The core object is held for the read, so a JSON change on the GUI thread cannot free it meanwhile.
    const auto impl = std::atomic_load(&m_servedPicture);
    // The loader thread works on its own reference and its own QImage copy, so neither a core swap
    // nor the release of the old core affects the returned picture.
    const QImage picture = impl ? impl->image() : QImage();
    if (size)
        *size = picture.size();
    return picture;
}

QUrl QmlPictureMarkerSymbol::url() const
{
    const auto *impl = rtPictureMarkerSymbolImpl();
    return impl ? impl->url() : QUrl();
}

void QmlPictureMarkerSymbol::setUrl(const QUrl &url)
{
    // Refusal comes before the comparison, so even setting the current URL again is refused once
    // loading has begun.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "void QmlPictureMarkerSymbol::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on a picture marker symbol after it's loaded")))
        return;
    auto *impl = rtPictureMarkerSymbolImpl();
    if (!impl || impl->url() == url)
        return;
    impl->setUrl(url);
    emit urlChanged();
}

QUrl QmlPictureMarkerSymbol::image()
{
    // One shared pointer serves both the check and the store, so the picture tested belongs to the
    // core that gets served.
    const auto impl = rtPictureMarkerSymbolImplSP();
    if (!impl || impl->image().isNull())
        return QUrl();
    std::atomic_store(&m_servedPicture, impl);
    return requestImageUrl(QStringLiteral("picture"));
}

QmlCredential *QmlPictureMarkerSymbol::credential() const
{
    return QmlRemoteLayerSupport::credential(rtRemoteResourceImpl());
}

void QmlPictureMarkerSymbol::setCredential(QmlCredential *credential)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "virtual void QmlPictureMarkerSymbol::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on a picture marker symbol after it's loaded")))
        return;
    auto *impl = rtPictureMarkerSymbolImpl();
    if (!impl)
        return;
    // A wrapper that shares the current credential core stops here without a signal. Null passes
    // the test and reaches the support call, so a credential can be taken away again before
    // loading.
    if (credential && credential->rtCredentialImplSP() == impl->credential())
        return;
    QmlRemoteLayerSupport::setCredential(impl, credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlPictureMarkerSymbol::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

// Signals on each call: the getter makes a new wrapper on every read, so comparing wrapper
// pointers would say nothing.
void QmlPictureMarkerSymbol::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

float QmlPictureMarkerSymbol::width() const
{
    const auto *impl = rtPictureMarkerSymbolImpl();
    return impl ? impl->width() : 0.0f;
}

// Setting 24 on a width of 24 returns at the test, so a two-way binding settles instead of
// signalling again and again.
void QmlPictureMarkerSymbol::setWidth(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureMarkerSymbolImpl();
    if (!impl || impl->width() == value)
        return;
    impl->setWidth(value);
    emit widthChanged();
}

float QmlPictureMarkerSymbol::height() const
{
    const auto *impl = rtPictureMarkerSymbolImpl();
    return impl ? impl->height() : 0.0f;
}

void QmlPictureMarkerSymbol::setHeight(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureMarkerSymbolImpl();
    if (!impl || impl->height() == value)
        return;
    impl->setHeight(value);
    emit heightChanged();
}

float QmlPictureMarkerSymbol::opacity() const
{
    const auto *impl = rtPictureMarkerSymbolImpl();
    return impl ? impl->opacity() : 0.0f;
}

void QmlPictureMarkerSymbol::setOpacity(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureMarkerSymbolImpl();
    if (!impl || impl->opacity() == value)
        return;
    impl->setOpacity(value);
    emit opacityChanged();
}

QQmlListProperty<QObject> QmlPictureMarkerSymbol::objects()
{
    // Only appending is special to this class; count, access and clear are the QmlObject
    // callbacks.
    return QQmlListProperty<QObject>(this, nullptr, &QmlPictureMarkerSymbol::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Declared children go through the ordinary setters, so a credential added after loading is
// refused like an assigned one, yet the object is still kept in the list.
void QmlPictureMarkerSymbol::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *symbol = qobject_cast<QmlPictureMarkerSymbol *>(list->object);
    if (!symbol || !object)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        symbol->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(object))
        symbol->setCredential(credential);
    QmlObject::objectAppend(list, object);
}
