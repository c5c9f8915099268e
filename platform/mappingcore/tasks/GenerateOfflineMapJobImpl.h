#pragma once

#include "GenerateOfflineMapParameterOverridesImpl.h"
#include "GenerateOfflineMapResultImpl.h"
#include "JobImpl.h"
#include "OfflineMapParametersImpl.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace QGVImpl {

class ErrorImpl;
class FeatureTableImpl;
class LayerImpl;
class MapImpl;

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
    QList<Finished> m_finished;
    QList<Failed> m_failed;
    // The export task and job at work; the task's errors explain a job it refused.
    std::shared_ptr<ObjectImpl> m_exportTask;
    std::shared_ptr<JobImpl> m_exportJob;
    // Cancelled exports, kept while they ask their services to stop their jobs.
    QList<std::shared_ptr<JobImpl>> m_stoppingJobs;
    QString m_exportRefusal;
};

} // namespace QGVImpl
