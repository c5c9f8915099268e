#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

class SymbolImpl;

// Reading and writing the plain members of the symbols' and renderers' JSON. Each take* removes the member
// from the object: a member the kind knows never lands in its unknown JSON, and a value it cannot read gives
// the fallback. A number that is null reads as NaN and a NaN or infinity is written as null, so a
// symbol round-trips through its JSON whatever was set on it.
namespace JsonMembers {

float takeNumber(QJsonObject &json, const QString &key, float fallback);
void putNumber(QJsonObject &json, const QString &key, float value);
// The same at double precision.
double takeDouble(QJsonObject &json, const QString &key, double fallback);
void putDouble(QJsonObject &json, const QString &key, double value);

bool takeBool(QJsonObject &json, const QString &key, bool fallback);
void putBool(QJsonObject &json, const QString &key, bool value);

// Colours as "#aarrggbb" (any colour name Qt reads is accepted); null is the invalid colour.
QColor takeColor(QJsonObject &json, const QString &key, const QColor &fallback);
void putColor(QJsonObject &json, const QString &key, const QColor &value);

// A string of any other type reads as empty.
QString takeString(QJsonObject &json, const QString &key);

// Enumeration values 0 to count - 1, written as their numbers.
int takeEnum(QJsonObject &json, const QString &key, int fallback, int count);
void putEnum(QJsonObject &json, const QString &key, int value);

template<typename Enum>
Enum takeEnum(QJsonObject &json, const QString &key, Enum fallback, int count)
{
    return static_cast<Enum>(takeEnum(json, key, static_cast<int>(fallback), count));
}

template<typename Enum>
void putEnum(QJsonObject &json, const QString &key, Enum value)
{
    putEnum(json, key, static_cast<int>(value));
}

// The symbol a member holds as a nested JSON object; null when it holds no object.
std::shared_ptr<SymbolImpl> nestedSymbol(const QJsonObject &json, const QString &key);

} // namespace JsonMembers

} // namespace QGVImpl
