#pragma once

#include <QString>

class QDir;
class QFile;
class QFileInfo;

// Asks for the Android run-time permission that touching a path outside the app's own resources
// needs. On the desktop every permission is already granted, so nothing is ever asked.
class PermissionUtility
{
public:
    PermissionUtility() = delete;

    static const QString READ_EXTERNAL_STORAGE;
    static const QString WRITE_EXTERNAL_STORAGE;
    static const QString FINGERPRINT;

    // False for Qt resources (":/..." and "qrc:/..."), true for everything else.
    static bool isExternalPath(const QString &path);

    // Whether the permission is granted, asking the user (and blocking until the answer) when not.
    static bool request(const QString &permission);

    static bool requestPermission(const QString &permission, const QString &path);
    static bool requestPermission(const QString &permission, const QDir &folder);
    static bool requestPermission(const QString &permission, const QFileInfo &info);
    static bool requestPermission(const QString &permission, const QFile &file);
};
