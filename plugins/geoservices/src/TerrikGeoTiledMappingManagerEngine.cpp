/*
 * Builds the provider's catalogue of map sources and sets up the tile fetcher, cache and zoom
 * range around it. Entries from the built-in configuration and from the application pass through
 * addMapSource, which makes a package, network or portal item source, or hands a folder on to be
 * scanned. Accepted sources go into m_MapSources, which owns them, and addMapId records their ids
 * in a JSON registry in the cache folder. Tile requests later carry such an id, and mapSource
 * finds the source by it.
 */
#include "TerrikGeoTiledMappingManagerEngine.h"

#include "NetworkMapSource.h"
#include "TerrikGeoTileFetcher.h"
#include "TerrikGeoTiledMap.h"
#include "TilePackageMapSource.h"
#include "Utility.h"

#include <QtLocation/private/qgeocameracapabilities_p.h>
#include <QtLocation/private/qgeofiletilecache_p.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoCircle>
#include <QGeoShape>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

// The registry of map ids. It lies beside the tiles because their file names carry those ids.
const QString engineCacheInfoFile = QStringLiteral("cacheinfo.json");
const QString engineMapTypesPrefix = QStringLiteral("Terrik.mapping.mapTypes.");
// Ids handed out by getMapId start here; an entry may bring its own, from 1 up.
constexpr int engineFirstMapId = 10000;
// Metres per degree of latitude: turns a filter circle's radius into degrees.
constexpr double engineMetresPerDegree = 111120.0;

QString engineBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Reads the filter shape from a parameter. A QVariant keeps a rectangle or a circle under its own
// type, so those are tested by exact type first. A missing or unrelated value gives an invalid
// shape, which initializeMapTypes passes over.
QGeoShape engineShape(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QGeoRectangle>())
        return value.value<QGeoRectangle>();
    if (value.userType() == qMetaTypeId<QGeoCircle>())
        return value.value<QGeoCircle>();
    if (value.canConvert<QGeoShape>())
        return value.value<QGeoShape>();
    return QGeoShape();
}

} // namespace

TerrikGeoTiledMappingManagerEngine::TerrikGeoTiledMappingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString)
    : QGeoTiledMappingManagerEngine(nullptr)
{
    m_Debug = parameters.value(QStringLiteral("Terrik.debug")).toBool();
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << "parameters:" << loggableParameters(parameters);

    // The token must be known before portal items are read, the cache folder before map ids are looked
    // up, and the zoom range comes from the finished catalogue.
    initializeTileFetcher(parameters);
    initializeTileCache(parameters);
    initializeMapTypes(parameters);
    initializeCameraCapabilities(parameters);

    // Sources that cannot be used are logged or left out while the catalogue is built; they do not
    // make the provider fail.
    if (error)
        *error = QGeoServiceProvider::NoError;
    if (errorString)
        errorString->clear();
}

TerrikGeoTiledMappingManagerEngine::~TerrikGeoTiledMappingManagerEngine()
{
    // Package replies still waiting read from their source: they go before the sources do.
    if (m_Fetcher)
        m_Fetcher->deletePackageReplies();
    qDeleteAll(m_MapSources);
    m_MapSources.clear();
}

QGeoMap *TerrikGeoTiledMappingManagerEngine::createMap()
{
    // The map has no parent, so this engine does not delete it. It may outlive the engine, which
    // is why it holds the engine through a QPointer.
    return new TerrikGeoTiledMap(this, nullptr);
}

// Returns a copy for the log with the token values masked. A key that is absent is not added, so
// the log still shows whether a token was given. A new secret parameter must be listed here, or
// the constructor's debug output prints it.
QVariantMap TerrikGeoTiledMappingManagerEngine::loggableParameters(const QVariantMap &parameters)
{
    QVariantMap result = parameters;
    for (const QString &secret : { QStringLiteral("Terrik.token"), QStringLiteral("token") }) {
        if (result.contains(secret))
            result.insert(secret, QStringLiteral("<hidden>"));
    }
    return result;
}

void TerrikGeoTiledMappingManagerEngine::initializeTileFetcher(const QVariantMap &parameters)
{
    setTileSize(QSize(256, 256));

    m_Fetcher = new TerrikGeoTileFetcher(this);
    // The key's presence decides, not its content: an empty value replaces the fetcher's default.
    if (parameters.contains(QStringLiteral("useragent")))
        m_Fetcher->setUserAgent(parameters.value(QStringLiteral("useragent")).toString().toLatin1());
    if (parameters.contains(QStringLiteral("Terrik.token")))
        m_Fetcher->setToken(parameters.value(QStringLiteral("Terrik.token")).toString());
    // Handing the fetcher to Qt's engine comes last, once its user agent and token are set.
    setTileFetcher(m_Fetcher);

    if (m_Debug)
        qDebug() << Q_FUNC_INFO << "tileSize:" << tileSize();
}

bool TerrikGeoTiledMappingManagerEngine::isCacheFile(const QString &fileName)
{
    // Qt's file tile cache names a tile "<plugin>-<map id>-<zoom>-<x>-<y>[-<version>].<format>" and keeps
    // its eviction queues in "queue<n>".
    static const QRegularExpression tileName(
        QStringLiteral("^Pallora-\\d+-\\d+-\\d+-\\d+(-\\d+)?\\.[A-Za-z0-9]+$"));
    static const QRegularExpression queueName(QStringLiteral("^queue\\d+$"));
    // For example "Pallora-10000-3-4-2.png" and "queue1" belong to the cache, "photo.png" does
    // not. The registry counts as a cache file too: it gives the ids in the tile names their
    // meaning, so the two are cleared together.
    return fileName == engineCacheInfoFile || tileName.match(fileName).hasMatch()
        || queueName.match(fileName).hasMatch();
}

// Deletes the files directly in a folder, hidden ones included, and does not descend. With
// cacheFilesOnly set, a file isCacheFile does not recognise is kept. A file that cannot be removed
// is logged and the loop goes on.
void TerrikGeoTiledMappingManagerEngine::removeFiles(const QString &folder, bool cacheFilesOnly)
{
    const QFileInfoList files
        = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool kept = false;
    for (const QFileInfo &file : files) {
        if (cacheFilesOnly && !isCacheFile(file.fileName())) {
            kept = true;
            continue;
        }
        if (!QFile::remove(file.absoluteFilePath()))
            qWarning() << Q_FUNC_INFO << "Error removing:" << file.absoluteFilePath();
    }
    // One warning for the folder, however many files were kept.
    if (kept)
        qWarning() << Q_FUNC_INFO << "Kept files the tile cache did not write in:" << folder;
}

// Clears what the parameters ask for, settles m_CachePath and creates the cache there. m_CachePath
// must be set before any call of getMapId or addMapId, since the registry is found through it.
void TerrikGeoTiledMappingManagerEngine::initializeTileCache(const QVariantMap &parameters)
{
    const QString baseDirectory = QAbstractGeoTileCache::baseLocationCacheDirectory();
    if (parameters.value(QStringLiteral("Terrik.mapping.cache.clearAll")).toBool()
        && QDir(baseDirectory).exists()) {
        qDebug() << Q_FUNC_INFO << "Clearing all tile caches:" << baseDirectory;
        // Qt Location's own folder: every file directly in it goes, its sub-folders stay.
        removeFiles(baseDirectory, false);
    }

    // An empty path would put the cache and its registry in the working folder: it means the default.
    m_CachePath = parameters.value(QStringLiteral("Terrik.mapping.cache.path")).toString();
    if (m_CachePath.isEmpty())
        m_CachePath = QDir(baseDirectory).filePath(QStringLiteral("Terrik"));

    if (parameters.value(QStringLiteral("Terrik.mapping.cache.clear")).toBool()
        && QDir(m_CachePath).exists()) {
        qDebug() << Q_FUNC_INFO << "Clearing tile cache:" << m_CachePath;
        // The folder is the application's choice and may hold other files: only ours go.
        removeFiles(m_CachePath, true);
    }

    // Created only after the clearing: Qt's cache picks up the tiles on disk when it is set up,
    // and files deleted later would leave it listing tiles that are gone.
    auto *cache = new QGeoFileTileCache(m_CachePath);
    // The engine takes ownership; the pointer is used below only to set limits.
    setTileCache(cache);

    // Each limit is applied only when it reads as an int above zero. A missing key, a 0 or a text
    // such as "3000000000", which does not fit an int, leaves Qt's default. The values are bytes;
    // the log divides them by 1024.
    bool ok = false;
    int value = parameters.value(QStringLiteral("Terrik.mapping.cache.maxDiskUsage")).toInt(&ok);
    if (ok && value > 0)
        cache->setMaxDiskUsage(value);
    value = parameters.value(QStringLiteral("Terrik.mapping.cache.maxMemoryUsage")).toInt(&ok);
    if (ok && value > 0)
        cache->setMaxMemoryUsage(value);
    value = parameters.value(QStringLiteral("Terrik.mapping.cache.minTextureUsage")).toInt(&ok);
    if (ok && value > 0)
        cache->setMinTextureUsage(value);
    value = parameters.value(QStringLiteral("Terrik.mapping.cache.maxTextureUsage")).toInt(&ok);
    if (ok && value > 0)
        cache->setExtraTextureUsage(value);

    if (m_Debug) {
        qDebug().nospace() << Q_FUNC_INFO << "\n\tcachePath: " << m_CachePath
                           << "\n\tcacheHint: " << cacheHint()
                           << "\n\tmaxDiskUsage (Kb): " << cache->maxDiskUsage() / 1024
                           << "\n\tmaxMemoryUsage (Kb): " << cache->maxMemoryUsage() / 1024
                           << "\n\tminTextureUsage (Kb): " << cache->minTextureUsage() / 1024
                           << "\n\tmaxTextureUsage (Kb): " << cache->maxTextureUsage() / 1024;
    }
}

// Sets the zoom range of the whole engine: the span over all sources, with either end replaced by
// its parameter when that is given. TerrikGeoTiledMap narrows it later to the source of the active
// map type.
void TerrikGeoTiledMappingManagerEngine::initializeCameraCapabilities(const QVariantMap &parameters)
{
    QGeoCameraCapabilities capabilities;

    double lowest = 9999;
    double highest = -1;
    for (const MapSource *source : qAsConst(m_MapSources)) {
        // Both levels of a source take part in both comparisons, so a source whose two levels are
        // swapped still widens the range correctly.
        lowest = std::min({ lowest, source->m_MinimumZoomLevel, source->m_MaximumZoomLevel });
        highest = std::max({ highest, source->m_MinimumZoomLevel, source->m_MaximumZoomLevel });
    }
    // A parameter replaces the computed end outright, even when that cuts off levels some source
    // has.
    if (parameters.contains(QStringLiteral("Terrik.mapping.minimumZoomLevel")))
        lowest = parameters.value(QStringLiteral("Terrik.mapping.minimumZoomLevel")).toDouble();
    if (parameters.contains(QStringLiteral("Terrik.mapping.maximumZoomLevel")))
        highest = parameters.value(QStringLiteral("Terrik.mapping.maximumZoomLevel")).toDouble();
    // NaN compares false everywhere: it must not survive into the capabilities.
    if (!(lowest >= 0))
        lowest = 0;
    // Runs after the lower end is settled, so that the range cannot be inverted: a minimum of 5
    // with a maximum of 3 gives 5 to 5.
    if (!(highest >= lowest))
        highest = lowest;

    capabilities.setMinimumZoomLevel(lowest);
    capabilities.setMaximumZoomLevel(highest);
    setCameraCapabilities(capabilities);

    if (m_Debug) {
        const QGeoCameraCapabilities result = cameraCapabilities();
        qDebug().nospace().noquote() << Q_FUNC_INFO << "\n\tminimumZoomLevel: " << result.minimumZoomLevel()
                                     << "\n\tmaximumZoomLevel: " << result.maximumZoomLevel()
                                     << "\n\tsupportsTilting: " << engineBool(result.supportsTilting())
                                     << "\n\tminimumTilt: " << result.minimumTilt()
                                     << "\n\tmaximumTilt: " << result.maximumTilt()
                                     << "\n\tsupportsBearing: " << engineBool(result.supportsBearing())
                                     << "\n\tsupportsRolling: " << engineBool(result.supportsRolling());
    }
}

// Reads the filters, then fills m_MapSources, then turns each source into a map type for Qt. The
// filters must be set first because each source is tested against them as it is added.
void TerrikGeoTiledMappingManagerEngine::initializeMapTypes(const QVariantMap &parameters)
{
    const QString mode
        = parameters.value(engineMapTypesPrefix + QStringLiteral("filter.mode"), QStringLiteral("any"))
              .toString();
    // The mode is searched for words, ignoring case: "offline,online" allows both kinds just as
    // "any" does, and a mode with none of the three words allows no source at all.
    m_OfflineSourcesAllowed = mode.contains(QLatin1String("offline"), Qt::CaseInsensitive)
        || mode.contains(QLatin1String("any"), Qt::CaseInsensitive);
    m_OnlineSourcesAllowed = mode.contains(QLatin1String("online"), Qt::CaseInsensitive)
        || mode.contains(QLatin1String("any"), Qt::CaseInsensitive);

    const QGeoShape shape
        = engineShape(parameters.value(engineMapTypesPrefix + QStringLiteral("filter.extent")));
    // Without a usable shape m_FilterExtent stays as it was constructed.
    if (shape.isValid() && !shape.isEmpty()) {
        if (shape.type() == QGeoShape::RectangleType) {
            m_FilterExtent = QGeoRectangle(shape);
        } else if (shape.type() == QGeoShape::CircleType) {
            const QGeoCircle circle(shape);
            const double degrees = circle.radius() / engineMetresPerDegree;
            m_FilterExtent = QGeoRectangle(circle.center(), degrees, degrees);
        } else {
            qDebug() << Q_FUNC_INFO << "Unknown filter extent type:" << shape;
        }
    }
    if (m_Debug) {
        qDebug().noquote() << Q_FUNC_INFO << "filterExtent:" << m_FilterExtent.toString()
                           << "valid:" << engineBool(m_FilterExtent.isValid())
                           << "empty:" << engineBool(m_FilterExtent.isEmpty());
    }

    const QVariantList entries
        = parameters.value(engineMapTypesPrefix + QStringLiteral("mapSources")).toList();
    // Built-in sources come before the application's entries, so when both name the same url the
    // built-in one stays and the later one is dropped as a duplicate. Setting "append" to false
    // leaves the built-in ones out.
    if (parameters.value(engineMapTypesPrefix + QStringLiteral("append"), true).toBool())
        addInternalMapSources();
    addMapSources(entries);

    QList<QGeoMapType> mapTypes;
    const QGeoCameraCapabilities capabilities = cameraCapabilities();
    for (const MapSource *source : qAsConst(m_MapSources)) {
        // The map type carries the source's id; tile specs bring that id back, and the fetcher
        // uses it to find the source.
        mapTypes.append(QGeoMapType(source->m_Style, source->m_Name, source->m_Description, source->m_Mobile,
            source->m_Night, source->m_MapId, QByteArrayLiteral("Pallora"), capabilities, QVariantMap()));
    }
    // Sorts only the list given to Qt. m_MapSources keeps the order of adding, in which the
    // lookups search.
    if (parameters.value(engineMapTypesPrefix + QStringLiteral("sort"), false).toBool())
        std::sort(mapTypes.begin(), mapTypes.end(), MapSource::compareMapType);
    setSupportedMapTypes(mapTypes);
}

void TerrikGeoTiledMappingManagerEngine::addInternalMapSources()
{
    // The configuration is compiled into the program as a resource. If one of the nested keys is
    // missing, toMap and toList give empty values and no source is added.
    const QVariantMap configuration = Utility::readJson(QStringLiteral(":/Terrik/config.json"));
    if (configuration.isEmpty()) {
        qCritical() << Q_FUNC_INFO << "Empty configuration";
        return;
    }
    addMapSources(configuration.value(QStringLiteral("mapping"))
                      .toMap()
                      .value(QStringLiteral("mapTypes"))
                      .toMap()
                      .value(QStringLiteral("mapSources"))
                      .toList());
}

void TerrikGeoTiledMappingManagerEngine::addMapSources(const QVariantList &mapSources)
{
    // An entry that is not a map converts to an empty one, which addMapSource logs and refuses.
    for (const QVariant &entry : mapSources)
        addMapSource(entry.toMap());
}

// Turns one entry into a source and adds it. The result is false only when the entry has no "url"
// key; an entry that is skipped as unsupported, duplicate or outside the filter gives true as
// well.
bool TerrikGeoTiledMappingManagerEngine::addMapSource(const QVariantMap &entry)
{
    if (!entry.contains(QStringLiteral("url"))) {
        qWarning() << Q_FUNC_INFO << "No url:" << entry;
        return false;
    }

    const QString url = entry.value(QStringLiteral("url")).toString();
    const QString name = entry.value(QStringLiteral("name")).toString();
    const QString description = entry.value(QStringLiteral("description")).toString();
    const QGeoMapType::MapStyle style = MapSource::mapStyle(entry.value(QStringLiteral("style")).toString());
    const bool mobile = entry.value(QStringLiteral("mobile"), true).toBool();
    const bool night = entry.value(QStringLiteral("night"), false).toBool();
    int mapId = entry.value(QStringLiteral("mapId"), 0).toInt();
    // -1 marks a level the entry does not give; 0 is a real zoom level.
    const double minimumZoomLevel = entry.value(QStringLiteral("minimumZoomLevel"), -1).toDouble();
    const double maximumZoomLevel = entry.value(QStringLiteral("maximumZoomLevel"), -1).toDouble();
    const QString copyrightText = entry.value(QStringLiteral("copyrightText")).toString();
    const QString copyrightImage = entry.value(QStringLiteral("copyrightImage")).toString();

    // A corner is set only when both of its numbers are given; one missing leaves the rectangle invalid.
    QGeoRectangle extent;
    const QVariantMap extentMap = entry.value(QStringLiteral("extent")).toMap();
    if (extentMap.contains(QStringLiteral("xmin")) && extentMap.contains(QStringLiteral("ymin"))) {
        // QGeoCoordinate takes latitude first, so y goes before x: xmin 10 and ymin 20 make the
        // corner at latitude 20, longitude 10.
        extent.setBottomLeft(QGeoCoordinate(extentMap.value(QStringLiteral("ymin")).toDouble(),
            extentMap.value(QStringLiteral("xmin")).toDouble()));
    }
    if (extentMap.contains(QStringLiteral("xmax")) && extentMap.contains(QStringLiteral("ymax"))) {
        extent.setTopRight(QGeoCoordinate(extentMap.value(QStringLiteral("ymax")).toDouble(),
            extentMap.value(QStringLiteral("xmax")).toDouble()));
    }

    // An id the entry brings is kept; a missing, zero or negative one, or text that is no number,
    // is replaced from the registry.
    if (mapId < 1)
        mapId = getMapId(url);

    const bool local = MapSource::isLocalSource(url);
    MapSource *source = nullptr;
    // The order of the branches decides the kind: a local tile package, then anything not local,
    // then a local portal item file. What is left, or is barred by the filter mode, ends in the
    // last branch.
    if (m_OfflineSourcesAllowed && local && TilePackageMapSource::isTilePackage(url)) {
        if (MapSource::isResourceUrl(QUrl(url))) {
            qWarning() << Q_FUNC_INFO << "Resource packages not supported:" << url;
            return true;
        }
        auto *package = new TilePackageMapSource(
            style, name, description, mobile, night, mapId, url, copyrightText, copyrightImage, extent);
        // The projection is read from the package object, so the source has to be built before it
        // can be refused. Until it is appended to m_MapSources this method owns it and must delete
        // it.
        if (!MapSource::isWebMercator(package->m_Package.m_Wkid)) {
            qWarning() << Q_FUNC_INFO << "Wkid not supported:" << package->m_Package.m_Wkid << url;
            delete package;
            return true;
        }
        source = package;
    } else if (m_OnlineSourcesAllowed && !local) {
        source = new NetworkMapSource(style, name, description, mobile, night, mapId, url, copyrightText,
            copyrightImage, extent, minimumZoomLevel, maximumZoomLevel);
    } else if (m_OnlineSourcesAllowed && local && isPortalItem(url)) {
        // The item's file supplies the values first, then the entry overrides those it states. An
        // empty text, a negative zoom level or an unusable extent leaves the item's own value in
        // place.
        source = portalItemMapSource(style, MapSource::toLocalFile(QUrl(url)));
        if (!source)
            return true;
        if (!name.isEmpty())
            source->m_Name = name;
        if (!description.isEmpty())
            source->m_Description = description;
        if (!copyrightText.isEmpty())
            source->m_CopyrightText = copyrightText;
        if (!copyrightImage.isEmpty())
            source->m_CopyrightImageUrl = copyrightImage;
        if (minimumZoomLevel >= 0)
            source->m_MinimumZoomLevel = minimumZoomLevel;
        if (maximumZoomLevel >= 0)
            source->m_MaximumZoomLevel = maximumZoomLevel;
        if (extent.isValid() && !extent.isEmpty())
            source->m_Extent = extent;
        // These two are overwritten in any case: an entry that lacks the keys sets mobile to true
        // and night to false.
        source->m_Mobile = mobile;
        source->m_Night = night;
    } else {
        // A local url that fits no branch above is tried as a folder; a remote one, reaching here
        // only with online sources off, is dropped without a log line.
        if (local)
            addFolder(style, entry);
        return true;
    }

    // Compares the source's own url, which for a portal item is the service's address and not the
    // path of the item file. It must run before the append, or the source would find itself.
    if (mapSource(source->m_Url)) {
        qWarning() << Q_FUNC_INFO << "Duplicate source:" << url;
        delete source;
        return true;
    }
    // A portal item was already tested with the extent from its file; the entry may have replaced
    // that extent, so it is tested again.
    if (!source->intersects(m_FilterExtent)) {
        qWarning() << Q_FUNC_INFO << "Doesn't intersect filter:" << m_FilterExtent;
        delete source;
        return true;
    }

    // From here the list owns the source, and the destructor deletes it.
    m_MapSources.append(source);
    source->m_Debug = m_Debug;
    addMapId(source);
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << source;
    return true;
}

// Scans a local folder for the kinds of file the filter mode allows: packages when offline sources
// are allowed, portal items when online ones are, since an item only describes an online service.
void TerrikGeoTiledMappingManagerEngine::addFolder(QGeoMapType::MapStyle style, const QVariantMap &entry)
{
    QStringList nameFilters;
    if (m_OfflineSourcesAllowed)
        nameFilters.append(QStringLiteral("*.tpk"));
    if (m_OnlineSourcesAllowed)
        nameFilters.append(QStringLiteral("*.pitem"));
    if (nameFilters.isEmpty())
        return;

    const bool recursive = entry.value(QStringLiteral("recursive"), false).toBool();
    // toLocalFile gives a path only for a "file" url; for any other it is empty, which ends in the
    // warning below.
    const QString folder = QUrl(entry.value(QStringLiteral("url")).toString()).toLocalFile();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        addLocalMaps(style, folder, nameFilters, recursive);
    else
        qWarning() << Q_FUNC_INFO << "Not a folder:" << folder;
}

// Adds the matching files of one folder, then does the same for its sub-folders if asked. All maps
// found share the style of the folder's entry.
void TerrikGeoTiledMappingManagerEngine::addLocalMaps(
    QGeoMapType::MapStyle style, const QString &folder, const QStringList &nameFilters, bool recursive)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qWarning() << Q_FUNC_INFO << "Non existent dir:" << folder;
        return;
    }

    // Sorting by name keeps the outcome repeatable: new ids are handed out in this order, and of
    // two files with the same source the first one stays.
    const QFileInfoList files = dir.entryInfoList(nameFilters, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files)
        addLocalMap(style, file.absoluteFilePath());

    if (!recursive)
        return;
    // Linked folders are not followed: a link back up the tree would never end the scan.
    const QFileInfoList folders
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &subFolder : folders)
        addLocalMaps(style, subFolder.absoluteFilePath(), nameFilters, recursive);
}

// Chooses by the last suffix, ignoring case, so "Roads.v2.TPK" is a package. A file with another
// suffix is ignored.
void TerrikGeoTiledMappingManagerEngine::addLocalMap(QGeoMapType::MapStyle style, const QString &filePath)
{
    const QString suffix = QFileInfo(filePath).suffix();
    if (suffix.compare(QLatin1String("tpk"), Qt::CaseInsensitive) == 0)
        addTilePackage(style, filePath);
    else if (suffix.compare(QLatin1String("pitem"), Qt::CaseInsensitive) == 0)
        addPortalItem(style, filePath);
}

void TerrikGeoTiledMappingManagerEngine::addTilePackage(QGeoMapType::MapStyle style, const QString &filePath)
{
    // The registry and the duplicate check work with urls, so the path is converted once and the
    // same text is used throughout.
    const QString url = MapSource::toLocalUrl(filePath).toString();
    if (!TilePackageMapSource::isTilePackage(url)) {
        qWarning() << Q_FUNC_INFO << "Not a tile package:" << url;
        return;
    }
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << "filePath:" << filePath << "url:" << url;

    // The source must exist before the three checks below, as two of them ask it for its extent
    // and projection. Each check that fails deletes it, because it is not in m_MapSources yet.
    auto *source = new TilePackageMapSource(
        style, QString(), QString(), true, false, getMapId(url), url, QString(), QString(), QGeoRectangle());
    // Not logged: with a filter set, a scanned folder may well hold packages for other regions.
    if (!source->intersects(m_FilterExtent)) {
        delete source;
        return;
    }
    if (mapSource(url)) {
        qWarning() << Q_FUNC_INFO << "Duplicate source:" << url;
        delete source;
        return;
    }
    if (!MapSource::isWebMercator(source->m_Package.m_Wkid)) {
        qWarning() << Q_FUNC_INFO << "Wkid not supported:" << source->m_Package.m_Wkid << url;
        delete source;
        return;
    }
    source->m_Debug = m_Debug;
    m_MapSources.append(source);
    addMapId(source);
}

bool TerrikGeoTiledMappingManagerEngine::isPortalItem(const QString &source)
{
    if (!MapSource::isLocalSource(source)) {
        qWarning() << Q_FUNC_INFO << "Non local source" << source;
        return false;
    }
    const QFileInfo info(MapSource::toLocalFile(QUrl(source)));
    // A folder can carry the suffix as well; isFile keeps it out, so that addMapSource goes on to
    // treat it as a folder.
    return info.isFile() && info.suffix().compare(QLatin1String("pitem"), Qt::CaseInsensitive) == 0;
}

// Reads a portal item file and builds a network source from it. The source is not in m_MapSources
// yet: the caller owns it and must add or delete it. Null means the item cannot be used, is a
// duplicate or lies outside the filter; only the last of these is not logged.
MapSource *TerrikGeoTiledMappingManagerEngine::portalItemMapSource(
    QGeoMapType::MapStyle style, const QString &filePath)
{
    const QVariantMap item = Utility::readJson(filePath);
    if (item.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Empty JSON:" << filePath;
        return nullptr;
    }

    const QString type = item.value(QStringLiteral("type")).toString();
    const bool mapService = type == QLatin1String("Map Service");
    if (!mapService && type != QLatin1String("WMTS")) {
        qCritical() << Q_FUNC_INFO << "Unsupport type:" << type << "filePath:" << filePath;
        return nullptr;
    }

    QString url = item.value(QStringLiteral("url")).toString();
    if (url.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Empty Url:" << filePath;
        return nullptr;
    }

    if (!mapService) {
        // The whole text is read as a query, as the service's own clients do: an item right after the
        // question mark carries the address in its key and does not count.
        QString tileMatrixSet;
        const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        for (const auto &queryItem : items) {
            if (queryItem.first.compare(QLatin1String("tilematrixset"), Qt::CaseInsensitive) == 0) {
                tileMatrixSet = queryItem.second;
                break;
            }
        }
        // Rewrites the service's placeholders into the form used for tile urls here. With
        // "tilematrixset=Web" in the query, "{level}" becomes "Web:${z}", so the set's name goes
        // in front of the zoom level. The match is case-sensitive.
        url.replace(QLatin1String("{col}"), QLatin1String("${x}"));
        url.replace(QLatin1String("{row}"), QLatin1String("${y}"));
        url.replace(QLatin1String("{level}"), tileMatrixSet + QStringLiteral(":${z}"));
        qDebug() << Q_FUNC_INFO << url;
    }

    QString name = item.value(QStringLiteral("title")).toString();
    // baseName stops at the first dot: "city.v2.pitem" gives "city".
    if (name.isEmpty())
        name = QFileInfo(filePath).baseName();
    const QString description = item.value(QStringLiteral("description")).toString();
    const QString copyrightText = item.value(QStringLiteral("accessInformation")).toString();

    // [[west, south], [east, north]]; anything else leaves the source without an extent.
    QGeoRectangle extent;
    const QVariantList corners = item.value(QStringLiteral("extent")).toList();
    if (corners.size() == 2) {
        const QVariantList southWest = corners.at(0).toList();
        const QVariantList northEast = corners.at(1).toList();
        bool numbers = southWest.size() >= 2 && northEast.size() >= 2;
        double values[4] = {};
        // Fills values in the order west, south, east, north. The loop ends at the first value
        // that is no number, and numbers then stays false, so a half-read extent is not used.
        for (int i = 0; numbers && i < 4; ++i) {
            const QVariant &value = (i < 2 ? southWest : northEast).at(i % 2);
            values[i] = value.toDouble(&numbers);
        }
        // QGeoRectangle wants the top left and bottom right corners, while the file gives bottom
        // left and top right. [[10, 20], [30, 40]] becomes latitude 40, longitude 10 and latitude
        // 20, longitude 30.
        if (numbers)
            extent
                = QGeoRectangle(QGeoCoordinate(values[3], values[0]), QGeoCoordinate(values[1], values[2]));
    }

    const QString access = item.value(QStringLiteral("access")).toString();
    const bool requiresSubscription = item.value(QStringLiteral("typeKeywords"))
                                          .toStringList()
                                          .contains(QStringLiteral("Requires Subscription"));
    // An item without an access value counts as public. The subscription keyword asks for a token
    // even when the access is public.
    if ((!access.isEmpty() && access != QLatin1String("public")) || requiresSubscription) {
        // Reads the token from the fetcher, so initializeTileFetcher must have run before.
        if (!m_Fetcher || m_Fetcher->token().isEmpty()) {
            qWarning() << Q_FUNC_INFO << "Service requires token:" << filePath << "access:" << access
                       << "requiresSubscription:" << requiresSubscription << "url:" << url;
            return nullptr;
        }
        // Only the placeholder goes into the url, not the token itself. The url is used as a key
        // in the registry on disk, and the fetcher supplies the token with each request.
        url += mapService ? QStringLiteral("/tile/${z}/${y}/${x}?token=${token}")
                          : QStringLiteral("?token=${token}");
    }

    // The url must be final here, with placeholders and token part in place, because the id is
    // looked up under exactly this text. The item states no zoom range, so 0 to 19 is assumed; an
    // entry in addMapSource can override it.
    auto *source = new NetworkMapSource(
        style, name, description, true, false, getMapId(url), url, copyrightText, QString(), extent, 0, 19);
    if (!source->intersects(m_FilterExtent)) {
        delete source;
        return nullptr;
    }
    if (mapSource(url)) {
        qWarning() << Q_FUNC_INFO << "Duplicate source:" << url;
        delete source;
        return nullptr;
    }
    return source;
}

// Adds an item found in a scanned folder. portalItemMapSource has already checked the filter and
// duplicates, so the source can be appended directly.
void TerrikGeoTiledMappingManagerEngine::addPortalItem(QGeoMapType::MapStyle style, const QString &filePath)
{
    MapSource *source = portalItemMapSource(style, filePath);
    if (!source)
        return;
    source->m_Debug = m_Debug;
    m_MapSources.append(source);
    addMapId(source);
}

// Finds the source for a tile's map id, or null. The search is linear and the first match wins.
// The source stays owned by the engine.
MapSource *TerrikGeoTiledMappingManagerEngine::mapSource(int mapId) const
{
    for (MapSource *source : m_MapSources) {
        if (source->m_MapId == mapId)
            return source;
    }
    return nullptr;
}

// Finds a source by url, ignoring case, so two spellings that differ only in case count as one
// source.
MapSource *TerrikGeoTiledMappingManagerEngine::mapSource(const QString &url) const
{
    for (MapSource *source : m_MapSources) {
        if (source->m_Url.compare(url, Qt::CaseInsensitive) == 0)
            return source;
    }
    return nullptr;
}

// Reads the registry from the cache folder. An empty object stands for no usable registry, and
// callers then start with no known ids.
QJsonObject TerrikGeoTiledMappingManagerEngine::readCacheInfo() const
{
    const QString path = QDir(m_CachePath).filePath(engineCacheInfoFile);
    // A first run has none: that is no error worth a log line.
    if (!QFileInfo(path).isFile())
        return QJsonObject();
    const QJsonObject cacheInfo = Utility::readJsonObject(path);
    // A missing version reads as 0 and is refused like any number other than 1. The next addMapId
    // then replaces the file with a new one.
    if (cacheInfo.value(QStringLiteral("version")).toInt() == 1)
        return cacheInfo;
    return QJsonObject();
}

void TerrikGeoTiledMappingManagerEngine::writeCacheInfo(QJsonObject cacheInfo) const
{
    // The version is stamped on each write, since readCacheInfo ignores a file without it. The
    // object is taken by value, so the caller's copy stays unchanged.
    cacheInfo.insert(QStringLiteral("version"), 1);
    Utility::writeJsonObject(QDir(m_CachePath).filePath(engineCacheInfoFile), cacheInfo);
}

// The reverse lookup: the url recorded for an id, or an empty string when the id is free. The ids
// are the values of the object, so it has to go through them one by one.
QString TerrikGeoTiledMappingManagerEngine::getUrl(const QJsonObject &mapIds, int mapId)
{
    for (auto it = mapIds.constBegin(); it != mapIds.constEnd(); ++it) {
        if (it.value().toInt() == mapId)
            return it.key();
    }
    return QString();
}

// Gives the id recorded for a url, or a free one. Tiles on disk are named by map id, so a url has
// to keep its id from run to run, or one map would show another's cached tiles. A new id is not
// reserved here: until addMapId records it, a call for another new url can return the same number.
int TerrikGeoTiledMappingManagerEngine::getMapId(const QString &url) const
{
    const QJsonObject mapIds = readCacheInfo().value(QStringLiteral("mapIds")).toObject();
    if (mapIds.contains(url))
        return mapIds.value(url).toInt();
    // Starts at the first id plus the number of recorded urls, which is normally free. With 10000,
    // 10001 and 10003 recorded it tries 10003, finds it taken and returns 10004.
    int candidate = mapIds.size() + engineFirstMapId;
    while (!getUrl(mapIds, candidate).isEmpty())
        ++candidate;
    return candidate;
}

// Records the source's id under its url. Call it as soon as the source is accepted and before the
// next getMapId, which relies on the file being up to date.
void TerrikGeoTiledMappingManagerEngine::addMapId(MapSource *source) const
{
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << source->m_MapId << source->m_Url;
    // The file is read again for each source and written back whole, so the ids of urls not in use
    // this time are kept.
    QJsonObject cacheInfo = readCacheInfo();
    QJsonObject mapIds = cacheInfo.value(QStringLiteral("mapIds")).toObject();
    // Overwrites an earlier id of the same url, so an id given in an entry takes the place of the
    // recorded one.
    mapIds.insert(source->m_Url, source->m_MapId);
    cacheInfo.insert(QStringLiteral("mapIds"), mapIds);
    writeCacheInfo(cacheInfo);
}
