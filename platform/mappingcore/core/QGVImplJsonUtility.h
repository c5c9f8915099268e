#pragma once

#include <QJsonValue>
#include <QString>

namespace QGVImpl {

// The core's JSON text helpers. A namesake of the framework's class; it stays in this namespace so the
// two never meet.
class JsonUtility
{
public:
    // Compact JSON text of an object or array; a single value is written as its JSON literal ("3",
    // "\"text\"", "null"), undefined as the empty text.
    static QString toString(const QJsonValue &value);
};

} // namespace QGVImpl
