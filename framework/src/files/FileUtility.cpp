/*
 * Turns paths with variables into real ones, converts between paths and urls, and reads, writes,
 * dates and compares files. Variables are kept as dynamic properties of the application object, so
 * the whole process shares them and they can be stored only while a QCoreApplication exists.
 * pathVariable() looks there first, then in the settings, the environment and the built-in
 * defaults, and resolvedPath() puts the result in place of the leading $NAME or ~. Failures are
 * reported through return values, some with a logged warning.
 */
#include "FileUtility.h"

#include "FrameworkLogging.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <cerrno>
#include <utime.h>

namespace {

const char kPropertyPrefix[] = "Terrik/Runtime/pathVariables.";
// No trailing dot here, unlike the prefix above: QSettings puts its own separator between group
// and key.
const char kSettingsGroup[] = "Terrik/Runtime/pathVariables";

QVariant storedProperty(const QString &name)
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app ? app->property(FileUtility::pathPropertyName(name).constData()) : QVariant();
}

bool hasStoredProperty(const QString &name)
{
    const QVariant value = storedProperty(name);
    return value.isValid() && !value.isNull();
}

// Android asks for the storage permission before every access; a refusal is only logged and the
// access is still attempted. The desktop has nothing to ask.
void askPermission(const char *function, const QString &permission, const QString &path)
{
    if (!RunningPlatform::isAndroid() || PermissionUtility::requestPermission(permission, path))
        return;
    const char *text = permission == PermissionUtility::READ_EXTERNAL_STORAGE
        ? "PermissionUtility::READ_EXTERNAL_STORAGE"
        : "PermissionUtility::WRITE_EXTERNAL_STORAGE";
    qCDebug(CATEGORY_UTILITY).nospace() << function << ' ' << text << " false";
}

QString settingsValue(const QString &name)
{
    // A default QSettings finds its store by the organization and application names, so these have
    // to be set before the first lookup.
    QSettings settings;
    settings.beginGroup(QLatin1String(kSettingsGroup));
    return settings.value(name).toString();
}

// Android has no environment for path variables.
QString environmentValue(const QString &name)
{
    if (RunningPlatform::isAndroid())
        return QString();
    return QString::fromUtf8(qgetenv(name.toUtf8().constData()));
}

void appendEntries(
    const QDir &folder, const QString &relativePath, QSet<QString> &visited, QStringList &entries)
{
    // Remembering canonical folders keeps links that point back up the tree from recursing without end.
    const QString canonical = folder.canonicalPath();
    // The canonical path is empty when the folder does not exist, so a missing folder gives an
    // empty list. A folder reachable by two routes is listed once, under the route met first.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    const QFileInfoList infos = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos) {
        const QString name
            = relativePath.isEmpty() ? info.fileName() : relativePath + QDir::separator() + info.fileName();
        // Folders are entered but not listed: a.txt and sub/b.txt give "a.txt" and "sub/b.txt",
        // and an empty folder leaves no trace.
        if (info.isDir())
            appendEntries(QDir(info.filePath()), name, visited, entries);
        else
            entries.append(name);
    }
}

} // namespace

QString FileUtility::pathVariable(const QString &name, const QString &defaultValue, bool searchSettings)
{
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Empty name";
        return defaultValue;
    }

    // Each source is tried while the value is still empty, so a variable that is set but empty
    // counts as not found.
    QString value;
    if (hasStoredProperty(name))
        value = storedProperty(name).toString();

    if (value.isEmpty() && searchSettings)
        value = settingsValue(name).trimmed();

    if (value.isEmpty())
        value = environmentValue(name);

    if (value.isEmpty()) {
        value = defaultPathVariable(name);
        if (!value.isEmpty()) {
            qCDebug(CATEGORY_UTILITY) << Q_FUNC_INFO << "Setting default" << name << "=" << value;
            // The default is stored, so later lookups stop at the application object and
            // pathVariableType() then answers 1.
            setPathVariable(name, value);
        }
    }

    return value;
}

void FileUtility::setPathVariable(const QString &name, const QString &value)
{
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Empty name, value=" << value;
        return;
    }

    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;

    // An invalid value removes the dynamic property.
    app->setProperty(pathPropertyName(name).constData(), value.isEmpty() ? QVariant() : QVariant(value));
}

int FileUtility::pathVariableType(const QString &name, bool searchSettings)
{
    if (hasStoredProperty(name))
        return 1;
    if (!searchSettings)
        return 0;
    if (!settingsValue(name).isEmpty())
        return 2;
    if (!environmentValue(name).isEmpty())
        return 3;
    return 0;
}

bool FileUtility::pathVariableExists(const QString &name, bool searchSettings)
{
    return pathVariableType(name, searchSettings) != 0;
}

QStringList FileUtility::pathVariableNames()
{
    QStringList names;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return names;

    // Lists just the variables on the application object; one known from the settings or the
    // environment alone is not included.
    const QByteArray prefix(kPropertyPrefix);
    const QList<QByteArray> properties = app->dynamicPropertyNames();
    for (const QByteArray &property : properties) {
        if (property.startsWith(prefix))
            names.append(QString::fromUtf8(property.mid(prefix.size())));
    }
    return names;
}

QVariantMap FileUtility::pathVariablesMap()
{
    QVariantMap map;
    const QStringList names = pathVariableNames();
    for (const QString &name : names)
        map.insert(name, pathVariable(name, QString(), true));
    return map;
}

QString FileUtility::defaultPathVariable(const QString &name)
{
    if (name == QLatin1String("HOME"))
        return defaultHomePath();
    if (name == QLatin1String("TEMP"))
        return defaultTempPath();
    return QString();
}

QString FileUtility::defaultHomePath()
{
    if (RunningPlatform::isAndroid())
        return QStringLiteral("/sdcard");
    return QDir::homePath();
}

QString FileUtility::defaultTempPath()
{
    return QDir::tempPath();
}

QByteArray FileUtility::pathPropertyName(const QString &name)
{
    return QByteArray(kPropertyPrefix) + name.toUtf8();
}

QString FileUtility::homePath()
{
    return pathVariable(QStringLiteral("HOME"), QString(), true);
}

bool FileUtility::setHomePath(const QString &path)
{
    setPathVariable(QStringLiteral("HOME"), path);
    return QFileInfo::exists(path);
}

QString FileUtility::resolvedPath(const QString &path, bool searchSettings)
{
    askPermission(Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE, path);

    if (!path.startsWith(QLatin1Char('$')) && !path.startsWith(QLatin1Char('~')))
        return path;

    const bool tilde = path.startsWith(QLatin1Char('~'));
    int separator = path.indexOf(QLatin1Char('/'));
    if (separator < 0)
        separator = path.indexOf(QLatin1Char('\\'));

    QString name;
    int variableLength = 0;
    // The first character is $ or ~, so a separator is found at 1 or later. "$DATA/x" has it at 5:
    // the name is DATA, and the first 5 characters are replaced while "/x" is kept. "~BOB/x"
    // likewise means a variable BOB, not a user's home.
    if (separator < 0) {
        name = path.mid(1);
        if (name.isEmpty() && tilde)
            name = QStringLiteral("HOME");
        variableLength = path.size();
    } else if (separator >= 2) {
        name = path.mid(1, separator - 1);
        variableLength = separator;
    } else {
        // The separator is at 1, so no name was given: "~/x" means HOME and keeps "/x", while
        // "$/x" ends in the warning below.
        if (tilde)
            name = QStringLiteral("HOME");
        variableLength = 1;
    }

    QString value;
    if (name.isEmpty()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Path variable name not specified";
    } else {
        // Looked up before the existence test, because this call may store the default of HOME or
        // TEMP; the other way round, the first use could log them as nonexistent.
        value = pathVariable(name, QString(), searchSettings);
        if (!pathVariableExists(name, searchSettings))
            qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "Nonexistent Path variable" << name;
    }

    return value + path.mid(variableLength);
}

QString FileUtility::resolvedPath(const QUrl &url, bool searchSettings)
{
    // Qt opens resources by paths that start with a colon: qrc:/img/a.png becomes :/img/a.png, and
    // no variables are replaced in it.
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path(QUrl::FullyDecoded);
    if (url.isLocalFile())
        return resolvedPath(url.toLocalFile(), searchSettings);

    // For another scheme or none, the path part alone counts, so a scheme-less "$DATA/x" is still
    // resolved and a host name is dropped.
    const QString path = url.path(QUrl::FullyDecoded);
    return path.isEmpty() ? QString() : resolvedPath(path, searchSettings);
}

QUrl FileUtility::resolvedPathUrl(const QString &path, bool searchSettings)
{
    return pathUrl(resolvedPath(path, searchSettings));
}

QUrl FileUtility::pathUrl(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isNativePath() ? QUrl::fromLocalFile(path) : resourcePathUrl(path);
    return path.startsWith(QLatin1String(":/")) ? resourcePathUrl(path) : QUrl::fromLocalFile(path);
}

QUrl FileUtility::resourcePathUrl(const QString &path)
{
    return QUrl(QStringLiteral("qrc:///") + path.mid(2), QUrl::TolerantMode);
}

bool FileUtility::mkpath(const QDir &folder)
{
    if (folder.exists())
        return true;

    // Asked with the path: the folder form refuses every folder that does not exist yet, so it would
    // never let the user answer.
    const QFileInfo info(folder.absolutePath());
    askPermission(Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE, info.filePath());
    return info.dir().mkpath(info.fileName());
}

bool FileUtility::mkpath(const QString &path)
{
    return mkpath(QDir(path));
}

QByteArray FileUtility::readFile(const QString &path)
{
    askPermission(Q_FUNC_INFO, PermissionUtility::READ_EXTERNAL_STORAGE, path);
    QFile file(path);
    // An empty array stands for a missing file, one that cannot be opened and an empty file alike,
    // so callers that must tell them apart have to check for themselves.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QByteArray();

    const QByteArray data = file.readAll();
    file.close();
    return data;
}

bool FileUtility::writeFile(const QString &path, const QByteArray &data)
{
    askPermission(Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE, path);
    QFile file(path);
    // Opening already empties the file, so a later failure cannot bring the old contents back. The
    // parent folder has to exist, as open() does not create it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    const qint64 written = file.write(data);
    file.close();
    return written >= data.size();
}

bool FileUtility::setDateTime(
    const QString &path, const QDateTime &lastAccessed, const QDateTime &lastModified)
{
    struct utimbuf times = {};
    // utime() takes whole seconds, so 12:00:05.900 is stored as 12:00:05.
    times.actime = static_cast<time_t>(lastAccessed.toSecsSinceEpoch());
    times.modtime = static_cast<time_t>(lastModified.toSecsSinceEpoch());
    if (::utime(path.toLocal8Bit().constData(), &times) != 0) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "error:" << errno << "file:" << path
                                    << "times:" << lastAccessed << lastModified;
        return false;
    }
    return true;
}

// Call this after the contents are written, since a later write sets the modification time anew.
bool FileUtility::copyDateTime(const QString &fromFilePath, const QString &toFilePath)
{
    askPermission(Q_FUNC_INFO, PermissionUtility::READ_EXTERNAL_STORAGE, fromFilePath);
    const QFileInfo from(fromFilePath);
    if (!from.exists()) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "fromFilePath not found:" << fromFilePath;
        return false;
    }
    if (!QFileInfo::exists(toFilePath)) {
        qCWarning(CATEGORY_UTILITY) << Q_FUNC_INFO << "toFilePath not found:" << toFilePath;
        return false;
    }
    askPermission(Q_FUNC_INFO, PermissionUtility::WRITE_EXTERNAL_STORAGE, toFilePath);
    return setDateTime(toFilePath, from.lastRead(), from.lastModified());
}

QStringList FileUtility::dirEntryList(const QDir &folder)
{
    QStringList entries;
    QSet<QString> visited;
    appendEntries(folder, QString(), visited, entries);
    return entries;
}

bool FileUtility::setHidden(const QString &path, bool hidden)
{
    // Neither Android nor Linux has a hidden attribute (a leading dot hides a file): nothing to set.
    Q_UNUSED(path)
    Q_UNUSED(hidden)
    return true;
}

bool FileUtility::isPlainFileName(const QString &name)
{
    // Blanks are trimmed for the first tests so that " .. " is refused too. A backslash is refused
    // on Linux as well, while "a..b" passes, as the dots count only when they are the whole name.
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !QDir::isAbsolutePath(name);
}

QString FileUtility::canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    QFileInfo info(existing);
    // Walk up to the part that exists, where links can be resolved. A dangling link counts by its
    // target, since writing through it creates that target.
    for (int links = 0; !info.exists();) {
        // The limit ends a ring of links that point at each other: after 40 steps the link is
        // taken as a plain missing name and the walk goes on to its parent.
        if (info.isSymLink() && links++ < 40) {
            existing = QDir::cleanPath(info.symLinkTarget());
        } else {
            const QString parent = info.absolutePath();
            if (parent == existing)
                return existing;
            // Names are met from the end, so they go in front: with /data/link/new/x.txt, where
            // link leads to /srv/d and new is missing, the list ends as new, x.txt and the result
            // is /srv/d/new/x.txt.
            missing.prepend(info.fileName());
            existing = parent;
        }
        info.setFile(existing);
    }
    const QString canonical = info.canonicalFilePath();
    if (missing.isEmpty())
        return canonical;
    return QDir::cleanPath(canonical + QLatin1Char('/') + missing.join(QLatin1Char('/')));
}

QString FileUtility::keepDamagedFile(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return QString();
    QString backup = fileName + QStringLiteral(".bak");
    // With a.json.bak taken, this tries a.json.2.bak, then a.json.3.bak. QFile::rename() does not
    // overwrite, so a name taken in the meantime makes it fail and the result is empty.
    for (int i = 2; QFileInfo::exists(backup); ++i)
        backup = fileName + QStringLiteral(".%1.bak").arg(i);
    return QFile::rename(fileName, backup) ? backup : QString();
}
