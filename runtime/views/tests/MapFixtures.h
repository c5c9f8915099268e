/*
 * Builds the test data in layers: the append helpers write big-endian numbers, the blob functions
 * arrange them as geometries in SQL hex, and writeGeoPackage() puts those into one script for the
 * sqlite3 program. mapDocument() then points at the finished file and names its tables, so the
 * names "land" and "places" must stay the same in both. Failures travel as text or false, not as
 * exceptions.
 */
#pragma once

// GeoPackage files and map documents the map tests make: a "land" table of one Web Mercator square and a
// "places" table of points, written with Debian's sqlite3.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPointF>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <cstring>

namespace MapFixtures {

// Empty on success, else an error text. A program that can't be started also ends here, because
// waitForFinished() is false then too. The script is passed as one argument without a shell, so
// its quotes need no escaping.
inline QString sqlite(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}

// Big-endian on any host, to agree with the byte-order mark 0 that the WKB starts with.
inline void appendWord(QByteArray &blob, quint32 value)
{
    uchar word[4];
    qToBigEndian<quint32>(value, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
}

// memcpy takes the bits of the double without a pointer cast between unrelated types. 1.0 comes
// out as 3F F0 and six zero bytes.
inline void appendNumber(QByteArray &blob, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    uchar word[8];
    qToBigEndian(bits, word);
    blob.append(reinterpret_cast<const char *>(word), 8);
}

// A GeoPackage blob (no envelope, big-endian WKB) in SQL hex.
inline QString blobHex(const QByteArray &wkb, int srsId)
{
    // The length 4 is needed: without it the array would end at the first zero and lose the
    // version and flags bytes. Flags of 0 also declare the srs id that follows as big-endian.
    QByteArray blob("GP\0\0", 4);
    appendWord(blob, quint32(srsId));
    blob.append(wkb);
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(blob.toHex()));
}

// Byte order 0, type 1 (point), then x and y: 1 + 4 + 8 + 8 = 21 bytes of WKB, 29 with the header
// of blobHex().
inline QString pointBlob(const QPointF &point, int srsId = 3857)
{
    QByteArray wkb(1, char(0));
    appendWord(wkb, 1);
    appendNumber(wkb, point.x());
    appendNumber(wkb, point.y());
    return blobHex(wkb, srsId);
}

// Type 3 (polygon) with one ring of five points, as WKB closes a ring by repeating its first
// corner. QRectF calls the smaller y "top", so with y growing northwards the ring starts at the
// lower left and runs counter-clockwise.
inline QString squareBlob(const QRectF &square, int srsId = 3857)
{
    QByteArray wkb(1, char(0));
    appendWord(wkb, 3);
    appendWord(wkb, 1);
    appendWord(wkb, 5);
    for (const QPointF &corner : { square.topLeft(), square.topRight(), square.bottomRight(),
             square.bottomLeft(), square.topLeft() }) {
        appendNumber(wkb, corner.x());
        appendNumber(wkb, corner.y());
    }
    return blobHex(wkb, srsId);
}

// A GeoPackage with "land" (the square) and "places" (the points), in EPSG:3857 or EPSG:4326 (longitude,
// latitude); an error text instead of its path when it could not be made.
inline QString writeGeoPackage(
    const QString &path, const QRectF &land, const QVector<QPointF> &places, int srsId = 3857)
{
    // A single arg() fills each %1, so both tables are registered under the same srs id. The path
    // must not hold these tables yet, since CREATE TABLE fails on a table that exists.
    QString sql = QStringLiteral(
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, organization "
        "TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description "
        "TEXT);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('Web Mercator', 3857, 'EPSG', 3857, 'undefined', NULL);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'undefined', NULL);"
        "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
        "description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y "
        "DOUBLE, srs_id INTEGER);"
        "INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('land', 'features', %1);"
        "INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('places', 'features', %1);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL);"
        "INSERT INTO gpkg_geometry_columns VALUES ('land', 'geom', 'POLYGON', %1, 0, 0);"
        "INSERT INTO gpkg_geometry_columns VALUES ('places', 'geom', 'POINT', %1, 0, 0);"
        "CREATE TABLE land (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POLYGON, name TEXT);"
        "CREATE TABLE places (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);")
                      .arg(srsId);
    sql += QStringLiteral("INSERT INTO land (geom, name) VALUES (%1, 'land');").arg(squareBlob(land, srsId));
    // Without points the "places" table is still made and registered, only empty.
    for (const QPointF &place : places) {
        sql += QStringLiteral("INSERT INTO places (geom, name) VALUES (%1, 'place');")
                   .arg(pointBlob(place, srsId));
    }
    const QString failure = sqlite(path, sql);
    return failure.isEmpty() ? path : failure;
}

// A map document: the land in blue in the basemap, the places as red squares above it.
inline QByteArray mapDocument(const QString &geoPackage, const QString &extra = QString())
{
    // Both values are filled in by one arg() call, so a %2 within the path would be left alone.
    // The path lands in a JSON string as it is and must need no escaping. The extra text follows
    // the operationalLayers array directly and therefore has to begin with a comma.
    return QStringLiteral(
        "{\"version\": \"1\", \"spatialReference\": {\"wkid\": 3857},"
        " \"basemap\": {\"name\": \"Plain\", \"baseLayers\": [{\"layerType\": \"FeatureLayer\", \"name\": "
        "\"land\","
        "   \"geoPackage\": \"%1\", \"table\": \"land\", \"renderer\": {\"type\": \"simple\", \"symbol\":"
        "   {\"type\": \"simpleFillSymbol\", \"color\": \"#ff0000ff\", \"style\": 6}}}]},"
        " \"operationalLayers\": [{\"layerType\": \"FeatureLayer\", \"name\": \"places\", \"geoPackage\": "
        "\"%1\","
        "   \"table\": \"places\", \"renderer\": {\"type\": \"simple\", \"symbol\": {\"type\": "
        "\"simpleMarkerSymbol\","
        "   \"color\": \"#ffff0000\", \"size\": 14, \"style\": 3}}}]%2}")
        .arg(geoPackage, extra)
        .toUtf8();
}

// Replaces an existing file. False covers a file that can't be opened as well as a short write.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace MapFixtures
