/*
 * Exposes a fill drawn from a remote picture to QML, forwarding its properties to a core object
 * that the base symbol holds. Accessors narrow that core to the picture fill kind and give null
 * when it is of another kind, so getters then fall back to zero or empty values. Construction and
 * a JSON change that brings a new core both pass through connectLoadable, which moves load
 * tracking and the served picture to it. QML gets the picture in two steps: image() hands out a
 * URL, then requestImage() answers it from m_servedPicture, which is swapped and read atomically.
 */
#include "QmlPictureFillSymbol.h"

#include "CredentialImpl.h"
#include "PictureFillSymbolImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlCredential.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

#include <memory>

using QGVImpl::PictureFillSymbolImpl;

QmlPictureFillSymbol::QmlPictureFillSymbol(QObject *parent)
    : QmlPictureFillSymbol(std::make_shared<PictureFillSymbolImpl>(), parent)
{ }

QmlPictureFillSymbol::QmlPictureFillSymbol(
    const std::shared_ptr<PictureFillSymbolImpl> &impl, QObject *parent)
    : QmlFillSymbol(impl, parent)
    , QmlImageSource(this)
{
    connectLoadable();
}

QmlPictureFillSymbol::~QmlPictureFillSymbol()
{
    // No picture request may reach this object once it is being destroyed.
    unregisterImageSource();
}

const PictureFillSymbolImpl *QmlPictureFillSymbol::rtPictureFillSymbolImpl() const
{
    return rtSymbolImplAs<PictureFillSymbolImpl>();
}

PictureFillSymbolImpl *QmlPictureFillSymbol::rtPictureFillSymbolImpl()
{
    return rtSymbolImplAs<PictureFillSymbolImpl>();
}

// Shares ownership with the base, so a caller can keep the core across a JSON change, which a raw
// pointer does not allow. The result is null when the core is of another kind.
std::shared_ptr<PictureFillSymbolImpl> QmlPictureFillSymbol::rtPictureFillSymbolImplSP() const
{
    return std::dynamic_pointer_cast<PictureFillSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<PictureFillSymbolImpl> QmlPictureFillSymbol::rtPictureFillSymbolImplSP()
{
    return std::dynamic_pointer_cast<PictureFillSymbolImpl>(rtSymbolImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlPictureFillSymbol::rtRemoteResourceImpl() const
{
    return rtPictureFillSymbolImpl();
}

QGVImpl::RemoteResourceImpl *QmlPictureFillSymbol::rtRemoteResourceImpl()
{
    return rtPictureFillSymbolImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlPictureFillSymbol::rtRemoteResourceImplSP()
{
    return rtPictureFillSymbolImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlPictureFillSymbol::rtRemoteResourceImplSP() const
{
    return rtPictureFillSymbolImplSP();
}

// Run by the constructor and again by setJson after a core swap. A null core is stored as well, so
// after JSON of another kind requestImage stops serving the earlier picture.
void QmlPictureFillSymbol::connectLoadable()
{
    followLoad();
    // The image loading thread may read m_servedPicture at this moment, so a plain shared_ptr
    // assignment would be a data race.
    std::atomic_store(&m_servedPicture, rtPictureFillSymbolImplSP());
    QmlObject::connectSignals();
}

void QmlPictureFillSymbol::setJson(const QJsonValue &json)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "virtual void QmlPictureFillSymbol::setJson(const QJsonValue&)",
            QStringLiteral("Cannot set JSON on a picture fill symbol after it's loaded")))
        return;
    // Holding the old core keeps its address from being reused, so the pointer comparison below
    // reliably tells whether the base took a new one.
    const auto before = rtSymbolImplSP();
    QmlSymbol::setJson(json);
    if (rtSymbolImplSP() == before)
        return;
    // Tracking moves to the new core before the signals below go out, so a handler that reads
    // image or starts a load already works on it.
    connectLoadable();
    emit objectChanged();
    emitLoadablePropertiesChanged();
}

void QmlPictureFillSymbol::emitLoadablePropertiesChanged()
{
    emitAllChanged();
    emit imageChanged();
    emit heightChanged();
    emit widthChanged();
    emit opacityChanged();
    emit angleChanged();
    emit scaleXChanged();
    emit scaleYChanged();
}

QImage QmlPictureFillSymbol::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (id != QLatin1String("picture"))
        return defaultImage(id, size, requestedSize);
    // The core object is held for the read, so a JSON change on the GUI thread cannot free it meanwhile.
    const auto impl = std::atomic_load(&m_servedPicture);
    // QImage shares its pixels by reference count, so the returned copy outlives the core. A 64 by
    // 32 picture reports 64 by 32 whatever requestedSize says; with no core the size is 0 by 0.
    const QImage picture = impl ? impl->image() : QImage();
    if (size)
        *size = picture.size();
    return picture;
}

QUrl QmlPictureFillSymbol::url() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->url() : QUrl();
}

void QmlPictureFillSymbol::setUrl(const QUrl &url)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "void QmlPictureFillSymbol::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on a picture fill symbol after it's loaded")))
        return;
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->url() == url)
        return;
    impl->setUrl(url);
    emit urlChanged();
}

QUrl QmlPictureFillSymbol::image()
{
    const auto impl = rtPictureFillSymbolImplSP();
    if (!impl || impl->image().isNull())
        return QUrl();
    // Stored before the URL is handed out, so the request it leads to finds this core. The id must
    // match the one requestImage compares with.
    std::atomic_store(&m_servedPicture, impl);
    return requestImageUrl(QStringLiteral("picture"));
}

QmlCredential *QmlPictureFillSymbol::credential() const
{
    return QmlRemoteLayerSupport::credential(rtRemoteResourceImpl());
}

void QmlPictureFillSymbol::setCredential(QmlCredential *credential)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "virtual void QmlPictureFillSymbol::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on a picture fill symbol after it's loaded")))
        return;
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl)
        return;
    // Compares cores, not wrappers: two wrappers around one credential core count as the same.
    // Null skips the test, so clearing the credential is passed on and signalled.
    if (credential && credential->rtCredentialImplSP() == impl->credential())
        return;
    QmlRemoteLayerSupport::setCredential(impl, credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlPictureFillSymbol::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

// Accepted after loading too, unlike the URL and credential. There is no equality test, so each
// call emits the signal.
void QmlPictureFillSymbol::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

float QmlPictureFillSymbol::width() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->width() : 0.0f;
}

void QmlPictureFillSymbol::setWidth(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->width() == value)
        return;
    impl->setWidth(value);
    emit widthChanged();
}

float QmlPictureFillSymbol::height() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->height() : 0.0f;
}

void QmlPictureFillSymbol::setHeight(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->height() == value)
        return;
    impl->setHeight(value);
    emit heightChanged();
}

// Reads 0 when there is no picture fill core, the same as a symbol set to 0, so the value does not
// show which case holds.
float QmlPictureFillSymbol::opacity() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->opacity() : 0.0f;
}

void QmlPictureFillSymbol::setOpacity(float value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->opacity() == value)
        return;
    impl->setOpacity(value);
    emit opacityChanged();
}

double QmlPictureFillSymbol::angle() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->angle() : 0.0;
}

// The angle is not normalised here, so going from 10 to 370 counts as a change.
void QmlPictureFillSymbol::setAngle(double value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->angle() == value)
        return;
    impl->setAngle(value);
    emit angleChanged();
}

double QmlPictureFillSymbol::scaleX() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->scaleX() : 0.0;
}

void QmlPictureFillSymbol::setScaleX(double value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->scaleX() == value)
        return;
    impl->setScaleX(value);
    emit scaleXChanged();
}

double QmlPictureFillSymbol::scaleY() const
{
    const auto *impl = rtPictureFillSymbolImpl();
    return impl ? impl->scaleY() : 0.0;
}

void QmlPictureFillSymbol::setScaleY(double value)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtPictureFillSymbolImpl();
    if (!impl || impl->scaleY() == value)
        return;
    impl->setScaleY(value);
    emit scaleYChanged();
}

QQmlListProperty<QObject> QmlPictureFillSymbol::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlPictureFillSymbol::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// A static callback, so the symbol is recovered from the list. An object of neither kind, or a
// credential that setCredential refuses, still reaches the base append.
void QmlPictureFillSymbol::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *symbol = qobject_cast<QmlPictureFillSymbol *>(list->object);
    if (!symbol || !object)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        symbol->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(object))
        symbol->setCredential(credential);
    QmlObject::objectAppend(list, object);
}
