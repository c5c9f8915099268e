#pragma once

#include "ResourceFile.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRegExp>
#include <QStringList>
#include <QVariantMap>

class AndroidConfig;
class PropertySet;

// The build tool's file work for its QML: project creation from the app template, licence and run-time
// copies, prerequisite checks, compiler messages and the silent build's exit. Failures are reported
// through error() and the work goes on; invokables return false or nothing.
class Pallbuild : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString outputFolder READ outputFolder WRITE setOutputFolder NOTIFY pathChanged)
    Q_PROPERTY(QString inputFolder READ inputFolder WRITE setInputFolder NOTIFY pathChanged)
    // Loaded from Qt Creator's settings on the first read, then kept for the run.
    Q_PROPERTY(AndroidConfig *androidconfig READ androidconfig CONSTANT)

public:
    // Fixed underlying types: QML may pass any number, and "platform 42" is a target like any other.
    enum Category : int { UnknownError = 0, PreRequisiteError, PreProcessError, CompileError, DeployError };
    Q_ENUM(Category)

    enum Platform : int { Android = 0, AndroidArmv8, AndroidX86, IOS, Linux, MacOS, Win32, Win64, UWP };
    Q_ENUM(Platform)

    explicit Pallbuild(QObject *parent = nullptr);
    ~Pallbuild() override;

    QString outputFolder() const { return m_outputFolder; }
    void setOutputFolder(const QString &folder);
    QString inputFolder() const { return m_inputFolder; }
    void setInputFolder(const QString &folder);
    AndroidConfig *androidconfig();

    Q_INVOKABLE bool createProject(
        const QString &outputLocation, const QVariantMap &appInfo, Pallbuild::Platform platform);
    Q_INVOKABLE bool checkPreRequisites(Pallbuild::Platform platform);
    // The tools a local build for the platform needs and does not find, by the names users know them by:
    // "binarycreator" (the Qt installer framework), "Android SDK", "Android NDK", "Java development kit",
    // "Visual Studio"; for Linux also "qmake" (qmakePath, the one the build will use) and "make".
    Q_INVOKABLE QStringList missingTools(Pallbuild::Platform platform, const QString &qmakePath = QString());
    // The system's Qt 5 qmake (QmakeLocator), found once per run; empty when there is none.
    Q_INVOKABLE QString defaultQmakePath() const;
    Q_INVOKABLE bool parseOutput(const QString &line);
    Q_INVOKABLE void copyDependencies(
        const QString &outputLocation, Pallbuild::Platform platform, bool usesVelmoraRuntime = false);
    Q_INVOKABLE QString pallforgeSDKPath() const;
    Q_INVOKABLE void exitApp(int exitcode);
    Q_INVOKABLE bool isWin64Host() const;
    Q_INVOKABLE bool fileExists(const QString &fileName) const;

    // The local build's file work for its QML.
    Q_INVOKABLE QString readResource(const QString &path) const;
    Q_INVOKABLE bool copyResource(const QString &source, const QString &destination) const;
    // Fills the "@key@" variables of a text file in one pass; an unchanged file is left untouched.
    Q_INVOKABLE bool fillFile(const QString &fileName, PropertySet *properties) const;
    // A qmake of a kit: an executable file named "qmake*" outside the app folder.
    Q_INVOKABLE bool isKitQmake(const QString &path) const;
    // Variables only the next start of that process gets (signing passwords): never logged, never
    // written; an empty map gives the process the build tool's own environment again.
    Q_INVOKABLE void setProcessEnvironment(QObject *process, const QVariantMap &variables) const;

    // Case-insensitive wildcard copy; in app mode folder patterns holding "/" also exclude by path.
    void copyFolder(const QString &source, const QString &destination, const QStringList &excludedFiles,
        const QStringList &excludedFolders, bool appMode);
    bool copyFile(const QString &source, const QString &target, bool overwrite);
    // The file-selector folders of every platform but the target of the last createProject.
    QStringList excludePlatformFoldersList() const;

    Platform platform() const { return m_platform; }
    QVariantMap appInfo() const { return m_appInfo; }

    // The running program's folder, where the installation's "Licenses" and "sdk" sit beside; tests lay
    // out an installation of their own.
    QString programFolder() const;
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    // Case-insensitive wildcard match whose "*" also crosses "/"; compiled patterns are kept.
    bool wildcardMatch(const QString &pattern, const QString &text) const;

signals:
    void pathChanged();
    void error(const QString &errorString, Pallbuild::Category category);
    void infoReceived(const QString &infoString);

private:
    void copyAppFiles();
    void writeResourceFile();
    void copyLicensesFolder(const QString &outputLocation);
    void copyLicensesFiles(
        const QString &source, const QString &destination, const QStringList &filters, bool productLicences);
    bool excludedByPattern(
        const QString &folderPath, const QString &name, const QStringList &patterns, bool appMode) const;
    QString installationFolder(const QString &name) const;
    // What checkPreRequisites asks for: the installer framework, the Android kits, Visual Studio.
    QStringList missingKits(Platform platform);

    ResourceFile m_resourceFile;
    QString m_outputFolder;
    QString m_inputFolder;
    Platform m_platform = static_cast<Platform>(-1);
    QVariantMap m_appInfo;
    AndroidConfig *m_androidconfig = nullptr;
    QString m_programFolder;
    mutable QHash<QString, QRegExp> m_patterns;
};
