/*
 * Moves single members between a QJsonObject and typed values, with a take function and a put
 * function sharing each key. Reading removes the member, tests its stored type and converts it;
 * writing inserts it again. A missing member comes back from QJsonObject::take as undefined, not
 * null, so it leads to the fallback, while an explicit null has a meaning of its own for numbers
 * and colours. Nested symbols differ: they are read without being removed.
 */
#include "JsonMembers.h"

#include "SymbolImpl.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cfloat>
#include <cmath>

namespace QGVImpl {
namespace JsonMembers {

float takeNumber(QJsonObject &json, const QString &key, float fallback)
{
    const QJsonValue value = json.take(key);
    if (value.isNull())
        return qQNaN();
    if (!value.isDouble())
        return fallback;
    // Beyond a float's range the nearest float, not an infinity.
    return float(qBound(double(-FLT_MAX), value.toDouble(), double(FLT_MAX)));
}

void putNumber(QJsonObject &json, const QString &key, float value)
{
    json.insert(key, std::isfinite(value) ? QJsonValue(double(value)) : QJsonValue(QJsonValue::Null));
}

double takeDouble(QJsonObject &json, const QString &key, double fallback)
{
    const QJsonValue value = json.take(key);
    if (value.isNull())
        return qQNaN();
    return value.isDouble() ? value.toDouble() : fallback;
}

void putDouble(QJsonObject &json, const QString &key, double value)
{
    json.insert(key, std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null));
}

bool takeBool(QJsonObject &json, const QString &key, bool fallback)
{
    const QJsonValue value = json.take(key);
    return value.isBool() ? value.toBool() : fallback;
}

void putBool(QJsonObject &json, const QString &key, bool value)
{
    json.insert(key, value);
}

QColor takeColor(QJsonObject &json, const QString &key, const QColor &fallback)
{
    const QJsonValue value = json.take(key);
    // An explicit null overrides the fallback with the invalid colour, which putColor writes back
    // as null.
    if (value.isNull())
        return QColor();
    if (!value.isString())
        return fallback;
    const QColor color(value.toString());
    return color.isValid() ? color : fallback;
}

void putColor(QJsonObject &json, const QString &key, const QColor &value)
{
    // HexArgb keeps the alpha that a plain name() would drop: half-transparent red is written as
    // "#80ff0000".
    json.insert(
        key, value.isValid() ? QJsonValue(value.name(QColor::HexArgb)) : QJsonValue(QJsonValue::Null));
}

QString takeString(QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.take(key);
    return value.isString() ? value.toString() : QString();
}

int takeEnum(QJsonObject &json, const QString &key, int fallback, int count)
{
    const QJsonValue value = json.take(key);
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // With a count of 3, the number 2 passes while -1, 3 and 1.5 give the fallback. The range test
    // also comes first so that the cast to int below cannot overflow.
    if (!(number >= 0 && number < count) || number != std::floor(number))
        return fallback;
    return int(number);
}

void putEnum(QJsonObject &json, const QString &key, int value)
{
    json.insert(key, value);
}

std::shared_ptr<SymbolImpl> nestedSymbol(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        return nullptr;
    // Goes back through text because SymbolImpl::fromJson parses a string, not an object.
    return SymbolImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
}

} // namespace JsonMembers
} // namespace QGVImpl
