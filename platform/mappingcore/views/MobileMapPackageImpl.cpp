/*
 * Reads mobile map packages, which are either folders or zip archives holding a package.json and
 * the map documents it names. PackageContent hides the difference between the two forms, and
 * readPackageDescription checks the description and each named map through it. Loading, unpacking
 * and the readability check start with those two steps, so they accept the same packages. The work
 * runs on plain result structs in a worker function, and a second function turns the result into
 * members or signals. Names are checked by entryNameRefusal before they become paths.
 */
#include "MobileMapPackageImpl.h"

#include "ErrorImpl.h"
#include "LocalItemImpl.h"
#include "MapDocument.h"
#include "MapImpl.h"
#include "TaskWatcherImpl.h"
#include "TestHooks.h"
#include "ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace QGVImpl {

using Qelvo::TerrikRuntime::ExtendedErrorType;

namespace {

const QString packageDescriptionName = QStringLiteral("package.json");

// Filled by readPackageDescription; when that fails it may be filled in part, so callers drop it.
struct PackageDescription
{
    QString version;
    QString title;
    QString description;
    QString snippet;
    QStringList tags;
    // Names relative to the package's root. Each one has passed entryNameRefusal, and its document
    // has been read and parsed once.
    QStringList maps;
};

// The content of a package: an unpacked folder, or a zip archive read in place.
class PackageContent
{
public:
    // Chooses the mode for the object's other methods: a folder sets m_root, a file opens m_zip
    // and fills m_entries and m_index. One refused entry name refuses the whole archive, so
    // extract can join entry names to a target folder without checking them again.
    bool open(const QString &path, QString *error)
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists()) {
            *error = QStringLiteral("The mobile map package does not exist: %1").arg(path);
            m_missing = true;
            return false;
        }
        if (info.isDir()) {
            // The root must be canonical because localPath compares canonical paths with it by
            // prefix. With a root reached through a symbolic link, files inside the package would
            // not match.
            m_root = QDir(info.absoluteFilePath()).canonicalPath();
            return true;
        }
        if (!m_zip.open(info.absoluteFilePath())) {
            *error = QStringLiteral("The mobile map package is no zip archive: %1").arg(path);
            return false;
        }
        // Found once: a search by name for each entry would read the directory from its start each time.
        m_entries = m_zip.entries();
        m_index.reserve(m_entries.size());
        for (int i = 0; i < m_entries.size(); ++i) {
            const QString refusal = MobileMapPackageImpl::entryNameRefusal(m_entries.at(i).name);
            if (!refusal.isEmpty()) {
                *error = refusal;
                return false;
            }
            // When two entries share a name, the later one replaces the earlier in the index and
            // is the one read returns. Unpacking in order agrees with this, as extract truncates
            // the file the first entry wrote.
            m_index.insert(m_entries.at(i).name, i);
        }
        return true;
    }

    bool isMissing() const { return m_missing; }
    bool isArchive() const { return m_zip.isOpen(); }
    const QVector<ZipPackage::Entry> &entries() const { return m_entries; }

    // Gives the whole content of one file in memory, up to and including maxBytes. The bytes are
    // meaningful only when it returns true: a failed read of an archive entry may leave a part of
    // it there.
    bool read(const QString &name, qint64 maxBytes, QByteArray *bytes, QString *error)
    {
        if (isArchive()) {
            const int index = m_index.value(name, -1);
            if (index < 0) {
                *error = QStringLiteral("The mobile map package has no entry \"%1\"").arg(name);
                return false;
            }
            const ZipPackage::Entry &entry = m_entries.at(index);
            // The declared size turns away large entries before any unpacking; the loop below
            // counts the real bytes as well, since the header may declare fewer than the data
            // holds.
            if (entry.size > maxBytes) {
                *error = QStringLiteral("The package entry \"%1\" is larger than %2 bytes")
                             .arg(name)
                             .arg(maxBytes);
                return false;
            }
            if (!m_zip.openFile(entry)) {
                *error = QStringLiteral("The package entry \"%1\" cannot be read").arg(name);
                return false;
            }
            bytes->clear();
            char buffer[64 * 1024];
            int count = 0;
            while ((count = m_zip.readCurrentFile(buffer, int(sizeof buffer))) > 0) {
                bytes->append(buffer, count);
                // Tested after the append, so the array outgrows maxBytes by at most one 64 KiB
                // piece before the loop stops.
                if (bytes->size() > maxBytes)
                    break;
            }
            m_zip.closeCurrentFile();
            if (count < 0 || bytes->size() > maxBytes) {
                *error = QStringLiteral("The package entry \"%1\" is damaged or too large").arg(name);
                return false;
            }
            return true;
        }
        // A refused name, a missing file and a link that leads outside the folder all give an
        // empty path here and share one error.
        const QString path = localPath(name);
        QFile file(path);
        if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("The mobile map package has no file \"%1\"").arg(name);
            return false;
        }
        if (file.size() > maxBytes) {
            *error
                = QStringLiteral("The package file \"%1\" is larger than %2 bytes").arg(name).arg(maxBytes);
            return false;
        }
        *bytes = file.readAll();
        return true;
    }

    // Writes one entry of an archive to target, in pieces, never more than its header declares.
    bool extract(
        const ZipPackage::Entry &entry, const QString &target, const TaskCancel *cancel, QString *error)
    {
        const QString &name = entry.name;
        // A name ending in a slash is a folder entry, which has no data to write.
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("The folder \"%1\" cannot be made").arg(target);
                return false;
            }
            return true;
        }
        // An archive may list a file without listing its folder, or list the folder later, so the
        // parents are made for each file.
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            *error = QStringLiteral("The folder of \"%1\" cannot be made").arg(target);
            return false;
        }
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("The file \"%1\" cannot be written").arg(target);
            return false;
        }
        if (!m_zip.openFile(entry)) {
            *error = QStringLiteral("The package entry \"%1\" cannot be read").arg(name);
            return false;
        }
        char buffer[64 * 1024];
        int count = 0;
        bool written = true;
        qint64 total = 0;
        while ((count = m_zip.readCurrentFile(buffer, int(sizeof buffer))) > 0) {
            total += count;
            // The total is tested before the write. With a declared size of 100000, a first piece
            // of 65536 bytes is written, but a second full piece would make 131072 and is refused
            // unwritten. Cancelling is noticed here too, between pieces.
            if (total > entry.size || out.write(buffer, count) != count
                || (cancel && cancel->isCancelled())) {
                written = false;
                break;
            }
        }
        m_zip.closeCurrentFile();
        // QFile buffers its writes, so a full disk may show only at the flush. A failure leaves
        // the partial file behind; both callers remove the whole folder it lies in.
        if (count < 0 || !written || !out.flush()) {
            *error = cancel && cancel->isCancelled()
                ? QStringLiteral("The unpacking was cancelled")
                : QStringLiteral("The package entry \"%1\" is damaged or cannot be written").arg(name);
            return false;
        }
        return true;
    }

    // The file of a folder package that a name gives, only when it lies below the root.
    QString localPath(const QString &name) const
    {
        if (isArchive() || !MobileMapPackageImpl::entryNameRefusal(name).isEmpty())
            return QString();
        // canonicalFilePath resolves links and is empty for a file that does not exist. The slash
        // after the root matters: with root /data/pkg, the path /data/pkg2/a.json would pass a
        // prefix test without it.
        const QString canonical = QFileInfo(m_root + QLatin1Char('/') + name).canonicalFilePath();
        return canonical.startsWith(m_root + QLatin1Char('/')) ? canonical : QString();
    }

    QString root() const { return m_root; }

private:
    ZipPackage m_zip;
    // Set for a folder package only; empty for an archive.
    QString m_root;
    QVector<ZipPackage::Entry> m_entries;
    // Entry name to position in m_entries.
    QHash<QString, int> m_index;
    bool m_missing = false;
};

// Succeeds only if package.json is a JSON object with a "maps" array and each named map document
// can be read and parsed. The array may be empty, and missing item members just become empty
// texts. The parsed maps are dropped, as this pass only proves them readable.
bool readPackageDescription(PackageContent &content, PackageDescription *description, QString *error)
{
    QByteArray text;
    if (!content.read(packageDescriptionName, MobileMapPackageImpl::maxDescriptionBytes, &text, error))
        return false;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("The package description \"package.json\" is no JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QStringLiteral("version"));
    // The version may be a JSON number or a string. A number takes its shortest form, so 2.1 gives
    // "2.1" and 3.0 gives "3"; a string is kept as written.
    description->version = version.isDouble() ? QString::number(version.toDouble()) : version.toString();
    const QJsonObject item = object.value(QStringLiteral("item")).toObject();
    description->title = item.value(QStringLiteral("title")).toString();
    description->description = item.value(QStringLiteral("description")).toString();
    description->snippet = item.value(QStringLiteral("snippet")).toString();
    for (const QJsonValue &tag : item.value(QStringLiteral("tags")).toArray())
        description->tags.append(tag.toString());
    const QJsonValue maps = object.value(QStringLiteral("maps"));
    if (!maps.isArray()) {
        *error = QStringLiteral("The package description names no maps");
        return false;
    }
    for (const QJsonValue &entry : maps.toArray()) {
        const QString map = entry.toString();
        // An array element that is no string becomes an empty name, which is refused here.
        const QString refusal = MobileMapPackageImpl::entryNameRefusal(map);
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        QByteArray document;
        QJsonObject parsed;
        if (!content.read(map, MapDocument::maxDocumentBytes, &document, error))
            return false;
        if (!MapDocument::parse(document, &parsed)) {
            *error = QStringLiteral("The map document \"%1\" of the package is damaged").arg(map);
            return false;
        }
        description->maps.append(map);
    }
    return true;
}

// Ignores case, so "Roads.GPKG" is unpacked for a load as well.
bool isPackagedGeoPackage(const QString &name)
{
    return name.endsWith(QLatin1String(".gpkg"), Qt::CaseInsensitive);
}

std::shared_ptr<ErrorImpl> packageFileError(const QString &message)
{
    return std::make_shared<ErrorImpl>(message, ExtendedErrorType::ExtendedErrorTypeFileIOError, QString());
}

// A false readable with an empty error is a valid answer; error is set only when the path does not
// exist.
struct PackageCheck
{
    bool readable = false;
    QString error;
};

struct PackageUnpack
{
    bool success = false;
    QString error;
};

// Unpacks the whole archive or reports why not. The package is opened and its description checked
// before the output folder is touched, so a bad package changes nothing on disk.
PackageUnpack unpackPackage(const QString &packagePath, const QString &outputPath, const TaskCancel &cancel)
{
    PackageUnpack result;
    PackageContent content;
    PackageDescription description;
    // Every entry name is checked on opening, before anything is written.
    if (!content.open(packagePath, &result.error)
        || !readPackageDescription(content, &description, &result.error))
        return result;
    if (!content.isArchive()) {
        result.error = QStringLiteral("The mobile map package is unpacked already: %1").arg(packagePath);
        return result;
    }
    const QFileInfo output(outputPath);
    if (outputPath.isEmpty()) {
        result.error = QStringLiteral("An unpack needs an output folder");
        return result;
    }
    // Taken before mkpath, after which the folder exists in either case; the clean-up needs to
    // know whether to put an empty folder back.
    const bool existed = output.exists();
    // Hidden and system entries count as content, so a folder holding only a dot file is refused.
    // The clean-up below deletes the folder with all it holds and relies on this test.
    if (existed
        && (!output.isDir()
            || !QDir(outputPath)
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))) {
        result.error = QStringLiteral("The output folder exists and is not empty: %1").arg(outputPath);
        return result;
    }
    if (!QDir().mkpath(outputPath)) {
        result.error = QStringLiteral("The output folder cannot be made: %1").arg(outputPath);
        return result;
    }
    const QString root = QDir(outputPath).absolutePath();
    for (const ZipPackage::Entry &entry : content.entries()) {
        if (cancel.isCancelled()
            || !content.extract(entry, root + QLatin1Char('/') + entry.name, &cancel, &result.error)) {
            // The error is still empty only when the cancel was seen between two entries; a
            // failing extract has set its own.
            if (result.error.isEmpty())
                result.error = QStringLiteral("The unpacking was cancelled");
            // The folder was empty or new: removing it loses nothing of the user's.
            QDir(root).removeRecursively();
            if (existed)
                QDir().mkpath(root);
            return result;
        }
    }
    result.success = true;
    return result;
}

// What the worker hands to loadContent. When error is set, the other members are not to be used.
// For an archive, base lies inside the folder that extracted owns and deletes, so the two must be
// kept together; for a folder package base is its root and extracted is null.
struct PackageLoad
{
    QString error;
    PackageDescription description;
    QString base;
    std::unique_ptr<QTemporaryDir> extracted;
};

// On a worker: the package's description, and its GeoPackages and map documents unpacked to a temporary
// folder when it is an archive (they are opened by path), within the bound of what a load unpacks.
PackageLoad readPackage(const QString &path, const TaskCancel &cancel)
{
    PackageLoad load;
    PackageContent content;
    if (!content.open(path, &load.error) || !readPackageDescription(content, &load.description, &load.error))
        return load;
    load.base = content.root();
    if (!content.isArchive())
        return load;
    QVector<ZipPackage::Entry> wanted;
    qint64 total = 0;
    for (const ZipPackage::Entry &entry : content.entries()) {
        if (!isPackagedGeoPackage(entry.name) && !load.description.maps.contains(entry.name))
            continue;
        wanted.append(entry);
        // A negative size counts as zero so that it cannot hide other files. With sizes 80, -30
        // and 60 and a bound of 120, the sum is 140 and is refused, where a plain sum of 110 would
        // pass.
        total += qMax<qint64>(0, entry.size);
    }
    const qint64 bound = TestHooks::packageUnpackLimit(MobileMapPackageImpl::maxUnpackedBytes);
    // Adding up declared sizes is enough to bound the disk space, because extract never writes
    // more than an entry declares.
    if (total > bound) {
        load.error
            = QStringLiteral("The mobile map package's files to unpack are larger than %1 bytes (%2 bytes)")
                  .arg(bound)
                  .arg(total);
        return load;
    }
    load.extracted = std::make_unique<QTemporaryDir>();
    if (!load.extracted->isValid()) {
        load.extracted.reset();
        load.error = QStringLiteral("No temporary folder for the package's files");
        return load;
    }
    load.base = load.extracted->path();
    for (const ZipPackage::Entry &entry : qAsConst(wanted)) {
        if (!content.extract(entry, load.base + QLatin1Char('/') + entry.name, &cancel, &load.error)) {
            // Deletes the temporary folder with the files written so far.
            load.extracted.reset();
            return load;
        }
    }
    return load;
}

} // namespace

MobileMapPackageImpl::MobileMapPackageImpl() = default;

MobileMapPackageImpl::MobileMapPackageImpl(const QString &path)
    : m_path(path)
{ }

MobileMapPackageImpl::~MobileMapPackageImpl() = default;

// The static operations have no package object of their own, so their tasks belong to this one and
// their signals are emitted from it. It is made on first use and shared by the process.
MobileMapPackageImpl *MobileMapPackageImpl::instance()
{
    static const std::shared_ptr<MobileMapPackageImpl> process = std::make_shared<MobileMapPackageImpl>();
    return process.get();
}

// Returns an empty string for a usable name, else a message with the first reason that applies.
// Only a whole path part ".." is refused: "maps/../a.json" fails even though it would stay inside
// the package, while "a..b.json" passes.
QString MobileMapPackageImpl::entryNameRefusal(const QString &name)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    QString reason;
    if (name.isEmpty())
        reason = QStringLiteral("is empty");
    else if (name.contains(QLatin1Char('\\')))
        reason = QStringLiteral("holds a backslash");
    else if (name.startsWith(QLatin1Char('/')))
        reason = QStringLiteral("is absolute");
    else if (driveLetter.match(name).hasMatch())
        reason = QStringLiteral("names a drive");
    else if (name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        reason = QStringLiteral("leaves the package folder");
    else if (name.contains(QChar(0)))
        reason = QStringLiteral("holds a null character");
    if (reason.isEmpty())
        return reason;
    return QStringLiteral("The package entry \"%1\" %2").arg(name, reason);
}

// The earlier results are cleared first, so a failed load leaves no maps or item of a previous
// one. The worker gets a copy of the path and touches no member; the second function fills the
// members from the result and returns the error, or null.
void MobileMapPackageImpl::loadContent(const LoadDone &done)
{
    m_maps.clear();
    m_item.reset();
    m_version.clear();
    // Deletes the files an earlier load unpacked, once the maps that point to them have left
    // m_maps.
    m_extracted.reset();
    const QString path = m_path;
    loadOnWorker<PackageLoad>(
        done, [path](const TaskCancel &cancel) { return readPackage(path, cancel); },
        [this](PackageLoad &load) -> std::shared_ptr<ErrorImpl> {
            if (!load.error.isEmpty())
                return packageFileError(load.error);
            // The package takes over the temporary folder because the maps below read their
            // documents from it only when they load themselves.
            m_extracted = std::move(load.extracted);
            m_version = load.description.version;
            auto item = std::make_shared<LocalItemImpl>();
            item->setTitle(load.description.title);
            item->setDescription(load.description.description);
            item->setSnippet(load.description.snippet);
            item->setTags(load.description.tags);
            // The item names the package itself, not the temporary folder its files were unpacked
            // to.
            item->setPath(m_path);
            item->setLocalItemType(Qelvo::TerrikRuntime::LocalItemType::LocalItemTypeMobileMapPackage);
            m_item = item;
            // The maps keep the order of the description. With base /tmp/p and the name
            // maps/a.json, the map gets the file URL of /tmp/p/maps/a.json.
            for (const QString &map : qAsConst(load.description.maps))
                m_maps.append(
                    std::make_shared<MapImpl>(QUrl::fromLocalFile(load.base + QLatin1Char('/') + map)));
            return nullptr;
        });
}

// Answers by opening the package and checking its description and maps just as a load does, but
// unpacks nothing to disk. Folders and archives can both give true.
std::shared_ptr<TaskWatcherImpl> MobileMapPackageImpl::isDirectReadSupported(const QString &path)
{
    return TaskWatcherImpl::startWork<PackageCheck>(
        instance(),
        [path](const TaskCancel &) {
            PackageCheck result;
            PackageContent content;
            PackageDescription description;
            QString error;
            result.readable
                = content.open(path, &error) && readPackageDescription(content, &description, &error);
            // Only a package that is not there is an error; one that cannot be read is simply not readable.
            if (content.isMissing())
                result.error = error;
            return result;
        },
        [](const QUuid &taskId, PackageCheck &result) {
            // The reason goes out before the completion, so a listener already has it when the
            // task ends.
            if (!result.error.isEmpty())
                emit instance()->errorOccurred(packageFileError(result.error));
            emit instance()->isDirectReadSupportedCompleted(taskId, result.readable);
        });
}

// Each failure, a cancelled run included, emits errorOccurred with the reason and then
// unpackCompleted with false. Both paths are copied into the worker function, so the caller's
// strings need not outlive the call.
std::shared_ptr<TaskWatcherImpl> MobileMapPackageImpl::unpack(
    const QString &packagePath, const QString &outputPath)
{
    return TaskWatcherImpl::startWork<PackageUnpack>(
        instance(),
        [packagePath, outputPath](
            const TaskCancel &cancel) { return unpackPackage(packagePath, outputPath, cancel); },
        [](const QUuid &taskId, PackageUnpack &result) {
            if (!result.success)
                emit instance()->errorOccurred(packageFileError(result.error));
            emit instance()->unpackCompleted(taskId, result.success);
        });
}

} // namespace QGVImpl
