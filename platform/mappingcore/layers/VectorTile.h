#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace QGVImpl {

// One vector tile in the MVT protobuf encoding, decoded by a reader of our own: layers of features with
// their ids, attributes and geometries in tile units (0 to the layer's extent, y downwards).
//
// Reading rules:
// - Bytes that begin as gzip does are inflated first (zlib), to at most MaximumBytes; other bytes are read
//   as they are. The protobuf is read field by field with every length checked against what is left; unknown
//   fields are skipped, groups and unknown wire types refused. Repeated numbers are read packed or not.
// - Geometries follow the encoding's commands: MoveTo, LineTo and ClosePath with zigzag deltas. A point
//   takes MoveTo only (each point one part); a line a MoveTo of one point then LineTo, per part; a polygon
//   a MoveTo, LineTo and ClosePath per ring (its parts are rings, winding as encoded). Other commands, a
//   command count past the remaining numbers, a LineTo before any MoveTo or a coordinate beyond 32 bits
//   make the tile unreadable. A feature of unknown type keeps no geometry.
// - Tags are key and value indexes in pairs; an odd count or an index past the layer's keys or values
//   makes the tile unreadable. An extent of 0 or a layer without a name too.
// A tile that cannot be read is not read at all: the error says why.
class VectorTile
{
public:
    static constexpr int MaximumBytes = 16 * 1024 * 1024;

    enum class GeometryType { Unknown = 0, Point = 1, LineString = 2, Polygon = 3 };

    struct Feature
    {
        quint64 id = 0;
        bool hasId = false;
        GeometryType type = GeometryType::Unknown;
        QVector<QPoint> points;
        // The end (exclusive index into points) of each part: point, line or ring.
        QVector<int> partEnds;
        QVector<quint32> tags;
    };

    struct Layer
    {
        QString name;
        quint32 version = 1;
        quint32 extent = 4096;
        QStringList keys;
        QVariantList values;
        QVector<Feature> features;

        // The feature's attributes by key.
        QVariantMap attributes(const Feature &feature) const;
    };

    QVector<Layer> layers;

    // False with *error for bytes that are no readable tile; the tile is then empty.
    static bool read(const QByteArray &bytes, VectorTile *tile, QString *error);
    // Inflates gzip bytes to at most maxBytes; false with *error otherwise.
    static bool gunzip(const QByteArray &bytes, int maxBytes, QByteArray *out, QString *error);
};

} // namespace QGVImpl
