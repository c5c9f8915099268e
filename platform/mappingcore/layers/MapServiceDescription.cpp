/*
 * Reads the JSON a map service answers about itself into a MapServiceDescription. After checking
 * that the answer is a description at all, read takes the texts and the extent, collects the
 * sublayers, has buildSublayerTree link them, and ends with tables and tile info. Failures come in
 * two kinds: a wrong, oversized or too deeply nested answer makes read return false with an error,
 * while unusable tile info only fills tileInfoError and read still succeeds. The tree is held as
 * positions in the sublayers list, so reordering or removing entries afterwards would break its
 * links.
 */
#include "MapServiceDescription.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace QGVImpl {

namespace {

// An integral number that a signed 64-bit integer holds.
bool descriptionId(const QJsonValue &value, qint64 *id)
{
    // Only a JSON number will do: an id given as the text "7" is refused. When the answer is
    // false, *id is left as it was.
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!std::isfinite(number) || number != std::trunc(number) || number < -9223372036854775808.0
        || number >= 9223372036854775808.0)
        return false;
    *id = static_cast<qint64>(number);
    return true;
}

// A missing key, a null and a value of another type all give the fallback. Callers pass NaN where
// they must tell a missing coordinate from a true 0.
double descriptionNumber(const QJsonObject &object, const QString &key, double fallback)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : fallback;
}

int descriptionInt(const QJsonObject &object, const QString &key, int fallback)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The range is tested before the cast because converting a double that int cannot hold is
    // undefined behaviour. A fraction within the range is cut off, so 256.7 reads as 256.
    if (!std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0)
        return fallback;
    return static_cast<int>(number);
}

void readTileInfo(const QJsonObject &tileInfo, MapServiceDescription *d)
{
    // Set before any check, so it says that a tile info object was given, not that it is usable;
    // tileInfoError tells that.
    d->hasTileInfo = true;
    d->tileWidth = descriptionInt(tileInfo, QStringLiteral("tileWidth"), 0);
    d->tileHeight = descriptionInt(tileInfo, QStringLiteral("tileHeight"), 0);
    d->dpi = descriptionInt(tileInfo, QStringLiteral("dpi"), 96);
    d->format = tileInfo.value(QStringLiteral("format")).toString(QStringLiteral("PNG"));
    const QJsonObject origin = tileInfo.value(QStringLiteral("origin")).toObject();
    d->originX = descriptionNumber(origin, QStringLiteral("x"), std::nan(""));
    d->originY = descriptionNumber(origin, QStringLiteral("y"), std::nan(""));
    const QJsonArray levels = tileInfo.value(QStringLiteral("levelsOfDetail")).toArray();
    for (const QJsonValue &value : levels) {
        const QJsonObject level = value.toObject();
        MapServiceDescription::Level entry;
        entry.level = descriptionInt(level, QStringLiteral("level"), -1);
        entry.resolution = descriptionNumber(level, QStringLiteral("resolution"), 0.0);
        entry.scale = descriptionNumber(level, QStringLiteral("scale"), 0.0);
        // A missing level number reads as -1 and is dropped here. Writing the test as !(resolution
        // > 0) turns NaN away along with zero and negative values.
        if (entry.level < 0 || !(entry.resolution > 0) || !std::isfinite(entry.resolution))
            continue;
        // Only accepted levels count towards the limit. Those beyond it are dropped without an
        // error, unlike surplus layers or tables, which make read fail.
        if (d->levels.size() >= MapServiceDescription::MaximumEntries)
            break;
        d->levels.append(entry);
    }
    // The first problem found is the one reported, in the order size, origin, levels.
    if (d->tileWidth <= 0 || d->tileHeight <= 0)
        d->tileInfoError = QStringLiteral("its tile info has no positive tile size");
    else if (!std::isfinite(d->originX) || !std::isfinite(d->originY))
        d->tileInfoError = QStringLiteral("its tile info has no origin");
    else if (d->levels.isEmpty())
        d->tileInfoError = QStringLiteral("its tile info has no level of detail with a resolution");
}

// Links every sublayer under its parent; false when the tree is too deep.
bool buildSublayerTree(MapServiceDescription *d, QString *error)
{
    // Works in four steps that must keep their order: find each parent's position, cut cycles,
    // measure depths, then fill children and topLevel. Ids must be unique by now, which read
    // ensures, or a later entry would take an earlier one's place in byId.
    auto &layers = d->sublayers;
    const int n = layers.size();
    QHash<qint64, int> byId;
    byId.reserve(n);
    for (int i = 0; i < n; ++i)
        byId.insert(layers.at(i).id, i);
    // Holds positions in the list, not ids; -1 marks the top, and an unknown parent or the entry
    // itself leaves it so.
    QVector<int> parent(n, -1);
    for (int i = 0; i < n; ++i) {
        const auto found = byId.constFind(layers.at(i).parentId);
        if (layers.at(i).parentId != -1 && found != byId.cend() && found.value() != i)
            parent[i] = found.value();
    }
    // Cut each cycle at the first of its entries in listed order.
    QVector<int> state(n, 0); // 0 unseen, 1 on the current walk, 2 settled
    for (int i = 0; i < n; ++i) {
        if (state[i])
            continue;
        // Follows parents until the top or an entry seen before. If entry 0 has parent 1, 1 has
        // parent 2 and 2 has parent 1, the walk is 0, 1, 2 and returns to 1. The part from 1 on is
        // the cycle and its smallest position is 1, so 1 goes to the top, with 0 and 2 below it.
        QVector<int> walk;
        int at = i;
        while (at >= 0 && state[at] == 0) {
            state[at] = 1;
            walk.append(at);
            at = parent[at];
        }
        // Meeting state 2 instead means the walk joined a path already settled, so there is no new
        // cycle to cut.
        if (at >= 0 && state[at] == 1) {
            // The walk came back to itself: the cycle starts at `at`; its first listed entry goes on top.
            int first = at;
            for (int k = walk.indexOf(at); k < walk.size(); ++k)
                first = qMin(first, walk.at(k));
            parent[first] = -1;
        }
        // Settling the whole walk keeps later walks from following it again, so the total work
        // grows only linearly with the number of entries.
        for (int k : qAsConst(walk))
            state[k] = 2;
    }
    QVector<int> depth(n, -1);
    for (int i = 0; i < n; ++i) {
        // Depths by walking up; each entry is measured once.
        QVector<int> chain;
        int at = i;
        // This relies on the cycles being cut: depths are filled in after the walk, so on a cycle
        // it would not end.
        while (at >= 0 && depth[at] < 0) {
            chain.append(at);
            at = parent[at];
        }
        // Starting from -1 gives a top entry depth 0. For 2 under 1 under 0 the chain is 2, 1, 0;
        // read backwards it gets depths 0, 1 and 2 from the top down.
        int base = at >= 0 ? depth[at] : -1;
        for (int k = chain.size() - 1; k >= 0; --k)
            depth[chain.at(k)] = ++base;
        // Entry i is the deepest of its chain, so testing it covers the others. With a limit of
        // 64, depths 0 to 63 pass and depth 64 is refused.
        if (depth[i] >= MapServiceDescription::MaximumDepth) {
            *error = QStringLiteral("its sublayers nest deeper than %1 levels")
                         .arg(MapServiceDescription::MaximumDepth);
            return false;
        }
    }
    // Going through the positions in rising order is what keeps children and topLevel in listed
    // order.
    for (int i = 0; i < n; ++i) {
        if (parent[i] < 0)
            d->topLevel.append(i);
        else
            layers[parent[i]].children.append(i);
    }
    return true;
}

} // namespace

// Both pointers must be valid. The description is reset first, but a late failure leaves it partly
// filled, so its content counts only when the result is true.
bool MapServiceDescription::read(const QByteArray &json, MapServiceDescription *description, QString *error)
{
    *description = MapServiceDescription();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("the answer is no JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    if (!root.contains(QStringLiteral("mapName")) && !root.contains(QStringLiteral("layerInfos"))
        && !root.contains(QStringLiteral("tileInfo")) && !root.contains(QStringLiteral("fullExtent"))) {
        *error = QStringLiteral("the answer is no map service description");
        return false;
    }
    MapServiceDescription &d = *description;
    d.mapName = root.value(QStringLiteral("mapName")).toString();
    d.description = root.value(QStringLiteral("description")).toString();
    d.attribution = root.value(QStringLiteral("attribution")).toString();
    d.defaultStyleUrl = root.value(QStringLiteral("defaultStyleUrl")).toString();
    d.wkid = descriptionInt(
        root.value(QStringLiteral("spatialReference")).toObject(), QStringLiteral("wkid"), 0);
    const QJsonObject extent = root.value(QStringLiteral("fullExtent")).toObject();
    d.xMin = descriptionNumber(extent, QStringLiteral("xmin"), std::nan(""));
    d.yMin = descriptionNumber(extent, QStringLiteral("ymin"), std::nan(""));
    d.xMax = descriptionNumber(extent, QStringLiteral("xmax"), std::nan(""));
    d.yMax = descriptionNumber(extent, QStringLiteral("ymax"), std::nan(""));
    // An extent of zero width or height still counts, so a service holding a single point has one.
    d.hasFullExtent = std::isfinite(d.xMin) && std::isfinite(d.yMin) && std::isfinite(d.xMax)
        && std::isfinite(d.yMax) && d.xMin <= d.xMax && d.yMin <= d.yMax;

    const QJsonArray layerInfos = root.value(QStringLiteral("layerInfos")).toArray();
    const QJsonArray tableInfos = root.value(QStringLiteral("tableInfos")).toArray();
    // The raw lists are measured, before entries without an id or with a repeated one are left
    // out.
    if (layerInfos.size() > MaximumEntries || tableInfos.size() > MaximumEntries) {
        *error = QStringLiteral("it lists more than %1 layers or tables").arg(MaximumEntries);
        return false;
    }
    QHash<qint64, bool> seen;
    for (const QJsonValue &value : layerInfos) {
        const QJsonObject info = value.toObject();
        Sublayer layer;
        // An array element that is no object reads as an empty one, has no id and is dropped here.
        if (!descriptionId(info.value(QStringLiteral("id")), &layer.id) || seen.contains(layer.id))
            continue;
        seen.insert(layer.id, true);
        layer.name = info.value(QStringLiteral("name")).toString();
        if (!descriptionId(info.value(QStringLiteral("parentId")), &layer.parentId))
            layer.parentId = -1;
        layer.defaultVisibility = info.value(QStringLiteral("defaultVisibility")).toBool(true);
        layer.minScale = descriptionNumber(info, QStringLiteral("minScale"), 0.0);
        layer.maxScale = descriptionNumber(info, QStringLiteral("maxScale"), 0.0);
        d.sublayers.append(layer);
    }
    // Must follow the loop, since the tree refers to final positions in the list.
    if (!buildSublayerTree(&d, error))
        return false;
    // Tables have a set of their own, so a table may carry the same id as a layer.
    QHash<qint64, bool> seenTables;
    for (const QJsonValue &value : tableInfos) {
        const QJsonObject info = value.toObject();
        Table table;
        if (!descriptionId(info.value(QStringLiteral("id")), &table.id) || seenTables.contains(table.id))
            continue;
        seenTables.insert(table.id, true);
        table.name = info.value(QStringLiteral("name")).toString();
        d.tables.append(table);
    }
    const QJsonValue tileInfo = root.value(QStringLiteral("tileInfo"));
    // A missing or null tile info is no error. Any other value that is no object sets
    // tileInfoError while hasTileInfo stays false.
    if (tileInfo.isObject())
        readTileInfo(tileInfo.toObject(), &d);
    else if (!tileInfo.isUndefined() && !tileInfo.isNull())
        d.tileInfoError = QStringLiteral("its tile info is no JSON object");
    return true;
}

} // namespace QGVImpl
