#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariantMap>

// The launch (splash) images of an app for each target platform.
class LaunchImageWriter
{
public:
    // os: "windows", "android", "macos", "ios", "winrt" or "installer", in any case. The paths are resolved.
    static bool createLaunchImage(const QString &os, const QString &targetPath, const QVariantMap &options);

private:
    explicit LaunchImageWriter(const QVariantMap &options);

    bool render(int width, int height, const QString &path) const;
    bool accepts(const QString &deviceType, int width, int height) const;

    bool writeAndroid(const QString &targetPath) const;
    bool writeIOS(const QString &targetPath) const;
    bool writeWindowsStore(const QString &targetPath) const;
    bool writeInstaller(const QString &targetPath) const;

    QVariantMap m_options;
    QColor m_background;
    QString m_backgroundPath;
    QString m_overlayPath;
    QString m_iconPath;
    QImage m_backgroundImage;
    QImage m_overlayImage;
    QImage m_iconImage;
};
