/*
 * Declares the QML type for a 2D map as a shell around a shared MapImpl. The QmlGeoDocument base,
 * parameterised on this class and its implementation, carries the document handling, while this
 * class adds scales, the spatial reference, saving and transportation networks. Declared children
 * arrive through the default property "objects", and componentComplete then applies them.
 * Properties report changes through the signals below, and one save can run at a time.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlGeoDocument.h"
#include "QmlJsonSerializable.h"
#include "QmlLoadable.h"
#include "QmlObject.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class MapImpl;
class TransportationNetworkDatasetImpl;
} // namespace QGVImpl

class QmlPortal;
class QmlPortalFolder;
class QmlTransportationNetworkDataset;

// The 2D map document a map view shows ("Map"). Content declared inside is parked until completion and
// then applied by precedence: an item over initUrl, initUrl over a basemap, a basemap or layers over a
// spatial reference; then the tables and the bookmarks. Item, initUrl and spatial reference are fixed once
// the map loads.
class QmlMap : public QmlObject,
               public QmlGeoDocument<QmlMap, QGVImpl::MapImpl>,
               public QmlJsonSerializable,
               public QmlLoadable,
               public CreateModeOneToOne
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
    Q_PROPERTY(QQmlListProperty<QmlTransportationNetworkDataset> transportationNetworks READ
            transportationNetworks NOTIFY transportationNetworksChanged)
    Q_PROPERTY(QmlFeatureTableListModel *tables READ tables NOTIFY tablesChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    // Callable from QML, and delegates to the constructor below with a newly made MapImpl.
    Q_INVOKABLE explicit QmlMap(QObject *parent = nullptr);
    // Wraps an existing implementation and shares its ownership. Both constructors end here, so
    // the connections are made in one place.
    QmlMap(const std::shared_ptr<QGVImpl::MapImpl> &impl, QObject *parent);
    ~QmlMap() override;

    // Ends the parking phase: a spatial reference set before this is applied here or, if other
    // content takes precedence, dropped with a debug line.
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

    // Gives no ownership. The implementation can be replaced by setJson or setSpatialReference, so
    // fetch the pointer again after either instead of storing it.
    QGVImpl::MapImpl *rtMapImpl() const { return m_impl.get(); }
    // For callers that keep the implementation. A holder still keeps the old one after a
    // replacement, which is why QmlMapView fetches it again on objectChanged.
    std::shared_ptr<QGVImpl::MapImpl> rtMapImplSP() const { return m_impl; }
    void recreateMapImpl(const std::shared_ptr<QGVImpl::MapImpl> &impl) { recreateImpl(impl); }

    // For a list whose data is a QList<std::shared_ptr<QGVImpl::MapImpl>>.
    static int listCount(QQmlListProperty<QmlMap> *list);
    // Null for a list without data or an index outside it.
    static QmlMap *listAt(QQmlListProperty<QmlMap> *list, int index);

    // The bytes a saveAs hands on for a local thumbnail: "file:" URLs through their local path, "qrc:" ones
    // as ":/...", PNG-encoded; empty (with a debug line) for anything unreadable.
    static QByteArray thumbnailBytes(const QUrl &localThumbnailImage);

    void setInitUrl(const QUrl &url);
    QmlBookmarkListModel *bookmarks();
    // Null is ignored, so a reference cannot be cleared this way. Once a non-empty one is in
    // place, a further call is refused.
    void setSpatialReference(QmlSpatialReference *spatialReference);
    void setItem(QmlTerrikItem *item);
    double minScale() const;
    // Signals when the value differs beyond rounding, so writing the same scale back does not
    // cause a binding loop.
    void setMinScale(double scale);
    double maxScale() const;
    void setMaxScale(double scale);
    // Starts as ready, turns to in progress with a save and ends as completed or errored. The last
    // result stays until the next save starts.
    QmlEnums::TaskStatus saveStatus() const { return m_saveStatus; }

    // Refused while an earlier save or saveAs is running. The outcome arrives later through
    // saveStatusChanged.
    Q_INVOKABLE void save(bool forceSaveToSupportedVersion);
    // Shares its in-progress check with save, so either one blocks the other. Does nothing without
    // a portal.
    Q_INVOKABLE void saveAs(QmlPortal *portal, const QString &title, const QStringList &tags,
        bool forceSaveToSupportedVersion, QmlPortalFolder *folder = nullptr,
        const QString &description = QString(), const QUrl &localThumbnailImage = QUrl());
    // Filled from the implementation once, when it first lists a network.
    QQmlListProperty<QmlTransportationNetworkDataset> transportationNetworks();

    QQmlListProperty<QObject> objects() { return declaredObjects(); }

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
    // Revision 2, like the property it notifies: QML sees it when its import covers that revision.
    Q_REVISION(2) void loadSettingsChanged();
    void versionChanged();
    void minScaleChanged();
    void maxScaleChanged();
    void legendInfosChanged();
    void autoFetchLegendInfosChanged();
    void saveStatusChanged();
    void transportationNetworksChanged();
    // Revision 1, matching the tables property.
    Q_REVISION(1) void tablesChanged();

private:
    // Lets the base template reach the private members of this class, such as appendOwnDeclared
    // and connectImpl, without making them public.
    friend class QmlGeoDocument<QmlMap, QGVImpl::MapImpl>;
    void appendOwnDeclared(QObject *object);
    void connectImpl();

    // Not owned here. Set by setSpatialReference during creation and read in componentComplete,
    // where anything that takes precedence causes it to be ignored.
    QmlSpatialReference *m_parkedSpatialReference = nullptr;
    // Doubles as the lock against a second save, so it must leave the in-progress state when a
    // save ends.
    QmlEnums::TaskStatus m_saveStatus = QmlEnums::TaskStatus::TaskStatusReady;
    // Backs the list property by address, so it has to be a member and not a local. Its entries
    // share ownership of the networks.
    QList<std::shared_ptr<QGVImpl::TransportationNetworkDatasetImpl>> m_networks;
};
