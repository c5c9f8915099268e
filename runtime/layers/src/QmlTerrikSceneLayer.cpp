/*
 * Connects a scene layer in QML to its core object. Url, credential and item are refused once the
 * layer has loaded; request settings and the selection are not. Selecting and unselecting go
 * straight to the core, while reading the selection is a task: selectedFeatures() starts it, a
 * completion with the matching id stores the result and the status, and selectedFeaturesResult()
 * then wraps that result for QML.
 */
#include "QmlTerrikSceneLayer.h"

#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "ItemImpl.h"
#include "QmlCredential.h"
#include "QmlFeature.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureTable.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRemoteLayerSupport.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItem.h"
#include "QmlUtility.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TerrikSceneLayerImpl.h"

// Defined beside the feature table, which converts feature lists too.
template<>
std::shared_ptr<QGVImpl::FeatureImpl> toTypeImplSP<QGVImpl::FeatureImpl, QmlFeature>(QmlFeature *wrapper);

QmlTerrikSceneLayer::QmlTerrikSceneLayer(QObject *parent)
    : QmlTerrikSceneLayer(std::make_shared<QGVImpl::TerrikSceneLayerImpl>(), parent)
{ }

QmlTerrikSceneLayer::QmlTerrikSceneLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{
    // Without a core object there is nothing to connect to, and the layer stays usable: the
    // methods below test for null before they call the core.
    auto *sceneLayer = rtTerrikSceneLayerImpl();
    if (!sceneLayer)
        return;
    // A completion counts only for the task that is running: a late one of a cancelled task changes nothing.
    connect(sceneLayer, &QGVImpl::TerrikSceneLayerImpl::selectedFeaturesCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
            if (taskId != m_selectedFeaturesTask)
                return;
            // The id is cleared first, so a repeated completion of the same task no longer matches
            // and can't replace the result.
            m_selectedFeaturesTask = QUuid();
            m_selectedFeaturesResult = result;
            // A null result is how a failure shows here: the status becomes Errored and the stored
            // result is null too. Both are set before the signal, so handlers see them together.
            m_selectedFeaturesStatus = result ? QmlEnums::TaskStatus::TaskStatusCompleted
                                              : QmlEnums::TaskStatus::TaskStatusErrored;
            emit selectedFeaturesStatusChanged();
        });
}

QmlTerrikSceneLayer::~QmlTerrikSceneLayer() = default;

QGVImpl::TerrikSceneLayerImpl *QmlTerrikSceneLayer::rtTerrikSceneLayerImpl()
{
    // The cast is unchecked, so the layer must have been built on a TerrikSceneLayerImpl.
    return static_cast<QGVImpl::TerrikSceneLayerImpl *>(rtLayerImpl());
}

const QGVImpl::TerrikSceneLayerImpl *QmlTerrikSceneLayer::rtTerrikSceneLayerImpl() const
{
    return static_cast<const QGVImpl::TerrikSceneLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::TerrikSceneLayerImpl> QmlTerrikSceneLayer::rtTerrikSceneLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::TerrikSceneLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::TerrikSceneLayerImpl> QmlTerrikSceneLayer::rtTerrikSceneLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikSceneLayerImpl>(rtLayerImplSP());
}

const QGVImpl::RemoteResourceImpl *QmlTerrikSceneLayer::rtRemoteResourceImpl() const
{
    return rtTerrikSceneLayerImpl();
}

QGVImpl::RemoteResourceImpl *QmlTerrikSceneLayer::rtRemoteResourceImpl()
{
    return rtTerrikSceneLayerImpl();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikSceneLayer::rtRemoteResourceImplSP()
{
    return rtTerrikSceneLayerImplSP();
}

std::shared_ptr<QGVImpl::RemoteResourceImpl> QmlTerrikSceneLayer::rtRemoteResourceImplSP() const
{
    return rtTerrikSceneLayerImplSP();
}

QUrl QmlTerrikSceneLayer::url() const
{
    return QmlRemoteLayerSupport::url(rtRemoteResourceImpl());
}

void QmlTerrikSceneLayer::setUrl(const QUrl &url)
{
    // Refused before any write: a loaded layer keeps its url and sends no signal.
    if (refuseWhenLoaded("void QmlTerrikSceneLayer::setUrl(const QUrl&)",
            QStringLiteral("Cannot set url on an Terrik scene layer after it's loaded")))
        return;
    // urlChanged is sent only when the helper returns true.
    if (QmlRemoteLayerSupport::setUrl(rtRemoteResourceImpl(), url))
        emit urlChanged();
}

QmlCredential *QmlTerrikSceneLayer::credential() const
{
    return QmlRemoteResource::credentialOf(rtRemoteResourceImpl());
}

void QmlTerrikSceneLayer::setCredential(QmlCredential *credential)
{
    if (refuseWhenLoaded("virtual void QmlTerrikSceneLayer::setCredential(QmlCredential*)",
            QStringLiteral("Cannot set a credential on an Terrik scene layer after it's loaded")))
        return;
    // No comparison is made, so the signal follows even when the same credential is set again.
    QmlRemoteLayerSupport::setCredential(rtRemoteResourceImpl(), credential);
    emit credentialChanged();
}

QmlRequestConfiguration *QmlTerrikSceneLayer::requestConfiguration() const
{
    return QmlRemoteLayerSupport::requestConfiguration(rtRemoteResourceImpl());
}

void QmlTerrikSceneLayer::setRequestConfiguration(QmlRequestConfiguration *requestConfiguration)
{
    // Unlike the url and the credential, the request settings have no check for a loaded layer and
    // can be replaced at any time.
    QmlRemoteLayerSupport::setRequestConfiguration(rtRemoteResourceImpl(), requestConfiguration);
    emit requestConfigurationChanged();
}

void QmlTerrikSceneLayer::setItem(QmlTerrikItem *item)
{
    if (refuseWhenLoaded("void QmlTerrikSceneLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set item on an Terrik scene layer after it's loaded")))
        return;
    // Shared by both paths below. With an item it is handed to the helper as the callback; without
    // one it runs directly and gives the core a null item.
    const auto apply = [this, item] {
        if (auto *impl = rtTerrikSceneLayerImpl())
            impl->setItem(item ? item->rtTerrikItemImplSP() : nullptr);
        emit itemChanged();
    };
    if (item) {
        QmlRemoteLayerSupport::followItem(m_itemConnection, this, item, apply);
        return;
    }
    // The link to the former item has to go before the null is applied. Otherwise that item could
    // still run its callback and put itself back on the layer.
    disconnect(m_itemConnection);
    apply();
}

void QmlTerrikSceneLayer::emitLoadablePropertiesChanged()
{
    // The feature table may appear through loading, so bindings on it are told to read again after
    // the base class's properties.
    QmlLayer::emitLoadablePropertiesChanged();
    emit featureTableChanged();
}

QmlFeatureTable *QmlTerrikSceneLayer::featureTable() const
{
    const auto *impl = rtTerrikSceneLayerImpl();
    // The factory is asked on each read and nothing is stored here, so the table reflects the
    // core's present state.
    return impl ? QmlFeatureTableFactory::create(impl->featureTable()) : nullptr;
}

QmlFeatureQueryResult *QmlTerrikSceneLayer::selectedFeaturesResult() const
{
    // Each read makes a new wrapper around the same stored result and leaves it to the JavaScript
    // engine. Two reads therefore give different objects with the same features. Before the first
    // success the result is null.
    return m_selectedFeaturesResult
        ? javaScriptOwned(new QmlFeatureQueryResult(m_selectedFeaturesResult, nullptr))
        : nullptr;
}

void QmlTerrikSceneLayer::clearSelection()
{
    if (auto *impl = rtTerrikSceneLayerImpl())
        impl->clearSelection();
}

QString QmlTerrikSceneLayer::selectedFeatures()
{
    auto *impl = rtTerrikSceneLayerImpl();
    if (!impl)
        return invalidTaskId();
    // Only one such task may run at a time; a second call gets the invalid task id and the running
    // task goes on undisturbed.
    if (refuseWhileInProgress(this, m_selectedFeaturesStatus,
            operationInProgressText(QStringLiteral("selectedFeatures")), QML_LAYER(),
            "QString QmlTerrikSceneLayer::selectedFeatures()"))
        return invalidTaskId();
    // The previous result stays readable while the new task runs, since only a completion replaces
    // it.
    const auto watcher = impl->selectedFeatures();
    // The callback forgets the task id before it signals, so that a completion arriving afterwards
    // with that id is ignored by the handler in the constructor.
    const QString taskId = trackTask(watcher, &m_selectedFeaturesStatus, [this] {
        m_selectedFeaturesTask = QUuid();
        emit selectedFeaturesStatusChanged();
    });
    // A missing or invalid watcher leaves a null id, so the id of an earlier task can't linger.
    m_selectedFeaturesTask = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit selectedFeaturesStatusChanged();
    return taskId;
}

void QmlTerrikSceneLayer::selectFeature(QmlFeature *feature)
{
    // A null feature is not filtered out here; the core receives a null pointer.
    if (auto *impl = rtTerrikSceneLayerImpl())
        impl->selectFeature(feature ? feature->rtFeatureImplSP() : nullptr);
}

void QmlTerrikSceneLayer::selectFeatures(const QVariant &features)
{
    // The QML value is converted into a list of core features, using the feature conversion
    // declared at the top. The selection status and the stored result are not touched; call
    // selectedFeatures() again to read the new selection.
    if (auto *impl = rtTerrikSceneLayerImpl())
        impl->selectFeatures(QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features));
}

void QmlTerrikSceneLayer::unselectFeature(QmlFeature *feature)
{
    // Like selecting, this changes the core only; a result read earlier stays stored as it was.
    if (auto *impl = rtTerrikSceneLayerImpl())
        impl->unselectFeature(feature ? feature->rtFeatureImplSP() : nullptr);
}

void QmlTerrikSceneLayer::unselectFeatures(const QVariant &features)
{
    if (auto *impl = rtTerrikSceneLayerImpl())
        impl->unselectFeatures(QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features));
}

QQmlListProperty<QObject> QmlTerrikSceneLayer::objects()
{
    // The data pointer is null because objectAppend finds the layer through the list's owner
    // object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlTerrikSceneLayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTerrikSceneLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlTerrikSceneLayer *>(list->object);
    if (!layer || !object)
        return;
    // Children declared in QML are passed to the setters by type, so a credential or an item added
    // after loading is refused there.
    if (auto *credential = qobject_cast<QmlCredential *>(object))
        layer->setCredential(credential);
    else if (auto *item = qobject_cast<QmlTerrikItem *>(object))
        layer->setItem(item);
    else if (auto *configuration = qobject_cast<QmlRequestConfiguration *>(object))
        layer->setRequestConfiguration(configuration);
    // The object is listed in any case, even if no branch matched or the setter refused it.
    QmlObject::objectAppend(list, object);
}
