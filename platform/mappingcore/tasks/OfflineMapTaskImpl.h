#pragma once

#include "JobImpl.h"
#include "LoadableImpl.h"
#include "OfflineCapabilityImpl.h"
#include "OfflineMapParametersImpl.h"
#include "RemoteResourceImpl.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QUrl>
#include <QUuid>

#include <map>
#include <memory>

namespace QGVImpl {

class DownloadPreplannedOfflineMapJobImpl;
class DownloadPreplannedOfflineMapParametersImpl;
class ErrorImpl;
class ExportTileCacheParametersImpl;
class ExportVectorTilesParametersImpl;
class FeatureTableImpl;
class GenerateGeodatabaseParametersImpl;
class GeometryImpl;
class LayerImpl;
class MapImpl;
class MobileMapPackageImpl;
class PortalItemImpl;
class PreplannedMapAreaImpl;
class ServiceFeatureTableImpl;

// Names the layer or table a set of export or generation parameters belongs to, by the kind of the
// parameters (type: 0 geodatabase, 1 vector tiles, 2 tile cache, -1 none) and the service URL. Feature
// layers and tables of a feature service share the service's key. A layer of another kind leaves the
// key empty with an error.
class OfflineMapParametersKeyImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapParametersKeyImpl();
    ~OfflineMapParametersKeyImpl() override;

    static std::shared_ptr<OfflineMapParametersKeyImpl> forLayer(const std::shared_ptr<LayerImpl> &layer);
    static std::shared_ptr<OfflineMapParametersKeyImpl> forTable(
        const std::shared_ptr<ServiceFeatureTableImpl> &table);
    // The key of a service as a saved job names it; null for a type or URL that no layer gives.
    static std::shared_ptr<OfflineMapParametersKeyImpl> forService(int type, const QUrl &url);

    void setInitLayer(const std::shared_ptr<LayerImpl> &layer);
    void setInitTable(const std::shared_ptr<ServiceFeatureTableImpl> &table);
    QUrl serviceUrl() const { return m_serviceUrl; }
    int type() const { return m_type; }
    bool isEmpty() const { return m_type < 0; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }
    bool lessThan(const OfflineMapParametersKeyImpl &other) const;

private:
    void denote(int type, const QUrl &url, const QString &refusal);

    int m_type = -1;
    QUrl m_serviceUrl;
    std::shared_ptr<ErrorImpl> m_error;
};

// Orders map keys by what they denote.
struct OfflineMapParametersKeyOrder
{
    bool operator()(const std::shared_ptr<OfflineMapParametersKeyImpl> &a,
        const std::shared_ptr<OfflineMapParametersKeyImpl> &b) const
    {
        return a && b ? a->lessThan(*b) : a.get() < b.get();
    }
};

template<typename Parameters>
using OfflineParametersMap = std::map<std::shared_ptr<OfflineMapParametersKeyImpl>,
    std::shared_ptr<Parameters>, OfflineMapParametersKeyOrder>;

// The per-layer and per-table parameters a generation uses in place of its own choice.
class GenerateOfflineMapParameterOverridesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateOfflineMapParameterOverridesImpl();
    ~GenerateOfflineMapParameterOverridesImpl() override;

    OfflineParametersMap<ExportTileCacheParametersImpl> exportTileCacheParameters() const { return m_tiles; }
    void setExportTileCacheParameters(const OfflineParametersMap<ExportTileCacheParametersImpl> &map)
    {
        m_tiles = map;
    }
    OfflineParametersMap<ExportVectorTilesParametersImpl> exportVectorTilesParameters() const
    {
        return m_vectorTiles;
    }
    void setExportVectorTilesParameters(const OfflineParametersMap<ExportVectorTilesParametersImpl> &map)
    {
        m_vectorTiles = map;
    }
    OfflineParametersMap<GenerateGeodatabaseParametersImpl> generateGeodatabaseParameters() const
    {
        return m_geodatabases;
    }
    void setGenerateGeodatabaseParameters(const OfflineParametersMap<GenerateGeodatabaseParametersImpl> &map)
    {
        m_geodatabases = map;
    }

private:
    OfflineParametersMap<ExportTileCacheParametersImpl> m_tiles;
    OfflineParametersMap<ExportVectorTilesParametersImpl> m_vectorTiles;
    OfflineParametersMap<GenerateGeodatabaseParametersImpl> m_geodatabases;
};

class OfflineMapCapabilitiesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapCapabilitiesImpl(
        const QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> &layers,
        const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> &tables);
    ~OfflineMapCapabilitiesImpl() override;

    bool hasErrors() const;
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> layerCapabilities() const
    {
        return m_layers;
    }
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> tableCapabilities() const
    {
        return m_tables;
    }

private:
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<OfflineCapabilityImpl>> m_layers;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineCapabilityImpl>> m_tables;
};

class GenerateOfflineMapResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateOfflineMapResultImpl(const std::shared_ptr<MobileMapPackageImpl> &package,
        const QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> &layerErrors,
        const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> &tableErrors);
    ~GenerateOfflineMapResultImpl() override;

    std::shared_ptr<MobileMapPackageImpl> mobileMapPackage() const { return m_package; }
    std::shared_ptr<MapImpl> offlineMap() const;
    bool hasErrors() const { return !m_layerErrors.isEmpty() || !m_tableErrors.isEmpty(); }
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> layerErrors() const { return m_layerErrors; }
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> tableErrors() const
    {
        return m_tableErrors;
    }

private:
    std::shared_ptr<MobileMapPackageImpl> m_package;
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> m_layerErrors;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> m_tableErrors;
};

// Writes the online map into the download directory as a mobile map package in folder form
// ("package.json" from the item info, "map.json"), without the basemap when the parameters leave it out.
// Layers that read local data go along with a copy of their GeoPackage file in the package. Service layers
// are exported one service after another into the package: a tile package per tiled service, a vector tile
// package per vector tile service and a geodatabase per feature service (shared by that service's layers),
// each with the overrides' parameters for its key, else defaults for the area of interest. The map's
// feature service tables go into their service's geodatabase; tables of local data cannot go. A failed
// export leaves no file of its own; it is a layer or table error of each of its layers and tables and
// fails the job unless the parameters continue on errors.
// The directory must be missing or empty. cancel() removes what the job wrote. pause() stops before the
// next service's export (the export in flight ends first). Its JSON (the folder, the online map's
// document, the parameters and, once begun, the exports finished and failed) restores a job that goes on: a
// finished export whose file is still readable is kept and its service not asked again, a missing or broken
// one is exported again; a failed one is not tried again but gives its layers and tables the same errors. The
// folder of a begun job may hold only what such a job writes there.
class GenerateOfflineMapJobImpl : public JobImpl
{
    Q_OBJECT

public:
    // A job to restore from JSON.
    GenerateOfflineMapJobImpl();
    GenerateOfflineMapJobImpl(const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters,
        const QString &downloadDirectoryPath, const std::shared_ptr<MapImpl> &onlineMap,
        const std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> &overrides);
    ~GenerateOfflineMapJobImpl() override;

    QString downloadDirectoryPath() const { return m_directory; }
    std::shared_ptr<MapImpl> onlineMap() const { return m_onlineMap; }
    std::shared_ptr<GenerateOfflineMapParametersImpl> parameters() const { return m_parameters; }
    std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> parameterOverrides() const
    {
        return m_overrides;
    }
    std::shared_ptr<GenerateOfflineMapResultImpl> result() const { return m_result; }

protected:
    bool startWork() override;
    bool cancelWork() override;
    bool pauseWork() override;
    void refresh(const std::function<void(bool)> &done) override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

private:
    struct Export;
    // An export written into the folder: its service as the saved job names it, and the file's name.
    struct Finished
    {
        int type = -1;
        QString service;
        QString file;
    };
    // An export that failed in a job going on past errors: its service and why.
    struct Failed
    {
        int type = -1;
        QString service;
        QString error;
    };

    bool folderHoldsOnlyOurs(const QStringList &copies) const;
    bool finishedFileReadable(const std::shared_ptr<Export> &item) const;

    void work();
    void failWork(const QString &message);
    // A refusal fails the job, or with continueOnErrors becomes the item's error; false: the job failed.
    template<typename Errors, typename Item>
    bool refuseItem(Errors &errors, const Item &item, const QString &message);
    void nextExport();
    void runExport(const std::shared_ptr<Export> &item);
    void exportDone(const std::shared_ptr<Export> &item, const QString &error);
    void writePackage();

    std::shared_ptr<GenerateOfflineMapParametersImpl> m_parameters;
    QString m_directory;
    std::shared_ptr<MapImpl> m_onlineMap;
    std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> m_overrides;
    std::shared_ptr<GenerateOfflineMapResultImpl> m_result;
    QStringList m_written;
    int m_run = 0;
    // The document being written: one entry per operational layer, null for a layer left out.
    QJsonObject m_document;
    QList<QJsonValue> m_entries;
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> m_layerErrors;
    // The document's tables, as the entries of operational layers.
    QList<QJsonValue> m_tableEntries;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> m_tableErrors;
    QList<std::shared_ptr<Export>> m_exports;
    int m_exportsDone = 0;
    bool m_madeFolder = false;
    // Set once the work has begun in the folder (also in a job restored from such JSON).
    bool m_begun = false;
    bool m_working = false;
    bool m_pauseAsked = false;
    QList<Finished> m_finished;
    QList<Failed> m_failed;
    // The export task and job at work; the task's errors explain a job it refused.
    std::shared_ptr<ObjectImpl> m_exportTask;
    std::shared_ptr<JobImpl> m_exportJob;
    QString m_exportRefusal;
};

// Takes a web map offline: the online map set, else the web map of the portal item (read when the task
// loads). Preplanned map areas are the items the web map's item relates to as "Map2Area".
class OfflineMapTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    OfflineMapTaskImpl();
    ~OfflineMapTaskImpl() override;

    std::shared_ptr<MapImpl> onlineMap() const { return m_onlineMap; }
    void setOnlineMap(const std::shared_ptr<MapImpl> &map) { m_onlineMap = map; }
    std::shared_ptr<PortalItemImpl> portalItem() const { return m_portalItem; }
    void setPortalItem(const std::shared_ptr<PortalItemImpl> &item) { m_portalItem = item; }

    std::shared_ptr<TaskWatcherImpl> createDefaultGenerateOfflineMapParameters(
        const std::shared_ptr<GeometryImpl> &areaOfInterest);
    std::shared_ptr<TaskWatcherImpl> createDefaultGenerateOfflineMapParameters(
        const std::shared_ptr<GeometryImpl> &areaOfInterest, double minScale, double maxScale);
    std::shared_ptr<TaskWatcherImpl> createGenerateOfflineMapParameterOverrides(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> offlineMapCapabilities(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters);
    std::shared_ptr<TaskWatcherImpl> preplannedMapAreas();

    std::shared_ptr<GenerateOfflineMapJobImpl> generateOfflineMap(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &path);
    std::shared_ptr<GenerateOfflineMapJobImpl> generateOfflineMap(
        const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &path,
        const std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> &overrides);
    std::shared_ptr<DownloadPreplannedOfflineMapJobImpl> downloadPreplannedOfflineMap(
        const std::shared_ptr<PreplannedMapAreaImpl> &area, const QString &path, bool excludeBasemap);
    std::shared_ptr<DownloadPreplannedOfflineMapJobImpl> downloadPreplannedOfflineMap(
        const std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> &parameters, const QString &path);

    // A map-area answer's items; false with *error for an answer that is no such list.
    static bool readRelatedItems(const QJsonObject &answer, QStringList *itemJson, QString *error);

signals:
    void createDefaultGenerateOfflineMapParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::GenerateOfflineMapParametersImpl> &parameters);
    void createGenerateOfflineMapParameterOverridesCompleted(const QUuid &taskId,
        const std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl> &overrides);
    void offlineMapCapabilitiesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl> &capabilities);
    void preplannedMapAreasCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas);

protected:
    void loadContent(const LoadDone &done) override;

private:
    void loadMap(const LoadDone &done);
    std::shared_ptr<ErrorImpl> notReady() const;

    std::shared_ptr<MapImpl> m_onlineMap;
    std::shared_ptr<PortalItemImpl> m_portalItem;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GenerateOfflineMapParameterOverridesImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OfflineMapCapabilitiesImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OfflineMapParametersKeyImpl>)
