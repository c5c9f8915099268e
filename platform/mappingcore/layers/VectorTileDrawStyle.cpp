/*
 * Parses a style's JSON into a list of drawing entries, or supplies a built-in list for layers
 * without a style. The reader checks size, then structure, then each entry in turn, and stops at
 * the first problem with a message that names the entry by its index from 0. Entries collect in a
 * local style that is copied out at the very end, so a failed read leaves the caller's style
 * empty.
 */
#include "VectorTileDrawStyle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace QGVImpl {

namespace {

// A missing key leaves *size alone, so the default of the entry stands. The index serves the error
// text.
bool readStyleSize(const QJsonObject &entry, const QString &key, double *size, int index, QString *error)
{
    const QJsonValue value = entry.value(key);
    if (value.isUndefined())
        return true;
    // Anything but a number becomes -1 here, and isDouble refuses it as well: the text "2" and an
    // explicit null both fail, while 0 passes.
    const double number = value.toDouble(-1.0);
    if (!value.isDouble() || !std::isfinite(number) || number < 0) {
        *error = QStringLiteral("the \"%1\" of entry %2 is no number of 0 or more").arg(key).arg(index);
        return false;
    }
    *size = number;
    return true;
}

} // namespace

bool VectorTileDrawStyle::read(const QByteArray &json, VectorTileDrawStyle *style, QString *error)
{
    *style = VectorTileDrawStyle();
    // Tested before parsing, so that oversized text costs no parser time or memory.
    if (json.size() > MaximumBytes) {
        *error = QStringLiteral("the style has more than %1 bytes").arg(MaximumBytes);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // This catches both broken JSON and valid JSON with, say, an array at the top; the parse error
    // tells the two apart.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
            ? QStringLiteral("the style is no JSON: %1").arg(parseError.errorString())
            : QStringLiteral("the style is no JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue layers = root.value(QStringLiteral("layers"));
    if (!layers.isArray()) {
        *error = QStringLiteral("the style has no \"layers\" array");
        return false;
    }
    const QJsonArray entries = layers.toArray();
    if (entries.size() > MaximumEntries) {
        *error = QStringLiteral("the style has more than %1 layers").arg(MaximumEntries);
        return false;
    }
    VectorTileDrawStyle read;
    // The version may be a number or a text: 8 and "8" both become "8".
    read.version = root.value(QStringLiteral("version")).isDouble()
        ? QString::number(root.value(QStringLiteral("version")).toDouble())
        : root.value(QStringLiteral("version")).toString();
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).isObject()) {
            *error = QStringLiteral("entry %1 of the style's layers is no object").arg(i);
            return false;
        }
        const QJsonObject object = entries.at(i).toObject();
        Entry entry;
        const QJsonValue source = object.value(QStringLiteral("sourceLayer"));
        // A null counts as missing, so the entry keeps allLayers; any other value that is no text
        // is refused.
        if (source.isString()) {
            entry.sourceLayer = source.toString();
            entry.allLayers = false;
        } else if (!source.isUndefined() && !source.isNull()) {
            *error = QStringLiteral("the \"sourceLayer\" of entry %1 is no text").arg(i);
            return false;
        }
        // A missing type, or one that is no text, becomes an empty string and ends in the unknown
        // branch.
        const QString type = object.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("fill"))
            entry.type = Type::Fill;
        else if (type == QLatin1String("line"))
            entry.type = Type::Line;
        else if (type == QLatin1String("circle"))
            entry.type = Type::Circle;
        else {
            *error = QStringLiteral("entry %1 has the unknown type \"%2\" (fill, line or circle)")
                         .arg(i)
                         .arg(type);
            return false;
        }
        const QJsonValue color = object.value(QStringLiteral("color"));
        // An explicit null is not undefined, so it is refused here and does not fall back to
        // black.
        if (!color.isUndefined()) {
            entry.color = QColor(color.toString());
            if (!color.isString() || !entry.color.isValid()) {
                *error = QStringLiteral("the \"color\" of entry %1 is no colour").arg(i);
                return false;
            }
        }
        // Both sizes are checked whatever the type, so a bad radius refuses even a "fill" entry.
        if (!readStyleSize(object, QStringLiteral("width"), &entry.width, i, error)
            || !readStyleSize(object, QStringLiteral("radius"), &entry.radius, i, error))
            return false;
        read.entries.append(entry);
    }
    *style = read;
    return true;
}

// The order matters, as entries draw one after another: lines and circles come after the fill and
// stay visible on it. No entry names a source layer, so each applies to all of them.
VectorTileDrawStyle VectorTileDrawStyle::plain()
{
    VectorTileDrawStyle style;
    Entry fill;
    fill.color = QColor(0xc8, 0xc8, 0xc8);
    Entry line;
    line.type = Type::Line;
    line.color = QColor(0x50, 0x50, 0x50);
    Entry circle;
    circle.type = Type::Circle;
    circle.color = line.color;
    style.entries = { fill, line, circle };
    return style;
}

} // namespace QGVImpl
