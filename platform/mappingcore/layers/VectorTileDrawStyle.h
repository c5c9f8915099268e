#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace QGVImpl {

// How a vector tiled layer draws its tiles: the core's own style JSON,
//   {"version": text, "layers": [{"sourceLayer", "type": "fill"|"line"|"circle", "color", "width",
//   "radius"}]}
// drawn entry by entry in that order. "fill" fills the polygons of its source layer, "line" draws its lines
// and the outlines of its polygons "width" DIPs wide (default 1), "circle" draws its points as discs of
// "radius" DIPs (default 3). An entry without "sourceLayer" applies to every source layer. Colours are texts
// Qt reads ("#rrggbb", "#aarrggbb", names); black when missing.
//
// A style that cannot be read is not read at all: no JSON object, no "layers" array, an entry that is no
// object, an unknown type, a colour Qt cannot read, a width or radius that is no number of 0 or more, more
// than MaximumEntries entries or more than MaximumBytes of text. The error says which.
struct VectorTileDrawStyle
{
    static constexpr int MaximumBytes = 4 * 1024 * 1024;
    static constexpr int MaximumEntries = 10000;

    enum class Type { Fill, Line, Circle };

    struct Entry
    {
        QString sourceLayer;
        // No "sourceLayer": every source layer.
        bool allLayers = true;
        Type type = Type::Fill;
        QColor color = Qt::black;
        double width = 1.0;
        double radius = 3.0;

        bool appliesTo(const QString &layer) const { return allLayers || sourceLayer == layer; }
    };

    QString version;
    QList<Entry> entries;

    // False with *error for text that is no style; the style is then empty.
    static bool read(const QByteArray &json, VectorTileDrawStyle *style, QString *error);
    // What a layer without a style draws: grey polygons with dark outlines, dark lines and points.
    static VectorTileDrawStyle plain();
};

} // namespace QGVImpl
