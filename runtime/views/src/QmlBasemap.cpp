/*
 * Wraps a shared core basemap for QML and forwards its properties, loading calls and JSON to it.
 * connectImpl ties the wrapper to the current core object and runs both at construction and when
 * setJson swaps that object. Children arrive through objectAppend: layers declared during creation
 * wait in m_parkedLayers until componentComplete moves them to the base layers, while an item goes
 * straight to setItem. Both setItem and setUrl consult loadedWithLayers and refuse a change that
 * comes too late.
 */
#include "QmlBasemap.h"

#include "BasemapImpl.h"
#include "ErrorImpl.h"
#include "LayerListImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "TerrikRuntimeLogging.h"

QmlBasemap::QmlBasemap(QObject *parent)
    : QmlBasemap(std::make_shared<QGVImpl::BasemapImpl>(), parent)
{ }

// A null impl is replaced by a fresh one, so m_impl is never null and the other methods use it
// unchecked.
QmlBasemap::QmlBasemap(const std::shared_ptr<QGVImpl::BasemapImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::BasemapImpl>())
{
    m_impl->setOuter(this);
    connectImpl();
}

QmlBasemap::~QmlBasemap()
{
    // The lambda behind this connection uses m_impl. Left alone, it would stay connected until the
    // QObject destructor, which runs after the members are gone.
    disconnect(m_itemConnection);
}

void QmlBasemap::connectImpl()
{
    // After setJson these still belong to the replaced implementation, which others may hold. Left
    // in place, a load finishing there would announce changes for this basemap.
    for (const auto &connection : qAsConst(m_loadConnections))
        disconnect(connection);
    m_loadConnections.clear();
    QGVImpl::BasemapImpl *impl = m_impl.get();
    m_loadConnections.append(connect(impl, &QGVImpl::LoadableImpl::doneLoading, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            if (error)
                emit loadErrorChanged();
            // Sits outside the error check, so the layer lists are announced after a failed load
            // too.
            emitLoadablePropertiesChanged();
        }));
    m_loadConnections.append(
        connect(impl, &QGVImpl::LoadableImpl::loadStatusChanged, this, &QmlBasemap::loadStatusChanged));
    connectSignals();
}

void QmlBasemap::componentComplete()
{
    QmlObject::componentComplete();
    if (m_parkedLayers.isEmpty())
        return;
    qCDebug(QML_MAP) << Q_FUNC_INFO << "Adding" << m_parkedLayers.size() << "declared layer(s)";
    // Creates the model if nothing has read it yet. Appending in list order keeps the order of
    // declaration.
    QmlLayerListModel *layers = baseLayers();
    for (QmlLayer *layer : qAsConst(m_parkedLayers))
        layers->append(layer);
    m_parkedLayers.clear();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlBasemap::rtObjectImplSP() const
{
    return m_impl;
}

void QmlBasemap::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlBasemap::load()
{
    m_impl->load();
}

void QmlBasemap::retryLoad()
{
    m_impl->retryLoad();
}

QString QmlBasemap::toJsonString() const
{
    return m_impl->toJson();
}

QJsonObject QmlBasemap::unknownJsonObj() const
{
    return m_impl->unknownJson();
}

QJsonObject QmlBasemap::unsupportedJsonObj() const
{
    return m_impl->unsupportedJson();
}

void QmlBasemap::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::BasemapImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl) {
        // Unreadable text leaves the basemap as it was.
        setError(errorWithMessage(QStringLiteral("Not a basemap document")));
        return;
    }
    // The swap comes before connectImpl, which connects whatever m_impl holds at that moment.
    m_impl = impl;
    m_impl->setOuter(this);
    connectImpl();
}

QmlEnums::LoadStatus QmlBasemap::loadStatus() const
{
    // The plain cast relies on both enums numbering their states alike.
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

void QmlBasemap::emitLoadablePropertiesChanged()
{
    emit baseLayersChanged();
    emit referenceLayersChanged();
}

QmlError *QmlBasemap::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QmlTerrikItem *QmlBasemap::item() const
{
    return QmlTerrikItemFactory::create(m_impl->item());
}

bool QmlBasemap::loadedWithLayers() const
{
    const Qelvo::TerrikRuntime::LoadStatus status = m_impl->loadStatus();
    // A running load counts at once, without a look at the layers.
    if (status == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading)
        return true;
    if (status != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return false;
    // Loaded with 0 base layers and 1 reference layer gives true. Loaded with neither gives false,
    // so item and url can still be set.
    return m_impl->baseLayers()->size() > 0 || m_impl->referenceLayers()->size() > 0;
}

void QmlBasemap::setItem(QmlTerrikItem *item)
{
    if (!item)
        return;
    if (loadedWithLayers()) {
        setRefusal(QML_MAP(), "void QmlBasemap::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the item on a basemap after it's loaded with layers."));
        return;
    }
    // Only the latest item is followed. When it rebuilds its implementation, objectChanged hands
    // the new one to the core.
    disconnect(m_itemConnection);
    m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, item] {
        m_impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
    m_impl->setItem(item->rtTerrikItemImplSP());
    emit itemChanged();
}

QString QmlBasemap::name() const
{
    return m_impl->name();
}

void QmlBasemap::setName(const QString &name)
{
    if (name == m_impl->name())
        return;
    m_impl->setName(name);
    emit nameChanged();
}

QUrl QmlBasemap::url() const
{
    return m_impl->url();
}

void QmlBasemap::setUrl(const QUrl &url)
{
    // Compared before the refusal check, so assigning the same url to a loaded basemap passes
    // quietly.
    if (url == m_impl->url())
        return;
    if (loadedWithLayers()) {
        setRefusal(QML_MAP(), "void QmlBasemap::setUrl(const QUrl&)",
            QStringLiteral("Cannot set the url on a basemap after it's loaded with layers."));
        return;
    }
    m_impl->setUrl(url);
    emit urlChanged();
}

QmlLayerListModel *QmlBasemap::baseLayers()
{
    if (!m_baseLayers)
        m_baseLayers = new QmlLayerListModel(m_impl->baseLayers(), this);
    return m_baseLayers;
}

QmlLayerListModel *QmlBasemap::referenceLayers()
{
    if (!m_referenceLayers)
        m_referenceLayers = new QmlLayerListModel(m_impl->referenceLayers(), this);
    return m_referenceLayers;
}

QQmlListProperty<QObject> QmlBasemap::objects()
{
    // Append is this class's own so that it can sort children by type; the other list functions
    // come from QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlBasemap::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlBasemap::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *basemap = qobject_cast<QmlBasemap *>(list->object);
    if (!object || !basemap)
        return;
    if (auto *layer = qobject_cast<QmlLayer *>(object)) {
        if (basemap->isInstantiating())
            basemap->m_parkedLayers.append(layer);
        else
            basemap->baseLayers()->append(layer);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        basemap->setItem(item);
    }
    // Each non-null child is passed on here whatever its type, even an item that setItem refused.
    QmlObject::objectAppend(list, object);
}
