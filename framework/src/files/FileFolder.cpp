/*
 * Gives scripts a folder to walk through, list, change and read or write files in. Names given to
 * most methods are turned into absolute paths by filePath(), and the work is then done by QDir,
 * QFile or the utility classes. Two marks limit this: a constant folder keeps its path, a
 * read-only folder refuses changes to its contents, and the objects it hands out inherit the
 * read-only mark. The tree helpers at the top recurse on their own and carry a set of canonical
 * paths to survive links that form a loop. The size is computed on demand and kept until it is
 * reset.
 */
#include "FileFolder.h"

#include "File.h"
#include "FileInfo.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"
#include "PermissionUtility.h"
#include "ReadOnlySettings.h"
#include "RunningPlatform.h"
#include "StringUtility.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlInfo>
#include <QSet>

namespace {

// On Android the user is asked before a folder's contents change; a refusal is reported on the
// owner's QML warning channel and the operation still goes on.
template<typename Target>
void askWritePermission(const QObject *owner, const char *function, const Target &target)
{
    if (!RunningPlatform::isAndroid())
        return;
    if (!PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, target))
        qmlWarning(owner) << function << " PermissionUtility::WRITE_EXTERNAL_STORAGE"
                          << " false";
}

QStringList namePatterns(const QVariant &nameFilter)
{
    // A single text such as "*.txt" converts to a list of one pattern. With several patterns a
    // name needs to match only one of them.
    if (nameFilter.canConvert<QStringList>())
        return nameFilter.toStringList();
    return { nameFilter.toString() };
}

// Appends the names below one folder in depth-first order. The folders being entered are kept in
// `entered` by their canonical paths, so links that lead back up the tree are not followed again.
void listEntries(const QString &folderPath, const QString &prefix, const QStringList &patterns,
    bool subFolders, bool withFiles, QStringList &names, QSet<QString> &entered)
{
    const QDir::Filters filters
        = withFiles ? (QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot) : (QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted by name within each folder, so the whole list has a stable order.
    const QFileInfoList entries = QDir(folderPath).entryInfoList(patterns, filters, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // The platform's own separator (a backslash only on Windows), so the names stay usable as paths.
        const QString name
            = prefix.isEmpty() ? entry.fileName() : prefix + QDir::separator() + entry.fileName();
        if (!entry.isDir()) {
            names.append(name);
            continue;
        }
        // With files wanted, folders are only passed through; otherwise they are the result. The
        // name is added before the loop check, so a link back up the tree is listed though not
        // entered.
        if (!withFiles)
            names.append(name);
        if (!subFolders)
            continue;
        // The canonical path has its links resolved, so a folder reached through a link is
        // recognised as the one already being entered.
        const QString canonical = entry.canonicalFilePath();
        if (entered.contains(canonical))
            continue;
        entered.insert(canonical);
        listEntries(entry.filePath(), name, patterns, subFolders, withFiles, names, entered);
        // Taken out again on the way back, so the set holds only the folders from the top down to
        // here. Two links to the same folder side by side are therefore both listed; only a real
        // loop is cut.
        entered.remove(canonical);
    }
}

qint64 treeSize(const QString &folderPath)
{
    qint64 total = 0;
    // Links are left out, which rules out loops without a set of visited folders and keeps linked
    // contents from being counted. Hidden and system files do count.
    const QFileInfoList entries = QDir(folderPath)
                                      .entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System
                                          | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Only file sizes add up: a file of 100 bytes next to a subfolder with one of 50 gives 150. An
    // empty or missing folder gives 0.
    for (const QFileInfo &entry : entries)
        total += entry.isDir() ? treeSize(entry.filePath()) : entry.size();
    return total;
}

// Whether the path is the folder or lies below it. Both sides are compared with their links resolved,
// so no other route to the same folder slips past a check.
bool isWithin(const QString &path, const QString &folder)
{
    const QString absolute = FileUtility::canonicalPath(path);
    QString prefix = FileUtility::canonicalPath(folder);
    if (absolute == prefix)
        return true;
    // The slash keeps a sibling with the same beginning out: "/data/apple" starts with "/data/app"
    // but not with "/data/app/". The root already ends with one.
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    return absolute.startsWith(prefix);
}

// Declared ahead because copyEntry() and copyFolder() call each other.
bool copyFolder(const QObject *owner, const QString &source, const QString &target, QSet<QString> &entered);

// Copies a file, or a folder as a tree, never overwriting an existing file.
bool copyEntry(const QObject *owner, const QString &source, const QString &target, QSet<QString> &entered)
{
    // QFileInfo looks through links, so a link whose target is gone counts as missing and fails
    // the copy.
    const QFileInfo info(source);
    if (!info.exists()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File doesn't exist:" << source;
        return false;
    }
    if (!info.isReadable()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File is not readable:" << source;
        return false;
    }
    if (info.isDir())
        return copyFolder(owner, source, target, entered);

    // QFile::copy() would not overwrite either; testing first gives the log the actual reason.
    if (QFileInfo::exists(target)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Target file already exists:" << target;
        return false;
    }
    if (!QFile::copy(source, target)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File copy failed: " << source << "to" << target;
        return false;
    }
    return true;
}

bool copyFolder(const QObject *owner, const QString &source, const QString &target, QSet<QString> &entered)
{
    const QString canonical = QFileInfo(source).canonicalFilePath();
    if (entered.contains(canonical)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Not following a link back into the tree:" << source;
        // Skipping the link counts as success, since a failure here would break off the copy of
        // the whole tree.
        return true;
    }

    // A target inside the source would be copied into itself again and again.
    if (isWithin(target, source)) {
        // Also reached when source and target are the same folder. The test runs again on each
        // level, because a link inside the source can lead to a folder that contains the target.
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Cannot copy a folder into itself:" << source << "->"
                                   << target;
        return false;
    }

    askWritePermission(owner, Q_FUNC_INFO, QFileInfo(source).absoluteFilePath());

    const QFileInfo targetInfo(target);
    // A target folder that exists is used as it is, so copying into it merges the two trees.
    // Single files that exist there still make the copy fail.
    if (!targetInfo.isDir()) {
        const QString parent = targetInfo.absolutePath();
        // Creates missing parents as well: for /b/c/d it asks /b/c for "d", and /b and /b/c are
        // made if needed.
        if (!QDir(parent).mkpath(targetInfo.fileName())) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "mkpath failed:" << parent
                                       << QStringLiteral("(%1)").arg(targetInfo.fileName());
            return false;
        }
    }

    // Inserted only after the early returns above, so that each insertion is matched by the
    // removal at the end.
    entered.insert(canonical);
    const QDir sourceDir(source);
    const QDir targetDir(target);
    // Hidden and system entries are included so that the copy is complete; the order does not
    // matter here.
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    bool copied = true;
    for (const QFileInfo &entry : entries) {
        const QString to = targetDir.filePath(entry.fileName());
        if (entry.isDir()) {
            copied = copyFolder(owner, entry.filePath(), to, entered);
        } else {
            copied = copyEntry(owner, entry.filePath(), to, entered);
            if (!copied)
                qCCritical(FRAMEWORK_FILE)
                    << Q_FUNC_INFO << "copyFile failed:" << entry.filePath() << "->" << to;
        }
        // The first failure ends the copy, and the callers above stop in turn. What has been
        // copied by then stays in the target.
        if (!copied)
            break;
    }
    // Lets another link to the same folder, met later in the tree, be copied as well.
    entered.remove(canonical);
    return copied;
}

} // namespace

FileFolder::FileFolder(QObject *parent)
    : CorvalaObject(parent)
    , m_dir(QDir::tempPath())
{
    initialize();
}

FileFolder::FileFolder(const QString &path, QObject *parent)
    : CorvalaObject(parent)
    , m_dir(FileUtility::resolvedPath(path, true))
{
    initialize();
}

FileFolder::FileFolder(const QUrl &url, QObject *parent)
    : CorvalaObject(parent)
    , m_dir(FileUtility::resolvedPath(url, true))
{
    initialize();
}

FileFolder::FileFolder(const QDir &folder, QObject *parent)
    : CorvalaObject(parent)
    , m_dir(folder)
{
    initialize();
}

void FileFolder::initialize()
{
    // Qt calls receivers in the order they were connected. Since this runs in the constructor, the
    // old size is dropped before an outside receiver of pathChanged can ask for it.
    connect(this, &FileFolder::pathChanged, this, &FileFolder::onPathChanged);
    connect(this, &FileFolder::pathChanged, this, &FileFolder::existsChanged);
}

bool FileFolder::refusedWhenConstant(const char *function) const
{
    // Guards the path only: setPath(), setUrl(), cd() and cdUp() ask here, while methods that
    // change the contents do not. True means the caller has to give up, and the warning carries
    // the caller's name.
    if (!m_constant)
        return false;
    qCWarning(FRAMEWORK_FILE) << function << "This is a constant folder" << m_dir.absolutePath();
    return true;
}

bool FileFolder::refusedWhenReadOnly(const char *function) const
{
    // The counterpart for the contents: a read-only folder can still be pointed at another path.
    if (!m_readOnly)
        return false;
    qCWarning(FRAMEWORK_FILE) << function << "This is a read only folder" << m_dir.absolutePath();
    return true;
}

void FileFolder::setPath(const QString &path)
{
    if (refusedWhenConstant(Q_FUNC_INFO))
        return;
    applyPath(FileUtility::resolvedPath(path, true));
}

QUrl FileFolder::url() const
{
    return FileUtility::pathUrl(m_dir.absolutePath());
}

void FileFolder::setUrl(const QUrl &url)
{
    if (refusedWhenConstant(Q_FUNC_INFO))
        return;
    applyPath(FileUtility::resolvedPath(url, true));
}

void FileFolder::applyPath(const QString &path)
{
    // Compared with the absolute path, so the caller passes a path that is already resolved.
    if (path == m_dir.absolutePath())
        return;
    m_dir.setPath(path);
    emit pathChanged();
}

qint64 FileFolder::size() const
{
    // Negative means not computed yet, as 0 is the proper size of an empty folder. Walking the
    // tree can be slow, so the sum is kept until the path changes, removeFolder() deletes this
    // folder or refresh() is called.
    if (m_size < 0)
        m_size = treeSize(m_dir.absolutePath());
    return m_size;
}

void FileFolder::onPathChanged()
{
    m_size = -1;
    emit sizeChanged();
}

bool FileFolder::cdUp()
{
    if (refusedWhenConstant(Q_FUNC_INFO))
        return false;
    if (!m_dir.cdUp())
        return false;
    emit pathChanged();
    return true;
}

bool FileFolder::cd(const QString &path)
{
    if (refusedWhenConstant(Q_FUNC_INFO))
        return false;
    // QDir changes nothing when the folder cannot be entered, so a failed call keeps the old path.
    // setPath(), in contrast, accepts a folder that does not exist yet.
    if (!m_dir.cd(path))
        return false;
    emit pathChanged();
    return true;
}

QStringList FileFolder::entryNames(const QVariant &nameFilter, bool subFolders, bool withFiles) const
{
    QStringList names;
    // The starting folder is entered in advance, so that a link in the tree leading back to it is
    // not followed.
    QSet<QString> entered { QFileInfo(m_dir.absolutePath()).canonicalFilePath() };
    // The empty prefix makes the names relative to this folder: a file in the subfolder "a" comes
    // out as "a/b.txt", or with a backslash on Windows.
    listEntries(
        m_dir.absolutePath(), QString(), namePatterns(nameFilter), subFolders, withFiles, names, entered);
    return names;
}

QStringList FileFolder::fileNames(const QVariant &nameFilter, bool subFolders) const
{
    return entryNames(nameFilter, subFolders, true);
}

QStringList FileFolder::folderNames(const QVariant &nameFilter, bool subFolders) const
{
    return entryNames(nameFilter, subFolders, false);
}

bool FileFolder::makeFolder()
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    const QString path = m_dir.absolutePath();
    if (path.isEmpty()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "No path";
        return false;
    }
    // An existing folder is a success without a signal, since nothing has changed.
    if (m_dir.exists())
        return true;

    // By path: the folder form would refuse a folder that does not exist yet without asking.
    askWritePermission(this, Q_FUNC_INFO, path);
    const QFileInfo info(path);
    // Missing parents are created too: /a/b/c is made by asking /a/b for "c".
    if (!QDir(info.path()).mkpath(info.fileName())) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error creating:" << info.path() << info.fileName();
        return false;
    }
    emit existsChanged();
    return true;
}

bool FileFolder::removeFolder()
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    const QString path = m_dir.absolutePath();
    if (path.isEmpty()) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "No path";
        return false;
    }
    // Success means that the folder is gone, whether or not this call removed it.
    if (!m_dir.exists())
        return true;

    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path;
    askWritePermission(this, Q_FUNC_INFO, m_dir);
    if (!QDir(path).removeRecursively())
        return false;
    // Reset before the signals, so a receiver that reads the size gets a new count. The path is
    // kept, and makeFolder() can create the folder again.
    m_size = -1;
    emit existsChanged();
    emit sizeChanged();
    return true;
}

bool FileFolder::removeFolder(const QString &folderName, bool recursive)
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    const QString path = filePath(folderName);
    if (!QFileInfo::exists(path))
        return true;

    askWritePermission(this, Q_FUNC_INFO, path);
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << folderName << recursive << path;
    // Without recursive only an empty folder can be removed. The path is absolute, so the working
    // directory used by QDir() plays no part.
    return recursive ? QDir(path).removeRecursively() : QDir().rmdir(path);
}

bool FileFolder::makePath(const QString &path)
{
    askWritePermission(this, Q_FUNC_INFO, path);
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    // A relative path starts at this folder. All missing levels are created, and a path that
    // already exists counts as success.
    if (!m_dir.mkpath(path)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error creating:" << path;
        return false;
    }
    return true;
}

bool FileFolder::removePath(const QString &path)
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    askWritePermission(this, Q_FUNC_INFO, path);

    // Only the levels of the given path: a relative path never removes this folder or its parents.
    QString level = QDir::cleanPath(path);
    bool removed = false;
    while (!level.isEmpty() && level != QLatin1String(".") && level != QLatin1String("/")) {
        // Works from the deepest level upwards: "a/b/c" is tried first, then "a/b", then "a".
        // rmdir() takes only empty folders, so the first level that still holds something ends the
        // loop.
        if (!m_dir.rmdir(level))
            break;
        removed = true;
        const int slash = level.lastIndexOf(QLatin1Char('/'));
        level = slash < 0 ? QString() : level.left(slash);
    }
    if (!removed)
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error removing:" << path;
    // True as soon as one level was removed: if "a" still holds a file, "a/b/c" and "a/b" go, "a"
    // stays and the answer is true.
    return removed;
}

QString FileFolder::filePath(const QString &fileName) const
{
    // In /data the name "sub/../a.txt" gives /data/a.txt. A name that is already absolute replaces
    // the folder instead of being appended.
    return QDir::cleanPath(m_dir.absoluteFilePath(fileName));
}

QString FileFolder::relativeFilePath(const QString &fileName) const
{
    // The reverse of filePath(): seen from /data, "/data/a/b.txt" becomes "a/b.txt".
    return m_dir.relativeFilePath(fileName);
}

QUrl FileFolder::fileUrl(const QString &fileName) const
{
    const QString path = filePath(fileName);
    if (QFileInfo(path).isNativePath())
        return QUrl::fromLocalFile(path);
    // A path in the Qt resources starts with a colon, so ":/img/a.png" becomes "qrc:/img/a.png",
    // the form QML can load.
    return QUrl(QStringLiteral("qrc") + path, QUrl::TolerantMode);
}

bool FileFolder::fileExists(const QString &fileName) const
{
    return QFileInfo::exists(filePath(fileName));
}

bool FileFolder::removeFile(const QString &fileName)
{
    askWritePermission(this, Q_FUNC_INFO, m_dir);
    // A file that does not exist counts as removed.
    if (!fileExists(fileName))
        return true;
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    return QFile::remove(filePath(fileName));
}

bool FileFolder::renameFile(const QString &oldFileName, const QString &newFileName)
{
    askWritePermission(this, Q_FUNC_INFO, filePath(oldFileName));
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    // Both names are relative to this folder. QDir does not replace a file that already has the
    // new name, so that ends in the warning.
    if (!m_dir.rename(oldFileName, newFileName)) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "dir:" << m_dir.absolutePath()
                                  << "oldFileName:" << oldFileName << "newFileName:" << newFileName;
        return false;
    }
    return true;
}

bool FileFolder::copyFile(const QString &fileName, const QString &filePath)
{
    const QString source = this->filePath(fileName);
    // The target does not start from this folder but is resolved like a path given to setPath().
    const QString target = FileUtility::resolvedPath(filePath, true);
    // Only a target inside this folder is a change to it, so copying out of a read-only folder is
    // allowed.
    if (isWithin(target, m_dir.absolutePath()) && refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    QSet<QString> entered;
    // The name may also be that of a folder, which is then copied as a tree.
    return copyEntry(this, source, target, entered);
}

File *FileFolder::file(const QString &fileName) const
{
    auto file = new File(filePath(fileName));
    // The mark is copied once; changing it on this folder later does not reach files already
    // handed out.
    file->setReadOnly(m_readOnly);
    // Created without a parent and given to the script engine, which deletes it when the script no
    // longer uses it.
    return setJavaScriptOwnership(file);
}

FileInfo *FileFolder::fileInfo(const QString &fileName) const
{
    auto info = new FileInfo(filePath(fileName));
    info->setReadOnly(m_readOnly);
    return setJavaScriptOwnership(info);
}

FileFolder *FileFolder::folder(const QString &folderName) const
{
    auto folder = new FileFolder(filePath(folderName));
    // Only the read-only mark is passed on, so the new folder can change its path even if this one
    // is constant.
    folder->setReadOnly(m_readOnly);
    return setJavaScriptOwnership(folder);
}

QVariant FileFolder::readFile(const QString &fileName, const QVariantMap &options) const
{
    const QByteArray bytes = FileUtility::readFile(filePath(fileName));
    const QString encode = options.value(QStringLiteral("encode")).toString();
    // For a file containing "Hi", base64 gives "SGk=" and hex gives "4869". Another value, or no
    // option, gives the plain bytes.
    if (encode.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        return bytes.toBase64();
    if (encode.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
        return bytes.toHex();
    return bytes;
}

bool FileFolder::writeFile(const QString &fileName, const QVariant &content, const QVariantMap &options)
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;

    QByteArray bytes;
    const QString decode = options.value(QStringLiteral("decode")).toString();
    // The option goes before the type: with decode set, the content is always taken as encoded
    // text, so "4869" with hex writes "Hi".
    if (decode.compare(QLatin1String("base64"), Qt::CaseInsensitive) == 0)
        bytes = QByteArray::fromBase64(content.toString().toLatin1());
    else if (decode.compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
        bytes = QByteArray::fromHex(content.toString().toLatin1());
    else if (content.userType() == QMetaType::QByteArray)
        bytes = content.toByteArray();
    else
        bytes = content.toString().toUtf8();
    return FileUtility::writeFile(filePath(fileName), bytes);
}

QVariantMap FileFolder::readJsonFile(const QString &fileName) const
{
    return JsonUtility::readFile(filePath(fileName));
}

bool FileFolder::writeJsonFile(const QString &fileName, const QVariantMap &json)
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    return JsonUtility::writeFile(filePath(fileName), json);
}

QString FileFolder::readTextFile(const QString &fileName) const
{
    return StringUtility::readFile(filePath(fileName));
}

bool FileFolder::writeTextFile(const QString &fileName, const QString &text)
{
    if (refusedWhenReadOnly(Q_FUNC_INFO))
        return false;
    return StringUtility::writeFile(filePath(fileName), text);
}

Settings *FileFolder::settingsFile(const QString &fileName) const
{
    const QString path = filePath(fileName.isEmpty() ? QStringLiteral("settings.ini") : fileName);
    // Giving both a path and the INI format keeps the settings in that file instead of the
    // platform's own store, such as the Windows registry.
    Settings *settings = m_readOnly ? new ReadOnlySettings(path, QSettings::IniFormat)
                                    : new Settings(path, QSettings::IniFormat);
    return setJavaScriptOwnership(settings);
}

void FileFolder::refresh()
{
    // QDir caches its listing, so it is told to read the folder again before the signals make
    // bindings ask.
    m_dir.refresh();
    m_size = -1;
    emit existsChanged();
    emit sizeChanged();
}
