#include "QmlScene.h"

#include "BasemapImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "FeatureTableListImpl.h"
#include "LayerListImpl.h"
#include "LoadSettingsImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlBasemap.h"
#include "QmlBookmark.h"
#include "QmlBookmarkListModel.h"
#include "QmlError.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTableListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLegendInfoListModel.h"
#include "QmlLoadSettings.h"
#include "QmlSpatialReference.h"
#include "QmlSurface.h"
#include "QmlTerrikFeatureTable.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlViewpoint.h"
#include "QmlViewpointFactory.h"
#include "SceneImpl.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "ViewpointImpl.h"

QmlScene::QmlScene(QObject *parent)
    : QmlScene(std::make_shared<QGVImpl::SceneImpl>(), parent)
{ }

QmlScene::QmlScene(const std::shared_ptr<QGVImpl::SceneImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::SceneImpl>())
{
    m_impl->setOuter(this);
    connectImpl();
}

QmlScene::~QmlScene()
{
    disconnect(m_viewpointConnection);
    disconnect(m_itemConnection);
}

void QmlScene::connectImpl()
{
    for (const auto &connection : qAsConst(m_implConnections))
        disconnect(connection);
    m_implConnections.clear();
    QGVImpl::SceneImpl *impl = m_impl.get();
    m_implConnections.append(
        connect(impl, &QGVImpl::MapImpl::basemapChanged, this, &QmlScene::basemapChanged));
    m_implConnections.append(connect(impl, &QGVImpl::LoadableImpl::doneLoading, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            if (error)
                emit loadErrorChanged();
            emitLoadablePropertiesChanged();
        }));
    m_implConnections.append(
        connect(impl, &QGVImpl::LoadableImpl::loadStatusChanged, this, &QmlScene::loadStatusChanged));
    connectSignals();
}

void QmlScene::recreateSceneImpl(const std::shared_ptr<QGVImpl::SceneImpl> &impl)
{
    if (!impl)
        return;
    m_impl = impl;
    m_impl->setOuter(this);
    connectImpl();
    emit objectChanged();
}

void QmlScene::componentComplete()
{
    QmlObject::componentComplete();
    if (m_parkedItem) {
        const auto item = std::exchange(m_parkedItem, nullptr);
        disconnect(m_itemConnection);
        if (isLoadedOrLoading()) {
            setRefusal(QML_MAP(), "void QmlScene::setItem(QmlTerrikItem*)",
                QStringLiteral("Cannot set the item on the scene after it's loaded"));
        } else {
            m_impl->setItem(item);
            emit itemChanged();
        }
        if (!m_initUrl.isEmpty()) {
            qCDebug(QML_MAP).noquote() << "Warning:  initUrl ignored.  Item takes precedence.";
            m_initUrl.clear();
        }
        if (m_parkedBasemap)
            qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  Item takes precedence.";
    } else if (m_initUrl.isEmpty()) {
        if (m_parkedBasemap)
            setBasemap(m_parkedBasemap);
    } else {
        setInitUrl(m_initUrl);
        if (m_parkedBasemap)
            qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  initUrl takes precedence.";
    }
    if (QmlSurface *surface = std::exchange(m_parkedBaseSurface, nullptr))
        setBaseSurface(surface);
    addInitLayers();
    addInitTables();
    addInitBookmarks();
}

void QmlScene::addInitLayers()
{
    if (m_parkedLayers.isEmpty())
        return;
    qCDebug(QML_MAP) << "void QmlScene::addInitLayers()"
                     << "Adding" << m_parkedLayers.size() << "declared layer(s)";
    QmlLayerListModel *layers = operationalLayers();
    for (int i = 0; i < m_parkedLayers.size(); ++i) {
        QmlLayer *layer = m_parkedLayers.at(i);
        auto *featureLayer = qobject_cast<QmlFeatureLayer *>(layer);
        if (featureLayer && !featureLayer->featureTable()) {
            // Waits for its table, then joins once at its declared place, as far as the list reaches.
            auto connection = std::make_shared<QMetaObject::Connection>();
            QPointer<QmlLayerListModel> model(layers);
            *connection = connect(featureLayer, &QmlFeatureLayer::featureTableChanged, this,
                [connection, model, featureLayer, i] {
                    disconnect(*connection);
                    if (!model || model->contains(featureLayer))
                        return;
                    model->insert(qMin(i, model->rowCount()), featureLayer);
                });
            continue;
        }
        layers->append(layer);
    }
    m_parkedLayers.clear();
}

void QmlScene::addInitTables()
{
    if (m_parkedTables.isEmpty())
        return;
    qCDebug(QML_MAP) << "void QmlScene::addInitTables()"
                     << "Adding" << m_parkedTables.size() << "declared table(s)";
    for (QmlTerrikFeatureTable *table : qAsConst(m_parkedTables))
        m_impl->tables()->append(table->rtFeatureTableImplSP());
    m_parkedTables.clear();
}

void QmlScene::addInitBookmarks()
{
    if (m_parkedBookmarks.isEmpty())
        return;
    qCDebug(QML_MAP) << "void QmlScene::addInitBookmarks()"
                     << "Adding" << m_parkedBookmarks.size() << "declared bookmark(s)";
    QmlBookmarkListModel *model = bookmarks();
    for (QmlBookmark *bookmark : qAsConst(m_parkedBookmarks)) {
        if (model)
            model->append(bookmark);
    }
    m_parkedBookmarks.clear();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlScene::rtObjectImplSP() const
{
    return m_impl;
}

void QmlScene::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlScene::load()
{
    m_impl->load();
}

void QmlScene::retryLoad()
{
    m_impl->retryLoad();
}

void QmlScene::emitLoadablePropertiesChanged()
{
    emit spatialReferenceChanged();
    emit basemapChanged();
    emit operationalLayersChanged();
    emit bookmarksChanged();
    emit legendInfosChanged();
    emit tablesChanged();
    emit versionChanged();
}

QmlEnums::LoadStatus QmlScene::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

void QmlScene::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::SceneImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl) {
        // Unreadable text leaves the scene as it was.
        setError(errorWithMessage(QStringLiteral("Not a scene document")));
        return;
    }
    recreateSceneImpl(impl);
}

QJsonValue QmlScene::unknownJson() const
{
    return m_impl->unknownJson();
}

QJsonValue QmlScene::unsupportedJson() const
{
    return m_impl->unsupportedJson();
}

void QmlScene::setInitUrl(const QUrl &url)
{
    if (isInstantiating()) {
        m_initUrl = url;
        return;
    }
    if (isLoadedOrLoading()) {
        setRefusal(QML_MAP(), "void QmlScene::setInitUrl(const QUrl&)",
            QStringLiteral("Cannot set the initUrl on the scene after it's loaded"));
        return;
    }
    m_initUrl = url;
    recreateSceneImpl(std::make_shared<QGVImpl::SceneImpl>(url));
    emit initUrlChanged();
}

QmlTerrikItem *QmlScene::item() const
{
    return QmlTerrikItemFactory::create(m_impl->item());
}

void QmlScene::setItem(QmlTerrikItem *item)
{
    if (!item)
        return;
    if (isInstantiating()) {
        disconnect(m_itemConnection);
        m_itemConnection = connect(item, &QmlObject::objectChanged, this,
            [this, item] { m_parkedItem = item->rtTerrikItemImplSP(); });
        m_parkedItem = item->rtTerrikItemImplSP();
        return;
    }
    if (isLoadedOrLoading()) {
        setRefusal(QML_MAP(), "void QmlScene::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the item on the scene after it's loaded"));
        return;
    }
    disconnect(m_itemConnection);
    m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, item] {
        m_impl->setItem(item->rtTerrikItemImplSP());
        emit itemChanged();
    });
    m_impl->setItem(item->rtTerrikItemImplSP());
    emit itemChanged();
}

QmlFeatureTableListModel *QmlScene::tables()
{
    if (!m_tables)
        m_tables = new QmlFeatureTableListModel(m_impl->tables(), this);
    return m_tables;
}

QString QmlScene::version() const
{
    return m_impl->version();
}

QmlError *QmlScene::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QmlBasemap *QmlScene::basemap() const
{
    return CreateModeOneToOne::wrapperFor<QmlBasemap>(m_impl->basemap());
}

void QmlScene::setBasemap(QmlBasemap *basemap)
{
    if (!basemap)
        return;
    if (isInstantiating()) {
        m_parkedBasemap = basemap;
        return;
    }
    m_impl->setBasemap(basemap->rtBasemapImplSP());
}

QmlSurface *QmlScene::baseSurface() const
{
    return CreateModeOneToOne::wrapperFor<QmlSurface>(m_impl->baseSurface());
}

void QmlScene::setBaseSurface(QmlSurface *surface)
{
    if (!surface)
        return;
    if (isInstantiating()) {
        m_parkedBaseSurface = surface;
        return;
    }
    m_impl->setBaseSurface(surface->rtSurfaceImplSP());
    emit baseSurfaceChanged();
}

QmlViewpoint *QmlScene::initialViewpoint() const
{
    return QmlViewpointFactory::create(m_impl->initialViewpoint());
}

void QmlScene::setInitialViewpoint(QmlViewpoint *viewpoint)
{
    if (!viewpoint)
        return;
    disconnect(m_viewpointConnection);
    m_viewpointConnection = connect(viewpoint, &QmlObject::objectChanged, this, [this, viewpoint] {
        m_impl->setInitialViewpoint(viewpoint->rtViewpointImplSP());
        emit initialViewpointChanged();
    });
    m_impl->setInitialViewpoint(viewpoint->rtViewpointImplSP());
    emit initialViewpointChanged();
}

QmlLayerListModel *QmlScene::operationalLayers()
{
    if (!m_operationalLayers)
        m_operationalLayers = new QmlLayerListModel(m_impl->operationalLayers(), this);
    return m_operationalLayers;
}

QmlBookmarkListModel *QmlScene::bookmarks()
{
    if (m_bookmarks)
        return m_bookmarks;
    const auto list = m_impl->bookmarks();
    if (!list)
        return nullptr;
    connect(list.get(), &QGVImpl::BookmarkListImpl::unsupportedViewpoint, this, [](const QString &) {
        qCDebug(QML_MAP).noquote() << "Warning: "
                                   << "Only ViewpointExtent viewpoints are supported in Scene Bookmarks";
    });
    m_bookmarks = new QmlBookmarkListModel(list, this);
    return m_bookmarks;
}

QmlLoadSettings *QmlScene::loadSettings() const
{
    return javaScriptOwned<QmlLoadSettings>(m_impl->loadSettings());
}

void QmlScene::setLoadSettings(QmlLoadSettings *settings)
{
    m_impl->setLoadSettings(settings ? settings->rtLoadSettingsImplSP() : nullptr);
    emit loadSettingsChanged();
}

QmlSpatialReference *QmlScene::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference());
}

QmlLegendInfoListModel *QmlScene::legendInfos()
{
    if (!m_legendInfos)
        m_legendInfos = new QmlLegendInfoListModel(m_impl->legendInfos(), this);
    return m_legendInfos;
}

QmlEnums::SceneViewTilingScheme QmlScene::sceneViewTilingScheme() const
{
    return static_cast<QmlEnums::SceneViewTilingScheme>(m_impl->sceneViewTilingScheme());
}

void QmlScene::setSceneViewTilingScheme(QmlEnums::SceneViewTilingScheme scheme)
{
    if (scheme == sceneViewTilingScheme())
        return;
    m_impl->setSceneViewTilingScheme(static_cast<int>(scheme));
    emit sceneViewTilingSchemeChanged();
}

bool QmlScene::autoFetchLegendInfos() const
{
    return m_impl->autoFetchLegendInfos();
}

void QmlScene::setAutoFetchLegendInfos(bool autoFetch)
{
    if (autoFetch == m_impl->autoFetchLegendInfos())
        return;
    m_impl->setAutoFetchLegendInfos(autoFetch);
    emit autoFetchLegendInfosChanged();
}

QQmlListProperty<QObject> QmlScene::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlScene::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlScene::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *scene = qobject_cast<QmlScene *>(list->object);
    if (!object || !scene)
        return;
    if (auto *layer = qobject_cast<QmlLayer *>(object)) {
        if (scene->isInstantiating())
            scene->m_parkedLayers.append(layer);
        else
            scene->operationalLayers()->append(layer);
    } else if (auto *basemap = qobject_cast<QmlBasemap *>(object)) {
        scene->setBasemap(basemap);
    } else if (auto *surface = qobject_cast<QmlSurface *>(object)) {
        scene->setBaseSurface(surface);
    } else if (auto *bookmark = qobject_cast<QmlBookmark *>(object)) {
        if (scene->isInstantiating())
            scene->m_parkedBookmarks.append(bookmark);
        else if (QmlBookmarkListModel *model = scene->bookmarks())
            model->append(bookmark);
    } else if (auto *viewpoint = qobject_cast<QmlViewpoint *>(object)) {
        scene->setInitialViewpoint(viewpoint);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        scene->setItem(item);
    } else if (auto *table = qobject_cast<QmlTerrikFeatureTable *>(object)) {
        if (scene->isInstantiating())
            scene->m_parkedTables.append(table);
        else
            scene->tables()->append(table);
    } else if (auto *settings = qobject_cast<QmlLoadSettings *>(object)) {
        scene->setLoadSettings(settings);
    }
    QmlObject::objectAppend(list, object);
}
