#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRgb>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cmath>

// Vector tiles of three features written by GDAL's MVT driver (ogr2ogr), so that the encoder is not our
// reader's, in the service folders data/vectortile_server.py serves, and the same features as an MBTiles
// file. In longitude and latitude: a square (-20, -20)-(20, 20), a line (40, 0)-(80, 0) and a point (-60, 0),
// all in the layer "places", at levels 0 to 2 of 512-pixel Web Mercator tiles.
//
// Services under root(): "vt" (gzip tiles, its style "style.json"), "plain" (uncompressed tiles, no style),
// "notiles" (no tile info), "nostyle" (a style that is missing), "badstyle" (a style that does not read),
// "filestyle" (a style on the local disk). resources(): an item resource cache folder with the style.
class VectorTileFixture
{
public:
    static constexpr double Half = 20037508.342789244;
    static constexpr QRgb Fill = 0xffff8000;
    static constexpr QRgb Line = 0xff00a000;
    static constexpr QRgb Circle = 0xff8000ff;

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty(); }

    // Map x and y (Web Mercator) of a longitude and latitude.
    static QPointF mercator(double lon, double lat)
    {
        return QPointF(lon * Half / 180.0, std::log(std::tan((90.0 + lat) * M_PI / 360.0)) * 6378137.0);
    }

    static QByteArray style()
    {
        return R"({"version": "8", "layers": [
            {"sourceLayer": "places", "type": "fill", "color": "#ff8000"},
            {"sourceLayer": "places", "type": "line", "color": "#00a000", "width": 4},
            {"sourceLayer": "places", "type": "circle", "color": "#8000ff", "radius": 6},
            {"sourceLayer": "absent", "type": "fill", "color": "#ff0000"}]})";
    }

    // Writes everything; false with the reason.
    bool make(QString *error)
    {
        if (!m_dir.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        QDir().mkpath(root());
        const QString input = m_dir.filePath(QStringLiteral("places.geojson"));
        if (!write(input, R"({"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": "square", "rank": 1},
             "geometry": {"type": "Polygon", "coordinates": [[[-20, -20], [20, -20], [20, 20], [-20, 20], [-20, -20]]]}},
            {"type": "Feature", "properties": {"name": "road", "rank": 2},
             "geometry": {"type": "LineString", "coordinates": [[40, 0], [80, 0]]}},
            {"type": "Feature", "properties": {"name": "well", "rank": 3},
             "geometry": {"type": "Point", "coordinates": [-60, 0]}}]})"))
            return fail(error, QStringLiteral("cannot write the input"));
        const QStringList common { input, QStringLiteral("-nln"), QStringLiteral("places"),
            QStringLiteral("-dsco"), QStringLiteral("MINZOOM=0"), QStringLiteral("-dsco"),
            QStringLiteral("MAXZOOM=2") };
        if (!ogr2ogr(QStringList { QStringLiteral("-f"), QStringLiteral("MVT"), root(QStringLiteral("vt")) }
                    + common,
                error)
            || !ogr2ogr(
                QStringList { QStringLiteral("-f"), QStringLiteral("MVT"), root(QStringLiteral("plain")) }
                    + common + QStringList { QStringLiteral("-dsco"), QStringLiteral("COMPRESS=NO") },
                error)
            || !ogr2ogr(
                QStringList { QStringLiteral("-f"), QStringLiteral("MBTiles"), mbtiles() } + common, error))
            return false;
        const QJsonObject vt = service(QStringLiteral("style.json"));
        QJsonObject notiles = vt;
        notiles.remove(QStringLiteral("tileInfo"));
        for (const QString &name : { QStringLiteral("notiles"), QStringLiteral("nostyle"),
                 QStringLiteral("badstyle"), QStringLiteral("filestyle") })
            QDir().mkpath(root(name));
        QDir().mkpath(resources());
        const bool written = writeJson(root(QStringLiteral("vt")) + QStringLiteral("/service.json"), vt)
            && write(root(QStringLiteral("vt")) + QStringLiteral("/style.json"), style())
            && writeJson(root(QStringLiteral("plain")) + QStringLiteral("/service.json"), service(QString()))
            && writeJson(root(QStringLiteral("notiles")) + QStringLiteral("/service.json"), notiles)
            && writeJson(root(QStringLiteral("nostyle")) + QStringLiteral("/service.json"),
                service(QStringLiteral("missing.json")))
            && writeJson(root(QStringLiteral("badstyle")) + QStringLiteral("/service.json"), vt)
            && write(root(QStringLiteral("badstyle")) + QStringLiteral("/style.json"),
                R"({"layers": [{"type": "fill", "color": "no colour"}]})")
            && writeJson(root(QStringLiteral("filestyle")) + QStringLiteral("/service.json"),
                service(QUrl::fromLocalFile(resources() + QStringLiteral("/style.json")).toString()))
            && write(resources() + QStringLiteral("/style.json"), style());
        return written || fail(error, QStringLiteral("cannot write the service files"));
    }

    QString root() const { return m_dir.filePath(QStringLiteral("services")); }
    QString root(const QString &service) const { return root() + QLatin1Char('/') + service; }
    QString mbtiles() const { return m_dir.filePath(QStringLiteral("places.mbtiles")); }
    QString resources() const { return m_dir.filePath(QStringLiteral("resources")); }

private:
    static bool fail(QString *error, const QString &reason)
    {
        *error = reason;
        return false;
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    static bool writeJson(const QString &path, const QJsonObject &object)
    {
        return write(path, QJsonDocument(object).toJson());
    }

    static bool ogr2ogr(const QStringList &arguments, QString *error)
    {
        QProcess process;
        process.start(QStringLiteral("ogr2ogr"), arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return true;
        *error = QStringLiteral("ogr2ogr failed: ") + QString::fromUtf8(process.readAllStandardError());
        return false;
    }

    static QJsonObject service(const QString &styleUrl)
    {
        QJsonArray levels;
        for (int level = 0; level <= 2; ++level) {
            const double resolution = 2 * Half / 512 / (1 << level);
            levels.append(QJsonObject { { QStringLiteral("level"), level },
                { QStringLiteral("resolution"), resolution },
                { QStringLiteral("scale"), resolution * 96 / 0.0254 } });
        }
        QJsonObject object { { QStringLiteral("mapName"), QStringLiteral("Places") },
            { QStringLiteral("spatialReference"), QJsonObject { { QStringLiteral("wkid"), 3857 } } },
            { QStringLiteral("tileInfo"),
                QJsonObject { { QStringLiteral("tileWidth"), 512 }, { QStringLiteral("tileHeight"), 512 },
                    { QStringLiteral("format"), QStringLiteral("PBF") },
                    { QStringLiteral("origin"),
                        QJsonObject { { QStringLiteral("x"), -Half }, { QStringLiteral("y"), Half } } },
                    { QStringLiteral("levelsOfDetail"), levels } } } };
        if (!styleUrl.isEmpty())
            object.insert(QStringLiteral("defaultStyleUrl"), styleUrl);
        return object;
    }

    QTemporaryDir m_dir;
};
