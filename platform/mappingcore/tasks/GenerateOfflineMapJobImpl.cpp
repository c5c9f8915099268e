/*
 * Builds an offline map package in a folder: layers and tables that come from services are
 * exported, SQLite files of local layers are copied, and map.json and package.json are written
 * beside them. work() makes the plan, then nextExport, runExport and exportDone take turns, one
 * export at a time, until writePackage loads the package back as the result. m_exportsDone is the
 * position in m_exports, and the finished entries go into reserved places in m_entries and
 * m_tableEntries. Callbacks compare their run number with the current one, so late answers to an
 * ended run are dropped. writeJson and readJson carry finished and failed exports over to a
 * restored job.
 */
#include "GenerateOfflineMapJobImpl.h"

#include "CoreScheduler.h"
#include "DownloadPreplannedOfflineMapImpl.h"
#include "ErrorImpl.h"
#include "ExportTileCacheTaskImpl.h"
#include "ExportVectorTilesTaskImpl.h"
#include "FeatureLayerImpl.h"
#include "GeodatabaseReplica.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeodatabaseSyncTaskImpl.h"
#include "GeometryImpl.h"
#include "MapDocument.h"
#include "MapImpl.h"
#include "MbTilesFile.h"
#include "MobileMapPackageImpl.h"
#include "OfflineMapParametersKeyImpl.h"
#include "OfflineMapSupport.h"
#include "ServiceFeatureTableImpl.h"
#include "ServiceRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace QGVImpl {

namespace {

// A failed export's reason, as a saved job keeps it.
constexpr int omtMaximumError = 4096;

} // namespace

// One service's export into the package, for the layers that read it.
struct GenerateOfflineMapJobImpl::Export
{
    // The kind of export and its service. Layers and tables whose keys compare equal share one
    // Export.
    std::shared_ptr<OfflineMapParametersKeyImpl> key;
    // Runs in parallel with places: the entry of layers[i] goes to m_entries[places[i]].
    QList<std::shared_ptr<LayerImpl>> layers;
    // The layers' places in the document.
    QList<int> places;
    // The map's tables of the service, and their places in the document's tables.
    QList<std::shared_ptr<ServiceFeatureTableImpl>> tables;
    // Pairs with tables in the same way, but points into m_tableEntries.
    QList<int> tablePlaces;
    // The full path in the download folder. It stays empty until work() finds the export among the
    // finished ones or nextExport chooses a name.
    QString file;
    // The file an earlier run finished, to keep when it still reads.
    bool earlier = false;
    // Why an earlier run's export failed; it is not tried again.
    QString failedBefore;
};

namespace {

// A service as a saved job names it: without user information or query (a token).
QString omtServiceName(const QUrl &url)
{
    // The saved lists are matched by comparing these strings, so both sides have to be made by
    // this function. Full encoding gives an address one spelling.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

// The position is the export type: 0 a geodatabase, 1 vector tiles, 2 image tiles. The stems below
// have to keep the same order, because names are built and checked by this index.
const QStringList omtExportSuffixes { QStringLiteral("geodatabase"), QStringLiteral("vtpk"),
    QStringLiteral("tpk") };
const QStringList omtExportStems { QStringLiteral("data"), QStringLiteral("vectortiles"),
    QStringLiteral("tiles") };

// The names the job gives its exports of a type (-1: any), and what the export jobs stage beside them.
bool omtIsExportName(const QString &name, int type, bool staging)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(data|vectortiles|tiles)([1-9][0-9]{0,5})\\.(geodatabase|vtpk|tpk)(\\.part|\\.tiles)?$"));
    // The fourth group is the staging ending. "data3.geodatabase" passes either way and
    // "tiles1.tpk.part" only with staging, while "data0.geodatabase" fails because the number
    // cannot begin with 0.
    const auto match = pattern.match(name);
    if (!match.hasMatch() || (!staging && match.capturedLength(4) > 0))
        return false;
    // Stem and suffix have to belong to the same type: "data3.tpk" has stem 0 but suffix 2 and is
    // refused.
    const int stem = omtExportStems.indexOf(match.captured(1));
    return stem == omtExportSuffixes.indexOf(match.captured(3)) && (type < 0 || stem == type);
}

} // namespace

GenerateOfflineMapJobImpl::GenerateOfflineMapJobImpl(
    const std::shared_ptr<GenerateOfflineMapParametersImpl> &parameters, const QString &downloadDirectoryPath,
    const std::shared_ptr<MapImpl> &onlineMap,
    const std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> &overrides)
    : JobImpl(5)
    , m_parameters(parameters)
    , m_directory(downloadDirectoryPath)
    , m_onlineMap(onlineMap)
    , m_overrides(overrides)
{ }

GenerateOfflineMapJobImpl::GenerateOfflineMapJobImpl()
    : JobImpl(5)
{ }

GenerateOfflineMapJobImpl::~GenerateOfflineMapJobImpl() = default;

// Either goes on with an export that was held or paused, or begins a new run from the start. Both
// ways go through CoreScheduler::post, so the caller gets its answer before any work is done.
bool GenerateOfflineMapJobImpl::startWork()
{
    takePauseAsked();
    QPointer<GenerateOfflineMapJobImpl> self(this);
    // Paused inside an export: that export goes on where it stopped.
    if (m_exportJob && (m_exportJob->jobStatus() == 0 || m_exportJob->jobStatus() == 2)) {
        // Status 0 is an export that runExport made but did not start because a pause came first;
        // status 2 is one that paused itself.
        const auto job = m_exportJob;
        // The run number is kept here. A new one would make the connections set up in runExport
        // stale, and the end of this export would go unnoticed.
        const int run = currentRun();
        CoreScheduler::post(this, [self, job, run]() {
            // Between the post and this call the job may have been cancelled or deleted, or may
            // have moved on to another export, so each of these is checked again.
            if (!self || !self->isRun(run) || self->m_exportJob != job || self->jobStatus() != 1)
                return;
            if (!job->start()) {
                // Cleared before exportDone, so that neither failWork nor a later start takes the
                // refused export for one still at work.
                self->m_exportJob.reset();
                const auto error = job->error();
                self->exportDone(self->m_exports.at(self->m_exportsDone),
                    error ? error->message() : QStringLiteral("the export could not go on"));
            }
        });
        return true;
    }
    // work() makes the plan anew in this run. Exports finished before are not repeated, because
    // m_finished and m_failed outlive the run.
    const int run = beginRun();
    CoreScheduler::post(this, [self, run]() {
        if (self && self->isRun(run))
            self->work();
    });
    return true;
}

bool GenerateOfflineMapJobImpl::pauseWork()
{
    // At work, the pause is also kept for an export that ends before its pause takes: the job then stops
    // after it.
    const bool working = requestInFlight();
    pauseAfterRequest();
    // The export at work pauses itself; its status change pauses the job.
    if (working && m_exportJob && m_exportJob->jobStatus() == 1)
        m_exportJob->pause();
    return true;
}

bool GenerateOfflineMapJobImpl::folderHoldsOnlyOurs(const QStringList &copies) const
{
    // Hidden and system entries are listed too, so that a folder is not taken for the job's own
    // while it holds something the user does not see.
    const QFileInfoList entries
        = QDir(m_directory)
              .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // A link is refused whatever its name, since writing or removing through it could reach
        // outside the folder.
        if (entry.isSymLink())
            return false;
        // Tile exports stage tiles in a folder beside their file.
        if (entry.isDir() ? !(name.endsWith(QLatin1String(".tiles")) && omtIsExportName(name, -1, true))
                          : !(omtIsExportName(name, -1, true) || copies.contains(name)
                              || name == QLatin1String("map.json") || name == QLatin1String("package.json")))
            return false;
    }
    return true;
}

bool GenerateOfflineMapJobImpl::finishedFileReadable(const std::shared_ptr<Export> &item) const
{
    const QFileInfo file(item->file);
    if (!file.isFile() || file.isSymLink() || file.size() == 0)
        return false;
    // Tile packages are only checked for being a regular file with content. A geodatabase is also
    // opened and has to list at least one table, since the layer entries are made from its tables.
    if (item->key->type() != 0)
        return true;
    QString why;
    const auto db = GeodatabaseReplica::open(item->file, &why);
    return db && !GeodatabaseReplica::tables(db.get(), &why).isEmpty();
}

// Decides what one refused layer or table means for the job. False says that the job has already
// failed, so the caller has to return at once; true says that the error was noted and the work
// goes on without the item.
template<typename Errors, typename Item>
bool GenerateOfflineMapJobImpl::refuseItem(Errors &errors, const Item &item, const QString &message)
{
    if (!m_parameters->isContinueOnErrors()) {
        failWork(message);
        return false;
    }
    errors.insert(item, omtError(message));
    addMessage(message, 1, 0);
    return true;
}

// Plans before it writes: the layers and tables are sorted into exports and copies first, and the
// folder is touched only after the last refusal that needs no disk work. Up to that point a
// failure leaves nothing new behind.
void GenerateOfflineMapJobImpl::work()
{
    if (!m_parameters) {
        failWork(QStringLiteral("The generation has no parameters"));
        return;
    }
    if (!m_onlineMap) {
        failWork(QStringLiteral("The generation has no online map"));
        return;
    }
    const QString problem = DownloadPreplannedOfflineMapJobImpl::directoryProblem(m_directory);
    if (!problem.isEmpty()) {
        failWork(problem);
        return;
    }
    // The online map's JSON is the base of map.json. Its layers and tables are replaced in
    // writePackage; what else it holds is carried over.
    m_document = m_onlineMap->toJsonObject();
    if (!m_parameters->isIncludeBasemap())
        m_document.remove(QStringLiteral("basemap"));
    // A job that goes on after a pause between exports comes through here again, so the plan is
    // emptied first. m_finished, m_failed and m_written are left alone, since they tell what
    // earlier runs did.
    m_layerErrors.clear();
    m_tableErrors.clear();
    m_entries.clear();
    m_tableEntries.clear();
    m_exports.clear();
    m_exportsDone = 0;
    // Source file to its name in the package: a file shared by layers goes once.
    QMap<QString, QString> copied;
    // Source, name in the package and the layer it is copied for.
    QList<QStringList> copies;
    // One export per service: the layers and tables of a feature service share its geodatabase.
    const auto exportOf = [this](const std::shared_ptr<OfflineMapParametersKeyImpl> &key) {
        // Keys offer only an order, so two are equal when neither is less than the other. The list
        // keeps the order in which the services first appear in the map.
        auto item = std::find_if(m_exports.begin(), m_exports.end(), [&key](const auto &candidate) {
            return !candidate->key->lessThan(*key) && !key->lessThan(*candidate->key);
        });
        if (item != m_exports.end())
            return *item;
        m_exports.append(std::make_shared<Export>());
        m_exports.last()->key = key;
        return m_exports.last();
    };
    for (const auto &layer : omtLayers(m_onlineMap->operationalLayers())) {
        const auto key = OfflineMapParametersKeyImpl::forLayer(layer);
        if (!key->isEmpty()) {
            const auto item = exportOf(key);
            item->layers.append(layer);
            // The null appended below keeps the layer's place in the drawing order until its
            // export is done. With layers A and C from one service and a local B between them,
            // m_entries is null, B, null and the places are 0 and 2.
            item->places.append(m_entries.size());
            m_entries.append(QJsonValue());
            continue;
        }
        // Not from a service: its data file goes into the package beside the map.
        QJsonObject entry = MapDocument::writeLayer(layer);
        const auto feature = std::dynamic_pointer_cast<FeatureLayerImpl>(layer);
        // The canonical path resolves links and is empty for a file that does not exist. Layers
        // that name one file in different ways therefore share a single copy.
        const QString source = feature && feature->featureTable()
            ? QFileInfo(feature->featureTable()->path()).canonicalFilePath()
            : QString();
        // Only a SQLite file is layer data: a map document restored from a saved job names any path.
        if (!source.isEmpty() && QFileInfo(source).isFile() && MbTilesFile::isSqliteFile(source)) {
            QString name = copied.value(source);
            if (name.isEmpty()) {
                name = QFileInfo(source).fileName();
                // A name is changed when another source already has it or when the package or an
                // export could use it. If one file has been copied so far, a second "roads.gpkg"
                // from another folder becomes "data1-roads.gpkg", which cannot be taken for an
                // export name.
                if (std::find(copied.cbegin(), copied.cend(), name) != copied.cend()
                    || name == QLatin1String("map.json") || name == QLatin1String("package.json")
                    || omtIsExportName(name, -1, true))
                    name = QStringLiteral("data%1-%2").arg(copied.size()).arg(name);
                copies.append({ source, name, layer->name() });
                copied.insert(source, name);
            }
            // The entry keeps the kind it was written with, but its path is replaced by the bare
            // file name, so the package can be moved as a whole.
            const QString kind = entry.contains(QStringLiteral("geodatabase")) ? QStringLiteral("geodatabase")
                                                                               : QStringLiteral("geoPackage");
            entry.insert(kind, name);
        }
        m_entries.append(entry);
    }
    for (const auto &table : omtTables(m_onlineMap->tables())) {
        const auto service = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(table);
        const auto key = service ? OfflineMapParametersKeyImpl::forTable(service) : nullptr;
        if (!key || key->isEmpty()) {
            // A table has to come from a service to be taken along. A refused one gets no place in
            // m_tableEntries, unlike a table whose export fails later.
            if (!refuseItem(m_tableErrors, table, omtLocalTableRefusal(table)))
                return;
            continue;
        }
        const auto item = exportOf(key);
        item->tables.append(service);
        item->tablePlaces.append(m_tableEntries.size());
        m_tableEntries.append(QJsonValue());
    }
    QStringList copyNames;
    for (const auto &copy : std::as_const(copies))
        copyNames.append(copy.at(1));
    // Never write over what is there: the folder is the package and nothing else. A job that has begun
    // finds there what it wrote before.
    if (QFileInfo(m_directory).isDir() && !QDir(m_directory).isEmpty()
        && !(m_begun && folderHoldsOnlyOurs(copyNames))) {
        failWork(QStringLiteral("The folder %1 is not empty").arg(QDir::toNativeSeparators(m_directory)));
        return;
    }
    if (!QFileInfo::exists(m_directory)) {
        // Remembered because failWork may remove the folder only if this job made it.
        m_madeFolder = true;
        QDir().mkpath(m_directory);
    }
    // Set before the first file is written. From here on a later run accepts a folder that is not
    // empty if it holds only the job's own files, and writeJson saves the state of the exports.
    m_begun = true;
    // The whole work is the job's request in flight: a pause waits for the export at work.
    setRequestInFlight(true);
    for (const auto &copy : std::as_const(copies)) {
        const QString target = QDir(m_directory).filePath(copy.at(1));
        // A copy an earlier run made is made again: the source may have changed since.
        QFile::remove(target);
        // QFile::copy does not replace an existing file, so without the removal above a second run
        // would fail here.
        if (!QFile::copy(copy.at(0), target)) {
            failWork(QStringLiteral("The data of layer %1 could not be copied to %2")
                         .arg(copy.at(2), QDir::toNativeSeparators(target)));
            return;
        }
        // The list is what failWork deletes. A second run copies to the same targets, hence the
        // check for duplicates.
        if (!m_written.contains(target))
            m_written.append(target);
    }
    // Exports an earlier run finished keep their files, and those that failed their errors.
    for (const auto &item : std::as_const(m_exports)) {
        // Type and service name together identify an earlier export. If one is listed both as
        // failed and as finished, the failure wins, because nextExport looks at failedBefore
        // first.
        const QString service = omtServiceName(item->key->serviceUrl());
        for (const Failed &failed : std::as_const(m_failed)) {
            if (failed.type == item->key->type() && failed.service == service)
                item->failedBefore = failed.error;
        }
        for (const Finished &finished : std::as_const(m_finished)) {
            if (finished.type == item->key->type() && finished.service == service) {
                // Saved jobs hold the bare file name, so the folder is put in front again here.
                item->file = QDir(m_directory).filePath(finished.file);
                item->earlier = true;
                break;
            }
        }
    }
    nextExport();
}

// One step of the export loop, entered from work() and again from exportDone. It finishes the
// package when no export is left; otherwise it settles the next one from earlier results or
// prepares its file name and starts it.
void GenerateOfflineMapJobImpl::nextExport()
{
    if (m_exportsDone >= m_exports.size()) {
        // The last chance to pause before the package files are written.
        if (pauseIfAsked())
            return;
        writePackage();
        return;
    }
    const auto item = m_exports.at(m_exportsDone);
    const QString service = ServiceRequest::displayUrl(item->key->serviceUrl());
    if (!item->failedBefore.isEmpty()) {
        // exportDone reports the old reason again without asking the service. The file is normally
        // still unset here, which exportDone allows for.
        exportDone(item, item->failedBefore);
        return;
    }
    if (item->earlier) {
        item->earlier = false;
        // A file that still reads goes straight to exportDone, which makes the layer entries from
        // it as if it had just been exported.
        if (finishedFileReadable(item)) {
            addMessage(QStringLiteral("Keeping what %1 gave before").arg(service), 0, 0);
            exportDone(item, QString());
            return;
        }
        // Gone or broken: exported again under its name.
        if (QFileInfo(item->file).isDir() && !QFileInfo(item->file).isSymLink())
            QDir(item->file).removeRecursively();
        else
            QFile::remove(item->file);
    } else {
        // The folder held only what this job wrote, so a free name is one no earlier file took.
        for (int n = m_exportsDone + 1;; ++n) {
            // The number starts at the export's position plus one. The third export, if it is one
            // of vector tiles, becomes "vectortiles3.vtpk", or "vectortiles4.vtpk" if that name is
            // taken.
            item->file = QDir(m_directory)
                             .filePath(QStringLiteral("%1%2.%3")
                                           .arg(omtExportStems.at(item->key->type()))
                                           .arg(n)
                                           .arg(omtExportSuffixes.at(item->key->type())));
            if (!QFileInfo::exists(item->file))
                break;
        }
    }
    // Exports fill the range from 5 to 90. With 2 of 4 done this is 5 + 2 * 85 / 4 = 5 + 42 = 47
    // in whole numbers. The list cannot be empty here, so the division holds.
    setProgress(qMin(90, 5 + m_exportsDone * 85 / int(m_exports.size())));
    // A pause at this point has no export job to go back to. The next start begins a new run,
    // which makes the plan again and keeps the finished files.
    if (pauseIfAsked())
        return;
    // What an export of an earlier run staged is not taken up: it starts clean.
    for (const QString &suffix : { QStringLiteral(".part"), QStringLiteral(".tiles") }) {
        const QFileInfo staged(item->file + suffix);
        // Only a real folder is emptied recursively; for a link just the link itself is removed,
        // not what it points to.
        if (staged.isDir() && !staged.isSymLink())
            QDir(staged.filePath()).removeRecursively();
        else if (staged.exists() || staged.isSymLink())
            QFile::remove(staged.filePath());
    }
    addMessage(QStringLiteral("Taking %1 offline").arg(service), 0, 0);
    runExport(item);
}

namespace {

// The two overloads let the generic exportTiles in runExport start either kind of tile export with
// the same call.
std::shared_ptr<JobImpl> omtExportJob(ExportTileCacheTaskImpl &task,
    const std::shared_ptr<ExportTileCacheParametersImpl> &parameters, const QString &path)
{
    return task.exportTileCache(parameters, path);
}

std::shared_ptr<JobImpl> omtExportJob(ExportVectorTilesTaskImpl &task,
    const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path)
{
    // The overload without a resource folder is used, so the service's style resources are not
    // exported along with the tiles.
    return task.exportVectorTiles(parameters, path);
}

// Null means that the app gave no parameters for this service, and the caller falls back to
// defaults.
template<typename Parameters>
std::shared_ptr<Parameters> omtOverride(
    const OfflineParametersMap<Parameters> &map, const std::shared_ptr<OfflineMapParametersKeyImpl> &key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

// Makes the task for one service, gets its parameters from the overrides or from defaults, and
// starts the export job. Each path ends in exportDone, unless the run has ended or the job pauses
// first.
void GenerateOfflineMapJobImpl::runExport(const std::shared_ptr<Export> &item)
{
    QPointer<GenerateOfflineMapJobImpl> self(this);
    const int run = currentRun();
    const auto live = [self, run]() { return self && self->isRun(run); };
    // Filled by watch from the task's error signal. When the task returns no job, start uses it as
    // the reason, so a text from the export before must not linger.
    m_exportRefusal.clear();
    // Starts the export job the task made, or reports why it made none.
    const auto start = [self, live, item](const std::shared_ptr<JobImpl> &job) {
        if (!job) {
            self->exportDone(item,
                self->m_exportRefusal.isEmpty() ? QStringLiteral("the export could not be made")
                                                : self->m_exportRefusal);
            return;
        }
        self->m_exportJob = job;
        // A raw pointer: the job must not hold itself through its own connection.
        JobImpl *const raw = job.get();
        connect(raw, &JobImpl::jobStatusChanged, self, [self, live, raw]() {
            // Passes the export's pause on to this job. It counts only while this export is the
            // current one and the job itself is running; other status changes are left to jobDone.
            if (live() && self->m_exportJob.get() == raw && raw->jobStatus() == 2 && self->jobStatus() == 1) {
                self->takePauseAsked();
                self->paused();
            }
        });
        // The slot below holds the export job, and the job holds the slot. Disconnecting at the
        // first jobDone breaks that circle and also makes sure that the end is handled once.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(job.get(), &JobImpl::jobDone, self, [self, live, connection, job, item]() {
            disconnect(*connection);
            if (!live())
                return;
            // Cleared before exportDone, because failWork would otherwise cancel an export that
            // has already ended, and the next export needs the place.
            self->m_exportJob.reset();
            // 3 is the status of success. Every other end is reported as a failure with the
            // export's own message, if it has one.
            if (job->jobStatus() != 3) {
                const auto error = job->error();
                self->exportDone(item, error ? error->message() : QStringLiteral("the export failed"));
                return;
            }
            self->exportDone(item, QString());
        });
        // Paused while the export was being made: it starts when the job goes on.
        if (self->takePauseAsked()) {
            self->paused();
            return;
        }
        job->start();
    };
    const auto watch = [this](ObjectImpl *task) {
        connect(task, &ObjectImpl::errorOccurred, this, [this](const std::shared_ptr<ErrorImpl> &error) {
            if (error)
                m_exportRefusal = error->message();
        });
    };
    const auto area = m_parameters->areaOfInterest();
    const QUrl service = item->key->serviceUrl();
    if (item->key->type() == 0) {
        auto task = std::make_shared<GeodatabaseSyncTaskImpl>(service, credential());
        task->setRequestConfiguration(requestConfiguration());
        // Keeps the task alive while its export is at work; exportDone and failWork let go of it.
        m_exportTask = task;
        watch(task.get());
        auto parameters
            = m_overrides ? omtOverride(m_overrides->generateGeodatabaseParameters(), item->key) : nullptr;
        // Overrides are used as they are. The defaults are built here at once from the job's
        // parameters and the layers and tables that share the service, whereas tile exports have
        // to ask their task for defaults.
        if (!parameters)
            parameters = omtGeodatabaseDefaults(*m_parameters, item->layers, item->tables);
        start(task->generateGeodatabase(parameters, item->file));
        return;
    }
    // Tile exports: the overrides' parameters, else the task's defaults.
    const auto exportTiles = [this, self, live, item, start](const auto &task, const auto &parameters,
                                 auto completed, const std::function<void()> &askDefaults) {
        // Held as a member because the defaults may arrive after this function has returned.
        m_exportTask = task;
        if (parameters) {
            start(omtExportJob(*task, parameters, item->file));
            return;
        }
        omtDefaults(this, task, completed, askDefaults,
            [self, live, task, item, start](const auto &defaults, const QString &error) {
                // The job may have been cancelled while the defaults were on their way. Starting
                // an export now would write into a folder that has already been given up.
                if (!live())
                    return;
                if (!defaults) {
                    self->exportDone(item, error);
                    return;
                }
                start(omtExportJob(*task, defaults, item->file));
            });
    };
    if (item->key->type() == 1) {
        auto task = std::make_shared<ExportVectorTilesTaskImpl>();
        task->setUrl(service);
        task->setCredential(credential());
        task->setRequestConfiguration(requestConfiguration());
        watch(task.get());
        exportTiles(task,
            m_overrides ? omtOverride(m_overrides->exportVectorTilesParameters(), item->key) : nullptr,
            &ExportVectorTilesTaskImpl::createDefaultExportVectorTilesParametersCompleted,
            [task, area, self]() {
                // Only the deepest scale is passed on: a vector tile export begins at level 0, so
                // there is no use for minScale. The image tile export below takes both ends.
                task->createDefaultExportVectorTilesParametersAsync(area, self->m_parameters->maxScale());
            });
        return;
    }
    auto task = std::make_shared<ExportTileCacheTaskImpl>(service, credential());
    task->setRequestConfiguration(requestConfiguration());
    watch(task.get());
    exportTiles(task,
        m_overrides ? omtOverride(m_overrides->exportTileCacheParameters(), item->key) : nullptr,
        &ExportTileCacheTaskImpl::defaultExportTileCacheParametersCompleted, [task, area, self]() {
            task->createDefaultExportTileCacheParameters(
                area, self->m_parameters->minScale(), self->m_parameters->maxScale());
        });
}

void GenerateOfflineMapJobImpl::exportDone(const std::shared_ptr<Export> &item, const QString &error)
{
    m_exportTask.reset();
    // Counted first, before any branch, so that each way through nextExport below goes on with the
    // following export.
    ++m_exportsDone;
    const QString name = QFileInfo(item->file).fileName();
    if (!error.isEmpty()) {
        // The export jobs clean up after themselves; what they stage beside the file goes too.
        for (const QString &suffix : { QString(), QStringLiteral(".part"), QStringLiteral(".tiles") }) {
            const QString path = item->file + suffix;
            // An export that failed in an earlier run may have no file name yet. Without this stop
            // the suffixes alone would name ".part" and ".tiles" in the current directory.
            if (item->file.isEmpty())
                break;
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        // Each layer and table of the service is named in its own error.
        const auto message = [&item, &error](const QString &kind, const QString &name) {
            return QStringLiteral("The %1 %2 could not be taken offline from %3: %4")
                .arg(kind, name, ServiceRequest::displayUrl(item->key->serviceUrl()), error);
        };
        if (!m_parameters->isContinueOnErrors()) {
            // The first failure ends the job, so it names a single layer, or a table when the
            // service has no layers here. One of the two lists is filled, because work() adds a
            // layer or table to each export it makes.
            failWork(item->layers.isEmpty()
                    ? message(QStringLiteral("table"), omtTableName(item->tables.constFirst()))
                    : message(QStringLiteral("layer"), item->layers.constFirst()->name()));
            return;
        }
        for (const auto &layer : std::as_const(item->layers)) {
            const QString text = message(QStringLiteral("layer"), layer->name());
            m_layerErrors.insert(layer, omtError(text));
            addMessage(text, 1, 0);
        }
        for (const auto &table : std::as_const(item->tables)) {
            const QString text = message(QStringLiteral("table"), omtTableName(table));
            m_tableErrors.insert(table, omtError(text));
            addMessage(text, 1, 0);
        }
        // A job restored from JSON reports it again rather than asking the service once more.
        const QString service = omtServiceName(item->key->serviceUrl());
        // A replayed failure is already in the list and is not added again. The bare reason is
        // saved without the layer's name, because the message is built around it anew, and it is
        // cut to the length that readJson accepts.
        if (std::none_of(m_failed.cbegin(), m_failed.cend(), [&](const Failed &failed) {
                return failed.type == item->key->type() && failed.service == service;
            }))
            m_failed.append({ item->key->type(), service, error.left(omtMaximumError) });
        nextExport();
        return;
    }
    // From here on the file belongs to the job's output and is deleted by failWork if something
    // later goes wrong.
    if (!m_written.contains(item->file))
        m_written.append(item->file);
    const QString service = omtServiceName(item->key->serviceUrl());
    const QString file = QFileInfo(item->file).fileName();
    // Kept exports pass through here again, so an entry is added only once. It holds the bare file
    // name, the only form that readJson takes back.
    if (std::none_of(m_finished.cbegin(), m_finished.cend(), [&](const Finished &finished) {
            return finished.type == item->key->type() && finished.service == service;
        }))
        m_finished.append({ item->key->type(), service, file });
    // The tables of a generated geodatabase, by the service layer they hold.
    QMap<qint64, QString> tables;
    // Links the service's layer ids to the table names in the file. If the geodatabase does not
    // open, the map stays empty and each layer and table below is refused with its own error.
    if (item->key->type() == 0) {
        QString why;
        const auto db = GeodatabaseReplica::open(item->file, &why);
        for (const auto &table :
            db ? GeodatabaseReplica::tables(db.get(), &why) : QList<GeodatabaseReplica::Table>())
            tables.insert(table.layerId, table.tableName);
    }
    for (int i = 0; i < item->layers.size(); ++i) {
        const auto &layer = item->layers.at(i);
        QJsonObject entry = MapDocument::writeLayer(layer);
        // Without these keys the entry no longer points to the service or to another local file;
        // the branch below names the exported file instead.
        entry.remove(QStringLiteral("url"));
        entry.remove(QStringLiteral("geoPackage"));
        if (item->key->type() == 0) {
            const qint64 id = omtServiceLayerId(layer);
            if (!tables.contains(id)) {
                const QString message
                    = QStringLiteral("The geodatabase of %1 has no table of layer %2")
                          .arg(ServiceRequest::displayUrl(item->key->serviceUrl()), layer->name());
                // Only this layer is lost: its place stays null and the others of the same service
                // are still written. On false the job has already failed, and going on to the next
                // export would work on a finished job.
                if (!refuseItem(m_layerErrors, layer, message))
                    return;
                continue;
            }
            entry.insert(QStringLiteral("layerType"), QStringLiteral("FeatureLayer"));
            entry.insert(QStringLiteral("geodatabase"), name);
            entry.insert(QStringLiteral("table"), tables.value(id));
        } else if (item->key->type() == 1) {
            entry.insert(QStringLiteral("layerType"), QStringLiteral("VectorTiledLayer"));
            entry.insert(QStringLiteral("vectorTilePackage"), name);
        } else {
            entry.insert(QStringLiteral("layerType"), QStringLiteral("TiledLayer"));
            entry.insert(QStringLiteral("tileCache"), name);
        }
        // The saved place puts the entry where the layer stood in the online map, whatever the
        // order in which the exports end.
        m_entries[item->places.at(i)] = entry;
    }
    for (int i = 0; i < item->tables.size(); ++i) {
        const auto &table = item->tables.at(i);
        const qint64 id = omtServiceLayerId(table);
        if (!tables.contains(id)) {
            const QString message
                = QStringLiteral("The geodatabase of %1 has no table of %2")
                      .arg(ServiceRequest::displayUrl(item->key->serviceUrl()), omtTableName(table));
            if (!refuseItem(m_tableErrors, table, message))
                return;
            continue;
        }
        // A table's entry is built from nothing but its file, its table and, if there is one, its
        // display name. No setting of the online table is carried over.
        QJsonObject entry { { QStringLiteral("geodatabase"), name },
            { QStringLiteral("table"), tables.value(id) } };
        if (!table->displayName().isEmpty())
            entry.insert(QStringLiteral("name"), table->displayName());
        m_tableEntries[item->tablePlaces.at(i)] = entry;
    }
    nextExport();
}

void GenerateOfflineMapJobImpl::writePackage()
{
    QJsonArray kept;
    for (const QJsonValue &entry : std::as_const(m_entries)) {
        // Places that are still null belong to layers that could not be taken along. A, null, C
        // becomes A, C, so the order of the rest is kept.
        if (entry.isObject())
            kept.append(entry);
    }
    QJsonArray keptTables;
    for (const QJsonValue &entry : std::as_const(m_tableEntries)) {
        if (entry.isObject())
            keptTables.append(entry);
    }
    QJsonObject document = m_document;
    document.insert(QStringLiteral("operationalLayers"), kept);
    // m_document still holds the online map's tables, so the key has to be removed when none is
    // left; otherwise the package would point back to the service.
    if (keptTables.isEmpty())
        document.remove(QStringLiteral("tables"));
    else
        document.insert(QStringLiteral("tables"), keptTables);
    const auto info = m_parameters->itemInfo();
    QJsonObject item;
    if (info) {
        item.insert(QStringLiteral("title"), info->title());
        item.insert(QStringLiteral("description"), info->description());
        item.insert(QStringLiteral("snippet"), info->snippet());
        item.insert(QStringLiteral("tags"), QJsonArray::fromStringList(info->tags()));
    }
    const QJsonObject description { { QStringLiteral("version"), QStringLiteral("1") },
        { QStringLiteral("item"), item },
        { QStringLiteral("maps"), QJsonArray { QStringLiteral("map.json") } } };
    QDir().mkpath(m_directory);
    const QDir directory(m_directory);
    const QList<QPair<QString, QByteArray>> files {
        { directory.filePath(QStringLiteral("map.json")), QJsonDocument(document).toJson() },
        { directory.filePath(QStringLiteral("package.json")), QJsonDocument(description).toJson() },
    };
    for (const auto &file : files) {
        QSaveFile out(file.first);
        // QSaveFile replaces the old file only at commit. If writing fails, a map.json or
        // package.json from an earlier run is not left half overwritten.
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size()
            || !out.commit()) {
            failWork(QStringLiteral("The offline map could not be written to %1")
                         .arg(QDir::toNativeSeparators(file.first)));
            return;
        }
        // Listed at once, so that a failure with the second file or with loading the package
        // removes this one as well.
        m_written.append(file.first);
    }
    setProgress(95);
    // The package is loaded from the folder before the job succeeds. This shows that what was
    // written can be read, and the result hands out a package that is already loaded.
    auto package = std::make_shared<MobileMapPackageImpl>(m_directory);
    QPointer<GenerateOfflineMapJobImpl> self(this);
    const int run = currentRun();
    const auto layerErrors = m_layerErrors;
    const auto tableErrors = m_tableErrors;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(package.get(), &MobileMapPackageImpl::doneLoading, this,
        [self, run, connection, package, layerErrors, tableErrors](const std::shared_ptr<ErrorImpl> &error) {
            // The slot holds the package and the package holds the slot, so the connection is cut
            // as soon as loading ends.
            disconnect(*connection);
            // A job cancelled while the package was loading must not succeed afterwards.
            if (!self || !self->isRun(run))
                return;
            if (error) {
                self->failWork(QStringLiteral("The offline map could not be read: %1").arg(error->message()));
                return;
            }
            self->m_result
                = std::make_shared<GenerateOfflineMapResultImpl>(package, layerErrors, tableErrors);
            self->setRequestInFlight(false);
            self->setProgress(100);
            self->succeed();
        });
    package->load();
}

bool GenerateOfflineMapJobImpl::cancelWork()
{
    // Ended first, so that answers still on their way find a run that is no longer current.
    endRun();
    // A restored job did not write its earlier exports itself, but they are its output all the same.
    for (const Finished &finished : std::as_const(m_finished)) {
        const QString file = QDir(m_directory).filePath(finished.file);
        // m_written is not part of the saved JSON, so a restored job has to collect its earlier
        // files from m_finished. Only regular files are added; a folder or a link of that name is
        // left alone.
        if (!m_written.contains(file) && QFileInfo(file).isFile() && !QFileInfo(file).isSymLink())
            m_written.append(file);
    }
    failWork(QStringLiteral("Job cancelled"));
    return true;
}

// The common end of each failure and of a cancel: stops the export at work, deletes the files the
// job wrote and then reports the message. Callers have to return right after it.
void GenerateOfflineMapJobImpl::failWork(const QString &message)
{
    // An export at work stops and removes what it staged.
    if (const auto job = std::exchange(m_exportJob, nullptr)) {
        // The run ends before the cancel, because cancelling can bring jobDone at once. Its slot
        // would then call exportDone and start the next export in a job that is failing.
        endRun();
        job->cancel();
        // Its request to stop the service's job ends with it: it stays until that request has ended.
        m_stoppingJobs.append(job);
        QPointer<GenerateOfflineMapJobImpl> self(this);
        // The wait is one second longer than the time limit for the server's cancel, so the
        // request is over before the last reference goes.
        QTimer::singleShot(ServerCancelTimeoutMs + 1000, this, [self, job] {
            if (self)
                self->m_stoppingJobs.removeOne(job);
        });
    }
    m_exportTask.reset();
    for (const QString &file : std::as_const(m_written))
        QFile::remove(file);
    m_written.clear();
    // rmdir removes only an empty folder, so one in which somebody else has put a file stays. A
    // folder that was there before the job is not removed at all.
    if (m_madeFolder && !m_directory.isEmpty())
        QDir().rmdir(m_directory);
    // Emptied so that a failed job, when saved, offers no earlier exports to a later run.
    m_finished.clear();
    m_failed.clear();
    setRequestInFlight(false);
    fail(message);
}

void GenerateOfflineMapJobImpl::refresh(const std::function<void(bool)> &done)
{
    // The work runs here: there is no server job to ask.
    done(false);
}

namespace {

// The order is fixed: writeJson pairs the keys with its texts by position, and readJson takes
// texts[0] to texts[4] in the same order.
const QStringList omtItemTexts { QStringLiteral("title"), QStringLiteral("description"),
    QStringLiteral("snippet"), QStringLiteral("accessInformation"), QStringLiteral("termsOfUse") };

// Larger texts and lists in a saved job are refused.
constexpr int omtMaximumText = 64 * 1024;
// Also the limit for the saved lists of overrides, finished exports and failed exports.
constexpr int omtMaximumTags = 1000;

// The kind (0-2) and service of a saved export, finished or failed.
bool omtReadExportEntry(const QJsonObject &entry, int *type, QString *service)
{
    const QJsonValue kind = entry.value(QStringLiteral("type"));
    const QJsonValue url = entry.value(QStringLiteral("serviceUrl"));
    // Checked as a double because toInt gives 0 for 1.5, which would pass as a geodatabase. The
    // outputs are set only when the whole entry is good.
    if (!kind.isDouble() || kind.toDouble() != std::floor(kind.toDouble()) || kind.toDouble() < 0
        || kind.toDouble() > 2 || !url.isString() || url.toString().size() > omtMaximumText)
        return false;
    *type = kind.toInt();
    *service = url.toString();
    return true;
}

bool omtScale(const QJsonValue &value, double *scale)
{
    // An absent scale is fine and leaves the caller's value alone. Text, null, negative and
    // infinite values are refused.
    if (value.isUndefined())
        return true;
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0)
        return false;
    *scale = value.toDouble();
    return true;
}

// The overrides of a saved job: [{"type", "serviceUrl", "parameters"}], each parameters of its type. Any
// entry that does not read refuses the whole.
bool omtReadOverrides(const QJsonArray &saved, std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> *out)
{
    if (saved.size() > omtMaximumTags)
        return false;
    OfflineParametersMap<GenerateGeodatabaseParametersImpl> geodatabases;
    OfflineParametersMap<ExportVectorTilesParametersImpl> vectorTiles;
    OfflineParametersMap<ExportTileCacheParametersImpl> tiles;
    for (const QJsonValue &value : saved) {
        const QJsonObject entry = value.toObject();
        const QJsonValue type = entry.value(QStringLiteral("type"));
        const QJsonValue url = entry.value(QStringLiteral("serviceUrl"));
        const QJsonObject parameters = entry.value(QStringLiteral("parameters")).toObject();
        if (!type.isDouble() || !url.isString() || url.toString().size() > omtMaximumText)
            return false;
        // A type such as 1.5 is passed on as -1 and not as toInt's fallback 0, which is a valid
        // type. Strict parsing makes a malformed address invalid where the default mode would try
        // to repair it.
        const auto key = OfflineMapParametersKeyImpl::forService(
            type.toDouble() == std::floor(type.toDouble()) ? type.toInt() : -1,
            QUrl(url.toString(), QUrl::StrictMode));
        if (!key)
            return false;
        bool read = false;
        if (key->type() == 0) {
            const auto generate = GenerateGeodatabaseParametersImpl::fromJsonObject(parameters);
            // emplace reports false for a key that is already there, so two entries for the same
            // type and service refuse the whole list; neither silently wins.
            read = generate && geodatabases.emplace(key, generate).second;
        } else if (key->type() == 1) {
            const auto vector = ExportVectorTilesParametersImpl::fromJsonObject(parameters);
            read = vector && vectorTiles.emplace(key, vector).second;
        } else {
            const auto tile = ExportTileCacheParametersImpl::fromJsonObject(parameters);
            read = tile && tiles.emplace(key, tile).second;
        }
        if (!read)
            return false;
    }
    *out = std::make_shared<GenerateOfflineMapParameterOverridesImpl>();
    (*out)->setGenerateGeodatabaseParameters(geodatabases);
    (*out)->setExportVectorTilesParameters(vectorTiles);
    (*out)->setExportTileCacheParameters(tiles);
    return true;
}

} // namespace

void GenerateOfflineMapJobImpl::writeJson(QJsonObject &json) const
{
    json.insert(QStringLiteral("downloadDirectoryPath"), m_directory);
    // The "exportsDone" array is also the mark of a job that has begun, because readJson sets
    // m_begun from its presence. It is therefore written even when it is empty.
    if (m_begun) {
        QJsonArray exports;
        for (const Finished &finished : m_finished) {
            exports.append(QJsonObject { { QStringLiteral("type"), finished.type },
                { QStringLiteral("serviceUrl"), finished.service },
                { QStringLiteral("file"), finished.file } });
        }
        json.insert(QStringLiteral("exportsDone"), exports);
        QJsonArray failures;
        for (const Failed &failed : m_failed) {
            failures.append(QJsonObject { { QStringLiteral("type"), failed.type },
                { QStringLiteral("serviceUrl"), failed.service },
                { QStringLiteral("error"), failed.error } });
        }
        json.insert(QStringLiteral("exportsFailed"), failures);
        json.insert(QStringLiteral("madeFolder"), m_madeFolder);
    }
    if (m_onlineMap)
        json.insert(QStringLiteral("onlineMap"), m_onlineMap->toJsonObject());
    if (m_overrides) {
        // A restored job exports with the same parameters. Tile parameters without an area export
        // nothing, so they are not kept.
        QJsonArray overrides;
        const auto keep = [&overrides](const auto &map, int type) {
            // Ordered by the address as written, one entry per address: keys that differ only in what
            // the address loses here (a query, user information) would otherwise come back in another
            // order, or twice, which refuses the whole JSON.
            std::map<QString, QJsonObject> written;
            for (const auto &entry : map) {
                if (!entry.first || !entry.second || entry.first->type() != type)
                    continue;
                // Decided at compile time: parameters of a geodatabase are kept with or without an
                // area, and only the two tile kinds are tested for one.
                if constexpr (!std::is_same_v<std::decay_t<decltype(*entry.second)>,
                                  GenerateGeodatabaseParametersImpl>) {
                    if (!entry.second->areaOfInterest())
                        continue;
                }
                // As the saved map names the service: without user information or query (a token).
                const QString url
                    = entry.first->serviceUrl()
                          .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                          .toString(QUrl::FullyEncoded);
                // For two keys with the same shortened address the first one in the map's order is
                // kept and the later one is dropped.
                written.emplace(url,
                    QJsonObject { { QStringLiteral("type"), type }, { QStringLiteral("serviceUrl"), url },
                        { QStringLiteral("parameters"), entry.second->toJsonObject() } });
            }
            for (const auto &entry : written)
                overrides.append(entry.second);
        };
        // The numbers are the key types, and they have to match the kind of parameters that
        // omtReadOverrides reads for each type.
        keep(m_overrides->generateGeodatabaseParameters(), 0);
        keep(m_overrides->exportVectorTilesParameters(), 1);
        keep(m_overrides->exportTileCacheParameters(), 2);
        json.insert(QStringLiteral("overrides"), overrides);
    }
    if (!m_parameters)
        return;
    json.insert(QStringLiteral("includeBasemap"), m_parameters->isIncludeBasemap());
    json.insert(QStringLiteral("continueOnErrors"), m_parameters->isContinueOnErrors());
    json.insert(QStringLiteral("minScale"), m_parameters->minScale());
    json.insert(QStringLiteral("maxScale"), m_parameters->maxScale());
    json.insert(QStringLiteral("attachmentSyncDirection"), m_parameters->attachmentSyncDirection());
    json.insert(QStringLiteral("definitionExpressionFilterEnabled"),
        m_parameters->isDefinitionExpressionFilterEnabled());
    json.insert(QStringLiteral("returnLayerAttachmentOption"), m_parameters->returnLayerAttachmentOption());
    json.insert(QStringLiteral("returnSchemaOnlyForEditableLayers"),
        m_parameters->isReturnSchemaOnlyForEditableLayers());
    json.insert(QStringLiteral("destinationTableRowFilter"), m_parameters->destinationTableRowFilter());
    if (const auto area = m_parameters->areaOfInterest()) {
        QJsonObject geometry;
        // A geometry that does not parse is left out. readJson accepts a missing area but refuses
        // a broken one, so the rest of the saved job can still be read.
        if (MapDocument::parse(area->toJson().toUtf8(), &geometry))
            json.insert(QStringLiteral("areaOfInterest"), geometry);
    }
    if (const auto info = m_parameters->itemInfo()) {
        const QStringList texts { info->title(), info->description(), info->snippet(),
            info->accessInformation(), info->termsOfUse() };
        QJsonObject item;
        for (int i = 0; i < omtItemTexts.size(); ++i)
            item.insert(omtItemTexts[i], texts[i]);
        item.insert(QStringLiteral("tags"), QJsonArray::fromStringList(info->tags()));
        json.insert(QStringLiteral("itemInfo"), item);
    }
}

bool GenerateOfflineMapJobImpl::readJson(const QJsonObject &json)
{
    // A saved job is outside input: a local folder, a map document and plain values, never a credential
    // (the app gives it again).
    const QString directory = json.value(QStringLiteral("downloadDirectoryPath")).toString();
    // The path has to be absolute because the current directory may be another one when the job is
    // restored.
    if (directory.isEmpty() || !QDir::isAbsolutePath(directory) || directory.size() > 4096)
        return false;
    const QJsonValue map = json.value(QStringLiteral("onlineMap"));
    if (!map.isObject())
        return false;
    auto onlineMap = MapImpl::fromJson(QString::fromUtf8(QJsonDocument(map.toObject()).toJson()));
    if (!onlineMap)
        return false;
    auto parameters = std::make_shared<GenerateOfflineMapParametersImpl>();
    // Starts at 0, which stays in place when the saved job has no scale.
    double minScale = 0;
    double maxScale = 0;
    if (!omtScale(json.value(QStringLiteral("minScale")), &minScale)
        || !omtScale(json.value(QStringLiteral("maxScale")), &maxScale))
        return false;
    parameters->setMinScale(minScale);
    parameters->setMaxScale(maxScale);
    parameters->setIncludeBasemap(json.value(QStringLiteral("includeBasemap")).toBool(true));
    parameters->setContinueOnErrors(json.value(QStringLiteral("continueOnErrors")).toBool(false));
    parameters->setDefinitionExpressionFilterEnabled(
        json.value(QStringLiteral("definitionExpressionFilterEnabled")).toBool(true));
    parameters->setReturnSchemaOnlyForEditableLayers(
        json.value(QStringLiteral("returnSchemaOnlyForEditableLayers")).toBool(false));
    // Reads a number from 0 to last, both included. With last 1, the values 0 and 1 pass and 2
    // does not. A missing key takes the fallback, while text or a fraction becomes -1 and is
    // refused.
    const auto choice = [&json](const QString &key, int fallback, int last, int *value) {
        const QJsonValue saved = json.value(key);
        *value = saved.isUndefined() ? fallback : saved.toInt(-1);
        return *value >= 0 && *value <= last;
    };
    int attachments = 0;
    int layerAttachments = 0;
    int rowFilter = 0;
    if (!choice(
            QStringLiteral("attachmentSyncDirection"), parameters->attachmentSyncDirection(), 2, &attachments)
        || !choice(QStringLiteral("returnLayerAttachmentOption"), parameters->returnLayerAttachmentOption(),
            3, &layerAttachments)
        || !choice(QStringLiteral("destinationTableRowFilter"), parameters->destinationTableRowFilter(), 1,
            &rowFilter))
        return false;
    parameters->setAttachmentSyncDirection(attachments);
    parameters->setReturnLayerAttachmentOption(layerAttachments);
    parameters->setDestinationTableRowFilter(rowFilter);
    const QJsonValue area = json.value(QStringLiteral("areaOfInterest"));
    // A job may be saved without an area, so a missing key is fine. Any other value that is no
    // object, null included, refuses the whole JSON; item info, overrides and the export lists
    // follow the same rule.
    if (area.isObject()) {
        auto geometry = GeometryImpl::fromJson(QString::fromUtf8(QJsonDocument(area.toObject()).toJson()));
        if (!geometry)
            return false;
        parameters->setAreaOfInterest(geometry);
    } else if (!area.isUndefined()) {
        return false;
    }
    const QJsonValue item = json.value(QStringLiteral("itemInfo"));
    if (item.isObject()) {
        auto info = std::make_shared<OfflineMapItemInfoImpl>();
        QStringList texts;
        for (const QString &key : omtItemTexts) {
            const QJsonValue text = item.toObject().value(key);
            // A missing text is taken as empty, but one of another type or beyond the limit
            // refuses the job.
            if (!(text.isString() || text.isUndefined()) || text.toString().size() > omtMaximumText)
                return false;
            texts.append(text.toString());
        }
        info->setTitle(texts[0]);
        info->setDescription(texts[1]);
        info->setSnippet(texts[2]);
        info->setAccessInformation(texts[3]);
        info->setTermsOfUse(texts[4]);
        const QJsonArray tags = item.toObject().value(QStringLiteral("tags")).toArray();
        if (tags.size() > omtMaximumTags)
            return false;
        QStringList tagList;
        for (const QJsonValue &tag : tags) {
            if (!tag.isString() || tag.toString().size() > omtMaximumText)
                return false;
            tagList.append(tag.toString());
        }
        info->setTags(tagList);
        parameters->setItemInfo(info);
    } else if (!item.isUndefined()) {
        return false;
    }
    std::shared_ptr<GenerateOfflineMapParameterOverridesImpl> overrides;
    const QJsonValue saved = json.value(QStringLiteral("overrides"));
    if (saved.isArray()) {
        if (!omtReadOverrides(saved.toArray(), &overrides))
            return false;
    } else if (!saved.isUndefined()) {
        return false;
    }
    // The exports an earlier run finished: files of the names the job gives, in its folder.
    QList<Finished> finished;
    const QJsonValue exports = json.value(QStringLiteral("exportsDone"));
    if (exports.isArray()) {
        if (exports.toArray().size() > omtMaximumTags)
            return false;
        for (const QJsonValue &value : exports.toArray()) {
            const QJsonObject entry = value.toObject();
            int type = 0;
            QString service;
            const QJsonValue file = entry.value(QStringLiteral("file"));
            // The name has to be one the job gives to this type, without a staging ending. This
            // matters because the files are later read, overwritten or deleted by these names:
            // "data1.geodatabase" passes for type 0, "data1.geodatabase.part" and
            // "../data1.geodatabase" do not.
            if (!omtReadExportEntry(entry, &type, &service) || !file.isString()
                || !omtIsExportName(file.toString(), type, false))
                return false;
            finished.append({ type, service, file.toString() });
        }
    } else if (!exports.isUndefined()) {
        return false;
    }
    // Exports that failed; older jobs do not name them.
    QList<Failed> failures;
    const QJsonValue failed = json.value(QStringLiteral("exportsFailed"));
    if (failed.isArray()) {
        // writeJson writes both lists together, so failures without a list of finished exports do
        // not come from a saved job.
        if (failed.toArray().size() > omtMaximumTags || !exports.isArray())
            return false;
        for (const QJsonValue &value : failed.toArray()) {
            const QJsonObject entry = value.toObject();
            int type = 0;
            QString service;
            const QJsonValue error = entry.value(QStringLiteral("error"));
            // An empty reason is refused because nextExport tells an earlier failure by a reason
            // that is not empty. With an empty one the export would simply be tried again.
            if (!omtReadExportEntry(entry, &type, &service) || !error.isString() || error.toString().isEmpty()
                || error.toString().size() > omtMaximumError)
                return false;
            failures.append({ type, service, error.toString() });
        }
    } else if (!failed.isUndefined()) {
        return false;
    }
    // The members are set only after the last check, so a refused JSON leaves the job as it was.
    m_failed = failures;
    m_begun = exports.isArray();
    // Counts only together with a begun job. It gives failWork the right to remove the folder,
    // once that is empty, just as in the run that made it.
    m_madeFolder = m_begun && json.value(QStringLiteral("madeFolder")).toBool(false);
    m_finished = finished;
    m_directory = QDir::cleanPath(directory);
    m_onlineMap = onlineMap;
    m_parameters = parameters;
    m_overrides = overrides;
    return true;
}

} // namespace QGVImpl
