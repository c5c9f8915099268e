/*
 * Turns an app folder into a build project: createProject copies the template, then the app's
 * files, then updates the resource list and adds the licence files. Around that it serves the
 * local build, with checks for needed tools, run-time copies for the Windows installers, filling
 * of text files and parsing of compiler lines. Folder copies run through copyFolder and copyFile,
 * with wildcardMatch deciding what is left out. createProject stores the app info and platform
 * that its later steps read, while the outputFolder and inputFolder properties have to be set
 * before it is called.
 */
#include "Pallbuild.h"

#include "PropertySet.h"
#include <QProcess>

#include "AndroidConfig.h"
#include "PallbuildLogging.h"
#include "QmakeLocator.h"
#include "WindowsRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Path of the installer package inside the project. copyLicensesFiles also searches a destination
// for this text to recognise the meta folder, so the paths built here and that test have to keep
// using the same constant.
const char pallbuildPackageFolder[] = "/Installer/packages/com.terrik.pallbuild";
// The same package below an installer folder of its own, such as "/Installer-x64" in
// copyDependencies.
const char pallbuildPackageName[] = "/packages/com.terrik.pallbuild";

QString pallbuildSeparator()
{
    return QString(QDir::separator());
}

// QFile::copy syncs every copy to disk; a project of thousands of files does not need that, and a copy
// that fails leaves no partial file.
bool pallbuildCopyContents(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    // The source is opened first: when it cannot be read, the target is neither created nor
    // truncated.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[65536];
    for (;;) {
        // read() gives a negative number on failure and 0 at the end, so a read error is not taken
        // for a finished copy. A short write counts as a failure too.
        const qint64 read = in.read(buffer, sizeof(buffer));
        if (read < 0 || (read > 0 && out.write(buffer, read) != read)) {
            out.remove();
            return false;
        }
        if (read == 0)
            break;
    }
    // Data still buffered reaches the system only here, so a full disk may show up no earlier than
    // this flush.
    if (!out.flush()) {
        out.remove();
        return false;
    }
    out.close();
    // Execute bits of the source come along, and a refused permission change makes the copy count
    // as failed.
    return out.setPermissions(in.permissions());
}

// A Qt directory filter string: several patterns split at ";" or, without one, at blanks.
QStringList pallbuildFilterPatterns(const QString &filter)
{
    return QDir::nameFiltersFromString(filter);
}

} // namespace

Pallbuild::Pallbuild(QObject *parent)
    : QObject(parent)
{
    // Queued connections and signal spies carry the category by its type.
    qRegisterMetaType<Pallbuild::Category>("Pallbuild::Category");
}

// m_androidconfig needs no delete: it is a child object of this one and goes with it.
Pallbuild::~Pallbuild() = default;

void Pallbuild::setOutputFolder(const QString &folder)
{
    // Setting the same folder again stays silent, so QML bindings on the paths are not evaluated
    // for nothing. Both folders share pathChanged.
    if (folder == m_outputFolder)
        return;
    m_outputFolder = folder;
    emit pathChanged();
}

void Pallbuild::setInputFolder(const QString &folder)
{
    if (folder == m_inputFolder)
        return;
    m_inputFolder = folder;
    emit pathChanged();
}

// Created on first use and owned by this object through its parent. load() runs only at that
// moment, so values changed in Qt Creator afterwards are not seen by this Pallbuild.
AndroidConfig *Pallbuild::androidconfig()
{
    if (!m_androidconfig) {
        m_androidconfig = new AndroidConfig(this);
        m_androidconfig->load();
    }
    return m_androidconfig;
}

QString Pallbuild::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

QString Pallbuild::installationFolder(const QString &name) const
{
    // Goes one level up from the program: with the program in "/opt/tool/bin", the name "sdk"
    // gives "/opt/tool/sdk". Whether the result exists is not checked here.
    QDir parent(programFolder());
    parent.cdUp();
    return QDir::cleanPath(parent.absoluteFilePath(name));
}

bool Pallbuild::wildcardMatch(const QString &pattern, const QString &text) const
{
    // Unlike QDir::match, "*" also crosses "/", so "docs/*" takes the files of every subfolder too.
    auto compiled = m_patterns.find(pattern);
    // A copy tests its files against the same patterns again and again, so each pattern is
    // compiled once and kept by its text.
    if (compiled == m_patterns.end())
        compiled = m_patterns.insert(pattern, QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    // The whole text has to fit: "*.bak" takes "a.bak" but not "a.bak2".
    return compiled->exactMatch(text);
}

bool Pallbuild::createProject(const QString &outputLocation, const QVariantMap &appInfo, Platform platform)
{
    if (outputLocation.isEmpty()) {
        emit error(QStringLiteral("Invalid output location"), PreProcessError);
        return false;
    }
    // Stored before the copying starts: copyAppFiles and copyLicensesFolder read m_appInfo, and
    // excludePlatformFoldersList reads m_platform. Both are replaced even when the check for
    // mainFile below then fails.
    m_appInfo = appInfo;
    m_platform = platform;
    if (!appInfo.contains(QStringLiteral("mainFile"))) {
        emit error(QStringLiteral("Invalid Main QML File Name."), PreProcessError);
        return false;
    }

    // The QML writes these two itself, named and filled from its file list.
    copyFolder(QStringLiteral(":/template/PalloraAppTemplate"),
        outputLocation + pallbuildSeparator() + QStringLiteral("Project"),
        { QStringLiteral("PalloraApp.pro"), QStringLiteral("Application.desktop") }, {}, false);
    // The app's files go below the outputFolder property; without it they would land in "/Project".
    if (m_outputFolder.isEmpty()) {
        emit error(QStringLiteral("Invalid output location"), PreProcessError);
    } else {
        // The order matters: the resource list is made for the qml folder, which copyAppFiles has
        // to fill first.
        copyAppFiles();
        writeResourceFile();
    }
    // Works from outputLocation rather than the outputFolder property, so both have to name the
    // same folder for one complete project.
    copyLicensesFolder(outputLocation);
    // Reached after failed copies as well; a caller learns of those from the error signal alone.
    return true;
}

void Pallbuild::copyAppFiles()
{
    const QString project = m_outputFolder + pallbuildSeparator() + QStringLiteral("Project");
    QStringList excludedFiles;
    QStringList excludedFolders;

    const QVariantMap make = m_appInfo.value(QStringLiteral("make")).toMap();
    if (make.contains(QStringLiteral("ignore"))) {
        const QStringList ignore = make.value(QStringLiteral("ignore")).toStringList();
        for (const QString &entry : ignore) {
            if (entry.endsWith(QLatin1Char('/')))
                excludedFolders.append(entry);
            else
                excludedFiles.append(entry);
        }
    }

    // Translation sources never reach the project; their compiled catalogues do.
    const QVariant translations = m_appInfo.value(QStringLiteral("translations"));
    const auto translationPattern = [](const QVariantMap &entry) {
        return entry.value(QStringLiteral("path")).toString() + QStringLiteral("/*.ts");
    };
    if (translations.isValid() && !translations.isNull()) {
        // The app info may hold one translation entry or a list of them; anything else, including
        // list items that are not maps, adds no pattern.
        if (translations.type() == QVariant::List) {
            const QVariantList entries = translations.toList();
            for (const QVariant &entry : entries) {
                if (entry.type() == QVariant::Map)
                    excludedFiles.append(translationPattern(entry.toMap()));
            }
        } else if (translations.type() == QVariant::Map) {
            excludedFiles.append(translationPattern(translations.toMap()));
        }
    }

    // Patterns without a folder match by the bare name, so they hold at every depth.
    excludedFiles << QStringLiteral("*.user") << QStringLiteral("*.qmlproject") << QStringLiteral("*.qmlc")
                  << QStringLiteral("*.bak") << QStringLiteral(".info.json");
    // The platform list depends on the target: a Linux build keeps "+linux" and drops "+windows".
    // The two resource folders stay out of qml; those under assets/Android/res and assets/iOS are
    // copied to their own place further down.
    excludedFolders << excludePlatformFoldersList() << QStringLiteral("drawable-*")
                    << QStringLiteral("Images.xcassets");
    qCDebug(PALLBUILD_CORE) << "excludeFolderNames : " << excludedFolders;

    copyFolder(m_inputFolder, project + pallbuildSeparator() + QStringLiteral("qml"), excludedFiles,
        excludedFolders, true);

    // Without an app folder there is nothing more of the app's to take (not the current folder's).
    if (m_inputFolder.isEmpty())
        return;

    // The app's Android resources replace the template's whole resource folder.
    const QDir input(m_inputFolder);
    const QString androidRes = input.filePath(QStringLiteral("assets/Android/res"));
    if (QFileInfo(androidRes).isDir()) {
        const QString target = project + QStringLiteral("/Android/res");
        // Removed first because copyFolder only adds and overwrites; template files the app has no
        // counterpart for would otherwise remain.
        QDir(target).removeRecursively();
        copyFolder(androidRes, target, {}, {}, false);
    }

    // Image sets the app provides replace the template's; the others stay.
    const QString assets = input.filePath(QStringLiteral("assets/iOS/Images.xcassets"));
    if (QFileInfo(assets).isDir()) {
        const QString target = project + QStringLiteral("/iOS/Images.xcassets");
        // Removing a set before the copy keeps template images with other file names from staying
        // beside the app's.
        for (const char *set : { "AppIcon.appiconset", "LaunchImage.launchimage" }) {
            const QString name = QLatin1String(set);
            if (QFileInfo(QDir(assets).filePath(name)).isDir())
                QDir(QDir(target).filePath(name)).removeRecursively();
        }
        copyFolder(assets, target, {}, {}, false);
    }

    const QVariantMap deployment = m_appInfo.value(QStringLiteral("deployment")).toMap();
    if (deployment.contains(QStringLiteral("readMe"))) {
        const QString readMe
            = m_inputFolder + pallbuildSeparator() + deployment.value(QStringLiteral("readMe")).toString();
        const QFileInfo info(readMe);
        if (info.isFile()) {
            // mid(1) drops the constant's leading "/", as the separator before it is already
            // there.
            const QString data = project + pallbuildSeparator() + QLatin1String(pallbuildPackageFolder).mid(1)
                + QStringLiteral("/data");
            // copyFile creates no folders, so the target folder has to exist first. Only the bare
            // name is kept: "docs/README.md" ends up as "data/README.md".
            QDir().mkpath(data);
            copyFile(readMe, data + pallbuildSeparator() + info.fileName(), true);
        }
    }
}

void Pallbuild::writeResourceFile()
{
    const QString qmlFolder = QFileInfo(m_outputFolder + pallbuildSeparator() + QStringLiteral("Project")
        + pallbuildSeparator() + QStringLiteral("qml"))
                                  .absoluteFilePath();
    const QString fileName = qmlFolder + QStringLiteral("/qml.qrc");
    // Each step needs the one before it: save() is not reached after a failed load or addFolder.
    if (!m_resourceFile.load(fileName)) {
        emit error(m_resourceFile.errorString(), PreProcessError);
        return;
    }
    if (!m_resourceFile.addFolder(QFileInfo(fileName).absolutePath())) {
        emit error(m_resourceFile.errorString(), PreProcessError);
        return;
    }
    if (!m_resourceFile.save())
        emit error(m_resourceFile.errorString(), PreProcessError);
}

// Creates the destination, copies the files that pass the patterns, then calls itself for the
// subfolders. A missing source is only logged, which lets callers name a folder that may not be
// there, while a destination that cannot be made is an error.
void Pallbuild::copyFolder(const QString &source, const QString &destination,
    const QStringList &excludedFiles, const QStringList &excludedFolders, bool appMode)
{
    const QDir sourceDir(source);
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << source << " does not exist";
        return;
    }
    if (!QDir().mkpath(destination)) {
        emit error(
            QStringLiteral("Copy failed ") + source + QStringLiteral("to") + destination, PreProcessError);
        return;
    }

    const QDir input(m_inputFolder);
    // QDir::Hidden is not asked for, so hidden entries are left out. Sorting by name makes the
    // order of copies and messages repeatable.
    const QFileInfoList files = sourceDir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        const QString name = file.fileName();
        bool excluded = false;
        for (const QString &pattern : excludedFiles) {
            if (wildcardMatch(pattern, name)) {
                qCDebug(PALLBUILD_CORE) << "Excluding:" << name;
                excluded = true;
                break;
            }
        }
        if (!excluded && !m_inputFolder.isEmpty()) {
            const QString relative = input.relativeFilePath(file.absoluteFilePath());
            for (const QString &pattern : excludedFiles) {
                if (wildcardMatch(pattern, relative)) {
                    qCDebug(PALLBUILD_CORE) << "Excluding: " << relative;
                    excluded = true;
                    break;
                }
            }
        }
        if (!excluded)
            copyFile(file.filePath(), destination + pallbuildSeparator() + name, true);
    }

    // A destination inside the source (an output folder in the app folder) is never copied into itself.
    const QString destinationPath = QFileInfo(destination).canonicalFilePath();
    const QFileInfoList folders = sourceDir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &folder : folders) {
        // Links to folders are skipped, as following one that points to a folder above it would
        // repeat the same tree.
        if (folder.isSymLink()
            || (!destinationPath.isEmpty() && folder.canonicalFilePath() == destinationPath))
            continue;
        // Leaving out a folder leaves out everything below it, since the recursion does not enter
        // it.
        if (excludedByPattern(folder.filePath(), folder.fileName(), excludedFolders, appMode))
            continue;
        copyFolder(folder.filePath(), destination + pallbuildSeparator() + folder.fileName(), excludedFiles,
            excludedFolders, appMode);
    }
}

bool Pallbuild::excludedByPattern(
    const QString &folderPath, const QString &name, const QStringList &patterns, bool appMode) const
{
    // Patterns are tried on the folder's name first. One ending in "/" cannot match here, as a
    // name holds no slash; it gets its turn in app mode below.
    for (const QString &pattern : patterns) {
        if (wildcardMatch(pattern, name))
            return true;
    }
    if (!appMode)
        return false;

    // Matched within the app folder only: a word in the folders above it must not exclude the whole app.
    const QString relative = QDir(m_inputFolder).relativeFilePath(folderPath);
    // The added "/" lets "docs/" be found at the end of a path too: "guide/docs" becomes
    // "guide/docs/".
    const QString path = relative + QLatin1Char('/');
    QString slashed = relative;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    slashed += QLatin1Char('/');
    for (const QString &pattern : patterns) {
        if (!pattern.contains(QLatin1Char('/')))
            continue;
        // A plain text search in which case counts, unlike in wildcardMatch below.
        bool excluded = path.contains(pattern) || slashed.contains(pattern);
        if (!excluded) {
            const QStringList filters = pallbuildFilterPatterns(pattern.left(pattern.size() - 1));
            for (const QString &filter : filters) {
                if (wildcardMatch(filter, name) || wildcardMatch(filter, relative)) {
                    excluded = true;
                    break;
                }
            }
        }
        if (excluded) {
            qCDebug(PALLBUILD_CORE) << "Excluding:" << name << " matches pattern: " << pattern;
            return true;
        }
    }
    return false;
}

bool Pallbuild::copyFile(const QString &source, const QString &target, bool overwrite)
{
    // An existing target is removed rather than opened, because a read-only file left by an
    // earlier copy could not be opened for writing.
    if (overwrite && QFileInfo::exists(target))
        QFile::remove(target);
    // Without overwrite, an existing target is an error and stays as it is.
    if ((!overwrite && QFileInfo::exists(target)) || !pallbuildCopyContents(source, target)) {
        emit error(QStringLiteral("Copy failed ") + source + QStringLiteral("to") + target, PreProcessError);
        return false;
    }
    // Copies of resources are read-only.
    if (source.startsWith(QLatin1Char(':')) || source.startsWith(QLatin1String("qrc:"))) {
        // Gives 0644 on Unix, in place of the resource's permissions that pallbuildCopyContents
        // has just carried over.
        QFile::setPermissions(target,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    return true;
}

QStringList Pallbuild::excludePlatformFoldersList() const
{
    // Starts from the full list and takes out the target's own folders: Win64 removes "+windows"
    // and leaves the other nine excluded.
    QStringList folders { QStringLiteral("+android"), QStringLiteral("+ios"), QStringLiteral("+mac"),
        QStringLiteral("+macos"), QStringLiteral("+darwin"), QStringLiteral("+winrt"),
        QStringLiteral("+windows"), QStringLiteral("+unix"), QStringLiteral("+linux"),
        QStringLiteral("+ubuntu") };
    QStringList own;
    // A target also keeps the broader folders that apply to it: Android keeps "+unix", and UWP
    // keeps "+windows".
    switch (m_platform) {
    case Android:
    case AndroidArmv8:
    case AndroidX86:
        own = QStringList { QStringLiteral("+android"), QStringLiteral("+unix") };
        break;
    case IOS:
        own = QStringList { QStringLiteral("+ios"), QStringLiteral("+unix"), QStringLiteral("+darwin") };
        break;
    case Linux:
        own = QStringList { QStringLiteral("+linux"), QStringLiteral("+unix"), QStringLiteral("+ubuntu") };
        break;
    case MacOS:
        own = QStringList { QStringLiteral("+macos"), QStringLiteral("+mac"), QStringLiteral("+unix"),
            QStringLiteral("+darwin") };
        break;
    case Win32:
    case Win64:
        own = QStringList { QStringLiteral("+windows") };
        break;
    case UWP:
        own = QStringList { QStringLiteral("+windows"), QStringLiteral("+winrt") };
        break;
    // An unknown number, such as the initial -1, removes nothing, so all ten folders are excluded.
    default:
        qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << "Unknown Platform";
        break;
    }
    for (const QString &folder : qAsConst(own))
        folders.removeAll(folder);
    return folders;
}

void Pallbuild::copyLicensesFolder(const QString &outputLocation)
{
    QString licenseFolder;
    const QVariantMap make = m_appInfo.value(QStringLiteral("make")).toMap();
    const bool showQelvoLicense = make.value(QStringLiteral("showQelvoLicense")).toBool();
    bool showLicense = false;
    if (make.contains(QStringLiteral("license"))) {
        const QVariantMap license = make.value(QStringLiteral("license")).toMap();
        showLicense = license.value(QStringLiteral("showLicense")).toBool();
        if (showLicense) {
            licenseFolder = license.value(QStringLiteral("path")).toString();
            // The test keeps an unset path empty; otherwise the app folder itself would pass as
            // the licence folder.
            if (!licenseFolder.isEmpty())
                licenseFolder = m_inputFolder + pallbuildSeparator() + licenseFolder;
        }
    }

    const QString package = outputLocation + pallbuildSeparator() + QStringLiteral("Project")
        + QLatin1String(pallbuildPackageFolder);
    const QString dataFolder = package + QStringLiteral("/data/Licenses");
    const QString metaFolder = package + QStringLiteral("/meta");
    // Cleared before the return below, so a project that shows no licence keeps none from an
    // earlier run. Only this subfolder goes; a read-me already copied to "/data" stays.
    QDir(dataFolder).removeRecursively();
    if (!showQelvoLicense && !showLicense)
        return;
    // The installation's own folder takes precedence when both flags are set.
    if (showQelvoLicense)
        licenseFolder = installationFolder(QStringLiteral("Licenses"));
    QDir().mkpath(dataFolder);

    if (licenseFolder.isEmpty() || !QFileInfo(licenseFolder).isDir()) {
        qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << "sourceFolder: " << licenseFolder << " does not exist";
        return;
    }
    // With an app's own licences, "license.txt" goes to both folders, and a file like
    // "license_de.txt" only to meta.
    copyLicensesFiles(licenseFolder, dataFolder, { QStringLiteral("*.pdf"), QStringLiteral("license.txt") },
        showQelvoLicense);
    copyLicensesFiles(licenseFolder, metaFolder, { QStringLiteral("license*.txt") }, showQelvoLicense);
}

void Pallbuild::copyLicensesFiles(
    const QString &source, const QString &destination, const QStringList &filters, bool productLicences)
{
    if (!QFileInfo(source).isDir()) {
        qCDebug(PALLBUILD_CORE) << Q_FUNC_INFO << source << " does not exist";
        return;
    }
    QDir destinationDir(destination);
    QDir().mkpath(destination);

    bool metaCase = false;
    // An app's licences replace those in the destination, so older "license*.txt" files go first.
    // With product licences they stay unless a copied file has the same name.
    if (!productLicences) {
        const QFileInfoList old
            = destinationDir.entryInfoList({ QStringLiteral("license*.txt") }, QDir::Files);
        for (const QFileInfo &file : old) {
            qCDebug(PALLBUILD_CORE) << "Deleting" << file.filePath();
            QFile::remove(file.filePath());
        }
    } else {
        metaCase = destination.contains(
            QLatin1String(pallbuildPackageFolder) + QStringLiteral("/meta"), Qt::CaseInsensitive);
    }

    // For product licences the meta folder is filled from "sdk/installer/licenses", subfolders
    // included; the files of source and the filters are not used then.
    if (metaCase) {
        const QString sdk = installationFolder(QStringLiteral("sdk"));
        const QString installerLicenses = sdk + QStringLiteral("/installer/licenses");
        if (QFileInfo(sdk).isDir())
            copyFolder(installerLicenses, destination, {}, {}, false);
        else
            qCDebug(PALLBUILD_CORE) << installerLicenses << " does not exist";
        return;
    }

    const QFileInfoList files = QDir(source).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        bool matches = false;
        // wildcardMatch ignores case, so "LICENSE.TXT" passes the filter "license.txt".
        for (const QString &filter : filters)
            matches = matches || wildcardMatch(filter, file.fileName());
        if (matches)
            copyFile(file.filePath(), destination + pallbuildSeparator() + file.fileName(), true);
        else
            qCDebug(PALLBUILD_CORE) << "Excluding license file:" << file.fileName();
    }
}

void Pallbuild::copyDependencies(const QString &outputLocation, Platform platform, bool usesVelmoraRuntime)
{
    QString destination;
    // Only the two Windows desktop targets get a copy; any other returns before something is
    // deleted. Win64 leads to "/Installer-x64/packages/com.terrik.pallbuild/data" below the output
    // location.
    if (platform == Win32)
        destination = outputLocation + QStringLiteral("/Installer-x86") + QLatin1String(pallbuildPackageName);
    else if (platform == Win64)
        destination = outputLocation + QStringLiteral("/Installer-x64") + QLatin1String(pallbuildPackageName);
    else
        return;
    destination += QStringLiteral("/data");

    QStringList excludedFiles { QStringLiteral("Pall*.exe"), QStringLiteral("linguist.exe"),
        QStringLiteral("lrelease.exe"), QStringLiteral("lupdate.exe"), QStringLiteral("*.embed.manifest") };
    // Outside app mode folders are matched by name only, at any depth.
    QStringList excludedFolders { QStringLiteral("Pallforge") };
    if (!usesVelmoraRuntime) {
        excludedFiles << QStringLiteral("vantrel.dll") << QStringLiteral("QelvoCommonQt.dll");
        excludedFolders << QStringLiteral("Qelvo");
    }

    // Removed and made anew, so files of an earlier run that are now excluded, such as a run-time
    // library no longer used, do not linger.
    QDir(destination).removeRecursively();
    QDir().mkpath(destination);
    copyFolder(programFolder(), destination, excludedFiles, excludedFolders, false);
}

bool Pallbuild::checkPreRequisites(Platform platform)
{
    // Names the known targets, so a number outside the enum answers false. iOS always passes,
    // since missingKits asks for nothing there.
    switch (platform) {
    case Android:
    case AndroidArmv8:
    case AndroidX86:
    case IOS:
    case Linux:
    case MacOS:
    case Win32:
    case Win64:
    case UWP:
        return missingKits(platform).isEmpty();
    }
    return false;
}

QStringList Pallbuild::missingTools(Platform platform, const QString &qmakePath)
{
    QStringList missing;
    if (platform == Linux) {
        // An omitted qmakePath counts as missing. isFile is needed beside isExecutable, as folders
        // usually carry the execute bit on Unix.
        const QFileInfo qmake(qmakePath);
        if (qmakePath.isEmpty() || !qmake.isFile() || !qmake.isExecutable())
            missing << QStringLiteral("qmake");
        if (QStandardPaths::findExecutable(QStringLiteral("make")).isEmpty())
            missing << QStringLiteral("make");
    }
    // The Linux tools come first, then the kits: "qmake", "make", "binarycreator" when none is
    // found.
    return missing + missingKits(platform);
}

QStringList Pallbuild::missingKits(Platform platform)
{
    QStringList missing;
    switch (platform) {
    case Android:
    case AndroidArmv8:
    case AndroidX86: {
        // The first use reads Qt Creator's settings. A location counts as present once it is set;
        // the folder itself is not looked at.
        AndroidConfig *config = androidconfig();
        if (config->ndkLocation().isEmpty())
            missing << QStringLiteral("Android NDK");
        if (config->sdkLocation().isEmpty())
            missing << QStringLiteral("Android SDK");
        if (config->openJDKLocation().isEmpty())
            missing << QStringLiteral("Java development kit");
        break;
    }
    case IOS:
        break;
    case Linux:
    case MacOS:
    case Win32:
    case Win64: {
        // Unlike the Android locations, the installer framework's folder also has to exist on
        // disk.
        const QSettings settings(
            QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Qelvo"), QStringLiteral("Pallora"));
        const QString path = settings.value(QStringLiteral("IFW/installPath")).toString();
        if (path.isEmpty() || !QFileInfo(path).isDir())
            missing << QStringLiteral("binarycreator");
        break;
    }
    case UWP: {
        const QString key = QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\DevDiv\\vs\\Servicing\\14.0");
        // One edition with the value 1 is enough and ends the check with nothing missing;
        // hasVisualStudioWithMsBuild is asked only after all three have failed.
        for (const char *edition : { "ultimate/Install", "premium/Install", "professional/Install" }) {
            quint32 value = 0;
            if (PalloraWindows::WindowsRegistry::readDword(key, QLatin1String(edition), &value) && value == 1)
                return missing;
        }
        // The Universal build script takes a newer Visual Studio through vswhere.
        if (!PalloraWindows::WindowsRegistry::hasVisualStudioWithMsBuild())
            missing << QStringLiteral("Visual Studio");
        break;
    }
    // checkPreRequisites turns unknown numbers away itself; missingTools relies on this entry, as
    // an empty list would mean that nothing is missing.
    default:
        missing << QStringLiteral("a known target platform");
        break;
    }
    return missing;
}

QString Pallbuild::defaultQmakePath() const
{
    // The static makes the search run on the first call only, for all Pallbuild objects together;
    // a PATH changed later has no effect. Empty parts are dropped: on Unix "/usr/bin::/opt/bin"
    // gives two folders.
    static const QString path
        = QmakeLocator::find(qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts));
    return path;
}

bool Pallbuild::parseOutput(const QString &line)
{
    // Matches lines such as "main.cpp(12) : error C2065: undeclared". There cap(1) is
    // "main.cpp(12)", cap(3) is "error" and cap(4) is "C2065: undeclared", the text that is
    // emitted.
    QRegExp expression(QStringLiteral("^") + QStringLiteral("(cl|LINK|.+) : ")
        + QStringLiteral("(Command line |fatal )?(warning|error) (") + QStringLiteral("[A-Z]+\\d\\d\\d\\d ?:")
        + QStringLiteral(".*)$"));
    // Quantifiers now take as little as possible, while "$" still makes the last group run to the
    // end of the line.
    expression.setMinimal(true);
    if (expression.indexIn(line, 0) < 0)
        return true;
    qCDebug(PALLBUILD_CORE) << expression.cap(1);
    // Only errors are reported. A warning matches too, yet returns true like a line that does not
    // match.
    if (expression.cap(3) == QLatin1String("error")) {
        emit error(expression.cap(4).trimmed(), CompileError);
        return false;
    }
    return true;
}

QString Pallbuild::pallforgeSDKPath() const
{
    return installationFolder(QStringLiteral("sdk"));
}

// Does not return. Destructors and atexit handlers do not run, and fflush covers only the C
// streams, so a QFile has to be closed or flushed before this call.
void Pallbuild::exitApp(int exitcode)
{
    // Ends without the event loop or the QML's remaining handlers; what was written still gets out.
    std::fflush(nullptr);
    ::_exit(exitcode);
}

// The answer is fixed at compile time by the platform this program is built for.
bool Pallbuild::isWin64Host() const
{
#if defined(Q_OS_WIN) && defined(Q_PROCESSOR_X86_64)
    return true;
#else
    return false;
#endif
}

bool Pallbuild::fileExists(const QString &fileName) const
{
    // An empty name would resolve to the program folder itself and count as existing. Relative
    // names start from that folder, absolute ones are used as they are.
    if (fileName.isEmpty())
        return false;
    return QFileInfo::exists(QDir(programFolder()).absoluteFilePath(fileName));
}

QString Pallbuild::readResource(const QString &path) const
{
    QFile file(path);
    // An unreadable file gives an empty string, which the caller cannot tell from an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool Pallbuild::copyResource(const QString &source, const QString &destination) const
{
    QFileInfo target(destination);
    if (!QDir().mkpath(target.absolutePath()))
        return false;
    // QFile::copy refuses to overwrite, so an old target has to go first.
    if (target.exists())
        QFile::remove(destination);
    if (!QFile::copy(source, destination))
        return false;
    // Resource copies are read-only; the filling writes them.
    return QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::WriteOwner);
}

bool Pallbuild::fillFile(const QString &fileName, PropertySet *properties) const
{
    if (!properties)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString filled = properties->fillVariables(text);
    if (filled == text)
        return true;
    // Permissions are set before the file is reopened, as a copy of a resource may be read-only.
    // On Unix this gives 0644, or 0744 for ".sh" files, whatever the file had before.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (fileName.endsWith(QLatin1String(".sh")))
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (!file.setPermissions(permissions))
        return false;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(filled.toUtf8());
    return file.flush();
}

bool Pallbuild::isKitQmake(const QString &path) const
{
    // Names such as "qmake-qt5" and "qmake.exe" pass; a folder or a file without execute
    // permission does not.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable() || !info.fileName().startsWith(QLatin1String("qmake")))
        return false;
    if (m_inputFolder.isEmpty())
        return true;
    // Canonical paths resolve links, so a link outside the app folder that leads to a qmake inside
    // it is refused as well.
    const QString app = QFileInfo(m_inputFolder).canonicalFilePath();
    const QString qmake = info.canonicalFilePath();
    // The added "/" keeps "/home/app2/qmake" from counting as inside "/home/app". An app folder
    // that does not exist has no canonical path and rules nothing out.
    return app.isEmpty() || !(qmake == app || qmake.startsWith(app + QLatin1Char('/')));
}

void Pallbuild::setProcessEnvironment(QObject *process, const QVariantMap &variables) const
{
    if (!process)
        return;
    // The QProcess has to be a direct child of the given object already; without one the call does
    // nothing. last() below takes the child added most recently.
    const QList<QProcess *> children
        = process->findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return;
    // Starts from the build tool's environment on each call, so variables of an earlier call are
    // gone, and a variable present in both takes the new value. QProcess uses its environment when
    // it starts, so the call has to come before that.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value().toString());
    children.last()->setProcessEnvironment(environment);
}
