/*
 * Reads a tiled map service and either adds up the size of the tiles in an area or packs them into
 * a zip tile package. The task loads the service description and creates the jobs; TileWalkJobImpl
 * describes the service, lists the tiles and requests them one at a time, while the derived jobs
 * take in each answer and build the result at the end. m_tiles and m_next are the shared state of
 * the walk. Saved JSON holds the index but not the list, so listing must give the same order each
 * time for a restored job to go on correctly.
 */
#include "ExportTileCacheTaskImpl.h"

#include "CoreScheduler.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapServiceInfoImpl.h"
#include "TileCacheImpl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QSaveFile>
#include <QtEndian>

#include <zip.h>

#include <cmath>
#include <tuple>

namespace QGVImpl {

namespace {

// Descriptions are small; a tile is at most this large.
constexpr qint64 etcMaxDescriptionBytes = 16 * 1024 * 1024;
// The limit for a single answer during the walk, for tiles and style resources alike.
constexpr qint64 etcMaxTileBytes = 32 * 1024 * 1024;
// Rows and columns of one bundle. It must stay a power of two, since writePackage() finds a
// bundle's first row by masking: 300 & ~127 = 256. The same number is announced as PacketSize in
// conf.xml.
constexpr int etcPacket = 128;
// Bytes 60..63 of a bundle are a zero length: where the records of tiles without data point.
constexpr int etcBundleHeader = 64;
constexpr int etcEmptyOffset = 60;

std::shared_ptr<ErrorImpl> etcError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// Guards the URL of the task, of a started job and of a job restored from JSON.
bool etcWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Returns an empty text when the answer is usable and the reason otherwise. A service may report a
// failure inside a successful HTTP answer as an "error" object, so that member is checked as well
// as the syntax.
QString etcServiceJsonError(const QByteArray &bytes, QJsonObject *object)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject())
        return QStringLiteral("the answer is no JSON object");
    *object = document.object();
    if (object->value(QStringLiteral("error")).isObject())
        return object->value(QStringLiteral("error"))
            .toObject()
            .value(QStringLiteral("message"))
            .toString(QStringLiteral("the service answered an error"));
    return QString();
}

// Adds one whole entry to the archive, compressed or, with deflate false, stored as it is.
bool etcZipAdd(zipFile zip, const QString &name, const QByteArray &bytes, bool deflate)
{
    zip_fileinfo info = {};
    const QByteArray entry = name.toUtf8();
    if (zipOpenNewFileInZip64(zip, entry.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
            deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0, 0)
        != ZIP_OK)
        return false;
    // Empty content skips the write and still makes a valid, empty entry.
    const bool written = bytes.isEmpty()
        || zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    // The entry is closed even after a failed write, because the archive cannot go on or be closed
    // properly with an entry left open.
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// Describes the tile grid of the package, listing only the levels that were exported. Each arg()
// call fills the lowest marker left, so the order of the calls must follow %1 to %9.
QString etcConfXml(const MapServiceDescription &description, const QList<int> &levels)
{
    QString lods;
    for (const auto &level : description.levels) {
        if (!levels.contains(level.level))
            continue;
        // Seventeen significant digits let a double survive the trip through text unchanged; a
        // rounded resolution would shift tiles far from the origin.
        lods += QStringLiteral("<LODInfo xsi:type=\"typens:LODInfo\"><LevelID>%1</LevelID><Scale>%2</Scale>"
                               "<Resolution>%3</Resolution></LODInfo>")
                    .arg(level.level)
                    .arg(level.scale, 0, 'g', 17)
                    .arg(level.resolution, 0, 'g', 17);
    }
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<CacheInfo xsi:type=\"typens:CacheInfo\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:typens=\"http://www.qelvo.com/schemas/Terrik\">"
        "<TileCacheInfo "
        "xsi:type=\"typens:TileCacheInfo\"><SpatialReference><WKID>%1</WKID></SpatialReference>"
        "<TileOrigin xsi:type=\"typens:PointN\"><X>%2</X><Y>%3</Y></TileOrigin>"
        "<TileCols>%4</TileCols><TileRows>%5</TileRows><DPI>%6</DPI>"
        "<LODInfos xsi:type=\"typens:ArrayOfLODInfo\">%7</LODInfos></TileCacheInfo>"
        "<TileImageInfo xsi:type=\"typens:TileImageInfo\"><CacheTileFormat>%8</CacheTileFormat>"
        "</TileImageInfo><CacheStorageInfo xsi:type=\"typens:CacheStorageInfo\">"
        "<StorageFormat>esriMapCacheStorageModeCompact</StorageFormat><PacketSize>%9</PacketSize>"
        "</CacheStorageInfo></CacheInfo>\n")
        .arg(description.wkid)
        .arg(description.originX, 0, 'g', 17)
        .arg(description.originY, 0, 'g', 17)
        .arg(description.tileWidth)
        .arg(description.tileHeight)
        .arg(description.dpi)
        .arg(lods, description.format.toHtmlEscaped())
        .arg(etcPacket);
}

} // namespace

ExportTileCacheParametersImpl::ExportTileCacheParametersImpl() = default;
ExportTileCacheParametersImpl::~ExportTileCacheParametersImpl() = default;

void ExportTileCacheParametersImpl::setAreaOfInterest(const std::shared_ptr<GeometryImpl> &areaOfInterest)
{
    m_areaOfInterest = areaOfInterest;
}

// The geometry object is shared with the copy, while quality and levels are independent. The task
// hands jobs a clone so that later changes to the caller's levels do not alter a walk under way.
std::shared_ptr<ExportTileCacheParametersImpl> ExportTileCacheParametersImpl::clone() const
{
    auto copy = std::make_shared<ExportTileCacheParametersImpl>();
    copy->m_areaOfInterest = m_areaOfInterest;
    copy->m_compressionQuality = m_compressionQuality;
    copy->m_levelIds = m_levelIds;
    return copy;
}

QJsonObject ExportTileCacheParametersImpl::toJsonObject() const
{
    QJsonObject object;
    // The geometry's own JSON text is parsed again so that it nests as an object and not as a
    // quoted string.
    if (m_areaOfInterest)
        object.insert(QStringLiteral("areaOfInterest"),
            QJsonDocument::fromJson(m_areaOfInterest->toJson().toUtf8()).object());
    // JSON has no form for NaN or infinity, so a quality that is not finite is left out, and
    // reading then keeps the default.
    if (std::isfinite(m_compressionQuality))
        object.insert(QStringLiteral("compressionQuality"), m_compressionQuality);
    QJsonArray levels;
    for (int level : m_levelIds)
        levels.append(level);
    object.insert(QStringLiteral("levelIds"), levels);
    return object;
}

// Gives null when the area cannot be read or a level is not a number, which makes
// TileWalkJobImpl::readJson() refuse the job. A missing quality is accepted.
std::shared_ptr<ExportTileCacheParametersImpl> ExportTileCacheParametersImpl::fromJsonObject(
    const QJsonObject &object)
{
    const auto area = GeometryImpl::fromJson(
        QString::fromUtf8(QJsonDocument(object.value(QStringLiteral("areaOfInterest")).toObject())
                              .toJson(QJsonDocument::Compact)));
    if (!area)
        return nullptr;
    auto parameters = std::make_shared<ExportTileCacheParametersImpl>();
    parameters->m_areaOfInterest = area;
    if (object.value(QStringLiteral("compressionQuality")).isDouble())
        parameters->m_compressionQuality = object.value(QStringLiteral("compressionQuality")).toDouble();
    const QJsonArray levels = object.value(QStringLiteral("levelIds")).toArray();
    for (const QJsonValue &level : levels) {
        if (!level.isDouble())
            return nullptr;
        parameters->m_levelIds.append(level.toInt());
    }
    return parameters;
}

EstimateTileCacheSizeResultImpl::EstimateTileCacheSizeResultImpl(int tileCount, qint64 fileSize)
    : m_tileCount(tileCount)
    , m_fileSize(fileSize)
{ }

EstimateTileCacheSizeResultImpl::~EstimateTileCacheSizeResultImpl() = default;

TileWalkJobImpl::TileWalkJobImpl(
    int jobType, const QUrl &url, const std::shared_ptr<ExportTileCacheParametersImpl> &parameters)
    : JobImpl(jobType)
    , m_parameters(parameters)
{
    setUrl(url);
}

TileWalkJobImpl::~TileWalkJobImpl() = default;

// Returns at once and does the checks in a posted call, so that problems arrive as a failed job
// and not as a false return.
bool TileWalkJobImpl::startWork()
{
    QPointer<TileWalkJobImpl> self(this);
    const int run = beginRun();
    CoreScheduler::post(this, [self, run]() {
        if (!self || !self->isRun(run))
            return;
        if (!etcWebUrl(self->url())) {
            self->failWork(QStringLiteral("Unsupported tiled service URL: %1")
                               .arg(ServiceRequest::displayUrl(self->url())));
            return;
        }
        // Only a walk that wants tiles needs an area; one that fetches resources alone may have no
        // parameters at all.
        if (self->wantsTiles() && (!self->m_parameters || !self->m_parameters->areaOfInterest())) {
            self->failWork(QStringLiteral("The export has no area of interest"));
            return;
        }
        // A job that is started again after a pause keeps its list and goes on at m_next without
        // asking for the description again.
        if (self->m_described)
            self->step();
        else
            self->describe();
    });
    return true;
}

// Fetches the service description and builds the complete work list from it. Each stage below runs
// only while the error text is still empty, so the first problem found is the one reported.
void TileWalkJobImpl::describe()
{
    QPointer<TileWalkJobImpl> self(this);
    const int run = currentRun();
    setRequestInFlight(true);
    ServiceRequest::get(
        this, url(), this, etcMaxDescriptionBytes, [self, run](const ServiceRequest::Answer &answer) {
            if (!self || !self->isRun(run))
                return;
            self->setRequestInFlight(false);
            const QString where = ServiceRequest::displayUrl(self->url());
            if (!answer.ok()) {
                self->failWork(
                    QStringLiteral("The tiled service %1 could not be read: %2").arg(where, answer.error));
                return;
            }
            QJsonObject object;
            QString error;
            // A service that lacks "exportTilesAllowed" counts as not allowing it, because
            // toBool() then gives false.
            if (readTiledService(answer.body, &self->m_description, &object, &error) && self->wantsTiles()
                && !object.value(QStringLiteral("exportTilesAllowed")).toBool())
                error = QStringLiteral("the service does not allow exporting its tiles");
            self->m_tiles.clear();
            if (error.isEmpty() && self->wantsTiles())
                listTiles(self->m_description, self->m_parameters->areaOfInterest(),
                    self->m_parameters->levelIds(), &self->m_tiles, &error);
            // Style resources join the same list after the tiles, marked by level -1 with their
            // index in the row. One walk, one index and one progress figure thus serve both kinds.
            if (error.isEmpty() && self->resourcesToFetch(object, &self->m_resources, &error)) {
                for (int i = 0; i < self->m_resources.size(); ++i)
                    self->m_tiles.append({ -1, i, 0 });
            }
            if (!error.isEmpty()) {
                self->failWork(
                    QStringLiteral("The tiled service %1 cannot be exported: %2").arg(where, error));
                return;
            }
            // The raw answer is kept because writePackage() puts it into the package.
            self->m_descriptionBytes = answer.body;
            self->m_described = true;
            // Asked only after m_described is set, so that resuming does not repeat the
            // description request.
            if (self->pauseIfAsked())
                return;
            self->step();
        });
}

// Shared by the jobs and by the task's loading, so both accept the same services. The object is
// filled for the caller to read further members from.
bool TileWalkJobImpl::readTiledService(
    const QByteArray &bytes, MapServiceDescription *description, QJsonObject *object, QString *error)
{
    *error = etcServiceJsonError(bytes, object);
    // The second isEmpty() looks at what read() has just written: the general text is used only
    // when read() failed without giving a reason.
    if (error->isEmpty() && !MapServiceDescription::read(bytes, description, error) && error->isEmpty())
        *error = QStringLiteral("no service description");
    if (error->isEmpty() && !description->hasTileInfo)
        *error = description->tileInfoError.isEmpty() ? QStringLiteral("the service has no tiles")
                                                      : description->tileInfoError;
    return error->isEmpty();
}

// Lists the tiles of the wanted levels that the area meets, level by level, then by row and
// column. Returns false with a reason when the area cannot be placed or is too large; an area that
// meets no tile gives an empty list and true.
bool TileWalkJobImpl::listTiles(const MapServiceDescription &service,
    const std::shared_ptr<GeometryImpl> &areaOfInterest, const QList<int> &wanted, QList<Tile> *tiles,
    QString *error)
{
    tiles->clear();
    const auto spatialReference = std::make_shared<SpatialReferenceImpl>(service.wkid);
    auto *engine = GeometryEngineImpl::instance();
    auto area = areaOfInterest;
    // An area without a spatial reference is taken to be in the service's own already.
    if (area && area->spatialReference() && area->spatialReference()->wkid() != service.wkid)
        area = engine->project(area, spatialReference);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    if (!area || !area->xyBox(&xMin, &yMin, &xMax, &yMax)) {
        *error
            = QStringLiteral("the area of interest cannot be projected into the service's spatial reference");
        return false;
    }
    for (const auto &level : service.levels) {
        if (!wanted.contains(level.level))
            continue;
        // Columns count rightwards from originX and rows downwards from originY. With origin (0,
        // 1000), resolution 1 and 256-pixel tiles, an area from x 300 to 600 and y 400 to 900
        // covers columns 1 to 2 and rows 0 to 2.
        const double width = level.resolution * service.tileWidth;
        const double height = level.resolution * service.tileHeight;
        const double firstColumn = std::floor((xMin - service.originX) / width);
        const double lastColumn = std::floor((xMax - service.originX) / width);
        const double firstRow = std::floor((service.originY - yMax) / height);
        const double lastRow = std::floor((service.originY - yMin) / height);
        // An area wholly left of or above the origin has no tiles on this level. The finite check
        // also skips a level whose resolution of zero makes the divisions infinite or undefined.
        if (!std::isfinite(firstColumn) || !std::isfinite(lastRow) || lastColumn < 0 || lastRow < 0)
            continue;
        // An area that starts outside the grid is cut at column or row 0, as there are no negative
        // indexes.
        const double columns = lastColumn - qMax(0.0, firstColumn) + 1;
        const double rows = lastRow - qMax(0.0, firstRow) + 1;
        // Counted in doubles before anything is converted, so a huge area cannot overflow an int
        // or start an endless loop. The limit covers all levels so far and counts the tiles of the
        // bounding box, so a thin diagonal area may be refused although it touches fewer.
        if (columns * rows + tiles->size() > MaximumTiles || lastColumn > 1e9 || lastRow > 1e9) {
            *error = QStringLiteral("the area of interest meets more than %1 tiles").arg(MaximumTiles);
            return false;
        }
        for (int row = int(qMax(0.0, firstRow)); row <= int(lastRow); ++row) {
            for (int column = int(qMax(0.0, firstColumn)); column <= int(lastColumn); ++column) {
                const double x = service.originX + column * width;
                const double y = service.originY - row * height;
                const auto extent
                    = std::make_shared<EnvelopeImpl>(x, y - height, x + width, y, spatialReference);
                // The loops run over the area's bounding box; this drops the tiles in its corners
                // that the shape itself does not touch.
                if (engine->intersects(area, extent))
                    tiles->append({ level.level, row, column });
            }
        }
    }
    return true;
}

// Trailing slashes are removed first, so a service path ending in "/MapServer/" gives
// "/MapServer/tiles/3/5/2" for level 3, row 5, column 2. Only the path changes; a query in the
// service URL stays.
QUrl TileWalkJobImpl::tileUrl(const Tile &tile) const
{
    QUrl base = url();
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // A resource's path only ever extends the service's own: it cannot name another host.
    if (tile.level < 0)
        base.setPath(path + QLatin1Char('/') + m_resources.value(tile.row));
    else
        base.setPath(path + QStringLiteral("/tiles/%1/%2/%3").arg(tile.level).arg(tile.row).arg(tile.column));
    return base;
}

// Returns an empty text when the path can be used. An existing file is no problem, since the
// finished package replaces it, but a missing folder is: it is not created here.
QString TileWalkJobImpl::outputFileProblem(const QString &path)
{
    // The job writes beside the path, then renames: its folder must take new files.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (path.isEmpty())
        return QStringLiteral("The export needs the path of a local file");
    if (target.isDir())
        return QStringLiteral("The export path %1 is a folder").arg(QDir::toNativeSeparators(path));
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("The folder of %1 cannot be written").arg(QDir::toNativeSeparators(path));
    return QString();
}

// Sends one request and returns; its callback takes the answer in, advances m_next and calls this
// again. Past the end of the list it lets the derived job finish.
void TileWalkJobImpl::step()
{
    // Paused (or ended) while the last tile was taken in.
    if (jobStatus() != 1)
        return;
    if (pauseIfAsked())
        return;
    if (m_next >= m_tiles.size()) {
        QString error;
        // The job succeeds only if finishWork() does, so its result is in place when success is
        // announced.
        if (!finishWork(&error)) {
            failWork(error);
            return;
        }
        setProgress(100);
        succeed();
        return;
    }
    const Tile tile = m_tiles.at(m_next);
    ServiceRequest::Request request;
    request.url = tileUrl(tile);
    // A job that needs only sizes asks for the headers alone and is spared the tile data.
    request.head = headOnly();
    QPointer<TileWalkJobImpl> self(this);
    const int run = currentRun();
    setRequestInFlight(true);
    ServiceRequest::send(
        this, request, this, etcMaxTileBytes, [self, run, tile](const ServiceRequest::Answer &answer) {
            if (!self || !self->isRun(run))
                return;
            self->setRequestInFlight(false);
            QString error;
            if (tile.level < 0) {
                // Any failed resource ends the job, a 404 included, unlike a missing tile.
                if (!answer.ok()
                    || !self->takeResource(self->m_resources.value(tile.row), answer.body, &error)) {
                    self->failWork(error.isEmpty()
                            ? QStringLiteral("A style resource could not be read: %1").arg(answer.error)
                            : error);
                    return;
                }
            } else if (answer.ok()) {
                // Without a body the size comes from the announced content length; a negative
                // length counts as 0.
                const qint64 size
                    = self->headOnly() ? qMax<qint64>(0, answer.contentLength) : answer.body.size();
                if (!self->takeTile(tile, answer.body, size, &error)) {
                    self->failWork(error);
                    return;
                }
            } else if (answer.httpStatus != 404) {
                // A 404 is no failure: the service simply has no such tile. The walk moves on, and
                // takeTile() is not called for it.
                self->failWork(QStringLiteral("A tile could not be read: %1").arg(answer.error));
                return;
            }
            // The index moves only after the answer has been taken in, so a job saved during a
            // request asks for that tile again instead of losing it.
            ++self->m_next;
            // Tiles fill the range up to 99: 50 of 200 give 50 * 99 / 200 = 24. The 64-bit product
            // keeps long lists from overflowing, and 100 is left for finishWork().
            self->setProgress(int(qint64(self->m_next) * 99 / qMax(1, int(self->m_tiles.size()))));
            self->step();
        });
}

bool TileWalkJobImpl::pauseWork()
{
    // The request in flight ends first; the next step sees the request.
    return pauseAfterRequest();
}

bool TileWalkJobImpl::cancelWork()
{
    // Ending the run first makes a late answer return early, so it cannot store a tile again after
    // the files are discarded.
    endRun();
    failWork(QStringLiteral("Job cancelled"));
    return true;
}

// Discards before reporting, so that partial files are already gone when the failure is announced.
void TileWalkJobImpl::failWork(const QString &message)
{
    discardWork();
    fail(message);
}

void TileWalkJobImpl::refresh(const std::function<void(bool)> &done)
{
    // The work runs here, not on a server: there is no status to ask for.
    done(false);
}

// Saves what every walk has in common and lets the derived job add its own members through
// writeWork().
void TileWalkJobImpl::writeJson(QJsonObject &json) const
{
    json.insert(QStringLiteral("url"), url().toString(QUrl::FullyEncoded));
    if (m_parameters)
        json.insert(QStringLiteral("parameters"), m_parameters->toJsonObject());
    json.insert(QStringLiteral("nextTile"), m_next);
    writeWork(json);
}

bool TileWalkJobImpl::readJson(const QJsonObject &json)
{
    const QUrl service(json.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    if (!etcWebUrl(service))
        return false;
    setUrl(service);
    const QJsonValue parameters = json.value(QStringLiteral("parameters"));
    // Parameters that are present but unreadable are refused below; absent ones leave a null
    // pointer, which the last line allows only for a job without tiles.
    m_parameters = parameters.isObject()
        ? ExportTileCacheParametersImpl::fromJsonObject(parameters.toObject())
        : nullptr;
    const double next = json.value(QStringLiteral("nextTile")).toDouble(-1);
    // The list itself is not known yet, so the index is checked against the largest possible list.
    // One beyond the real end makes step() finish directly.
    if ((parameters.isObject() && !m_parameters) || next < 0 || next > MaximumTiles + MaximumResources
        || next != std::floor(next))
        return false;
    // Must be set before readWork(), because the export job sets the index back to 0 there when
    // its gathered tiles are gone.
    m_next = int(next);
    // Only a job without tiles may come without parameters.
    return readWork(json) && (m_parameters || !wantsTiles());
}

// An empty job for restoring: readJson() supplies the URL and the parameters.
EstimateTileCacheSizeJobImpl::EstimateTileCacheSizeJobImpl()
    : EstimateTileCacheSizeJobImpl(QUrl(), nullptr)
{ }

EstimateTileCacheSizeJobImpl::EstimateTileCacheSizeJobImpl(
    const QUrl &url, const std::shared_ptr<ExportTileCacheParametersImpl> &parameters)
    : TileWalkJobImpl(3, url, parameters)
{ }

EstimateTileCacheSizeJobImpl::~EstimateTileCacheSizeJobImpl() = default;

// Only the size is used. Tiles the service does not have never get here, so they add to neither
// the count nor the total.
bool EstimateTileCacheSizeJobImpl::takeTile(const Tile &, const QByteArray &, qint64 size, QString *)
{
    ++m_tileCount;
    m_fileSize += size;
    return true;
}

bool EstimateTileCacheSizeJobImpl::finishWork(QString *)
{
    m_result = std::make_shared<EstimateTileCacheSizeResultImpl>(m_tileCount, m_fileSize);
    return true;
}

void EstimateTileCacheSizeJobImpl::writeWork(QJsonObject &json) const
{
    json.insert(QStringLiteral("tileCount"), m_tileCount);
    // Written as text because a JSON number is a double, which holds whole numbers exactly only up
    // to 2^53.
    json.insert(QStringLiteral("fileSize"), QString::number(m_fileSize));
}

bool EstimateTileCacheSizeJobImpl::readWork(const QJsonObject &json)
{
    bool ok = false;
    // A missing size reads as "0" and passes, while text that is no number clears ok. A missing
    // tile count becomes -1 and is refused.
    m_fileSize = json.value(QStringLiteral("fileSize")).toString(QStringLiteral("0")).toLongLong(&ok);
    m_tileCount = json.value(QStringLiteral("tileCount")).toInt(-1);
    return ok && m_fileSize >= 0 && m_tileCount >= 0;
}

ExportTileCacheJobImpl::ExportTileCacheJobImpl()
    : ExportTileCacheJobImpl(QUrl(), nullptr, QString())
{ }

ExportTileCacheJobImpl::ExportTileCacheJobImpl(
    const QUrl &url, const std::shared_ptr<ExportTileCacheParametersImpl> &parameters, const QString &path)
    : TileWalkJobImpl(2, url, parameters)
    , m_path(path)
{ }

ExportTileCacheJobImpl::~ExportTileCacheJobImpl() = default;

// Keeps each tile as a file of its own below the staging folder, named by level, row and column:
// level 3, row 5, column 2 becomes "3/5_2". writePackage() looks the tiles up by the same names,
// so the two must change together.
bool ExportTileCacheJobImpl::takeTile(const Tile &tile, const QByteArray &bytes, qint64, QString *error)
{
    const QString folder = stagingPath() + QStringLiteral("/%1").arg(tile.level);
    QSaveFile file(folder + QStringLiteral("/%1_%2").arg(tile.row).arg(tile.column));
    // The order matters: the folder has to exist before the file is opened in it. A tile fetched
    // twice replaces its earlier file.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        *error
            = QStringLiteral("The tile could not be kept in %1").arg(QDir::toNativeSeparators(stagingPath()));
        return false;
    }
    return true;
}

bool ExportTileCacheJobImpl::finishWork(QString *error)
{
    // The package is written beside its place and renamed over it only when whole.
    const QString partial = m_path + QStringLiteral(".part");
    if (!writePackage(partial, error)) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename() does not overwrite, so an earlier package has to go first. This happens only
    // now that the new one is complete.
    QFile::remove(m_path);
    if (!QFile::rename(partial, m_path)) {
        QFile::remove(partial);
        *error = QStringLiteral("The tile package could not be written to %1")
                     .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    // The gathered tiles are removed only after the rename. If a step before it fails, step()
    // calls failWork(), which clears them through discardWork().
    QDir(stagingPath()).removeRecursively();
    m_result = std::make_shared<TileCacheImpl>(m_path);
    return true;
}

// Builds the zip from the staged tiles: service description, conf.xml, item information, then an
// index and a data entry for each bundle. After the first failure ok stays false and the remaining
// entries are skipped.
bool ExportTileCacheJobImpl::writePackage(const QString &target, QString *error) const
{
    const MapServiceDescription &service = description();
    // Tiles by bundle: level, then the bundle's first row and column.
    QMap<std::tuple<int, int, int>, QList<Tile>> bundles;
    // Tiles the service did not have left no file and are passed over. The others are grouped by
    // the corner of their bundle: row 300, column 130 goes to row 256, column 128. A bundle
    // without tiles is never created.
    for (const Tile &tile : tiles()) {
        if (QFileInfo::exists(
                stagingPath() + QStringLiteral("/%1/%2_%3").arg(tile.level).arg(tile.row).arg(tile.column)))
            bundles[std::make_tuple(tile.level, tile.row & ~(etcPacket - 1), tile.column & ~(etcPacket - 1))]
                .append(tile);
    }
    zipFile zip = zipOpen64(QFile::encodeName(target).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        *error = QStringLiteral("The tile package could not be written to %1")
                     .arg(QDir::toNativeSeparators(target));
        return false;
    }
    bool ok = true;
    QList<int> levels = parameters()->levelIds();
    QJsonObject serviceJson = QJsonDocument::fromJson(descriptionBytes()).object();
    // The package's own folder name, whatever the service calls its map.
    serviceJson.insert(QStringLiteral("mapName"), QStringLiteral("Layers"));
    ok = ok
        && etcZipAdd(zip, QStringLiteral("servicedescriptions/mapserver/mapserver.json"),
            QJsonDocument(serviceJson).toJson(QJsonDocument::Compact), true);
    ok = ok
        && etcZipAdd(zip, QStringLiteral("v101/Layers/conf.xml"), etcConfXml(service, levels).toUtf8(), true);
    // The item's extent, in longitudes and latitudes, is the area of the export.
    QString extent;
    // 4326 is the code of WGS 84. If the area cannot be projected, the item information is written
    // without an extent and the export goes on.
    const auto geographic = GeometryEngineImpl::instance()->project(
        parameters()->areaOfInterest(), std::make_shared<SpatialReferenceImpl>(4326));
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    if (geographic && geographic->xyBox(&xMin, &yMin, &xMax, &yMax))
        extent
            = QStringLiteral("<extent><xmin>%1</xmin><ymin>%2</ymin><xmax>%3</xmax><ymax>%4</ymax></extent>")
                  .arg(xMin, 0, 'g', 17)
                  .arg(yMin, 0, 'g', 17)
                  .arg(xMax, 0, 'g', 17)
                  .arg(yMax, 0, 'g', 17);
    // The texts come from the service and are escaped for XML. Passing all four to one arg() call
    // fills the markers in a single pass, so a "%2" inside a title is not mistaken for a marker.
    ok = ok
        && etcZipAdd(zip, QStringLiteral("qelvoinfo/iteminfo.xml"),
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<QELVO_ItemInformation><title>%1</title>"
                "<description>%2</description><accessinformation>%3</accessinformation>%4"
                "</QELVO_ItemInformation>\n")
                .arg(service.mapName.toHtmlEscaped(), service.description.toHtmlEscaped(),
                    service.attribution.toHtmlEscaped(), extent)
                .toUtf8(),
            true);
    for (auto it = bundles.cbegin(); ok && it != bundles.cend(); ++it) {
        const int level = std::get<0>(it.key());
        const int firstRow = std::get<1>(it.key());
        const int firstColumn = std::get<2>(it.key());
        QByteArray data(etcBundleHeader, '\0');
        // A 16-byte head, one 5-byte record for each of the 128 * 128 places, and a 16-byte tail:
        // 81952 bytes, whatever the number of tiles.
        QByteArray index(16 + 5 * etcPacket * etcPacket + 16, '\0');
        // Each record starts out pointing at the zero length in the bundle's head; the tiles that
        // exist overwrite theirs below.
        for (int record = 0; record < etcPacket * etcPacket; ++record) {
            uchar *at = reinterpret_cast<uchar *>(index.data()) + 16 + 5 * record;
            qToLittleEndian<quint32>(etcEmptyOffset, at);
        }
        for (const Tile &tile : it.value()) {
            QFile file(
                stagingPath() + QStringLiteral("/%1/%2_%3").arg(tile.level).arg(tile.row).arg(tile.column));
            // Leaving the loop with ok false also keeps the incomplete bundle out of the archive.
            if (!file.open(QIODevice::ReadOnly)) {
                ok = false;
                break;
            }
            const QByteArray bytes = file.readAll();
            // Taken before the length is appended, so the record points at the length and not at
            // the tile's first byte. The first tile lies at 64; if it has 1000 bytes, the next
            // lies at 64 + 4 + 1000 = 1068.
            const qint64 offset = data.size();
            // Records run down the columns: row 300, column 130 in the bundle at 256, 128 is
            // record 2 * 128 + 44 = 300, at byte 16 + 5 * 300 = 1516.
            uchar *at = reinterpret_cast<uchar *>(index.data()) + 16
                + 5 * ((tile.column - firstColumn) * etcPacket + (tile.row - firstRow));
            // The offset takes five bytes, lowest first: four from the low half and one for bits
            // 32 to 39.
            qToLittleEndian<quint32>(quint32(offset & 0xffffffff), at);
            at[4] = uchar((offset >> 32) & 0xff);
            char length[4];
            qToLittleEndian<qint32>(qint32(bytes.size()), length);
            data.append(length, 4);
            data.append(bytes);
        }
        // The level is decimal with two digits, the corner hexadecimal with at least four: level 3
        // at row 256, column 128 is "L03/R0100C0080".
        const QString name = QStringLiteral("v101/Layers/_alllayers/L%1/R%2C%3")
                                 .arg(level, 2, 10, QLatin1Char('0'))
                                 .arg(firstRow, 4, 16, QLatin1Char('0'))
                                 .arg(firstColumn, 4, 16, QLatin1Char('0'));
        // Bundles are stored, so that a reader finds their tiles in place.
        ok = ok && etcZipAdd(zip, name + QStringLiteral(".bundlx"), index, false)
            && etcZipAdd(zip, name + QStringLiteral(".bundle"), data, false);
    }
    // zipClose() stands first in the condition so that the archive is closed even when an entry
    // has failed.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        *error = QStringLiteral("The tile package could not be written to %1")
                     .arg(QDir::toNativeSeparators(target));
    return ok;
}

// Removes the staged tiles and the partial package but leaves a file at the final path alone. An
// empty job that was never given a path has nothing to remove.
void ExportTileCacheJobImpl::discardWork()
{
    if (!m_path.isEmpty()) {
        QDir(stagingPath()).removeRecursively();
        QFile::remove(m_path + QStringLiteral(".part"));
    }
}

void ExportTileCacheJobImpl::writeWork(QJsonObject &json) const
{
    json.insert(QStringLiteral("path"), m_path);
}

bool ExportTileCacheJobImpl::readWork(const QJsonObject &json)
{
    m_path = json.value(QStringLiteral("path")).toString();
    // Tiles gathered before are gone with their folder: the walk starts over.
    if (!QFileInfo(stagingPath()).isDir())
        setNextTile(0);
    // An export without a target path cannot be restored.
    return !m_path.isEmpty();
}

ExportTileCacheTaskImpl::ExportTileCacheTaskImpl() = default;

ExportTileCacheTaskImpl::ExportTileCacheTaskImpl(
    const QUrl &url, const std::shared_ptr<CredentialImpl> &credential)
{
    setUrl(url);
    setCredential(credential);
}

ExportTileCacheTaskImpl::~ExportTileCacheTaskImpl() = default;

// Calls done once on each path, with null for success. A service that forbids exporting still
// loads here; the job refuses it when it describes the service.
void ExportTileCacheTaskImpl::loadContent(const LoadDone &done)
{
    const QUrl service = url();
    const QString where = ServiceRequest::displayUrl(service);
    if (!etcWebUrl(service)) {
        done(etcError(QStringLiteral("Unsupported tiled service URL: %1").arg(where)));
        return;
    }
    ServiceRequest::get(this, service, this, etcMaxDescriptionBytes,
        [this, done, where](const ServiceRequest::Answer &answer) {
            if (!answer.ok()) {
                done(etcError(
                    QStringLiteral("Failed to load the tiled service %1: %2").arg(where, answer.error)));
                return;
            }
            QJsonObject object;
            QString error;
            MapServiceDescription description;
            if (!TileWalkJobImpl::readTiledService(answer.body, &description, &object, &error)) {
                done(etcError(QStringLiteral("Failed to load the tiled service %1: %2").arg(where, error)));
                return;
            }
            // Assigned only after the answer has been read in full, so a failed load does not
            // leave half a description behind.
            m_description = description;
            m_mapServiceInfo = TerrikMapServiceInfoImpl::fromJsonObject(object);
            done(nullptr);
        });
}

// Proposes parameters holding the given area and the levels whose scale lies between the two
// limits. The load state and the description are captured at the time of the call, so a later
// reload does not affect the answer.
std::shared_ptr<TaskWatcherImpl> ExportTileCacheTaskImpl::createDefaultExportTileCacheParameters(
    const std::shared_ptr<GeometryImpl> &areaOfInterest, double minScale, double maxScale)
{
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    const bool loaded = loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded;
    const MapServiceDescription description = m_description;
    return TaskWatcherImpl::start(
        this, [this, loaded, description, areaOfInterest, minScale, maxScale](const QUuid &taskId) {
            // Completion is signalled with null after the error, so a caller waiting for this task
            // id still gets its answer.
            if (!loaded || !areaOfInterest) {
                emit errorOccurred(
                    etcError(loaded ? QStringLiteral("The area of interest is missing")
                                    : QStringLiteral("The export tile cache task is not loaded")));
                emit defaultExportTileCacheParametersCompleted(taskId, nullptr);
                return;
            }
            auto parameters = std::make_shared<ExportTileCacheParametersImpl>();
            parameters->setAreaOfInterest(areaOfInterest);
            QList<int> levels;
            for (const auto &level : description.levels) {
                // Scales are denominators, so minScale is the larger number: 1000000 and 10000
                // keep the levels from 10000 to 1000000, both ends included. A limit of zero or
                // less is no limit.
                if ((minScale <= 0 || level.scale <= minScale) && (maxScale <= 0 || level.scale >= maxScale))
                    levels.append(level.level);
            }
            parameters->setLevelIds(levels);
            emit defaultExportTileCacheParametersCompleted(taskId, parameters);
        });
}

// Gives a new job the task's credential and request settings, so that its requests go out like the
// task's own. The template is defined here because both job types that use it are created below.
template<typename Job>
void ExportTileCacheTaskImpl::shareAccess(Job &job) const
{
    job.setCredential(credential());
    job.setRequestConfiguration(requestConfiguration());
}

// Returns a job that has not been started, or null without parameters. The task need not be
// loaded, since the job reads the service description itself.
std::shared_ptr<EstimateTileCacheSizeJobImpl> ExportTileCacheTaskImpl::estimateTileCacheSize(
    const std::shared_ptr<ExportTileCacheParametersImpl> &parameters)
{
    if (!parameters)
        return nullptr;
    auto job = std::make_shared<EstimateTileCacheSizeJobImpl>(url(), parameters->clone());
    shareAccess(*job);
    return job;
}

std::shared_ptr<ExportTileCacheJobImpl> ExportTileCacheTaskImpl::exportTileCache(
    const std::shared_ptr<ExportTileCacheParametersImpl> &parameters, const QString &path)
{
    if (!parameters)
        return nullptr;
    // The path is checked before a job exists, so a bad one is reported through errorOccurred and
    // nothing is downloaded. Missing parameters give null without a signal.
    const QString why = TileWalkJobImpl::outputFileProblem(path);
    if (!why.isEmpty()) {
        emit errorOccurred(etcError(why));
        return nullptr;
    }
    auto job = std::make_shared<ExportTileCacheJobImpl>(url(), parameters->clone(), path);
    shareAccess(*job);
    return job;
}

} // namespace QGVImpl
