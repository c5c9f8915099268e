/*
 * Adds to the 3D marker symbol a model that is loaded from a URL, and shows the same core object
 * to the loading code as a remote resource. JSON, URL, credential and scale are refused once the
 * symbol is loaded, while the request configuration stays writable. When JSON brings in a new core
 * object, the signal connections are made again and the properties are announced. Objects nested
 * in QML are sorted by type into configuration or credential and also kept in the object list.
 */
#include "QmlModelSceneSymbol.h"

#include "ModelSceneSymbolImpl.h"
#include "QmlCredential.h"
#include "QmlLoadableHelper.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "TerrikRuntimeLogging.h"

using QGVImpl::ModelSceneSymbolImpl;

QmlModelSceneSymbol::QmlModelSceneSymbol(QObject *parent)
    : QmlModelSceneSymbol(std::make_shared<ModelSceneSymbolImpl>(), parent)
{ }

QmlModelSceneSymbol::QmlModelSceneSymbol(const std::shared_ptr<ModelSceneSymbolImpl> &impl, QObject *parent)
    : QmlMarkerSceneSymbol(impl, parent)
{
    // During construction this runs the version of this class, even if a derived class overrides
    // it.
    connectSignals();
}

QmlModelSceneSymbol::~QmlModelSceneSymbol() = default;

const ModelSceneSymbolImpl *QmlModelSceneSymbol::rtModelSceneSymbolImpl() const
{
    return rtSymbolImplAs<ModelSceneSymbolImpl>();
}

ModelSceneSymbolImpl *QmlModelSceneSymbol::rtModelSceneSymbolImpl()
{
    return rtSymbolImplAs<ModelSceneSymbolImpl>();
}

std::shared_ptr<ModelSceneSymbolImpl> QmlModelSceneSymbol::rtModelSceneSymbolImplSP() const
{
    return std::dynamic_pointer_cast<ModelSceneSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<ModelSceneSymbolImpl> QmlModelSceneSymbol::rtModelSceneSymbolImplSP()
{
    return std::dynamic_pointer_cast<ModelSceneSymbolImpl>(rtSymbolImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlModelSceneSymbol::rtRemoteResourceImpl() const
{
    // Converts implicitly to the remote resource base; a null pointer stays null, so callers must
    // allow for it.
    return rtModelSceneSymbolImpl();
}

QGVImpl::RemoteResourceImpl *QmlModelSceneSymbol::rtRemoteResourceImpl()
{
    return rtModelSceneSymbolImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlModelSceneSymbol::rtRemoteResourceImplSP()
{
    return rtModelSceneSymbolImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlModelSceneSymbol::rtRemoteResourceImplSP() const
{
    return rtModelSceneSymbolImplSP();
}

// Called at construction and again from setJson, because connections made for one core object do
// not carry over to its replacement.
void QmlModelSceneSymbol::connectSignals()
{
    followLoad();
    QmlSymbol::connectSignals();
}

void QmlModelSceneSymbol::setJson(const QJsonValue &json)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "virtual void QmlModelSceneSymbol::setJson(const QJsonValue&)",
            QStringLiteral("Cannot set JSON on a model scene symbol after it's loaded")))
        return;
    // Holding the old object by shared pointer keeps it alive, so a new object cannot take its
    // address and the comparison below is reliable.
    const auto before = rtSymbolImplSP();
    QmlSymbol::setJson(json);
    // The same object means nothing was swapped, so there is nothing to reconnect or announce
    // here.
    if (rtSymbolImplSP() == before)
        return;
    // Reconnect before signalling, so that the new core object is already followed when handlers
    // run.
    connectSignals();
    emit objectChanged();
    emitLoadablePropertiesChanged();
}

void QmlModelSceneSymbol::emitLoadablePropertiesChanged()
{
    // Covers the properties inherited from the marker symbol; the ones added by this class follow.
    emitAllChanged();
    emit urlChanged();
    emit credentialChanged();
    emit scaleChanged();
}

QUrl QmlModelSceneSymbol::url() const
{
    const auto *impl = rtModelSceneSymbolImpl();
    return impl ? impl->url() : QUrl();
}

void QmlModelSceneSymbol::setUrl(const QUrl &url)
{
    // The load check comes before the comparison, so writing the present URL after loading is
    // refused as well.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "void QmlModelSceneSymbol::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on a model scene symbol after it's loaded")))
        return;
    auto *impl = rtModelSceneSymbolImpl();
    if (!impl || impl->url() == url)
        return;
    impl->setUrl(url);
    emit urlChanged();
}

QmlCredential *QmlModelSceneSymbol::credential() const
{
    return QmlRemoteLayerSupport::credential(rtRemoteResourceImpl());
}

void QmlModelSceneSymbol::setCredential(QmlCredential *credential)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "virtual void QmlModelSceneSymbol::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on a model scene symbol after it's loaded")))
        return;
    auto *impl = rtModelSceneSymbolImpl();
    if (!impl)
        return;
    // Compares core objects, so two wrappers of one credential count as equal. A null credential
    // skips this test and is always passed on and signalled.
    if (credential && credential->rtCredentialImplSP() == impl->credential())
        return;
    QmlRemoteLayerSupport::setCredential(impl, credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlModelSceneSymbol::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlModelSceneSymbol::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    // There is no load check and no comparison: the signal follows each write, even of the
    // configuration already set.
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

float QmlModelSceneSymbol::scale() const
{
    const auto *impl = rtModelSceneSymbolImpl();
    return impl ? impl->scale() : 0.0f;
}

void QmlModelSceneSymbol::setScale(float scale)
{
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_SYMBOLOGY(),
            "void QmlModelSceneSymbol::setScale(float)",
            QStringLiteral("Cannot set scale on a model scene symbol after it's loaded")))
        return;
    // Exact comparison: a NaN is always a change.
    auto *impl = rtModelSceneSymbolImpl();
    // If the core holds 1, writing 1 ends here, while writing 2 is stored and signalled.
    if (!impl || impl->scale() == scale)
        return;
    impl->setScale(scale);
    emit scaleChanged();
}

QQmlListProperty<QObject> QmlModelSceneSymbol::objects()
{
    // Only appending is special to this class; counting, reading and clearing use the shared
    // functions of QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlModelSceneSymbol::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlModelSceneSymbol::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    // The list was built with this symbol as its object, which is how a static function finds its
    // way back to it.
    auto *symbol = qobject_cast<QmlModelSceneSymbol *>(list->object);
    if (!symbol || !object)
        return;
    if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        symbol->setRequestConfiguration(configuration);
    else if (auto *credential = qobject_cast<QmlCredential *>(object))
        symbol->setCredential(credential);
    // Runs for each non-null object, recognised or not, so a configuration or credential is both
    // applied and listed.
    QmlObject::objectAppend(list, object);
}
