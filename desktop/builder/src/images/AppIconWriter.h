#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

// The icon files of an app for each target platform, made from one picture.
class AppIconWriter
{
public:
    AppIconWriter() = delete;

    // os: "windows", "android", "macos", "ios" or "winrt", in any case. The paths are resolved.
    static bool createAppIcon(
        const QString &os, const QString &sourcePath, const QString &targetPath, const QVariantMap &options);

private:
    static bool writeWindows(const QImage &icon, const QString &targetPath);
    static bool writeAndroid(const QImage &icon, const QString &targetPath);
    static bool writeMacOS(const QImage &icon, const QString &targetPath);
    static bool writeIOS(const QImage &icon, const QString &targetPath, const QVariantMap &options);
    static bool writeWindowsStore(const QImage &icon, const QString &targetPath, const QVariantMap &options);
};
