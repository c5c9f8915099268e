/*
 * Makes QStandardPaths usable from QML as an object with invokable methods. The enums repeat Qt's
 * numbers so that the source file can pass them on with a plain cast, and they are registered with
 * the meta-object system. Path methods return strings, while folder methods return a FileFolder
 * that the script engine owns, or null when there is no path.
 */
#pragma once

#include "CorvalaObject.h"
#include "FileFolder.h"

#include <QStandardPaths>

// Qt's standard locations for QML, with folder objects.
class StandardPaths : public CorvalaObject
{
    Q_OBJECT

public:
    // A new enumerator must have Qt's number, since nothing checks it when it is cast.
    enum StandardLocation {
        DesktopLocation = QStandardPaths::DesktopLocation,
        DocumentsLocation = QStandardPaths::DocumentsLocation,
        FontsLocation = QStandardPaths::FontsLocation,
        ApplicationsLocation = QStandardPaths::ApplicationsLocation,
        MusicLocation = QStandardPaths::MusicLocation,
        MoviesLocation = QStandardPaths::MoviesLocation,
        PicturesLocation = QStandardPaths::PicturesLocation,
        TempLocation = QStandardPaths::TempLocation,
        HomeLocation = QStandardPaths::HomeLocation,
        // Written as a number, so it compiles whether or not QStandardPaths declares the name.
        DataLocation = 9,
        CacheLocation = QStandardPaths::CacheLocation,
        GenericDataLocation = QStandardPaths::GenericDataLocation,
        RuntimeLocation = QStandardPaths::RuntimeLocation,
        ConfigLocation = QStandardPaths::ConfigLocation,
        DownloadLocation = QStandardPaths::DownloadLocation,
        GenericCacheLocation = QStandardPaths::GenericCacheLocation,
        GenericConfigLocation = QStandardPaths::GenericConfigLocation,
        AppDataLocation = QStandardPaths::AppDataLocation,
        AppLocalDataLocation = QStandardPaths::AppLocalDataLocation
    };
    Q_ENUM(StandardLocation)

    enum LocateOption {
        LocateFile = QStandardPaths::LocateFile,
        LocateDirectory = QStandardPaths::LocateDirectory
    };
    // Lets both options be combined, as in LocateFile | LocateDirectory.
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)
    Q_FLAG(LocateOptions)

    explicit StandardPaths(QObject *parent = nullptr);

    Q_INVOKABLE QString displayName(StandardLocation type) const;
    Q_INVOKABLE QString locate(
        StandardLocation type, const QString &fileName, LocateOptions options = LocateFile) const;
    Q_INVOKABLE QStringList locateAll(
        StandardLocation type, const QString &fileName, LocateOptions options = LocateFile) const;
    Q_INVOKABLE QString writableLocation(StandardLocation type) const;
    Q_INVOKABLE QStringList standardLocations(StandardLocation type) const;
    Q_INVOKABLE FileFolder *writableFolder(StandardLocation type) const;
    // Uses the first entry of standardLocations().
    Q_INVOKABLE FileFolder *defaultFolder(StandardLocation type) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StandardPaths::LocateOptions)
