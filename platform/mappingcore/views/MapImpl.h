#pragma once

#include "LoadableImpl.h"
#include "MapDocument.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class BasemapImpl;
class BookmarkListImpl;
class FeatureTableListImpl;
class GeodatabaseImpl;
class ItemImpl;
class LayerImpl;
class LayerListImpl;
class LegendInfoListImpl;
class LoadSettingsImpl;
class PortalFolderImpl;
class PortalImpl;
class PortalItemImpl;
class SpatialReferenceImpl;
class TaskWatcherImpl;
class TransportationNetworkDatasetImpl;
class ViewpointImpl;

// A 2D map document: a basemap, operational layers, bookmarks, an initial viewpoint, a scale range.
//
// Document: {"version", "spatialReference": {"wkid"}, "basemap": {basemap document}, "operationalLayers":
// [layer], "initialViewpoint": {viewpoint JSON}, "bookmarks": [{"name", "viewpoint"}], "tables": [table],
// "minScale", "maxScale"} (MapDocument gives the layer form); members it does not read are kept and written
// back. fromJson reads one at once; a map made from a URL (file: or http:) or a local item reads its document
// when it loads, placing the document's operational layers before those added meanwhile.
//
// Loading reads the document, then loads the basemap and the operational layers. A portal item of type
// "Web Map" gives its data, read through the item's portal, as the document (it names no local file). It
// fails when the document cannot be read or is none (FileIOError 1 for files, NetworkError 0 over HTTP,
// with the reason), when the item fails to load or is of another type, or when the basemap fails; a failed
// operational layer leaves the map loaded. The spatial reference: the explicit one, else the first base
// layer's, else the first operational layer's.
//
// The drawn layers, bottom first: the basemap's base layers, the operational layers, the basemap's
// reference layers; drawnLayersChanged follows every change of them.
//
// Saving writes the document to a portal: save updates the data of the map's item, which the signed-in
// user must own; saveAs adds a "Web Map" item (with the thumbnail's bytes as its thumbnail file) to the
// user's content and makes it the map's item. Layers and tables of local files are left out, as a portal's
// users cannot reach them (unsavedLayers names them). A save that the portal did not store completes with
// false after errorOccurred with the reason.
class MapImpl : public LoadableImpl
{
    Q_OBJECT

public:
    MapImpl();
    explicit MapImpl(const QUrl &url);
    explicit MapImpl(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    explicit MapImpl(const std::shared_ptr<BasemapImpl> &basemap);
    ~MapImpl() override;

    // Null for text that is no JSON object.
    static std::shared_ptr<MapImpl> fromJson(const QString &json);

    QUrl url() const { return m_url; }
    std::shared_ptr<BasemapImpl> basemap() const { return m_basemap; }
    void setBasemap(const std::shared_ptr<BasemapImpl> &basemap);
    std::shared_ptr<LayerListImpl> operationalLayers() const { return m_operationalLayers; }
    std::shared_ptr<BookmarkListImpl> bookmarks() const { return m_bookmarks; }
    // Tables of the map itself (the document's "tables", MapDocument gives their form).
    std::shared_ptr<FeatureTableListImpl> tables() const { return m_tables; }
    std::shared_ptr<ViewpointImpl> initialViewpoint() const { return m_initialViewpoint; }
    void setInitialViewpoint(const std::shared_ptr<ViewpointImpl> &viewpoint)
    {
        m_initialViewpoint = viewpoint;
    }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<ItemImpl> item() const { return m_item; }
    void setItem(const std::shared_ptr<ItemImpl> &item) { m_item = item; }
    std::shared_ptr<LoadSettingsImpl> loadSettings() const { return m_loadSettings; }
    void setLoadSettings(const std::shared_ptr<LoadSettingsImpl> &settings) { m_loadSettings = settings; }
    std::shared_ptr<LegendInfoListImpl> legendInfos() const { return m_legendInfos; }
    bool autoFetchLegendInfos() const { return m_autoFetchLegendInfos; }
    // Turning it on fetches the legend, and so does each later change of the layers or their loading.
    void setAutoFetchLegendInfos(bool autoFetch);
    QString version() const { return m_version; }
    double minScale() const { return m_minScale; }
    void setMinScale(double scale) { m_minScale = scale; }
    double maxScale() const { return m_maxScale; }
    void setMaxScale(double scale) { m_maxScale = scale; }
    // The networks of the geodatabases the loaded document opened (those of a mobile map package).
    QList<std::shared_ptr<TransportationNetworkDatasetImpl>> transportationNetworks() const;
    // The names of the layers and tables the last save left out.
    QStringList unsavedLayers() const { return m_unsavedLayers; }

    QList<std::shared_ptr<LayerImpl>> drawnLayers() const;

    std::shared_ptr<TaskWatcherImpl> save(bool forceSaveToSupportedVersion);
    std::shared_ptr<TaskWatcherImpl> saveAs(const std::shared_ptr<PortalImpl> &portal, const QString &title,
        const QStringList &tags, bool forceSaveToSupportedVersion,
        const std::shared_ptr<PortalFolderImpl> &folder, const QString &description,
        const QByteArray &thumbnail);

    QJsonObject toJsonObject() const;
    QString toJson() const;
    // Reads the data of a web map item (a document that names no local file); false for data that is none.
    bool readWebMap(const QByteArray &data);
    // The document as a portal keeps it: without the entries of local data, whose names go to leftOut.
    QJsonObject portalDocument(QStringList *leftOut) const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

signals:
    void basemapChanged(const std::shared_ptr<QGVImpl::BasemapImpl> &basemap);
    void drawnLayersChanged();
    void saveCompleted(const QUuid &taskId, bool success);
    void saveAsCompleted(const QUuid &taskId, bool success);

protected:
    void loadContent(const LoadDone &done) override;
    void cancelContent() override;
    // Reads a document's members into this map; kinds of document read their own members after these.
    virtual void readDocument(const QJsonObject &document, const MapDocument::Origin &origin);
    // The members read but not understood, written back with the document.
    QJsonObject &unknownJsonMembers() { return m_unknownJson; }

private slots:
    void legendContentChanged();

private:
    void loadContents(const LoadDone &done);
    void loadPortalItem(const std::shared_ptr<PortalItemImpl> &item, const LoadDone &done);
    void endSave(const QUuid &taskId, void (MapImpl::*completed)(const QUuid &, bool),
        const std::shared_ptr<ErrorImpl> &error, bool reported = false);

    QUrl m_url;
    std::shared_ptr<BasemapImpl> m_basemap;
    QMetaObject::Connection m_basemapConnection;
    std::shared_ptr<LayerListImpl> m_operationalLayers;
    std::shared_ptr<BookmarkListImpl> m_bookmarks;
    std::shared_ptr<FeatureTableListImpl> m_tables;
    std::shared_ptr<ViewpointImpl> m_initialViewpoint;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    bool m_explicitSpatialReference = false;
    std::shared_ptr<ItemImpl> m_item;
    std::shared_ptr<LoadSettingsImpl> m_loadSettings;
    std::shared_ptr<LegendInfoListImpl> m_legendInfos;
    bool m_autoFetchLegendInfos = false;
    QString m_version;
    double m_minScale = 0.0;
    double m_maxScale = 0.0;
    QJsonObject m_unknownJson;
    QList<std::shared_ptr<GeodatabaseImpl>> m_geodatabases;
    bool m_documentRead = false;
    int m_loadRun = 0;
    QStringList m_unsavedLayers;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MapImpl>)
