/*
 * Turns the layer and table entries of a JSON map document into objects and back, and reads the
 * document's text from a file or over HTTP. Reading goes from fetch through parse to
 * openGeodatabases, whose callback receives an Origin holding the geodatabases; readLayers and
 * readTable look them up there and open none themselves. The Origin also decides which local paths
 * a document may name. Layers are read before tables, because a geodatabase table already drawn by
 * a layer is not returned as a standalone one. A layer entry that cannot be used becomes an
 * unsupported layer that keeps its JSON, so writing gives it back.
 */
#include "MapDocument.h"

#include "ErrorImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "LayerContentImpl.h"
#include "LoadableImpl.h"
#include "MobileBasemapLayerImpl.h"
#include "RendererImpl.h"
#include "ServiceFeatureTableImpl.h"
#include "ServiceRequest.h"
#include "TerrikTiledLayerImpl.h"
#include "TerrikVectorTiledLayerImpl.h"
#include "TileCacheImpl.h"
#include "VectorTileCacheImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;

namespace {

// Reading and writing share these words, which are part of the document format: changing one
// leaves existing documents unreadable.
const QString mapDocFeatureLayerType = QStringLiteral("FeatureLayer");
const QString mapDocTiledLayerType = QStringLiteral("TiledLayer");
const QString mapDocVectorTiledLayerType = QStringLiteral("VectorTiledLayer");
const QString mapDocMobileBasemapLayerType = QStringLiteral("MobileBasemapLayer");
const QString mapDocTileCacheKey = QStringLiteral("tileCache");
const QString mapDocVectorTilesKey = QStringLiteral("vectorTilePackage");
const QString mapDocGeodatabaseKey = QStringLiteral("geodatabase");
// The word used in messages, kept apart from the JSON key although both read the same.
const QString mapDocGeodatabaseWhat = QStringLiteral("geodatabase");

// A refusal is a layer too, so the document's other layers are still read and this one keeps its
// place in the list. readLayer then attaches the entry, which writeLayer returns unchanged.
std::shared_ptr<LayerImpl> mapDocRefused(const QString &why)
{
    return std::make_shared<UnsupportedLayerImpl>(std::make_shared<ErrorImpl>(
        why, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
}

// A service's address as a document keeps it: never its user information or query, which may hold a
// secret (the app gives the credential again).
QString mapDocServiceUrl(const QUrl &url)
{
    // Fully encoded, because the address is parsed in strict mode when the document is read again,
    // and an unencoded character such as a space would make it invalid.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

// A layer of an online service: a feature service layer, a tiled or a vector tiled service. Only http and
// https addresses; the layer is not loaded here.
// A feature layer over the table, with the entry's renderer when it has one.
std::shared_ptr<LayerImpl> mapDocFeatureLayer(
    const std::shared_ptr<FeatureTableImpl> &table, const QJsonObject &entry)
{
    auto featureLayer = std::make_shared<FeatureLayerImpl>(table);
    // Links the table back to its layer, so that featureLayer() tells it is already drawn.
    table->setFeatureLayer(featureLayer);
    const QJsonValue renderer = entry.value(QStringLiteral("renderer"));
    if (renderer.isObject()) {
        // RendererImpl reads JSON text, so the nested object is written out again first. An entry
        // without a renderer object leaves the new layer as it was made.
        featureLayer->setRenderer(RendererImpl::fromJson(
            QString::fromUtf8(QJsonDocument(renderer.toObject()).toJson(QJsonDocument::Compact))));
    }
    return featureLayer;
}

// Expects one of the three service types, which readLayer has checked; a type that is neither a
// feature nor a vector tiled layer is taken as tiled.
std::shared_ptr<LayerImpl> mapDocServiceLayer(const QString &type, const QJsonObject &entry)
{
    // Strict parsing makes a malformed address invalid instead of repairing it. The host is tested
    // as well, since an address can have the right scheme and still name no server.
    const QUrl url(entry.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return mapDocRefused(QStringLiteral("The layer's service address is not an http or https URL"));
    if (type == mapDocFeatureLayerType) {
        return mapDocFeatureLayer(std::make_shared<ServiceFeatureTableImpl>(url), entry);
    }
    if (type == mapDocVectorTiledLayerType) {
        auto vector = std::make_shared<TerrikVectorTiledLayerImpl>();
        vector->setUrl(url);
        return vector;
    }
    auto tiled = std::make_shared<TerrikTiledLayerImpl>();
    tiled->setUrl(url);
    return tiled;
}

// A feature layer over the named table of an opened geodatabase, or a layer that fails naming why.
std::shared_ptr<LayerImpl> mapDocGeodatabaseLayer(const QJsonObject &entry, const MapDocument::Origin &origin)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    QString refusal;
    const QString file = MapDocument::localPath(
        entry.value(mapDocGeodatabaseKey).toString(), mapDocGeodatabaseWhat, origin, &refusal);
    if (file.isEmpty())
        return mapDocRefused(refusal);
    // openGeodatabases files each geodatabase under its canonical path, so the lookup must use the
    // same form; localPath returns a path from a document given as JSON just as it was written. A
    // file that does not exist has an empty canonical path and is reported as not opened.
    const auto geodatabase = origin.geodatabases.value(QFileInfo(file).canonicalFilePath());
    if (!geodatabase)
        return mapDocRefused(QStringLiteral("The geodatabase %1 was not opened with the map.").arg(file));
    // A geodatabase that failed to load is still in the map, so being found does not mean being
    // usable. Its own error goes into the layer's message.
    if (geodatabase->loadStatus() != LoadStatus::LoadStatusLoaded) {
        const auto error = geodatabase->loadError();
        return mapDocRefused(QStringLiteral("The geodatabase %1 cannot be opened: %2")
                                 .arg(file, error ? error->message() : QStringLiteral("it did not load")));
    }
    const QString name = entry.value(QStringLiteral("table")).toString();
    const auto table = geodatabase->geodatabaseFeatureTable(name);
    if (!table)
        return mapDocRefused(QStringLiteral("The geodatabase %1 has no table %2.").arg(file, name));
    // A table draws in one layer only.
    if (table->featureLayer())
        return mapDocRefused(
            QStringLiteral("The table %2 of the geodatabase %1 is named twice.").arg(file, name));
    // The entry's renderer is not applied here; readLayer does that for the layer returned.
    auto featureLayer = std::make_shared<FeatureLayerImpl>(table);
    table->setFeatureLayer(featureLayer);
    return featureLayer;
}

// Gives the fallback for a missing key, for a value of another type, such as the string "5", and
// for a number that is not finite.
double mapDocNumber(const QJsonObject &entry, const QString &key, double fallback)
{
    const QJsonValue value = entry.value(key);
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
}

} // namespace

// A local document may name files below its own folder: one stored as /maps/city.json gets the
// folder /maps. Any other address counts as remote, and an empty one leaves the kind at its
// default.
MapDocument::Origin MapDocument::Origin::ofUrl(const QUrl &url)
{
    Origin origin;
    if (url.isLocalFile()) {
        origin.kind = Kind::LocalFolder;
        origin.folder = QFileInfo(url.toLocalFile()).absolutePath();
    } else if (!url.isEmpty()) {
        origin.kind = Kind::Remote;
    }
    return origin;
}

// Succeeds only for a JSON object; empty text, a syntax error or a top-level array returns false
// and leaves *object untouched.
bool MapDocument::parse(const QByteArray &text, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// Resolves a path named by a document according to where the document came from. An empty result
// means refused, with the reason in *refusal, which must not be null; on success *refusal is left
// alone.
QString MapDocument::localPath(
    const QString &path, const QString &what, const Origin &origin, QString *refusal)
{
    if (path.isEmpty()) {
        *refusal = QStringLiteral("The layer names no %1 file.").arg(what);
        return QString();
    }
    switch (origin.kind) {
    case Origin::Kind::Json:
        // A document given as JSON has no folder to resolve against, so the path is returned as
        // written, with no test that the file exists.
        return path;
    case Origin::Kind::Remote:
        *refusal = QStringLiteral("A map document read over HTTP names no local file: %1").arg(path);
        return QString();
    case Origin::Kind::LocalFolder:
        break;
    }
    // Compares whole path parts: "data/../roads.gpkg" is refused even though it would end up
    // inside the folder, while a name such as "a..b.gpkg" passes.
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    if (QDir::isAbsolutePath(path) || parts.contains(QStringLiteral(".."))) {
        *refusal = QStringLiteral("The %1 path %2 leaves the map document's folder.").arg(what, path);
        return QString();
    }
    // Both sides are made canonical, with links resolved, so that they can be compared as text.
    // The slash added in the comparison below matters: without it /maps2/a.gpkg would count as
    // inside /maps. A missing file has an empty canonical path, which is reported as not existing.
    const QString folder = QFileInfo(origin.folder).canonicalFilePath();
    const QString file = QFileInfo(QDir(origin.folder).filePath(path)).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty()) {
        *refusal = QStringLiteral("The %1 file %2 does not exist.").arg(what, path);
        return QString();
    }
    // A link may point anywhere: what counts is where it leads.
    if (!file.startsWith(folder + QLatin1Char('/'))) {
        *refusal = QStringLiteral("The %1 path %2 leaves the map document's folder.").arg(what, path);
        return QString();
    }
    return file;
}

QString MapDocument::geoPackagePath(const QString &path, const Origin &origin, QString *refusal)
{
    return localPath(path, QStringLiteral("GeoPackage"), origin, refusal);
}

// Always returns a layer, whatever the entry holds. The branches are ordered: a feature layer with
// a geodatabase key comes first, then services, then local files, and the rest is unsupported.
std::shared_ptr<LayerImpl> MapDocument::readLayer(const QJsonObject &entry, const Origin &origin)
{
    std::shared_ptr<LayerImpl> layer;
    const QString type = entry.value(QStringLiteral("layerType")).toString();
    // Tests only that the key is there. A value that is not a string reads as an empty path and is
    // refused as naming no file, instead of falling through to another kind of source.
    if (type == mapDocFeatureLayerType && entry.contains(mapDocGeodatabaseKey)) {
        layer = mapDocGeodatabaseLayer(entry, origin);
        // The cast fails for a refused layer, so a renderer is applied only to a layer that has a
        // table.
        if (auto featureLayer = std::dynamic_pointer_cast<FeatureLayerImpl>(layer)) {
            const QJsonValue renderer = entry.value(QStringLiteral("renderer"));
            if (renderer.isObject()) {
                featureLayer->setRenderer(RendererImpl::fromJson(
                    QString::fromUtf8(QJsonDocument(renderer.toObject()).toJson(QJsonDocument::Compact))));
            }
        }
    } else if ((type == mapDocFeatureLayerType || type == mapDocTiledLayerType
                   || type == mapDocVectorTiledLayerType)
        && entry.value(QStringLiteral("url")).isString() && !entry.contains(QStringLiteral("geoPackage"))
        && !entry.contains(mapDocTileCacheKey) && !entry.contains(mapDocVectorTilesKey)) {
        // Reached only when the entry names none of the local files tested above. An entry with
        // both a url and a tile cache is therefore read from the cache.
        layer = mapDocServiceLayer(type, entry);
    } else if (type == mapDocFeatureLayerType || type == mapDocMobileBasemapLayerType) {
        QString refusal;
        const QString file
            = geoPackagePath(entry.value(QStringLiteral("geoPackage")).toString(), origin, &refusal);
        // The refusal text becomes the layer's error, so the application can show which file was
        // at fault.
        if (file.isEmpty()) {
            layer = std::make_shared<UnsupportedLayerImpl>(std::make_shared<ErrorImpl>(
                refusal, ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
        } else if (type == mapDocMobileBasemapLayerType) {
            layer = std::make_shared<MobileBasemapLayerImpl>(file);
        } else {
            layer = mapDocFeatureLayer(
                std::make_shared<FeatureTableImpl>(file, entry.value(QStringLiteral("table")).toString()),
                entry);
        }
    } else if (type == mapDocTiledLayerType || type == mapDocVectorTiledLayerType) {
        // Tiled and vector tiled entries differ only in their key, the word for messages and the
        // classes made, so both share one path check.
        const bool vector = type == mapDocVectorTiledLayerType;
        QString refusal;
        const QString file = localPath(
            entry.value(vector ? mapDocVectorTilesKey : mapDocTileCacheKey).toString(),
            vector ? QStringLiteral("vector tile package") : QStringLiteral("tile cache"), origin, &refusal);
        if (file.isEmpty()) {
            layer = std::make_shared<UnsupportedLayerImpl>(std::make_shared<ErrorImpl>(
                refusal, ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
        } else if (vector) {
            auto cache = std::make_shared<VectorTileCacheImpl>();
            cache->setPath(file);
            auto tiled = std::make_shared<TerrikVectorTiledLayerImpl>();
            tiled->setVectorTileCache(cache);
            layer = tiled;
        } else {
            auto tiled = std::make_shared<TerrikTiledLayerImpl>();
            tiled->setTileCache(std::make_shared<TileCacheImpl>(file));
            layer = tiled;
        }
    } else {
        // An unknown type carries no error; the entry attached below is kept for writing.
        layer = std::make_shared<UnsupportedLayerImpl>();
    }
    // Keeps the whole entry, so keys this code does not know survive until writeLayer starts from
    // them. This and the lines below run for refused layers too.
    layer->setDocumentJson(entry);
    layer->setName(entry.value(QStringLiteral("name")).toString());
    layer->setVisible(entry.value(QStringLiteral("visible")).toBool(true));
    // Out of range values are pulled in: an opacity of 1.7 becomes 1 and a scale of -5 becomes 0.
    // A missing opacity means opaque and a missing scale 0.
    const double opacity = mapDocNumber(entry, QStringLiteral("opacity"), 1.0);
    layer->setOpacity(static_cast<float>(qBound(0.0, opacity, 1.0)));
    layer->setMinScale(qMax(0.0, mapDocNumber(entry, QStringLiteral("minScale"), 0.0)));
    layer->setMaxScale(qMax(0.0, mapDocNumber(entry, QStringLiteral("maxScale"), 0.0)));
    return layer;
}

QList<std::shared_ptr<LayerImpl>> MapDocument::readLayers(const QJsonValue &entries, const Origin &origin)
{
    QList<std::shared_ptr<LayerImpl>> layers;
    // A value that is no array gives an empty one, so a document without layers yields an empty
    // list.
    const QJsonArray array = entries.toArray();
    for (const QJsonValue &entry : array) {
        // An entry that is no object is no layer; an object of any kind is kept.
        if (entry.isObject())
            layers.append(readLayer(entry.toObject(), origin));
    }
    return layers;
}

// Looks only at whether a key is present, not at its value or the layer type, so an entry that
// readLayer would refuse counts as well.
bool MapDocument::namesLocalData(const QJsonObject &entry)
{
    for (const QString &key :
        { QStringLiteral("geoPackage"), mapDocGeodatabaseKey, mapDocTileCacheKey, mapDocVectorTilesKey }) {
        if (entry.contains(key))
            return true;
    }
    return false;
}

// Starts from the entry the layer was read from and overwrites what the layer itself knows. A
// layer made in code starts from an empty entry.
QJsonObject MapDocument::writeLayer(const std::shared_ptr<LayerImpl> &layer)
{
    QJsonObject entry = layer->documentJson();
    // An unsupported layer is the entry it came from.
    if (layer->layerType() == Qelvo::TerrikRuntime::LayerType::LayerTypeUnsupportedLayer && !entry.isEmpty())
        return entry;
    if (auto featureLayer = std::dynamic_pointer_cast<FeatureLayerImpl>(layer)) {
        entry.insert(QStringLiteral("layerType"), mapDocFeatureLayerType);
        // The kind of table decides which source key is written. The casts give null for a layer
        // without a table, which then gets no source key here.
        const auto geodatabaseTable
            = std::dynamic_pointer_cast<GeodatabaseFeatureTableImpl>(featureLayer->featureTable());
        const auto geodatabase = geodatabaseTable ? geodatabaseTable->geodatabase() : nullptr;
        const auto service = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(featureLayer->featureTable());
        // A path read from a document stays as it was written there (relative to it).
        if (service) {
            // Its cache file is no data of the document.
            entry.remove(QStringLiteral("geoPackage"));
            // Written anew each time from the table's URL, unlike the file paths, which keep the
            // text they had in the document.
            entry.insert(QStringLiteral("url"), mapDocServiceUrl(service->url()));
        } else if (geodatabase) {
            entry.remove(QStringLiteral("geoPackage"));
            if (!entry.value(mapDocGeodatabaseKey).isString())
                entry.insert(mapDocGeodatabaseKey, geodatabase->path());
        } else if (!entry.value(QStringLiteral("geoPackage")).isString() && featureLayer->featureTable())
            entry.insert(QStringLiteral("geoPackage"), featureLayer->featureTable()->path());
        if (featureLayer->featureTable() && !service)
            entry.insert(QStringLiteral("table"), featureLayer->featureTable()->tableName());
        if (featureLayer->renderer()) {
            QJsonObject renderer;
            // The renderer's text is parsed back into an object, so that it is nested in the entry
            // as JSON and not as a quoted string. If that fails, the renderer the entry already
            // had stays.
            if (parse(featureLayer->renderer()->toJson().toUtf8(), &renderer))
                entry.insert(QStringLiteral("renderer"), renderer);
        } else {
            // Otherwise a renderer taken off the layer would come back when the document is read
            // again.
            entry.remove(QStringLiteral("renderer"));
        }
    } else if (auto basemap = std::dynamic_pointer_cast<MobileBasemapLayerImpl>(layer)) {
        entry.insert(QStringLiteral("layerType"), mapDocMobileBasemapLayerType);
        if (!entry.value(QStringLiteral("geoPackage")).isString())
            entry.insert(QStringLiteral("geoPackage"), basemap->path());
    } else if (auto tiled = std::dynamic_pointer_cast<TerrikTiledLayerImpl>(layer);
               tiled && tiled->tileCache()) {
        // The cache branches stand before the URL branches, so a layer that has both is written by
        // its cache, the same preference readLayer has.
        entry.insert(QStringLiteral("layerType"), mapDocTiledLayerType);
        if (!entry.value(mapDocTileCacheKey).isString())
            entry.insert(mapDocTileCacheKey, tiled->tileCache()->path());
    } else if (auto vector = std::dynamic_pointer_cast<TerrikVectorTiledLayerImpl>(layer);
               vector && vector->vectorTileCache()) {
        entry.insert(QStringLiteral("layerType"), mapDocVectorTiledLayerType);
        if (!entry.value(mapDocVectorTilesKey).isString())
            entry.insert(mapDocVectorTilesKey, vector->vectorTileCache()->path());
    } else if (auto tiled = std::dynamic_pointer_cast<TerrikTiledLayerImpl>(layer);
               tiled && !tiled->url().isEmpty()) {
        entry.insert(QStringLiteral("layerType"), mapDocTiledLayerType);
        entry.insert(QStringLiteral("url"), mapDocServiceUrl(tiled->url()));
    } else if (auto vector = std::dynamic_pointer_cast<TerrikVectorTiledLayerImpl>(layer);
               vector && !vector->url().isEmpty()) {
        entry.insert(QStringLiteral("layerType"), mapDocVectorTiledLayerType);
        entry.insert(QStringLiteral("url"), mapDocServiceUrl(vector->url()));
    } else if (!entry.contains(QStringLiteral("layerType"))) {
        // For other layers the type is taken from the class name: QGVImpl::FooLayerImpl gives
        // "FooLayer". A type already in the entry is kept.
        entry.insert(QStringLiteral("layerType"),
            QString::fromLatin1(layer->metaObject()->className())
                .remove(QStringLiteral("QGVImpl::"))
                .remove(QStringLiteral("Impl")));
    }
    // These come last and replace the values read, so changes made since reading are saved,
    // including values that were brought into range.
    entry.insert(QStringLiteral("name"), layer->name());
    entry.insert(QStringLiteral("visible"), layer->isVisible());
    entry.insert(QStringLiteral("opacity"), static_cast<double>(layer->opacity()));
    entry.insert(QStringLiteral("minScale"), layer->minScale());
    entry.insert(QStringLiteral("maxScale"), layer->maxScale());
    return entry;
}

// Unlike readLayer it returns null for an entry it cannot use, with no error attached. Call it
// after readLayers and with the same opened Origin, or a table that a layer will draw is also
// handed out as a standalone one.
std::shared_ptr<FeatureTableImpl> MapDocument::readTable(const QJsonObject &entry, const Origin &origin)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    std::shared_ptr<FeatureTableImpl> table;
    const QString name = entry.value(QStringLiteral("table")).toString();
    QString refusal;
    if (entry.value(mapDocGeodatabaseKey).isString()) {
        // A refused path is empty and stays empty as a canonical path, so one test below covers
        // both a refused and a missing file. The refusal text is not passed on.
        const QString file = QFileInfo(
            localPath(entry.value(mapDocGeodatabaseKey).toString(), mapDocGeodatabaseWhat, origin, &refusal))
                                 .canonicalFilePath();
        const auto geodatabase = file.isEmpty() ? nullptr : origin.geodatabases.value(file);
        if (!geodatabase || geodatabase->loadStatus() != LoadStatus::LoadStatusLoaded)
            return nullptr;
        auto found = geodatabase->geodatabaseFeatureTable(name);
        // A table a layer draws is no standalone table as well.
        if (!found || found->featureLayer())
            return nullptr;
        table = found;
    } else if (entry.value(QStringLiteral("url")).isString()) {
        // The same conditions as for a service layer: strict syntax, a host, and http or https in
        // upper or lower case.
        const QUrl url(entry.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return nullptr;
        table = std::make_shared<ServiceFeatureTableImpl>(url);
    } else {
        return nullptr;
    }
    // Without a usable name the table keeps the display name it was made with.
    if (entry.value(QStringLiteral("name")).isString()
        && !entry.value(QStringLiteral("name")).toString().isEmpty())
        table->setDisplayName(entry.value(QStringLiteral("name")).toString());
    return table;
}

// An empty object means the table has no form in a document: a service without an address, a
// geodatabase table without its geodatabase, or another kind of table.
QJsonObject MapDocument::writeTable(const std::shared_ptr<FeatureTableImpl> &table)
{
    QJsonObject entry;
    if (const auto service = std::dynamic_pointer_cast<ServiceFeatureTableImpl>(table)) {
        if (service->url().isEmpty())
            return entry;
        entry.insert(QStringLiteral("url"), mapDocServiceUrl(service->url()));
    } else if (const auto local = std::dynamic_pointer_cast<GeodatabaseFeatureTableImpl>(table)) {
        const auto geodatabase = local->geodatabase();
        if (!geodatabase)
            return entry;
        entry.insert(mapDocGeodatabaseKey, geodatabase->path());
        entry.insert(QStringLiteral("table"), table->tableName());
    } else {
        return entry;
    }
    if (!table->displayName().isEmpty())
        entry.insert(QStringLiteral("name"), table->displayName());
    return entry;
}

QJsonArray MapDocument::writeLayers(const QList<std::shared_ptr<LayerImpl>> &layers)
{
    QJsonArray array;
    for (const auto &layer : layers) {
        // Null layers are skipped, so positions in the array can differ from those in the list.
        if (layer)
            array.append(writeLayer(layer));
    }
    return array;
}

// Reports through done: the bytes and a null error, or empty bytes and an error. For a local file
// or an unsupported scheme done runs before fetch returns, so the caller must have its state ready
// before the call.
void MapDocument::fetch(QObject *context, const QUrl &url, const QString &what, const Fetched &done)
{
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        // Captures by reference, which holds only because it is called before this block ends.
        const auto fail = [&](const QString &reason) {
            done(QByteArray(),
                std::make_shared<ErrorImpl>(
                    QStringLiteral("Failed to read the %1 %2: %3").arg(what, path, reason),
                    ExtendedErrorType::ExtendedErrorTypeFileIOError, QString()));
        };
        QFile file(path);
        // Also turns away a folder, which exists but has no text to read.
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("no such file"));
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        // Tested before reading, so an oversized file is never loaded into memory. A file of
        // exactly maxDocumentBytes is still read.
        if (file.size() > maxDocumentBytes)
            return fail(QStringLiteral("the file is larger than %1 bytes").arg(maxDocumentBytes));
        return done(file.readAll(), nullptr);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return done(QByteArray(),
            std::make_shared<ErrorImpl>(
                QStringLiteral("Failed to read the %1 %2: only file and HTTP URLs are read")
                    .arg(what, ServiceRequest::displayUrl(url)),
                ExtendedErrorType::ExtendedErrorTypeNetworkError, QString()));
    }
    // The same size limit is handed to the request. The callback copies done and what, since the
    // caller's references may be gone by the time the answer comes.
    ServiceRequest::get(
        context, url, nullptr, maxDocumentBytes, [done, what](const ServiceRequest::Answer &answer) {
            if (answer.ok())
                return done(answer.body, nullptr);
            done(QByteArray(),
                std::make_shared<ErrorImpl>(
                    QStringLiteral("Failed to read the %1: %2").arg(what, answer.error),
                    ExtendedErrorType::ExtendedErrorTypeNetworkError, QString()));
        });
}

// Finds the geodatabases named by feature layers and tables, loads them together and passes on a
// copy of the origin that holds them. The caller's origin is not changed, so later reading must
// use the one given to then.
void MapDocument::openGeodatabases(QObject *context, const QJsonObject &document, const Origin &origin,
    const std::function<void(const Origin &opened)> &then)
{
    // Shared with the callback, which keeps the copy alive until loading is done.
    auto opened = std::make_shared<Origin>(origin);
    QList<std::shared_ptr<LoadableImpl>> loadables;
    QJsonArray entries = document.value(QStringLiteral("operationalLayers")).toArray();
    // Marks where the tables begin in the joined list. With 3 layers and 2 tables, indexes 0 to 2
    // must be feature layers to count, while 3 and 4 are taken whatever their layerType.
    const int layerEntries = entries.size();
    for (const QJsonValue &table : document.value(QStringLiteral("tables")).toArray())
        entries.append(table);
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        if ((i < layerEntries
                && entry.value(QStringLiteral("layerType")).toString() != mapDocFeatureLayerType)
            || !entry.value(mapDocGeodatabaseKey).isString())
            continue;
        QString refusal;
        // The canonical path is the key, so two spellings of one file, or a link to it, share a
        // single geodatabase. That is also what lets readers notice that a table is already drawn.
        const QString file = QFileInfo(
            localPath(entry.value(mapDocGeodatabaseKey).toString(), mapDocGeodatabaseWhat, origin, &refusal))
                                 .canonicalFilePath();
        // A refused or missing file is reported by the entry's layer.
        if (file.isEmpty() || opened->geodatabases.contains(file))
            continue;
        auto geodatabase = std::make_shared<GeodatabaseImpl>();
        geodatabase->setPath(file);
        // Inserted before loading and not removed on failure, so mapDocGeodatabaseLayer can report
        // the load error.
        opened->geodatabases.insert(file, geodatabase);
        loadables.append(geodatabase);
    }
    LoadableImpl::loadAll(context, loadables, [opened, then]() { then(*opened); });
}

} // namespace QGVImpl
