#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ItemImpl;
class MapImpl;
} // namespace QGVImpl

class QmlBasemap;
class QmlBookmark;
class QmlBookmarkListModel;
class QmlError;
class QmlFeatureTableListModel;
class QmlLayer;
class QmlLayerListModel;
class QmlLegendInfoListModel;
class QmlLoadSettings;
class QmlSpatialReference;
class QmlTerrikItem;
class QmlViewpoint;

// The 2D map document a map view shows ("Map"). Content declared inside is parked until completion and
// then applied by precedence: an item over initUrl, initUrl over a basemap, a basemap or layers over a
// spatial reference. Item, initUrl and spatial reference are fixed once the map loads.
class QmlMap : public QmlObject, public QmlJsonSerializable, public QmlLoadable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlError *loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QmlEnums::LoadStatus loadStatus READ loadStatus NOTIFY loadStatusChanged)
    Q_PROPERTY(QmlBasemap *basemap READ basemap WRITE setBasemap NOTIFY basemapChanged)
    Q_PROPERTY(QUrl initUrl READ initUrl WRITE setInitUrl NOTIFY initUrlChanged)
    Q_PROPERTY(QmlViewpoint *initialViewpoint READ initialViewpoint WRITE setInitialViewpoint NOTIFY
            initialViewpointChanged)
    Q_PROPERTY(QmlLayerListModel *operationalLayers READ operationalLayers NOTIFY operationalLayersChanged)
    Q_PROPERTY(QmlBookmarkListModel *bookmarks READ bookmarks NOTIFY bookmarksChanged)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QmlTerrikItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QmlLoadSettings *loadSettings READ loadSettings WRITE setLoadSettings NOTIFY
            loadSettingsChanged REVISION 2)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(double minScale READ minScale WRITE setMinScale NOTIFY minScaleChanged)
    Q_PROPERTY(double maxScale READ maxScale WRITE setMaxScale NOTIFY maxScaleChanged)
    Q_PROPERTY(QmlLegendInfoListModel *legendInfos READ legendInfos NOTIFY legendInfosChanged)
    Q_PROPERTY(bool autoFetchLegendInfos READ autoFetchLegendInfos WRITE setAutoFetchLegendInfos NOTIFY
            autoFetchLegendInfosChanged)
    Q_PROPERTY(QmlEnums::TaskStatus saveStatus READ saveStatus NOTIFY saveStatusChanged)
    Q_PROPERTY(QmlFeatureTableListModel *tables READ tables NOTIFY tablesChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    Q_INVOKABLE explicit QmlMap(QObject *parent = nullptr);
    QmlMap(const std::shared_ptr<QGVImpl::MapImpl> &impl, QObject *parent);
    ~QmlMap() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    Q_INVOKABLE void cancelLoad() override;
    Q_INVOKABLE void load() override;
    Q_INVOKABLE void retryLoad() override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    void setJson(const QJsonValue &json) override;
    void emitLoadablePropertiesChanged() override;
    QmlEnums::LoadStatus loadStatus() const override;

    QGVImpl::MapImpl *rtMapImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::MapImpl> rtMapImplSP() const { return m_impl; }
    void recreateMapImpl(const std::shared_ptr<QGVImpl::MapImpl> &impl);

    // For a list whose data is a QList<std::shared_ptr<QGVImpl::MapImpl>>.
    static int listCount(QQmlListProperty<QmlMap> *list);
    static QmlMap *listAt(QQmlListProperty<QmlMap> *list, int index);

    // The bytes a saveAs hands on for a local thumbnail: "file:" URLs through their local path, "qrc:" ones
    // as ":/...", PNG-encoded; empty (with a debug line) for anything unreadable.
    static QByteArray thumbnailBytes(const QUrl &localThumbnailImage);

    QmlError *loadError() const;
    QmlBasemap *basemap() const;
    void setBasemap(QmlBasemap *basemap);
    QUrl initUrl() const { return m_initUrl; }
    void setInitUrl(const QUrl &url);
    QmlViewpoint *initialViewpoint() const;
    void setInitialViewpoint(QmlViewpoint *viewpoint);
    QmlLayerListModel *operationalLayers();
    QmlBookmarkListModel *bookmarks();
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    QmlTerrikItem *item() const;
    void setItem(QmlTerrikItem *item);
    QmlLoadSettings *loadSettings() const;
    void setLoadSettings(QmlLoadSettings *settings);
    QString version() const;
    double minScale() const;
    void setMinScale(double scale);
    double maxScale() const;
    void setMaxScale(double scale);
    QmlLegendInfoListModel *legendInfos();
    bool autoFetchLegendInfos() const;
    void setAutoFetchLegendInfos(bool autoFetch);
    QmlEnums::TaskStatus saveStatus() const { return m_saveStatus; }
    QmlFeatureTableListModel *tables();

    Q_INVOKABLE void save(bool forceSaveToSupportedVersion);

    QQmlListProperty<QObject> objects();

signals:
    void loadErrorChanged();
    void loadStatusChanged();
    void basemapChanged();
    void initUrlChanged();
    void initialViewpointChanged();
    void operationalLayersChanged();
    void bookmarksChanged();
    void spatialReferenceChanged();
    void itemChanged();
    Q_REVISION(2) void loadSettingsChanged();
    void versionChanged();
    void minScaleChanged();
    void maxScaleChanged();
    void legendInfosChanged();
    void autoFetchLegendInfosChanged();
    void saveStatusChanged();
    Q_REVISION(1) void tablesChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    void connectImpl();
    void addInitLayers();
    void addInitBookmarks();

    std::shared_ptr<QGVImpl::MapImpl> m_impl;
    QList<QMetaObject::Connection> m_implConnections;
    QList<QmlLayer *> m_parkedLayers;
    QmlBasemap *m_parkedBasemap = nullptr;
    QList<QmlBookmark *> m_parkedBookmarks;
    QUrl m_initUrl;
    QmlLayerListModel *m_operationalLayers = nullptr;
    QmlBookmarkListModel *m_bookmarks = nullptr;
    QmlFeatureTableListModel *m_tables = nullptr;
    QmlSpatialReference *m_parkedSpatialReference = nullptr;
    std::shared_ptr<QGVImpl::ItemImpl> m_parkedItem;
    QmlEnums::TaskStatus m_saveStatus = QmlEnums::TaskStatus::TaskStatusReady;
    QPointer<QmlLegendInfoListModel> m_legendInfos;
    QMetaObject::Connection m_viewpointConnection;
    QMetaObject::Connection m_itemConnection;
};
