#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace QGVImpl {
namespace RendererJson {

// Takes a member out of the object; one of the wrong type reads as the default, like a missing one.
inline QString takeString(QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.take(key);
    return value.isString() ? value.toString() : QString();
}

// Enumerations are written as their numbers; one out of the enumeration's range [0, count) reads as the
// default.
template<typename Enum>
Enum takeEnum(QJsonObject &json, const QString &key, int count, Enum fallback)
{
    const QJsonValue value = json.take(key);
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number >= count || number != static_cast<int>(number))
        return fallback;
    return static_cast<Enum>(static_cast<int>(number));
}

template<typename Enum>
void putEnum(QJsonObject &json, const QString &key, Enum value)
{
    json.insert(key, static_cast<int>(value));
}

} // namespace RendererJson
} // namespace QGVImpl
