/*
 * Connects a map image layer in QML to its core object. Getters read from the core and fall back
 * to a default or null without one; setters write to the core and then signal. Connection settings
 * such as the url are refused once the layer has loaded, while drawing settings stay writable.
 * Loading tables is a task: its status and id are kept here, and only a completion with the
 * matching id finishes it and empties the table cache, so that the next read fetches the tables
 * again.
 */
#include "QmlTerrikMapImageLayer.h"

#include "CredentialImpl.h"
#include "FeatureTableImpl.h"
#include "ItemImpl.h"
#include "MapServiceInfoImpl.h"
#include "QmlCredential.h"
#include "QmlFeatureTable.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikMapImageSublayer.h"
#include "QmlTerrikMapServiceInfo.h"
#include "QmlTerrikSublayerListModel.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "RequestConfigurationImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TerrikSublayerImpl.h"

QmlTerrikMapImageLayer::QmlTerrikMapImageLayer(QObject *parent)
    : QmlTerrikMapImageLayer(std::make_shared<QGVImpl::TerrikMapImageLayerImpl>(), parent)
{ }

QmlTerrikMapImageLayer::QmlTerrikMapImageLayer(
    const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlImageAdjustmentLayer(impl, parent)
{
    // The default constructor delegates to this one, so the signals are connected exactly once
    // whichever constructor is used.
    connectSignals();
}

QmlTerrikMapImageLayer::~QmlTerrikMapImageLayer() = default;

void QmlTerrikMapImageLayer::connectSignals()
{
    auto *impl = rtTerrikMapImageLayerImpl();
    if (!impl)
        return;
    QmlTimeAwareProperties::connectSignals(this, impl);
    // Passing this as the context object makes Qt drop the connection when the wrapper is
    // destroyed, so the lambda can't run on a dead layer.
    connect(impl, &QGVImpl::TerrikMapImageLayerImpl::loadTablesAndLayersCompleted, this,
        [this](const QUuid &taskId) {
            // Only the running task's completion counts.
            if (taskId != m_loadTablesAndLayersTask
                || m_loadTablesAndLayersStatus != QmlEnums::TaskStatus::TaskStatusInProgress)
                return;
            m_loadTablesAndLayersStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
            // tables() refills an empty cache from the core, so clearing it before tablesChanged
            // makes handlers read the newly loaded tables.
            m_tables.clear();
            emit tablesChanged();
            emit loadTablesAndLayersStatusChanged();
        });
}

QGVImpl::TerrikMapImageLayerImpl *QmlTerrikMapImageLayer::rtTerrikMapImageLayerImpl()
{
    // The cast is unchecked: the layer must have been built on a TerrikMapImageLayerImpl, though
    // the constructor accepts any LayerImpl.
    return static_cast<QGVImpl::TerrikMapImageLayerImpl *>(rtLayerImpl());
}

const QGVImpl::TerrikMapImageLayerImpl *QmlTerrikMapImageLayer::rtTerrikMapImageLayerImpl() const
{
    return static_cast<const QGVImpl::TerrikMapImageLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::TerrikMapImageLayerImpl> QmlTerrikMapImageLayer::rtTerrikMapImageLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikMapImageLayerImpl>(rtLayerImplSP());
}

QGVImpl::TimeAwareImpl *QmlTerrikMapImageLayer::rtTimeAwareImpl() const
{
    // The accessor is const but has to return a mutable core object, so the constness added by the
    // const overload is cast away again.
    return const_cast<QGVImpl::TerrikMapImageLayerImpl *>(rtTerrikMapImageLayerImpl());
}

const QGVImpl::RemoteResourceImpl *QmlTerrikMapImageLayer::rtRemoteResourceImpl() const
{
    return rtTerrikMapImageLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlTerrikMapImageLayer::rtRemoteResourceImpl()
{
    return rtTerrikMapImageLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikMapImageLayer::rtRemoteResourceImplSP()
{
    return rtTerrikMapImageLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikMapImageLayer::rtRemoteResourceImplSP() const
{
    return rtTerrikMapImageLayerImplSP();
}

QUrl QmlTerrikMapImageLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlTerrikMapImageLayer::setUrl(const QUrl &url)
{
    // The refusal comes before any write, so a loaded layer keeps its url and sends no urlChanged.
    // The signature text names the method for the report.
    if (refuseWhenLoaded("void QmlTerrikMapImageLayer::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on TerrikMapImageLayer after it's loaded")))
        return;
    // The helper's result decides about the signal: when it returns false, urlChanged is not sent.
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url))
        emit urlChanged();
}

void QmlTerrikMapImageLayer::setItem(QmlTerrikItem *item)
{
    // A null item is ignored, so an item can't be removed through this setter.
    if (!item)
        return;
    if (refuseWhenLoaded("void QmlTerrikMapImageLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the portal item on TerrikMapImageLayer after it's loaded")))
        return;
    // The item's core object is looked up when the callback runs, not when setItem is called. The
    // connection is kept in a member so that it can be handled again when another item is set.
    QmlRemoteLayerSupport::followItem(m_itemConnection, this, item, [this, item] {
        if (auto *impl = rtTerrikMapImageLayerImpl())
            impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
}

QmlCredential *QmlTerrikMapImageLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlTerrikMapImageLayer::setCredential(QmlCredential *credential)
{
    if (refuseWhenLoaded("virtual void QmlTerrikMapImageLayer::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set credential on TerrikMapImageLayer after it's loaded")))
        return;
    // There is no comparison with the current credential, so setting the same one again still
    // signals.
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlTerrikMapImageLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlTerrikMapImageLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlTerrikMapImageLayer::emitLoadablePropertiesChanged()
{
    // These values can change when the layer loads, so bindings that read them earlier must be
    // told to read again. The base class announces its own properties first.
    QmlLayer::emitLoadablePropertiesChanged();
    emit mapServiceInfoChanged();
    emit mapImageSublayersChanged();
    emit geodatabaseVersionChanged();
    emit imageFormatChanged();
    emitTimePropertiesChanged();
}

QString QmlTerrikMapImageLayer::geodatabaseVersion() const
{
    const auto *impl = rtTerrikMapImageLayerImpl();
    return impl ? impl->geodatabaseVersion() : QString();
}

void QmlTerrikMapImageLayer::setGeodatabaseVersion(const QString &version)
{
    auto *impl = rtTerrikMapImageLayerImpl();
    if (!impl || impl->geodatabaseVersion() == version)
        return;
    impl->setGeodatabaseVersion(version);
    emit geodatabaseVersionChanged();
}

QmlEnums::MapServiceImageFormat QmlTerrikMapImageLayer::imageFormat() const
{
    const auto *impl = rtTerrikMapImageLayerImpl();
    // The value is cast straight from the core enum, and setImageFormat casts it straight back, so
    // both enums must keep the same numbers.
    return impl ? static_cast<QmlEnums::MapServiceImageFormat>(impl->imageFormat())
                : QmlEnums::MapServiceImageFormat::MapServiceImageFormatUnknown;
}

void QmlTerrikMapImageLayer::setImageFormat(QmlEnums::MapServiceImageFormat format)
{
    auto *impl = rtTerrikMapImageLayerImpl();
    if (!impl || imageFormat() == format)
        return;
    impl->setImageFormat(static_cast<Qelvo::TerrikRuntime::MapServiceImageFormat>(format));
    emit imageFormatChanged();
}

QmlTerrikMapServiceInfo *QmlTerrikMapImageLayer::mapServiceInfo() const
{
    const auto *impl = rtTerrikMapImageLayerImpl();
    const auto info = impl ? impl->mapServiceInfo() : nullptr;
    if (!info)
        return nullptr;
    // Reusing the live wrapper gives scripts the same object on repeated reads, so comparing two
    // reads for identity works.
    if (auto *existing = qobject_cast<QmlTerrikMapServiceInfo *>(QmlObject::liveOuter(info)))
        return existing;
    auto *wrapper = new QmlTerrikMapServiceInfo(info, nullptr);
    // Registering the wrapper with the core object is what lets the next read find it above.
    // Without this line each read would make another wrapper.
    info->setOuter(wrapper);
    // The wrapper has no parent; it is handed to the JavaScript engine, whose garbage collector
    // then decides its lifetime.
    return javaScriptOwned(wrapper);
}

QmlTerrikSublayerListModel *QmlTerrikMapImageLayer::mapImageSublayers()
{
    // The model is made on the first read and then reused. The layer is its parent, so it is
    // deleted together with the layer.
    if (!m_sublayers) {
        auto *impl = rtTerrikMapImageLayerImpl();
        m_sublayers = new QmlTerrikSublayerListModel(impl ? impl->mapImageSublayers() : nullptr, this);
    }
    return m_sublayers;
}

namespace {

int mapImageTableCount(QQmlListProperty<QmlFeatureTable> *list)
{
    // The data pointer is the address of m_tables, set in tables(), so the count follows the cache
    // as it is at the moment of the call.
    return static_cast<QList<std::shared_ptr<QGVImpl::FeatureTableImpl>> *>(list->data)->size();
}

QmlFeatureTable *mapImageTableAt(QQmlListProperty<QmlFeatureTable> *list, int index)
{
    const auto *tables = static_cast<QList<std::shared_ptr<QGVImpl::FeatureTableImpl>> *>(list->data);
    // QML may ask for an index that no longer exists, for example after the cache was cleared.
    // With two tables, 0 and 1 are valid, while -1 and 2 give null.
    if (index < 0 || index >= tables->size())
        return nullptr;
    return QmlFeatureTableFactory::create(tables->at(index));
}

} // namespace

QQmlListProperty<QmlFeatureTable> QmlTerrikMapImageLayer::tables()
{
    // Emptiness is the only sign that the cache needs filling, so a layer without tables asks the
    // core again on each read.
    if (m_tables.isEmpty()) {
        if (const auto *impl = rtTerrikMapImageLayerImpl())
            m_tables = impl->tables();
    }
    // The list gets only count and at functions, which makes it read-only for QML. It points into
    // this layer and must not be used after the layer is gone.
    return QQmlListProperty<QmlFeatureTable>(this, &m_tables, &mapImageTableCount, &mapImageTableAt);
}

quint32 QmlTerrikMapImageLayer::refreshInterval() const
{
    const auto *impl = rtTerrikMapImageLayerImpl();
    // The cast keeps the low 32 bits: a core count of 4294967301, which is 4294967296 + 5, reads
    // as 5.
    return impl ? static_cast<quint32>(impl->refreshInterval()) : 0;
}

void QmlTerrikMapImageLayer::setRefreshInterval(quint32 interval)
{
    auto *impl = rtTerrikMapImageLayerImpl();
    if (!impl || refreshInterval() == interval)
        return;
    impl->setRefreshInterval(interval);
    emit refreshIntervalChanged();
}

void QmlTerrikMapImageLayer::resetSublayers()
{
    if (auto *impl = rtTerrikMapImageLayerImpl())
        impl->resetSublayers();
}

QString QmlTerrikMapImageLayer::loadTablesAndLayers()
{
    // Only one load may run at a time. A second call gets the invalid task id and leaves the
    // running task's status and id untouched.
    if (refuseWhileInProgress(this, m_loadTablesAndLayersStatus,
            operationInProgressText(QStringLiteral("loadTablesAndLayers")), QML_TASK(),
            "QString QmlTerrikMapImageLayer::loadTablesAndLayers()"))
        return invalidTaskId();
    auto *impl = rtTerrikMapImageLayerImpl();
    const auto watcher = impl ? impl->loadTablesAndLayers() : nullptr;
    // trackTask receives the address of the status member and a callback. The callback forgets the
    // task id, so that a late completion with that id no longer matches in connectSignals, and
    // then announces the status.
    const QString taskId = trackTask(watcher, &m_loadTablesAndLayersStatus, [this] {
        m_loadTablesAndLayersTask = QUuid();
        emit loadTablesAndLayersStatusChanged();
    });
    // Without a valid watcher the id is set to null, so the id of an earlier task can't stay
    // behind and match.
    m_loadTablesAndLayersTask = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit loadTablesAndLayersStatusChanged();
    return taskId;
}

QQmlListProperty<QObject> QmlTerrikMapImageLayer::objects()
{
    // The data pointer stays null because objectAppend finds the layer through the list's owner
    // object instead.
    return QQmlListProperty<QObject>(this, nullptr, &QmlTerrikMapImageLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTerrikMapImageLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlTerrikMapImageLayer *>(list->object);
    if (!layer || !object)
        return;
    // Children declared inside the layer in QML arrive here and are sent on by type. They go
    // through the public setters, so the refusal after loading applies to them too.
    if (auto *sublayer = qobject_cast<QmlTerrikMapImageSublayer *>(object))
        layer->mapImageSublayers()->append(sublayer);
    else if (auto *credential = qobject_cast<QmlCredential *>(object))
        layer->setCredential(credential);
    else if (auto *item = qobject_cast<QmlTerrikItem *>(object))
        layer->setItem(item);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        layer->setRequestConfiguration(configuration);
    // The object joins the list whatever its type, even when no branch took it or a setter refused
    // it.
    QmlObject::objectAppend(list, object);
}
