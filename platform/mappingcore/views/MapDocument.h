#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

namespace QGVImpl {

class ErrorImpl;
class FeatureTableImpl;
class GeodatabaseImpl;
class LayerImpl;

// The core's own document form of maps and basemaps, and where documents come from.
//
// A layer entry: {"layerType": "FeatureLayer", "name", "geoPackage": path, "table", "renderer": {...},
// "visible", "opacity", "minScale", "maxScale"}; {"layerType": "TiledLayer", "tileCache": path} and
// {"layerType": "VectorTiledLayer", "vectorTilePackage": path} read local tiles, {"layerType":
// "MobileBasemapLayer", "geoPackage": path} the tiles of a mobile basemap's GeoPackage; {"layerType":
// "FeatureLayer", "geodatabase": path, "table"} reads a table of a geodatabase (sync-enabled or not), which
// must have been opened before the entry is read (openGeodatabases; maps do so when they load their document
// from a URL) and stays open while its map lives; a "url" in place of the local path (an http or https
// address, written without user information or query) names a feature service layer, a tiled or a vector
// tiled service, as an online layer not yet loaded; any other layerType gives an unsupported layer that keeps
// its entry. Every entry is kept whole on its layer and written back with the layer's current values over it,
// so members this core does not read survive a round trip.
//
// A table entry (a map's "tables"): {"url"} a feature service layer, {"geodatabase": path, "table"} a table
// of an opened geodatabase; plus "name". An entry that
// reads none of these, or names a geodatabase table already taken, gives no table (and is kept unread).
//
// Local paths (GeoPackage, geodatabase, tile cache, vector tile package): a document set as JSON names any
// path. A document read from a file URL names paths relative to its own folder that stay inside it (no "..",
// not absolute, no link leading out); one read over HTTP names no local file at all. A refused path gives a
// layer that fails to load naming the path.
class MapDocument
{
public:
    struct Origin
    {
        enum class Kind { Json, LocalFolder, Remote };
        Kind kind = Kind::Json;
        // The document's folder, for Kind::LocalFolder.
        QString folder;
        // The geodatabases the document's entries name, by their canonical path, loaded or failed.
        QMap<QString, std::shared_ptr<GeodatabaseImpl>> geodatabases;

        static Origin ofUrl(const QUrl &url);
    };
    using Fetched = std::function<void(const QByteArray &text, const std::shared_ptr<ErrorImpl> &error)>;

    MapDocument() = delete;

    // Larger documents are refused.
    static constexpr qint64 maxDocumentBytes = 16 * 1024 * 1024;

    // The JSON object the text holds; false for anything else.
    static bool parse(const QByteArray &text, QJsonObject *object);
    static QList<std::shared_ptr<LayerImpl>> readLayers(const QJsonValue &entries, const Origin &origin);
    static std::shared_ptr<LayerImpl> readLayer(const QJsonObject &entry, const Origin &origin);
    static QJsonArray writeLayers(const QList<std::shared_ptr<LayerImpl>> &layers);
    static QJsonObject writeLayer(const std::shared_ptr<LayerImpl> &layer);
    // Null for an entry that reads no table.
    static std::shared_ptr<FeatureTableImpl> readTable(const QJsonObject &entry, const Origin &origin);
    // Whether a layer or table entry reads a local file (GeoPackage, geodatabase, tile or vector tile
    // package).
    static bool namesLocalData(const QJsonObject &entry);
    // Empty for a table of a kind documents do not hold.
    static QJsonObject writeTable(const std::shared_ptr<FeatureTableImpl> &table);

    // Reads the document at a file: or http(s): URL: done gets its bytes, or an error (FileIOError for
    // files, NetworkError over HTTP) naming the URL and the reason. Over HTTP it ends on the event loop.
    static void fetch(QObject *context, const QUrl &url, const QString &what, const Fetched &done);

    // Opens the geodatabases that the operational layers and tables of document name, as origin allows, and
    // calls then with origin and those geodatabases on the event loop; nothing once context is gone.
    static void openGeodatabases(QObject *context, const QJsonObject &document, const Origin &origin,
        const std::function<void(const Origin &opened)> &then);

    // The GeoPackage file a layer of a document from origin may open; empty with the reason when refused.
    static QString geoPackagePath(const QString &path, const Origin &origin, QString *refusal);
    // The same for any local file a layer reads; what names its kind in the refusal.
    static QString localPath(
        const QString &path, const QString &what, const Origin &origin, QString *refusal);
};

} // namespace QGVImpl
