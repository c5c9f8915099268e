#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// Static helpers of the provider for local files and for JSON and XML documents. They never throw: a
// failure gives an empty result (an empty array, map or object, or a null document), most with a log line.
class Utility
{
public:
    Utility() = delete;

    static QVariantMap parseJson(const QByteArray &bytes);
    static QJsonObject parseJsonObject(const QByteArray &bytes);
    static QDomDocument parseXml(const QByteArray &bytes);

    // `size` bytes of the file, or the whole file when `size` is negative; empty unless exactly
    // `size` bytes could be read.
    static QByteArray readFile(const QString &path, int size = -1);
    static QVariantMap readJson(const QString &path);
    static QJsonObject readJsonObject(const QString &path);
    static QDomDocument readXml(const QString &path);

    // Replaces the file's content; true when every byte reached the file.
    static bool writeFile(const QString &path, const QByteArray &bytes);
    static bool writeJson(const QString &path, const QVariantMap &map);
    static bool writeJsonObject(const QString &path, const QJsonObject &object);
};
