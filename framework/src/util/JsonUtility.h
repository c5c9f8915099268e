#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// JSON bytes and text to and from maps and variants, and JSON files.
class JsonUtility
{
public:
    JsonUtility() = delete;

    static QByteArray toBytes(const QVariantMap &map);
    static QString toString(const QVariantMap &map);
    static QByteArray toFormattedBytes(const QVariantMap &map);
    static QString toFormattedString(const QVariantMap &map);

    static bool writeFile(const QString &path, const QVariantMap &map);
    static QVariantMap readFile(const QString &path);
    // Whether bytes meant to hold one JSON object hold something else (invalid JSON, invalid UTF-8,
    // a NUL byte, another JSON value); blank bytes hold nothing and are not damaged.
    static bool isDamagedObject(const QByteArray &bytes);

    static QVariantMap toVariantMap(const QByteArray &bytes, bool convertNulls);
    static QVariantMap toVariantMap(const QString &text);
    static QVariant toVariant(const QByteArray &bytes, bool convertNulls);
    static QVariant toVariant(const QString &text);

    // Turns invalid values (undefined in QML) into null values at every depth.
    static void convertNullValues(QVariantMap &map);
    static void convertNullValues(QVariantList &list);
};
