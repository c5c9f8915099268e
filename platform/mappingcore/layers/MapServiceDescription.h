#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <limits>

namespace QGVImpl {

// What a map service says of itself, read from the JSON object its URL answers:
//   mapName, description, attribution: texts
//   spatialReference {wkid}; fullExtent {xmin, ymin, xmax, ymax}
//   layerInfos [{id, name, parentId (-1 for the top), defaultVisibility, minScale, maxScale}]
//   tableInfos [{id, name}]
//   tileInfo {tileWidth, tileHeight, dpi, format, origin {x, y}, levelsOfDetail [{level, resolution, scale}]}
//   defaultStyleUrl: text (vector tile services: their style, relative to the service's URL)
//
// Rules of reading:
// - The answer must be a JSON object with at least one of mapName, layerInfos, tileInfo and fullExtent;
//   anything else is no description.
// - An id is an integral JSON number within the signed 64-bit range; an entry without one is left out.
//   A repeated id keeps its first entry.
// - The sublayer tree: an entry whose parentId is -1, missing, unknown or its own id stands at the top.
//   Cycles are cut where they are met first in the listed order: that entry goes to the top. Children keep
//   the listed order. A tree deeper than MaximumDepth, or more than MaximumEntries layer or table entries,
//   is refused.
// - A tile info needs a positive tile size, an origin and at least one level with a positive resolution;
//   a level without one is left out. Missing dpi reads 96, a missing format PNG.
struct MapServiceDescription
{
    static constexpr int MaximumEntries = 100000;
    static constexpr int MaximumDepth = 64;

    struct Sublayer
    {
        qint64 id = 0;
        QString name;
        // As declared.
        qint64 parentId = -1;
        bool defaultVisibility = true;
        double minScale = 0.0;
        double maxScale = 0.0;
        // Indexes into sublayers, in listed order.
        QList<int> children;
    };
    struct Table
    {
        qint64 id = 0;
        QString name;
    };
    struct Level
    {
        int level = 0;
        double resolution = 0.0;
        double scale = 0.0;
    };

    QString mapName;
    QString description;
    QString attribution;
    QString defaultStyleUrl;
    int wkid = 0;
    bool hasFullExtent = false;
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    QList<Sublayer> sublayers;
    // Indexes of the top-level sublayers, in listed order.
    QList<int> topLevel;
    QList<Table> tables;

    bool hasTileInfo = false;
    int tileWidth = 256;
    int tileHeight = 256;
    int dpi = 96;
    QString format;
    double originX = std::numeric_limits<double>::quiet_NaN();
    double originY = std::numeric_limits<double>::quiet_NaN();
    QList<Level> levels;
    // Why the tile info, when given, cannot be used; empty when it can or when none is given.
    QString tileInfoError;

    // False with *error set for anything that is no description.
    static bool read(const QByteArray &json, MapServiceDescription *description, QString *error);
};

} // namespace QGVImpl
