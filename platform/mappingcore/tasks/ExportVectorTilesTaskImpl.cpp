/*
 * Exports the tiles of a vector tile service into a local MBTiles file and, when asked, its style
 * resources into a folder. The task loads the service description by URL or through a portal item,
 * and makeJob checks the inputs before it builds a job. The job fills in the hooks of
 * TileWalkJobImpl: takeTile and takeResource store what arrives under ".part" names, finishWork
 * moves it to the final names, and discardWork removes it. The SQLite handle m_staging is opened
 * on first need, shared by takeTile and finishWork, and closed before its file is renamed or
 * deleted.
 */
#include "ExportVectorTilesTaskImpl.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "ItemResourceCacheImpl.h"
#include "LevelOfDetailImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemLoading.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "VectorTileCacheImpl.h"
#include "VectorTileSourceInfoImpl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>

#include <sqlite3.h>

#include <cmath>

namespace QGVImpl {

namespace {

// The size limit that describe hands to its request: 16 * 1024 * 1024 = 16,777,216 bytes.
constexpr qint64 evtMaxDescriptionBytes = 16 * 1024 * 1024;

std::shared_ptr<ErrorImpl> evtError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// The host is required too, so a scheme alone does not pass. Both describe and makeJob rely on
// this check before a URL is used for a request or a job.
bool evtWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A folder the resources can go into: one that exists, or one whose parent takes new folders.
QString evtOutputFolderProblem(const QString &path)
{
    // An empty return value means that the folder will do; anything else is the text for the user.
    if (path.isEmpty())
        return QStringLiteral("The export needs the path of a local folder");
    const QFileInfo target(path);
    if (target.exists() && !target.isDir())
        return QStringLiteral("The export path %1 is no folder").arg(QDir::toNativeSeparators(path));
    const QFileInfo parent(target.absolutePath());
    // The parent has to be writable even when the folder itself exists, because the resources are
    // first gathered in "<folder>.part", which lies beside the folder and not in it.
    if (!parent.isDir() || !parent.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("The folder %1 cannot be written").arg(QDir::toNativeSeparators(path));
    return QString();
}

// Takes several statements in one string, separated by semicolons, and stops at the first that
// fails. SQLite's own message is not fetched, so callers word their own error.
bool evtExec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

ExportVectorTilesParametersImpl::ExportVectorTilesParametersImpl() = default;
ExportVectorTilesParametersImpl::~ExportVectorTilesParametersImpl() = default;

QJsonObject ExportVectorTilesParametersImpl::toJsonObject() const
{
    QJsonObject object { { QStringLiteral("maxLevel"), m_maxLevel } };
    // The geometry's JSON text is parsed again so that it nests as an object and not as a quoted
    // string. Without an area the key is left out.
    if (m_areaOfInterest)
        object.insert(QStringLiteral("areaOfInterest"),
            QJsonDocument::fromJson(m_areaOfInterest->toJson().toUtf8()).object());
    return object;
}

std::shared_ptr<ExportVectorTilesParametersImpl> ExportVectorTilesParametersImpl::fromJsonObject(
    const QJsonObject &object)
{
    const auto area = GeometryImpl::fromJson(
        QString::fromUtf8(QJsonDocument(object.value(QStringLiteral("areaOfInterest")).toObject())
                              .toJson(QJsonDocument::Compact)));
    const QJsonValue level = object.value(QStringLiteral("maxLevel"));
    // The number is checked as a double before toInt, which would turn 3.5 into its fallback 0
    // without a word. So -1, 0 and 64 pass, while -2, 65, 3.5, "3" and a missing level give null.
    if (!area || !level.isDouble() || level.toDouble() != std::floor(level.toDouble())
        || level.toDouble() < -1 || level.toDouble() > 64)
        return nullptr;
    auto parameters = std::make_shared<ExportVectorTilesParametersImpl>();
    parameters->m_areaOfInterest = area;
    parameters->m_maxLevel = level.toInt();
    return parameters;
}

// Either pointer may be null: a job of style resources only has no tile cache, and a job without a
// resource folder has no resource cache.
ExportVectorTilesResultImpl::ExportVectorTilesResultImpl(
    const std::shared_ptr<VectorTileCacheImpl> &vectorTileCache,
    const std::shared_ptr<ItemResourceCacheImpl> &itemResourceCache)
    : m_vectorTileCache(vectorTileCache)
    , m_itemResourceCache(itemResourceCache)
{ }

ExportVectorTilesResultImpl::~ExportVectorTilesResultImpl() = default;

namespace {

// The walk's parameters: the area, and the levels from 0 to the deepest asked for.
std::shared_ptr<ExportTileCacheParametersImpl> evtWalkParameters(
    const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters)
{
    if (!parameters)
        return nullptr;
    auto walk = std::make_shared<ExportTileCacheParametersImpl>();
    walk->setAreaOfInterest(parameters->areaOfInterest());
    // The levels are listed one by one from 0. A maxLevel of 5 gives the six levels 0 to 5, while
    // -1 and 64 both give the 31 levels 0 to 30.
    QList<int> levels;
    // -1: every level a service can have.
    const int deepest = parameters->maxLevel() < 0 ? 30 : qMin(parameters->maxLevel(), 30);
    for (int level = 0; level <= deepest; ++level)
        levels.append(level);
    walk->setLevelIds(levels);
    return walk;
}

} // namespace

// Starts without any path, for a job whose state comes from JSON: readWork fills in both paths.
ExportVectorTilesJobImpl::ExportVectorTilesJobImpl()
    : TileWalkJobImpl(6, QUrl(), nullptr)
{ }

// An empty path drops the parameters even if some are given, in step with wantsTiles(), which is
// false for the same empty path.
ExportVectorTilesJobImpl::ExportVectorTilesJobImpl(const QUrl &url,
    const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path,
    const QString &resourcePath)
    : TileWalkJobImpl(6, url, path.isEmpty() ? nullptr : evtWalkParameters(parameters))
    , m_path(path)
    , m_resourcePath(resourcePath)
{ }

ExportVectorTilesJobImpl::~ExportVectorTilesJobImpl()
{
    // Only the handle is released here. The ".part" file stays on disk, where readWork looks for
    // it when the job is restored; removing it is the part of discardWork.
    closeStaging();
}

bool ExportVectorTilesJobImpl::readStyleResources(
    const QJsonObject &service, QStringList *paths, QString *error)
{
    paths->clear();
    const QJsonValue value = service.value(QStringLiteral("styleResources"));
    // A service without the key, or with null, has no style resources. That is a success with an
    // empty list, unlike a value of another type.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isArray()) {
        *error = QStringLiteral("its style resources are no list");
        return false;
    }
    const QJsonArray list = value.toArray();
    // The count is checked before any entry is looked at, which also bounds the linear search for
    // duplicates below.
    if (list.size() > MaximumResources) {
        *error = QStringLiteral("it names more than %1 style resources").arg(MaximumResources);
        return false;
    }
    // Plain relative paths only: nothing that leaves the folder or the service, nothing a file system reads
    // specially.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*(/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$"));
    for (const QJsonValue &entry : list) {
        const QString path = entry.toString();
        // Each segment has to begin with a letter, digit, underscore or hyphen. So "fonts/a.pbf"
        // passes, while "/a", "a//b", "../a", ".a" and "C:/a" do not. An entry that is no string
        // reads as an empty path and is refused as well.
        if (!entry.isString() || path.size() > 512 || !plain.match(path).hasMatch()
            || path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
            *error = QStringLiteral("it names a style resource that is no plain relative path");
            // One bad entry refuses the whole list, and the entries taken so far are dropped so
            // that the caller is not left with half of it.
            paths->clear();
            return false;
        }
        // A repeated path is kept once, at its first place. The order counts:
        // readVectorTileService takes the first entry for the default style.
        if (!paths->contains(path))
            paths->append(path);
    }
    return true;
}

bool ExportVectorTilesJobImpl::resourcesToFetch(
    const QJsonObject &service, QStringList *paths, QString *error)
{
    // Without a resource folder the list is not even read here, so a malformed one does not stop a
    // job that only wants tiles.
    if (m_resourcePath.isEmpty()) {
        paths->clear();
        return true;
    }
    return readStyleResources(service, paths, error);
}

bool ExportVectorTilesJobImpl::openStaging(QString *error)
{
    // takeTile calls this for each tile, so an open handle is simply used again.
    if (m_staging)
        return true;
    const QByteArray name = QFile::encodeName(stagingPath());
    // The file is created or, after an earlier run, opened with the tiles it holds, which is why
    // the tables are made with IF NOT EXISTS. With synchronous off SQLite does not wait for the
    // disk: a power cut can spoil the file, but at this point it is only staging. The unique index
    // is what lets takeTile replace a tile that comes twice.
    if (sqlite3_open_v2(name.constData(), &m_staging, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK
        || !evtExec(m_staging, "PRAGMA synchronous = OFF")
        || !evtExec(m_staging,
            "CREATE TABLE IF NOT EXISTS metadata (name TEXT, value TEXT);"
            "CREATE TABLE IF NOT EXISTS tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
            "tile_data BLOB);"
            "CREATE UNIQUE INDEX IF NOT EXISTS tile_index ON tiles (zoom_level, tile_column, tile_row);")) {
        // SQLite usually hands out a handle even when opening fails, so it has to be closed here
        // too. That also sets m_staging to null, and the next call tries again from the start.
        closeStaging();
        *error = QStringLiteral("The vector tiles could not be kept in %1")
                     .arg(QDir::toNativeSeparators(stagingPath()));
        return false;
    }
    return true;
}

void ExportVectorTilesJobImpl::closeStaging()
{
    if (m_staging) {
        sqlite3_close_v2(m_staging);
        // The null marks the staging as closed, so a second call, such as the one from the
        // destructor after finishWork, does nothing.
        m_staging = nullptr;
    }
}

// Stores one tile as a row of the staging database. OR REPLACE works on the unique index over
// level, column and row, so a tile fetched again after a restart overwrites its old row and adds
// no second one. The size argument is not used.
bool ExportVectorTilesJobImpl::takeTile(const Tile &tile, const QByteArray &bytes, qint64, QString *error)
{
    if (!openStaging(error))
        return false;
    // Stays null when the prepare fails, and sqlite3_finalize accepts null, so the one call below
    // serves both outcomes.
    sqlite3_stmt *statement = nullptr;
    bool ok = sqlite3_prepare_v2(m_staging,
                  "INSERT OR REPLACE INTO tiles (zoom_level, tile_column, tile_row, tile_data) "
                  "VALUES (?1, ?2, ?3, ?4)",
                  -1, &statement, nullptr)
        == SQLITE_OK;
    if (ok) {
        // Rows count from the bottom of the grid in this format.
        sqlite3_bind_int(statement, 1, tile.level);
        sqlite3_bind_int(statement, 2, tile.column);
        // Level 3 has 1 << 3 = 8 rows, so row 2 from the top becomes 8 - 1 - 2 = 5 and row 0
        // becomes 7. The shift is done in 64 bits so that the width of an int does not limit the
        // level.
        sqlite3_bind_int64(statement, 3, (qint64(1) << tile.level) - 1 - tile.row);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the statement does not
        // depend on how long the caller's buffer lives.
        sqlite3_bind_blob(statement, 4, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    if (!ok)
        *error = QStringLiteral("The vector tiles could not be kept in %1")
                     .arg(QDir::toNativeSeparators(stagingPath()));
    return ok;
}

bool ExportVectorTilesJobImpl::takeResource(const QString &path, const QByteArray &bytes, QString *error)
{
    // The path is appended as it stands, so this depends on the form that readStyleResources
    // demands: relative, with forward slashes and without "..".
    const QString target = resourceStagingPath() + QLatin1Char('/') + path;
    QSaveFile file(target);
    // A path such as "fonts/a.pbf" needs its subfolder first. QSaveFile writes to a temporary file
    // and puts it in place at commit, so a short write leaves no half resource under the final
    // name.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("The style resource could not be kept in %1")
                     .arg(QDir::toNativeSeparators(resourceStagingPath()));
        return false;
    }
    return true;
}

bool ExportVectorTilesJobImpl::moveResources(QString *error)
{
    const QString staging = resourceStagingPath();
    // The folder is made before the walk, so it is there even when the service names no resources
    // and there is nothing to move.
    QDir().mkpath(m_resourcePath);
    QDirIterator it(staging, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // Cutting off the staging folder's length keeps the leading slash:
        // "/d/res.part/fonts/a.pbf" leaves "/fonts/a.pbf", which becomes "/d/res/fonts/a.pbf".
        const QString to = m_resourcePath + from.mid(staging.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::rename does not overwrite, so an older resource of the same name has to go first.
        // Other files in the folder are not touched.
        if (QFileInfo(to).isFile())
            QFile::remove(to);
        if (!QFile::rename(from, to)) {
            *error = QStringLiteral("The style resources could not be written to %1")
                         .arg(QDir::toNativeSeparators(m_resourcePath));
            return false;
        }
    }
    // Reached only when each file has been moved, so what is left to remove is the empty folder
    // tree.
    QDir(staging).removeRecursively();
    return true;
}

// Works in two independent halves, first the tile file and then the resources. Each is skipped
// when its path is empty and then leaves its pointer in the result null.
bool ExportVectorTilesJobImpl::finishWork(QString *error)
{
    std::shared_ptr<VectorTileCacheImpl> cache;
    if (!m_path.isEmpty()) {
        // The staging may still be closed here, for instance when no tile came in. Opening it
        // makes sure that there is a database with its tables to rename.
        if (!openStaging(error))
            return false;
        // -1 stands for "no level seen yet", which is why tiles with a negative level are passed
        // over. Levels 3, 0 and 5 give 0 and 5; without a tile both stay -1 and are written as 0.
        int minZoom = -1, maxZoom = -1;
        for (const Tile &tile : tiles()) {
            if (tile.level < 0)
                continue;
            minZoom = minZoom < 0 ? tile.level : qMin(minZoom, tile.level);
            maxZoom = qMax(maxZoom, tile.level);
        }
        QString bounds;
        // MBTiles wants its bounds in degrees of longitude and latitude, whatever the spatial
        // reference of the area. When the area cannot be projected or has no box, the export goes
        // on with empty bounds.
        const auto geographic = GeometryEngineImpl::instance()->project(
            parameters()->areaOfInterest(), std::make_shared<SpatialReferenceImpl>(4326));
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        // The order is west, south, east, north. Seventeen significant digits are enough to read
        // back the same double.
        if (geographic && geographic->xyBox(&xMin, &yMin, &xMax, &yMax))
            bounds = QStringLiteral("%1,%2,%3,%4")
                         .arg(xMin, 0, 'g', 17)
                         .arg(yMin, 0, 'g', 17)
                         .arg(xMax, 0, 'g', 17)
                         .arg(yMax, 0, 'g', 17);
        const QList<QPair<QString, QString>> metadata { { QStringLiteral("name"), description().mapName },
            { QStringLiteral("format"), QStringLiteral("pbf") },
            { QStringLiteral("type"), QStringLiteral("overlay") },
            { QStringLiteral("minzoom"), QString::number(qMax(0, minZoom)) },
            { QStringLiteral("maxzoom"), QString::number(qMax(0, maxZoom)) },
            { QStringLiteral("bounds"), bounds } };
        // The metadata table has no unique key, so rows left from an earlier attempt would
        // otherwise stand beside the new ones.
        bool ok = evtExec(m_staging, "DELETE FROM metadata");
        for (const auto &entry : metadata) {
            sqlite3_stmt *statement = nullptr;
            // After the first failure ok stays false: later rounds prepare nothing, their
            // statement stays null, and finalizing it has no effect.
            ok = ok
                && sqlite3_prepare_v2(m_staging, "INSERT INTO metadata (name, value) VALUES (?1, ?2)", -1,
                       &statement, nullptr)
                    == SQLITE_OK;
            if (ok) {
                const QByteArray name = entry.first.toUtf8();
                const QByteArray value = entry.second.toUtf8();
                sqlite3_bind_text(statement, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(statement, 2, value.constData(), value.size(), SQLITE_TRANSIENT);
                ok = sqlite3_step(statement) == SQLITE_DONE;
            }
            sqlite3_finalize(statement);
        }
        // The database has to be closed before the rename below: SQLite must be done with the
        // file, and Windows does not rename one that is still open.
        closeStaging();
        QFile::remove(m_path);
        if (!ok || !QFile::rename(stagingPath(), m_path)) {
            *error = QStringLiteral("The vector tile cache could not be written to %1")
                         .arg(QDir::toNativeSeparators(m_path));
            return false;
        }
        cache = std::make_shared<VectorTileCacheImpl>();
        cache->setPath(m_path);
    }
    std::shared_ptr<ItemResourceCacheImpl> resources;
    if (!m_resourcePath.isEmpty()) {
        if (!moveResources(error))
            return false;
        resources = std::make_shared<ItemResourceCacheImpl>(m_resourcePath);
    }
    // Set last, so result() stays null until both halves are in place.
    m_result = std::make_shared<ExportVectorTilesResultImpl>(cache, resources);
    return true;
}

void ExportVectorTilesJobImpl::discardWork()
{
    // Closed first, since Windows does not delete an open file.
    closeStaging();
    // With an empty path the staging name would be just ".part" in the current directory, which is
    // not this job's to delete. The same holds for the resource folder.
    if (!m_path.isEmpty())
        QFile::remove(stagingPath());
    if (!m_resourcePath.isEmpty())
        QDir(resourceStagingPath()).removeRecursively();
}

void ExportVectorTilesJobImpl::writeWork(QJsonObject &json) const
{
    json.insert(QStringLiteral("path"), m_path);
    json.insert(QStringLiteral("resourcePath"), m_resourcePath);
}

bool ExportVectorTilesJobImpl::readWork(const QJsonObject &json)
{
    // Both staging names are derived from these two paths, so they have to be read before the
    // checks below.
    m_path = json.value(QStringLiteral("path")).toString();
    m_resourcePath = json.value(QStringLiteral("resourcePath")).toString();
    // What was gathered before is gone with its staging: the walk starts over.
    if ((!m_path.isEmpty() && !QFileInfo(stagingPath()).isFile())
        || (!m_resourcePath.isEmpty() && !QFileInfo(resourceStagingPath()).isDir()))
        setNextTile(0);
    // A saved job with neither path has nothing to export and is refused.
    return !m_path.isEmpty() || !m_resourcePath.isEmpty();
}

ExportVectorTilesTaskImpl::ExportVectorTilesTaskImpl() = default;
ExportVectorTilesTaskImpl::~ExportVectorTilesTaskImpl() = default;

QUrl ExportVectorTilesTaskImpl::serviceUrl() const
{
    // The task's own URL wins over the item's. With neither, this is empty and makeJob refuses to
    // build a job.
    return url().isEmpty() ? m_itemServiceUrl : url();
}

// Turns the service's answer into a source info by building the JSON that
// VectorTileSourceInfoImpl::fromJson reads. *hasStyleResources may be set even when the result is
// false, so callers should use the outputs only after true.
bool ExportVectorTilesTaskImpl::readVectorTileService(const QByteArray &bytes, const QUrl &url,
    std::shared_ptr<VectorTileSourceInfoImpl> *info, bool *hasStyleResources, QString *error)
{
    MapServiceDescription description;
    QJsonObject object;
    if (!TileWalkJobImpl::readTiledService(bytes, &description, &object, error))
        return false;
    QStringList resources;
    if (!ExportVectorTilesJobImpl::readStyleResources(object, &resources, error))
        return false;
    *hasStyleResources = !resources.isEmpty();
    const QJsonObject spatialReference { { QStringLiteral("wkid"), description.wkid } };
    QJsonArray levels;
    for (const auto &level : description.levels) {
        levels.append(QJsonObject { { QStringLiteral("level"), level.level },
            { QStringLiteral("resolution"), level.resolution }, { QStringLiteral("scale"), level.scale } });
    }
    // The query and user information are removed from the stored URL because they can carry a
    // token. A missing name falls back to the map name, and a missing "exportTilesAllowed" counts
    // as false.
    QJsonObject source { { QStringLiteral("url"),
                             url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString() },
        { QStringLiteral("name"), object.value(QStringLiteral("name")).toString(description.mapName) },
        { QStringLiteral("exportTilesAllowed"), object.value(QStringLiteral("exportTilesAllowed")).toBool() },
        { QStringLiteral("spatialReference"), spatialReference },
        { QStringLiteral("origin"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("point") },
                { QStringLiteral("x"), description.originX }, { QStringLiteral("y"), description.originY },
                { QStringLiteral("spatialReference"), spatialReference } } },
        { QStringLiteral("levelsOfDetail"), levels } };
    if (description.hasFullExtent)
        source.insert(QStringLiteral("fullExtent"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("envelope") },
                { QStringLiteral("xMin"), description.xMin }, { QStringLiteral("yMin"), description.yMin },
                { QStringLiteral("xMax"), description.xMax }, { QStringLiteral("yMax"), description.yMax },
                { QStringLiteral("spatialReference"), spatialReference } });
    if (!resources.isEmpty())
        source.insert(
            QStringLiteral("defaultStyleUrl"), url.toString() + QLatin1Char('/') + resources.first());
    *info = VectorTileSourceInfoImpl::fromJson(
        QString::fromUtf8(QJsonDocument(source).toJson(QJsonDocument::Compact)));
    return *info != nullptr;
}

void ExportVectorTilesTaskImpl::loadContent(const LoadDone &done)
{
    // A URL set on the task is used even when there is a portal item as well. With neither,
    // describe gets an empty URL and reports it as unsupported.
    if (!url().isEmpty() || !m_portalItem) {
        describe(url(), done);
        return;
    }
    // The item names the service once it has loaded.
    QPointer<ExportVectorTilesTaskImpl> self(this);
    // The answer comes later, when the task may be gone; then nothing is called, not even done.
    PortalItemLoading::serviceOf(
        this, m_portalItem, [self, done](const QUrl &service, const std::shared_ptr<ErrorImpl> &error) {
            if (!self)
                return;
            if (error) {
                done(error);
                return;
            }
            // Kept before the description is read, so serviceUrl() knows the item's service even
            // if describe then fails.
            self->m_itemServiceUrl = service;
            self->describe(service, done);
        });
}

void ExportVectorTilesTaskImpl::describe(const QUrl &service, const LoadDone &done)
{
    const QString where = ServiceRequest::displayUrl(service);
    if (!evtWebUrl(service)) {
        done(evtError(QStringLiteral("Unsupported vector tile service URL: %1").arg(where)));
        return;
    }
    ServiceRequest::get(this, service, this, evtMaxDescriptionBytes,
        [this, done, where, service](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                done(evtError(QStringLiteral("Failed to load the vector tile service %1: %2")
                                  .arg(where, answer.error)));
                return;
            }
            // The answer is read into locals first. A failed load therefore leaves m_sourceInfo
            // and m_hasStyleResources as they were.
            std::shared_ptr<VectorTileSourceInfoImpl> info;
            bool resources = false;
            QString error;
            if (!readVectorTileService(answer.body, service, &info, &resources, &error)) {
                done(evtError(
                    QStringLiteral("Failed to load the vector tile service %1: %2").arg(where, error)));
                return;
            }
            m_sourceInfo = info;
            m_hasStyleResources = resources;
            done(nullptr);
        });
}

std::shared_ptr<TaskWatcherImpl> ExportVectorTilesTaskImpl::createDefaultExportVectorTilesParametersAsync(
    const std::shared_ptr<GeometryImpl> &areaOfInterest, double maxScale)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    // The load state and the source info are taken now and captured by value, so the work below
    // judges the task as it was when this was called.
    const bool loaded = loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded && m_sourceInfo;
    const auto info = m_sourceInfo;
    return TaskWatcherImpl::start(this, [this, loaded, info, areaOfInterest, maxScale](const QUuid &taskId) {
        if (!loaded || !areaOfInterest) {
            // A failure is told twice: the reason goes through errorOccurred, then the completed
            // signal comes with null, so whoever waits for this task id still gets an answer.
            emit errorOccurred(
                evtError(loaded ? QStringLiteral("The area of interest is missing")
                                : QStringLiteral("The export vector tiles task is not loaded")));
            emit createDefaultExportVectorTilesParametersCompleted(taskId, nullptr);
            return;
        }
        auto parameters = std::make_shared<ExportVectorTilesParametersImpl>();
        parameters->setAreaOfInterest(areaOfInterest);
        // A larger scale number means a coarser level. With scales 500, 250 and 125 for levels 0
        // to 2, a maxScale of 200 gives level 1, and 0 gives level 2. With 1000 no level fits,
        // deepest stays -1 and level 0 is used, since -1 as a maximum would mean every level.
        int deepest = -1;
        for (const auto &level : info->levelsOfDetail()) {
            if (maxScale <= 0 || level->scale() >= maxScale)
                deepest = qMax(deepest, level->level());
        }
        parameters->setMaxLevel(qMax(0, deepest));
        emit createDefaultExportVectorTilesParametersCompleted(taskId, parameters);
    });
}

// The common end of the three export methods. The first problem found is kept in why, and later
// checks run only while it is empty, so one error is emitted for each refused call.
std::shared_ptr<ExportVectorTilesJobImpl> ExportVectorTilesTaskImpl::makeJob(
    const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path,
    const QString &resourcePath, bool tiles)
{
    QString why;
    const QUrl service = serviceUrl();
    if (!evtWebUrl(service))
        why = QStringLiteral("The export needs the URL of a vector tile service, or a loaded portal item");
    else if (tiles && !parameters)
        why = QStringLiteral("The export has no parameters");
    else if (tiles)
        why = TileWalkJobImpl::outputFileProblem(path);
    // For a job of resources only the folder is checked in any case, so an empty one is refused.
    // For a tile export an empty folder means that no resources are wanted.
    if (why.isEmpty() && (!tiles || !resourcePath.isEmpty()))
        why = evtOutputFolderProblem(resourcePath);
    if (!why.isEmpty()) {
        emit errorOccurred(evtError(why));
        return nullptr;
    }
    // The job gets its own parameters object, so setting another area or level on the caller's
    // object later does not reach it. The geometry itself is shared.
    auto copy = tiles ? std::make_shared<ExportVectorTilesParametersImpl>() : nullptr;
    if (copy) {
        copy->setAreaOfInterest(parameters->areaOfInterest());
        copy->setMaxLevel(parameters->maxLevel());
    }
    auto job
        = std::make_shared<ExportVectorTilesJobImpl>(service, copy, tiles ? path : QString(), resourcePath);
    job->setCredential(credential());
    job->setRequestConfiguration(requestConfiguration());
    return job;
}

std::shared_ptr<ExportVectorTilesJobImpl> ExportVectorTilesTaskImpl::exportVectorTiles(
    const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path)
{
    return makeJob(parameters, path, QString(), true);
}

std::shared_ptr<ExportVectorTilesJobImpl> ExportVectorTilesTaskImpl::exportVectorTiles(
    const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path,
    const QString &resourcePath)
{
    // Checked here because makeJob takes an empty folder in a tile export as "no resources", which
    // would quietly drop what this overload was asked for.
    if (resourcePath.isEmpty()) {
        emit errorOccurred(evtError(QStringLiteral("The export needs the path of a local folder")));
        return nullptr;
    }
    return makeJob(parameters, path, resourcePath, true);
}

std::shared_ptr<ExportVectorTilesJobImpl> ExportVectorTilesTaskImpl::exportStyleResourceCache(
    const QString &resourcePath)
{
    // The empty path is what makes the job's wantsTiles() false, so no parameters are needed.
    return makeJob(nullptr, QString(), resourcePath, false);
}

} // namespace QGVImpl
