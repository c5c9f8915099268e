#include "QmlMap.h"

#include "BasemapImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "LayerListImpl.h"
#include "LoadSettingsImpl.h"
#include "MapImpl.h"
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
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "QmlViewpoint.h"
#include "QmlViewpointFactory.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeLogging.h"
#include "ViewpointImpl.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace {

bool mapScaleEqual(double a, double b)
{
    // A NaN scale never counts as equal.
    return !std::isnan(a) && !std::isnan(b) && qFuzzyCompare(1.0 + a, 1.0 + b);
}

} // namespace

QmlMap::QmlMap(QObject *parent)
    : QmlMap(std::make_shared<QGVImpl::MapImpl>(), parent)
{ }

QmlMap::QmlMap(const std::shared_ptr<QGVImpl::MapImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::MapImpl>())
{
    m_impl->setOuter(this);
    connectImpl();
}

QmlMap::~QmlMap()
{
    disconnect(m_viewpointConnection);
    disconnect(m_itemConnection);
}

void QmlMap::connectImpl()
{
    for (const auto &connection : qAsConst(m_implConnections))
        disconnect(connection);
    m_implConnections.clear();
    QGVImpl::MapImpl *impl = m_impl.get();
    m_implConnections.append(connect(impl, &QGVImpl::MapImpl::basemapChanged, this, &QmlMap::basemapChanged));
    m_implConnections.append(connect(impl, &QGVImpl::LoadableImpl::doneLoading, this,
        [this](const std::shared_ptr<QGVImpl::ErrorImpl> &error) {
            if (error)
                emit loadErrorChanged();
            emitLoadablePropertiesChanged();
        }));
    m_implConnections.append(
        connect(impl, &QGVImpl::LoadableImpl::loadStatusChanged, this, &QmlMap::loadStatusChanged));
    const auto saved = [this](const QUuid &, bool success) {
        m_saveStatus
            = success ? QmlEnums::TaskStatus::TaskStatusCompleted : QmlEnums::TaskStatus::TaskStatusErrored;
        emit saveStatusChanged();
    };
    m_implConnections.append(connect(impl, &QGVImpl::MapImpl::saveCompleted, this, saved));
    m_implConnections.append(connect(impl, &QGVImpl::MapImpl::saveAsCompleted, this, saved));
    connectSignals();
}

void QmlMap::recreateMapImpl(const std::shared_ptr<QGVImpl::MapImpl> &impl)
{
    if (!impl)
        return;
    m_impl = impl;
    m_impl->setOuter(this);
    connectImpl();
    emit objectChanged();
}

void QmlMap::componentComplete()
{
    QmlObject::componentComplete();
    if (m_parkedItem) {
        const auto item = m_parkedItem;
        m_parkedItem.reset();
        disconnect(m_itemConnection);
        if (isLoadedOrLoading()) {
            setRefusal(QML_MAP(), "void QmlMap::setItem(QmlTerrikItem*)",
                QStringLiteral("Cannot set the Item on the map after it's loaded"));
        } else {
            m_impl->setItem(item);
            emit itemChanged();
        }
        addInitLayers();
        if (!m_initUrl.isEmpty()) {
            qCDebug(QML_MAP).noquote() << "Warning:  initUrl ignored.  Item takes precedence.";
            m_initUrl.clear();
        }
        if (m_parkedBasemap)
            qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  Item takes precedence.";
        if (m_parkedSpatialReference)
            qCDebug(QML_MAP).noquote() << "Warning:  SpatialReference ignored.  Item takes precedence.";
    } else if (m_initUrl.isEmpty() && (m_parkedBasemap || !m_parkedLayers.isEmpty())) {
        if (m_parkedBasemap)
            setBasemap(m_parkedBasemap);
        addInitLayers();
        if (m_parkedSpatialReference) {
            qCDebug(QML_MAP).noquote()
                << "Warning:  SpatialReference ignored.  Basemap and/or operational layers takes precedence.";
        }
    } else if (m_initUrl.isEmpty()) {
        if (m_parkedSpatialReference)
            setSpatialReference(m_parkedSpatialReference);
    } else {
        setInitUrl(m_initUrl);
        addInitLayers();
        if (m_parkedBasemap)
            qCDebug(QML_MAP).noquote() << "Warning:  Basemap ignored.  PortalItem takes precedence.";
        if (m_parkedSpatialReference)
            qCDebug(QML_MAP).noquote() << "Warning:  SpatialReference ignored.  PortalItem takes precedence.";
    }
    addInitBookmarks();
}

void QmlMap::addInitLayers()
{
    if (m_parkedLayers.isEmpty())
        return;
    qCDebug(QML_MAP) << "void QmlMap::addInitLayers()"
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

void QmlMap::addInitBookmarks()
{
    QmlBookmarkListModel *model = bookmarks();
    for (QmlBookmark *bookmark : qAsConst(m_parkedBookmarks)) {
        if (model)
            model->append(bookmark);
    }
    m_parkedBookmarks.clear();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlMap::rtObjectImplSP() const
{
    return m_impl;
}

void QmlMap::cancelLoad()
{
    m_impl->cancelLoad();
}

void QmlMap::load()
{
    m_impl->load();
}

void QmlMap::retryLoad()
{
    m_impl->retryLoad();
}

QString QmlMap::toJsonString() const
{
    return m_impl->toJson();
}

QJsonObject QmlMap::unknownJsonObj() const
{
    return m_impl->unknownJson();
}

QJsonObject QmlMap::unsupportedJsonObj() const
{
    return m_impl->unsupportedJson();
}

void QmlMap::setJson(const QJsonValue &json)
{
    auto impl = QGVImpl::MapImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!impl) {
        // Unreadable text leaves the map as it was.
        setError(errorWithMessage(QStringLiteral("Not a map document")));
        return;
    }
    recreateMapImpl(impl);
}

void QmlMap::emitLoadablePropertiesChanged()
{
    emit spatialReferenceChanged();
    emit basemapChanged();
    emit operationalLayersChanged();
    emit bookmarksChanged();
    emit versionChanged();
    emit minScaleChanged();
    emit maxScaleChanged();
    emit legendInfosChanged();
    emit initialViewpointChanged();
    emit tablesChanged();
}

QmlEnums::LoadStatus QmlMap::loadStatus() const
{
    return static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus());
}

int QmlMap::listCount(QQmlListProperty<QmlMap> *list)
{
    const auto *maps = static_cast<const QList<std::shared_ptr<QGVImpl::MapImpl>> *>(list->data);
    return maps ? maps->size() : 0;
}

QmlMap *QmlMap::listAt(QQmlListProperty<QmlMap> *list, int index)
{
    const auto *maps = static_cast<const QList<std::shared_ptr<QGVImpl::MapImpl>> *>(list->data);
    if (!maps || index < 0 || index >= maps->size())
        return nullptr;
    return CreateModeOneToOne::wrapperFor<QmlMap>(maps->at(index));
}

QByteArray QmlMap::thumbnailBytes(const QUrl &localThumbnailImage)
{
    QString path;
    if (localThumbnailImage.isLocalFile())
        path = localThumbnailImage.toLocalFile();
    else if (localThumbnailImage.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0)
        path = QLatin1Char(':') + localThumbnailImage.path();
    if (path.isEmpty())
        return QByteArray();
    const QImage image(path);
    if (image.isNull()) {
        qCDebug(QML_MAP) << Q_FUNC_INFO << "No readable thumbnail image at" << localThumbnailImage;
        return QByteArray();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QmlError *QmlMap::loadError() const
{
    return javaScriptOwned<QmlError>(m_impl->loadError());
}

QmlBasemap *QmlMap::basemap() const
{
    return CreateModeOneToOne::wrapperFor<QmlBasemap>(m_impl->basemap());
}

void QmlMap::setBasemap(QmlBasemap *basemap)
{
    if (!basemap)
        return;
    if (isInstantiating()) {
        m_parkedBasemap = basemap;
        return;
    }
    m_impl->setBasemap(basemap->rtBasemapImplSP());
}

void QmlMap::setInitUrl(const QUrl &url)
{
    if (isInstantiating()) {
        m_initUrl = url;
        return;
    }
    if (isLoadedOrLoading()) {
        setRefusal(QML_MAP(), "void QmlMap::setInitUrl(const QUrl&)",
            QStringLiteral("Cannot set the initUrl on the map after it's loaded"));
        return;
    }
    m_initUrl = url;
    recreateMapImpl(std::make_shared<QGVImpl::MapImpl>(url));
    emit initUrlChanged();
}

QmlViewpoint *QmlMap::initialViewpoint() const
{
    return QmlViewpointFactory::create(m_impl->initialViewpoint());
}

void QmlMap::setInitialViewpoint(QmlViewpoint *viewpoint)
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

QmlLayerListModel *QmlMap::operationalLayers()
{
    if (!m_operationalLayers)
        m_operationalLayers = new QmlLayerListModel(m_impl->operationalLayers(), this);
    return m_operationalLayers;
}

QmlBookmarkListModel *QmlMap::bookmarks()
{
    if (m_bookmarks)
        return m_bookmarks;
    const auto list = m_impl->bookmarks();
    if (!list)
        return nullptr;
    connect(list.get(), &QGVImpl::BookmarkListImpl::unsupportedViewpoint, this, [this](const QString &) {
        const QString message
            = QStringLiteral("Warning: Only ViewpointExtent viewpoints are supported in Map Bookmarks");
        qCDebug(QML_MAP).noquote() << message;
        setError(errorWithMessage(message));
    });
    m_bookmarks = new QmlBookmarkListModel(list, this);
    return m_bookmarks;
}

QmlFeatureTableListModel *QmlMap::tables()
{
    if (!m_tables)
        m_tables = new QmlFeatureTableListModel(m_impl->tables(), this);
    return m_tables;
}

QmlSpatialReference *QmlMap::spatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->spatialReference());
}

void QmlMap::setSpatialReference(QmlSpatialReference *spatialReference)
{
    if (!spatialReference)
        return;
    if (isInstantiating()) {
        m_parkedSpatialReference = spatialReference;
        return;
    }
    const auto current = m_impl->spatialReference();
    if ((current && !current->isEmpty()) || isLoadedOrLoading()) {
        setRefusal(QML_MAP(), "void QmlMap::setSpatialReference(QmlSpatialReference*)",
            QStringLiteral("Cannot set the SpatialReference on the map after it's been set"));
        return;
    }
    recreateMapImpl(std::make_shared<QGVImpl::MapImpl>(spatialReference->rtSpatialReferenceImplSP()));
    emit spatialReferenceChanged();
}

QmlTerrikItem *QmlMap::item() const
{
    return QmlTerrikItemFactory::create(m_impl->item());
}

void QmlMap::setItem(QmlTerrikItem *item)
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
        setRefusal(QML_MAP(), "void QmlMap::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set the Item on the map after it's loaded"));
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

QmlLoadSettings *QmlMap::loadSettings() const
{
    return javaScriptOwned<QmlLoadSettings>(m_impl->loadSettings());
}

void QmlMap::setLoadSettings(QmlLoadSettings *settings)
{
    m_impl->setLoadSettings(settings ? settings->rtLoadSettingsImplSP() : nullptr);
    emit loadSettingsChanged();
}

QString QmlMap::version() const
{
    return m_impl->version();
}

double QmlMap::minScale() const
{
    return m_impl->minScale();
}

void QmlMap::setMinScale(double scale)
{
    if (mapScaleEqual(scale, m_impl->minScale()))
        return;
    m_impl->setMinScale(scale);
    emit minScaleChanged();
}

double QmlMap::maxScale() const
{
    return m_impl->maxScale();
}

void QmlMap::setMaxScale(double scale)
{
    if (mapScaleEqual(scale, m_impl->maxScale()))
        return;
    m_impl->setMaxScale(scale);
    emit maxScaleChanged();
}

QmlLegendInfoListModel *QmlMap::legendInfos()
{
    if (!m_legendInfos)
        m_legendInfos = new QmlLegendInfoListModel(m_impl->legendInfos(), this);
    return m_legendInfos;
}

bool QmlMap::autoFetchLegendInfos() const
{
    return m_impl->autoFetchLegendInfos();
}

void QmlMap::setAutoFetchLegendInfos(bool autoFetch)
{
    if (autoFetch == m_impl->autoFetchLegendInfos())
        return;
    m_impl->setAutoFetchLegendInfos(autoFetch);
    emit autoFetchLegendInfosChanged();
}

void QmlMap::save(bool forceSaveToSupportedVersion)
{
    if (m_saveStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_MAP(), "void QmlMap::save(bool)",
            QStringLiteral(
                "There is a save operation currently in progress.Please try again after the current "
                "operation completes."));
        return;
    }
    m_saveStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    m_impl->save(forceSaveToSupportedVersion);
    emit saveStatusChanged();
}

QQmlListProperty<QObject> QmlMap::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlMap::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlMap::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *map = qobject_cast<QmlMap *>(list->object);
    if (!object || !map)
        return;
    if (auto *layer = qobject_cast<QmlLayer *>(object)) {
        if (map->isInstantiating())
            map->m_parkedLayers.append(layer);
        else
            map->operationalLayers()->append(layer);
    } else if (auto *basemap = qobject_cast<QmlBasemap *>(object)) {
        map->setBasemap(basemap);
    } else if (auto *spatialReference = qobject_cast<QmlSpatialReference *>(object)) {
        map->setSpatialReference(spatialReference);
    } else if (auto *bookmark = qobject_cast<QmlBookmark *>(object)) {
        if (map->isInstantiating())
            map->m_parkedBookmarks.append(bookmark);
        else if (QmlBookmarkListModel *model = map->bookmarks())
            model->append(bookmark);
    } else if (auto *viewpoint = qobject_cast<QmlViewpoint *>(object)) {
        map->setInitialViewpoint(viewpoint);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        map->setItem(item);
    } else if (auto *settings = qobject_cast<QmlLoadSettings *>(object)) {
        map->setLoadSettings(settings);
    }
    QmlObject::objectAppend(list, object);
}
