#pragma once

#include <QObject>
#include <QSettings>
#include <QStringList>

// The Android tool locations configured in Qt Creator, read from its settings file of the current user.
// Only Pallbuild loads them (once); an object made by QML alone stays empty.
class AndroidConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString sdkLocation READ sdkLocation CONSTANT)
    Q_PROPERTY(QString ndkLocation READ ndkLocation CONSTANT)
    Q_PROPERTY(QString openJDKLocation READ openJDKLocation CONSTANT)

public:
    explicit AndroidConfig(QObject *parent = nullptr);

    void load();

    QString sdkLocation() const { return m_sdkLocation; }
    QString ndkLocation() const { return m_ndkLocation; }
    QString openJDKLocation() const { return m_openJDKLocation; }
    QStringList makeExtraSearchDirectories() const { return m_makeExtraSearchDirectories; }
    QString toolchainHost() const { return m_toolchainHost; }

private:
    QString m_sdkLocation;
    QString m_ndkLocation;
    QString m_openJDKLocation;
    QStringList m_makeExtraSearchDirectories;
    QString m_toolchainHost;
    QSettings m_settings;
};
