#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <utility>

namespace QGVImpl {
namespace RendererJson {

// Takes a member out of the object; one of the wrong type reads as the default, like a missing one.
inline QString takeString(QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.take(key);
    return value.isString() ? value.toString() : QString();
}

// Enumerations are written as their names; a name not in the table reads as the first entry.
template<typename Enum, size_t N>
Enum takeEnum(QJsonObject &json, const QString &key, const std::pair<Enum, const char *> (&names)[N])
{
    const QJsonValue value = json.take(key);
    for (const auto &entry : names) {
        if (value.toString() == QLatin1String(entry.second))
            return entry.first;
    }
    return names[0].first;
}

template<typename Enum, size_t N>
QString enumName(Enum value, const std::pair<Enum, const char *> (&names)[N])
{
    for (const auto &entry : names) {
        if (entry.first == value)
            return QString::fromLatin1(entry.second);
    }
    return QString::fromLatin1(names[0].second);
}

} // namespace RendererJson
} // namespace QGVImpl
