/*
 * Keeps mosaic datasets, named lists of raster files with their extents and cell sizes, in two
 * tables of an SQLite file, and draws one dataset as a single raster. The free functions do the
 * file work on plain values and open a connection of their own per call, so they can run on a
 * worker thread. Loading and adding go through them in the background and come back to the object
 * through a QPointer, while create, remove and tableNames work directly on the calling thread. A
 * raster must be loaded before rasters can be added to it, and a successful add reads the dataset
 * again so that the new rows are drawn.
 */
#include "MosaicDatasetRasterImpl.h"
#include "FileUtility.h"

#include "AddRastersParametersImpl.h"
#include "ErrorImpl.h"
#include "GeodatabaseImpl.h"
#include "SpatialReferenceImpl.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <QThreadPool>

#include <sqlite3.h>

namespace QGVImpl {

namespace {

Q_LOGGING_CATEGORY(mosaicLog, "Qelvo.TerrikRuntime.Core.MosaicDataset")

// Mosaic files come from outside: never trust their schema, and keep values small.
constexpr int mosaicValueLimit = 1 << 20;

// One SQLite connection that lives as long as the call that opens it. Because a single thread uses
// it, it is opened without SQLite's own mutex.
struct MosaicDb
{
    sqlite3 *db = nullptr;
    // A failed open usually still leaves a handle to close, and closing null does nothing, so this
    // holds for each outcome of open().
    ~MosaicDb() { sqlite3_close(db); }

    // A write open creates a missing file, while a read-only open fails on one. Callers that must
    // not create a file have to test for it first.
    bool open(const QString &path, bool write, QString *error)
    {
        const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
            return false;
        }
        // Without extended codes a duplicate name would come back as the plain SQLITE_CONSTRAINT
        // (19), and create() could not recognise SQLITE_CONSTRAINT_UNIQUE (2067).
        sqlite3_extended_result_codes(db, 1);
        // With trusted schema off, views and triggers stored in the file may not call functions
        // with side effects; defensive mode stops SQL from damaging the file's internal
        // structures.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        SqliteWork::bound(db);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, mosaicValueLimit);
        // Waits up to five seconds for a lock held by another connection before a statement fails
        // as busy.
        sqlite3_busy_timeout(db, 5000);
        // SQLite leaves foreign keys off by default on each new connection. Without this, removing
        // a dataset would leave its raster rows behind, because ON DELETE CASCADE would not act.
        return exec("PRAGMA foreign_keys = ON", error);
    }

    bool exec(const char *sql, QString *error)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }

    QString message() const { return QString::fromUtf8(sqlite3_errmsg(db)); }

    // False with SQLite's reason in error when the file cannot be read at all.
    bool hasSchema(QString *error = nullptr)
    {
        sqlite3_stmt *statement = nullptr;
        int count = 0;
        // Starting as an error makes a failed prepare take the same path as a failed step. False
        // with an empty error therefore means that the file could be read but lacks at least one
        // of the two tables.
        int step = SQLITE_ERROR;
        if (sqlite3_prepare_v2(db,
                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                "('qelvo_mosaic_datasets', 'qelvo_mosaic_rasters')",
                -1, &statement, nullptr)
            == SQLITE_OK)
            step = sqlite3_step(statement);
        if (step == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        else if (error)
            *error = message();
        // The statement is still null when the prepare failed; finalizing null does nothing.
        sqlite3_finalize(statement);
        return count == 2;
    }
};

// Names are unique without regard to ASCII case, so "Dem" and "dem" cannot both exist.
// AUTOINCREMENT never hands out an id again, which lets ORDER BY id stand for the order of adding.
// The cascade ties the life of a raster row to its dataset.
const char mosaicSchema[]
    = "CREATE TABLE IF NOT EXISTS qelvo_mosaic_datasets ("
      "id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE COLLATE NOCASE, "
      "srs_wkid INTEGER NOT NULL DEFAULT 0, srs_wkt TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE IF NOT EXISTS qelvo_mosaic_rasters ("
      "id INTEGER PRIMARY KEY AUTOINCREMENT, dataset_id INTEGER NOT NULL "
      "REFERENCES qelvo_mosaic_datasets(id) ON DELETE CASCADE, path TEXT NOT NULL, "
      "min_x REAL NOT NULL, min_y REAL NOT NULL, max_x REAL NOT NULL, max_y REAL NOT NULL, "
      "cell_x REAL NOT NULL, cell_y REAL NOT NULL, bands INTEGER NOT NULL)";

// A dataset's row id and spatial reference. A wkid above 0 names the reference by number,
// otherwise the text may describe it; 0 with an empty text means that none was given. The id stays
// -1 until mosaicFind fills it.
struct MosaicDataset
{
    qint64 id = -1;
    int wkid = 0;
    QString wkt;
};

// Finds the dataset; false with a reason when the file has none of that name.
bool mosaicFind(
    MosaicDb &db, const QString &path, const QString &name, MosaicDataset *dataset, QString *error)
{
    QString reason;
    // An empty reason separates a readable file without mosaic tables from one that SQLite could
    // not read, so each gets its own message.
    if (!db.hasSchema(&reason)) {
        *error = reason.isEmpty() ? QStringLiteral("%1 holds no mosaic datasets").arg(path) : reason;
        return false;
    }
    // The comparison uses the column's NOCASE collation: "DEM" finds a dataset created as "Dem".
    SqliteStatement find(db.db, "SELECT id, srs_wkid, srs_wkt FROM qelvo_mosaic_datasets WHERE name = ?1");
    if (!find.ok()) {
        *error = db.message();
        return false;
    }
    find.bindText(1, name);
    if (sqlite3_step(find.get()) != SQLITE_ROW) {
        *error = QStringLiteral("%1 holds no mosaic dataset named %2").arg(path, name);
        return false;
    }
    dataset->id = sqlite3_column_int64(find.get(), 0);
    dataset->wkid = sqlite3_column_int(find.get(), 1);
    dataset->wkt = find.text(2);
    return true;
}

// The dataset's raster files as absolute paths, in the order they were added.
bool mosaicFiles(MosaicDb &db, const QString &path, qint64 id, QStringList *files, QString *error)
{
    SqliteStatement rows(db.db, "SELECT path FROM qelvo_mosaic_rasters WHERE dataset_id = ?1 ORDER BY id");
    if (!rows.ok()) {
        *error = db.message();
        return false;
    }
    sqlite3_bind_int64(rows.get(), 1, id);
    // Stored relative paths count from the mosaic file's folder, not from the working directory,
    // so the file and its rasters can be moved together. With the mosaic in /data, "tiles/a.tif"
    // becomes /data/tiles/a.tif; an absolute path stays as it is.
    const QDir folder = QFileInfo(path).absoluteDir();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW)
        files->append(QDir::cleanPath(folder.absoluteFilePath(rows.text(0))));
    // The loop also ends on a read error. Only SQLITE_DONE proves that the list is complete, so
    // anything else fails the call even though files may already hold some entries.
    if (step != SQLITE_DONE) {
        *error = db.message();
        return false;
    }
    return true;
}

// The outcome of a read: content on success, empty for a dataset without rows, or else an error.
// Callers have to test empty before they take missing content for a failure.
struct MosaicLoadResult
{
    std::shared_ptr<RasterContent> content;
    // A dataset without rows loads, with nothing to draw.
    bool empty = false;
    QString error;
};

// Reads a dataset from its file into drawable content. It takes only strings and touches no raster
// object, because loadContent runs it on a pool thread and mosaicAdd calls it from its own work.
MosaicLoadResult mosaicRead(const QString &path, const QString &name)
{
    MosaicLoadResult result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("no mosaic file");
        return result;
    }
    if (!QFileInfo(path).isFile()) {
        result.error = QStringLiteral("no such file: %1").arg(path);
        return result;
    }
    if (name.isEmpty()) {
        result.error = QStringLiteral("no mosaic dataset name");
        return result;
    }
    MosaicDb db;
    MosaicDataset dataset;
    QStringList files;
    // The order matters: mosaicFiles needs the id that mosaicFind fills in. The first step that
    // fails has already written its reason and stops the rest.
    if (!db.open(path, false, &result.error) || !mosaicFind(db, path, name, &dataset, &result.error)
        || !mosaicFiles(db, path, dataset.id, &files, &result.error))
        return result;
    if (files.isEmpty()) {
        result.empty = true;
        return result;
    }
    auto content = std::make_shared<RasterContent>();
    // The content is handed over only after a successful read, so a half-filled one never leaves
    // this function.
    if (GdalAccess::readMosaic(files, content.get(), &result.error))
        result.content = content;
    return result;
}

// What an add reports. Skipped files do not fail it as long as at least one other file can be
// added; reread holds the dataset as read after the commit.
struct MosaicAddResult
{
    QString error;
    QStringList skipped;
    MosaicLoadResult reread;
};

// The files an add names: a folder's matching files, or the lines of a list file.
bool mosaicInputs(const AddRastersParametersImpl &parameters, QStringList *files, QString *error)
{
    // An input file takes precedence: when one is set, the directory and the filter are not looked
    // at.
    if (!parameters.inputFile().isEmpty()) {
        QFile list(parameters.inputFile());
        if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
            *error = QStringLiteral("Cannot read the input file %1").arg(parameters.inputFile());
            return false;
        }
        // Relative entries count from the list file's own folder. Trimming also removes the
        // carriage return of Windows line ends, and blank lines are passed over.
        const QDir base = QFileInfo(parameters.inputFile()).absoluteDir();
        // A list file of raster paths is short; a huge one is not a list.
        for (const QByteArray &line : FileUtility::readAtMost(list, mosaicValueLimit).split('\n')) {
            const QString entry = QString::fromUtf8(line).trimmed();
            if (!entry.isEmpty())
                files->append(QDir::cleanPath(base.absoluteFilePath(entry)));
        }
        return true;
    }
    const QString directory = parameters.inputDirectory();
    if (directory.isEmpty() || !QFileInfo(directory).isDir()) {
        *error = QStringLiteral("The input directory does not exist: %1").arg(directory);
        return false;
    }
    // An empty filter list matches each file. Subfolders are not searched, and sorting by name
    // gives the new rows a repeatable order.
    const QStringList filters
        = parameters.filter().isEmpty() ? QStringList() : QStringList { parameters.filter() };
    const QDir folder(directory);
    for (const QString &entry : folder.entryList(filters, QDir::Files, QDir::Name))
        files->append(folder.absoluteFilePath(entry));
    return true;
}

// Gives the path to store for a raster: relative when it lies at or below the mosaic's folder,
// otherwise absolute. For /data/m.db, /data/tiles/a.tif is stored as "tiles/a.tif", while
// /other/a.tif would be "../other/a.tif" and so keeps its full path. mosaicFiles turns both forms
// back into absolute paths.
QString mosaicStoredPath(const QString &mosaicPath, const QString &file)
{
    const QDir folder = QFileInfo(mosaicPath).absoluteDir();
    const QString relative = folder.relativeFilePath(file);
    return relative.startsWith(QLatin1String("..")) ? QFileInfo(file).absoluteFilePath() : relative;
}

// Adds the named files to a dataset in two phases: each file is described first, then all rows are
// written in one transaction. The slow reading of rasters thus happens without holding the write
// lock, and other users of the file are not kept waiting.
MosaicAddResult mosaicAdd(const QString &path, const QString &name,
    const std::shared_ptr<const AddRastersParametersImpl> &parameters, const TaskCancel &cancel)
{
    MosaicAddResult result;
    QStringList inputs;
    if (!mosaicInputs(*parameters, &inputs, &result.error))
        return result;
    MosaicDb db;
    MosaicDataset dataset;
    if (!db.open(path, true, &result.error) || !mosaicFind(db, path, name, &dataset, &result.error))
        return result;
    QList<MosaicItem> items;
    for (const QString &input : inputs) {
        // Cancelling is tested only here, before the transaction begins, so a cancelled add writes
        // no rows.
        if (cancel.isCancelled())
            return result;
        MosaicItem item;
        QString reason;
        // The file is described against the dataset's spatial reference. One that fails is noted
        // with its reason and the loop goes on to the next.
        if (GdalAccess::describe(input, dataset.wkt, dataset.wkid, &item, &reason))
            items.append(item);
        else
            result.skipped.append(QStringLiteral("%1 (%2)").arg(input, reason));
    }
    if (items.isEmpty()) {
        result.error = QStringLiteral("No rasters were added to %1").arg(name);
        return result;
    }
    // IMMEDIATE takes the write lock at once, so a busy file shows up here and not halfway through
    // the inserts.
    if (!db.exec("BEGIN IMMEDIATE", &result.error))
        return result;
    SqliteStatement insert(db.db,
        "INSERT INTO qelvo_mosaic_rasters (dataset_id, path, min_x, min_y, max_x, max_y, cell_x, cell_y, "
        "bands) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    bool ok = insert.ok();
    for (const MosaicItem &item : items) {
        if (!ok)
            break;
        // A statement that has been stepped must be reset before it takes new values; on the first
        // pass this does nothing. Old bindings need no clearing, since all nine parameters are
        // bound again for each row.
        sqlite3_reset(insert.get());
        sqlite3_bind_int64(insert.get(), 1, dataset.id);
        insert.bindText(2, mosaicStoredPath(path, item.path));
        const double values[] = { item.xMin, item.yMin, item.xMax, item.yMax, item.cellX, item.cellY };
        // The values fill parameters 3 to 8 in the order of the column list: i = 0 binds xMin to
        // ?3 and i = 5 binds cellY to ?8.
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_double(insert.get(), 3 + i, values[i]);
        sqlite3_bind_int(insert.get(), 9, item.bands);
        ok = sqlite3_step(insert.get()) == SQLITE_DONE;
    }
    // After a failed insert the commit is not tried, and the rollback discards the rows already
    // inserted: either all described files go in or none does.
    if (!ok || !db.exec("COMMIT", &result.error)) {
        // A failed COMMIT has already set the error, a failed insert has not. Its message has to
        // be fetched before ROLLBACK runs, because that statement replaces the connection's last
        // message.
        if (result.error.isEmpty())
            result.error = db.message();
        QString ignored;
        db.exec("ROLLBACK", &ignored);
        return result;
    }
    sqlite3_close(db.db);
    db.db = nullptr;
    // Reads the whole dataset again, old rows and new, while still on the worker, so the raster
    // object only has to take over the finished content.
    result.reread = mosaicRead(path, name);
    return result;
}

// Refuses an empty name or one made of white space only. Other names are stored as given, with
// spaces at either end kept.
bool mosaicCheckName(const QString &name, QString *error)
{
    if (name.trimmed().isEmpty()) {
        *error = QStringLiteral("A mosaic dataset needs a name");
        return false;
    }
    return true;
}

// Lets callers of the public functions pass null when they do not want the reason.
void mosaicSetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

MosaicDatasetRasterImpl::MosaicDatasetRasterImpl() = default;

MosaicDatasetRasterImpl::MosaicDatasetRasterImpl(const QString &path, const QString &tableName)
    : RasterImpl(path)
    , m_tableName(tableName)
{ }

MosaicDatasetRasterImpl::~MosaicDatasetRasterImpl() = default;

void MosaicDatasetRasterImpl::loadContent(const LoadDone &done)
{
    // The path and the name are copied here because the pool thread must not touch this object,
    // which may be destroyed while the file is being read.
    const QString path = this->path();
    const QString name = m_tableName;
    QPointer<MosaicDatasetRasterImpl> self(this);
    QThreadPool::globalInstance()->start([self, path, name, done] {
        const MosaicLoadResult result = mosaicRead(path, name);
        // The result goes back through the application object's event loop, and the QPointer is
        // tested only after that hop. If the raster is gone by then, done is not called.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done, result] {
                if (!self)
                    return;
                // A dataset without rows counts as a successful load, which matters for a newly
                // created one: it has to be loaded before the first rasters can be added.
                if (result.empty)
                    done(nullptr);
                else
                    self->finishLoad(done, result.content, result.error);
            },
            Qt::QueuedConnection);
    });
}

std::shared_ptr<TaskWatcherImpl> MosaicDatasetRasterImpl::addRasters(
    const std::shared_ptr<AddRastersParametersImpl> &parameters)
{
    // Null parameters start no task, so no addRastersCompleted follows.
    if (!parameters)
        return nullptr;
    QString refusal;
    if (parameters->addRastersParametersType() != 0)
        refusal = QStringLiteral("Frame camera rasters are not supported by this core");
    else if (loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        refusal = QStringLiteral("The mosaic dataset raster must be loaded before rasters are added");
    QPointer<MosaicDatasetRasterImpl> self(this);
    // A refusal also runs as a task, so the caller gets a watcher and hears the reason through
    // addRastersCompleted, just as for a failed add.
    if (!refusal.isEmpty()) {
        return TaskWatcherImpl::start(this, [self, refusal](const QUuid &taskId) {
            if (self)
                emit self->addRastersCompleted(taskId,
                    std::make_shared<ErrorImpl>(
                        refusal, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        });
    }
    // The worker gets a copy: the parameters object stays on this thread.
    auto copy = std::make_shared<AddRastersParametersImpl>();
    copy->setFilter(parameters->filter());
    copy->setInputDirectory(parameters->inputDirectory());
    copy->setInputFile(parameters->inputFile());
    const std::shared_ptr<const AddRastersParametersImpl> input = copy;
    const QString path = this->path();
    const QString name = m_tableName;
    return TaskWatcherImpl::startWork<MosaicAddResult>(
        this, [path, name, input](const TaskCancel &cancel) { return mosaicAdd(path, name, input, cancel); },
        [self](const QUuid &taskId, MosaicAddResult &result) {
            if (!self)
                return;
            for (const QString &skipped : result.skipped)
                qCWarning(mosaicLog, "Skipped a file the mosaic dataset cannot add: %s", qPrintable(skipped));
            // The load has already been reported, so finishLoad gets a callback that does nothing.
            // This comes before the signal, so a listener already finds the new content.
            if (result.error.isEmpty() && result.reread.content) {
                // The dataset now draws its new rows too.
                self->finishLoad([](const std::shared_ptr<ErrorImpl> &) {}, result.reread.content, QString());
            }
            // A null error means success. Skipped files appear only in the log, not in the signal.
            emit self->addRastersCompleted(taskId,
                result.error.isEmpty()
                    ? nullptr
                    : std::make_shared<ErrorImpl>(result.error,
                        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        });
}

// Adds an empty dataset to the file, creating the file and the tables where needed, and returns a
// raster for it that is not loaded yet. The tables and the new row share one transaction, so a
// failed insert does not leave new tables behind.
std::shared_ptr<MosaicDatasetRasterImpl> MosaicDatasetRasterImpl::create(const QString &path,
    const QString &name, const std::shared_ptr<SpatialReferenceImpl> &reference, QString *error)
{
    QString reason;
    if (path.isEmpty()) {
        mosaicSetError(error, QStringLiteral("A mosaic dataset needs a file"));
        return nullptr;
    }
    if (!mosaicCheckName(name, &reason)) {
        mosaicSetError(error, reason);
        return nullptr;
    }
    MosaicDb db;
    if (!db.open(path, true, &reason) || !db.exec("BEGIN IMMEDIATE", &reason)) {
        mosaicSetError(error, QStringLiteral("Cannot create the mosaic dataset %1: %2").arg(name, reason));
        return nullptr;
    }
    // IF NOT EXISTS in the schema lets a further dataset go into a file that already holds some.
    if (sqlite3_exec(db.db, mosaicSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = db.message();
        db.exec("ROLLBACK", &reason);
        mosaicSetError(
            error, QStringLiteral("Cannot create the mosaic dataset %1: %2").arg(name, db.message()));
        return nullptr;
    }
    SqliteStatement insert(
        db.db, "INSERT INTO qelvo_mosaic_datasets (name, srs_wkid, srs_wkt) VALUES (?1, ?2, ?3)");
    bool ok = insert.ok();
    if (ok) {
        insert.bindText(1, name);
        sqlite3_bind_int(insert.get(), 2, reference ? reference->wkid() : 0);
        // The text is stored only when no wkid identifies the reference: a reference with wkid
        // 4326 is kept as 4326 and an empty text, one without a number as its WKT.
        insert.bindText(3, reference && reference->wkid() <= 0 ? reference->wkText() : QString());
        const int step = sqlite3_step(insert.get());
        // The one failure with a message of its own: the name is taken, perhaps in different case.
        // Reporting it relies on the extended result codes switched on in open().
        if (step == SQLITE_CONSTRAINT_UNIQUE) {
            QString ignored;
            db.exec("ROLLBACK", &ignored);
            mosaicSetError(
                error, QStringLiteral("A mosaic dataset named %1 already exists in %2").arg(name, path));
            return nullptr;
        }
        ok = step == SQLITE_DONE;
    }
    if (!ok || !db.exec("COMMIT", &reason)) {
        reason = db.message();
        QString ignored;
        db.exec("ROLLBACK", &ignored);
        mosaicSetError(error, QStringLiteral("Cannot create the mosaic dataset %1: %2").arg(name, reason));
        return nullptr;
    }
    return std::make_shared<MosaicDatasetRasterImpl>(path, name);
}

// Puts the dataset into the geodatabase's own file; a missing geodatabase or one without a path is
// refused before anything is opened.
std::shared_ptr<MosaicDatasetRasterImpl> MosaicDatasetRasterImpl::create(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name,
    const std::shared_ptr<SpatialReferenceImpl> &reference, QString *error)
{
    if (!geodatabase || geodatabase->path().isEmpty()) {
        mosaicSetError(error, QStringLiteral("A mosaic dataset needs a geodatabase"));
        return nullptr;
    }
    return create(geodatabase->path(), name, reference, error);
}

bool MosaicDatasetRasterImpl::remove(
    const std::shared_ptr<GeodatabaseImpl> &geodatabase, const QString &name, QString *error)
{
    if (!geodatabase || geodatabase->path().isEmpty()) {
        mosaicSetError(
            error, QStringLiteral("No geodatabase to remove the mosaic dataset %1 from").arg(name));
        return false;
    }
    return remove(geodatabase->path(), name, error);
}

// Deletes the dataset's row, and the foreign key cascade takes its raster rows along. The raster
// files themselves stay on disk.
bool MosaicDatasetRasterImpl::remove(const QString &path, const QString &name, QString *error)
{
    QString reason;
    // Has to come before the write open, which would create an empty database in place of a
    // missing file.
    if (!QFileInfo(path).isFile()) {
        mosaicSetError(
            error, QStringLiteral("Cannot remove the mosaic dataset %1: no such file: %2").arg(name, path));
        return false;
    }
    MosaicDb db;
    MosaicDataset dataset;
    if (!db.open(path, true, &reason) || !mosaicFind(db, path, name, &dataset, &reason)) {
        mosaicSetError(error, QStringLiteral("Cannot remove the mosaic dataset %1: %2").arg(name, reason));
        return false;
    }
    // A single statement is a transaction of its own in SQLite, so no BEGIN is needed for the row
    // and its cascade to go together.
    SqliteStatement drop(db.db, "DELETE FROM qelvo_mosaic_datasets WHERE id = ?1");
    if (drop.ok())
        sqlite3_bind_int64(drop.get(), 1, dataset.id);
    if (!drop.ok() || sqlite3_step(drop.get()) != SQLITE_DONE) {
        mosaicSetError(
            error, QStringLiteral("Cannot remove the mosaic dataset %1: %2").arg(name, db.message()));
        return false;
    }
    return true;
}

// Lists the dataset names in the order of their creation. A missing file, one that cannot be
// opened and one without the mosaic tables all give an empty list, with no reason reported.
QStringList MosaicDatasetRasterImpl::tableNames(const QString &path)
{
    QStringList names;
    if (!QFileInfo(path).isFile())
        return names;
    MosaicDb db;
    QString ignored;
    if (!db.open(path, false, &ignored) || !db.hasSchema())
        return names;
    SqliteStatement list(db.db, "SELECT name FROM qelvo_mosaic_datasets ORDER BY id");
    while (list.ok() && sqlite3_step(list.get()) == SQLITE_ROW)
        names.append(list.text(0));
    return names;
}

} // namespace QGVImpl
