/*
 * Serves listings, lookups, reads and extraction from one minizip handle, m_zip, which is opened
 * on first use and kept until close(), refresh(), a new path or destruction. The work centres on
 * the handle's current entry: locate() or a first/next loop selects it, and readEntry, fileInfo or
 * extractCurrent then act on it, so nothing may move it between the two steps. Failures come back
 * as empty results, null or false and are logged; some extraction failures also emit error().
 */
#include "ZipReader.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"
#include "ZipFileInfo.h"
#include "ZipUtility.h"

#include <QFileInfo>
#include <QQmlInfo>

ZipReader::ZipReader(QObject *parent)
    : CorvalaObject(parent)
{
    // So that QML handlers of error() get the result.
    static const int resultType = qRegisterMetaType<ZipReader::Result>();
    Q_UNUSED(resultType)
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
}

ZipReader::~ZipReader()
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO;
    close();
}

void ZipReader::setPath(const QString &path)
{
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_path)
        return;
    m_path = resolved;
    // The old handle has to go before the signals: open() returns early while m_zip is set, so a
    // handler that reads fileNames would still get the previous archive's list.
    close();
    emit pathChanged();
    emit fileNamesChanged();
    emit folderNamesChanged();
}

void ZipReader::setCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == m_caseSensitive)
        return;
    m_caseSensitive = caseSensitive;
    emit caseSensitiveChanged();
}

void ZipReader::close()
{
    if (!m_zip)
        return;
    unzClose(m_zip);
    m_zip = nullptr;
}

void ZipReader::refresh()
{
    close();
    emit fileNamesChanged();
    emit folderNamesChanged();
}

// Opens the archive on demand and keeps it for later calls. `function` is the caller's
// Q_FUNC_INFO, so that the warnings name the method that needed the archive.
bool ZipReader::open(const char *function)
{
    if (m_zip)
        return true;

    if (!m_path.isEmpty() && QFileInfo(m_path).isFile()) {
        // A refused permission only warns; the open is still tried and decides the outcome.
        if (RunningPlatform::isAndroid()
            && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, m_path))
            qmlWarning(this) << function << " PermissionUtility::READ_EXTERNAL_STORAGE"
                             << " false";
        m_zip = unzOpen64(m_path.toUtf8().constData());
        if (!m_zip)
            qCWarning(FRAMEWORK_FILE) << function << "Unable to open:" << m_path;
    }

    if (!m_zip)
        qCWarning(FRAMEWORK_FILE) << function << "ZIP not open" << m_path;
    return m_zip != nullptr;
}

// Walks the archive anew on each call, in stored order and with duplicates kept. An entry whose
// record cannot be read ends the walk, and the names found so far are returned.
QStringList ZipReader::fileNames()
{
    QStringList names;
    if (!open(Q_FUNC_INFO))
        return names;

    for (int result = unzGoToFirstFile(m_zip); result == UNZ_OK; result = unzGoToNextFile(m_zip)) {
        QString name;
        if (ZipUtility::currentEntry(m_zip, &name) != UNZ_OK)
            break;
        name = ZipUtility::portableName(name);
        if (!ZipUtility::isFolderName(name))
            names.append(name);
    }
    return names;
}

QStringList ZipReader::folderNames()
{
    QStringList names;
    if (!open(Q_FUNC_INFO))
        return names;

    const Qt::CaseSensitivity sensitivity = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int result = unzGoToFirstFile(m_zip); result == UNZ_OK; result = unzGoToNextFile(m_zip)) {
        QString name;
        if (ZipUtility::currentEntry(m_zip, &name) != UNZ_OK)
            break;
        name = ZipUtility::portableName(name);
        // A folder entry "docs/" gives "docs", a file "docs/a/b.txt" gives "docs/a" and a
        // top-level "readme.txt" gives ".". Parents are not added on their own: "docs/a/b.txt"
        // alone does not list "docs".
        QString folder;
        if (ZipUtility::isFolderName(name)) {
            folder = name.chopped(1);
        } else {
            const int slash = name.lastIndexOf(QLatin1Char('/'));
            folder = slash < 0 ? QStringLiteral(".") : name.left(slash);
        }
        if (!names.contains(folder, sensitivity))
            names.append(folder);
    }
    return names;
}

// Makes the named entry the current one for the calls that follow. The archive must be open
// already, so callers run open() first.
bool ZipReader::locate(const QString &fileName)
{
    if (unzLocateFile(m_zip, fileName.toUtf8().constData(), m_caseSensitive ? 1 : 0) == UNZ_OK)
        return true;
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << fileName;
    return false;
}

bool ZipReader::exists(const QString &fileName)
{
    if (!open(Q_FUNC_INFO))
        return false;
    return locate(fileName);
}

ZipFileInfo *ZipReader::fileInfo(const QString &fileName)
{
    if (!open(Q_FUNC_INFO))
        return nullptr;
    unz_file_info64 record {};
    // The order matters: currentEntry describes whatever entry is current, so it may run only
    // after locate() has selected the right one.
    if (!locate(fileName) || ZipUtility::currentEntry(m_zip, nullptr, &record) != UNZ_OK) {
        qCWarning(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found" << fileName;
        return nullptr;
    }
    auto info = new ZipFileInfo();
    info->setFilePath(fileName, record);
    return setJavaScriptOwnership(info);
}

// An empty result stands for a failure as well as for an entry without data; only the log tells
// them apart.
QByteArray ZipReader::readEntry(const QString &fileName)
{
    QByteArray data;
    if (!open(Q_FUNC_INFO))
        return data;
    if (!locate(fileName)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to locate file" << fileName;
        return data;
    }
    unz_file_info64 record {};
    ZipUtility::currentEntry(m_zip, nullptr, &record);
    const int result = ZipUtility::readCurrentEntry(m_zip, &data, kMaximumReadSize);
    if (result == ZipUtility::kEntryTooLarge)
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Entry larger than" << kMaximumReadSize
                                   << "bytes, not read:" << fileName << "(extract it to a file instead)";
    else if (result != UNZ_OK)
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzReadCurrentFile error:" << result << fileName
                                   << "Size:" << record.uncompressed_size;
    return data;
}

QString ZipReader::readTextFile(const QString &fileName)
{
    const QByteArray data = readEntry(fileName);
    // The text ends at the first zero byte, if there is one: the bytes "ab", 0, "cd" give "ab". A
    // failed read has size 0 and gives an empty string.
    return QString::fromUtf8(data.constData(), static_cast<int>(qstrnlen(data.constData(), data.size())));
}

QVariantMap ZipReader::readJsonFile(const QString &fileName)
{
    return JsonUtility::toVariantMap(readTextFile(fileName));
}

bool ZipReader::extractCurrent(const QString &entryName, const QString &outputFilePath)
{
    unz_file_info64 record {};
    ZipUtility::currentEntry(m_zip, nullptr, &record);
    const qint64 size = static_cast<qint64>(record.uncompressed_size);

    const ZipUtility::ExtractResult result
        = ZipUtility::extractCurrentEntry(m_zip, outputFilePath, [&](qint64 written) {
              // `written` counts the bytes before the current chunk, so an 8192-byte entry read in
              // 4096-byte chunks reports 0 and 50 here, and the 100 comes from the end of this
              // method. The cap covers data longer than the declared size, and the size check
              // avoids a division by zero.
              const double percent = size > 0 ? qMin(100.0, written * 100.0 / size) : 0.0;
              emit progress(entryName, outputFilePath, percent);
          });

    // Wrapped in a QByteArray so that == compares the text; on plain char pointers it would
    // compare addresses.
    const QByteArray step(result.step);
    if (step == "open") {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzOpenCurrentFile error:" << result.code << entryName;
        return false;
    }
    if (step == "output") {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << outputFilePath;
        return false;
    }
    if (step == "read") {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzReadCurrentFile error:" << result.code
                                   << "Extracting:" << entryName << " to " << outputFilePath
                                   << "Buffer size:" << ZipUtility::kBufferSize;
        emit error(entryName, outputFilePath, static_cast<Result>(result.code));
        return false;
    }
    if (step == "write") {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error writing:" << outputFilePath;
        emit error(entryName, outputFilePath, ErrNo);
        return false;
    }
    if (step == "crc") {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "unzCloseCurrentFile error:" << result.code
                                   << "Extracting:" << entryName << " to " << outputFilePath;
        emit error(entryName, outputFilePath, static_cast<Result>(result.code));
        return false;
    }

    // The date is set only now, with the output written and closed, because later writes would
    // change the modification time again. An entry without a valid date keeps the time of
    // extraction.
    const QDateTime time = ZipUtility::toDateTime(record.tmu_date);
    if (time.isValid())
        FileUtility::setDateTime(outputFilePath, time, time);
    emit progress(entryName, outputFilePath, 100);
    return true;
}

bool ZipReader::extractFile(const QString &fileName, const QString &outputFilePath)
{
    if (!open(Q_FUNC_INFO))
        return false;
    if (locate(fileName) && extractCurrent(ZipUtility::portableName(fileName), outputFilePath))
        return true;
    qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Extracting:" << fileName << "->" << outputFilePath;
    return false;
}

bool ZipReader::extractAll(const QString &outputPath, const QString &basePath)
{
    if (!open(Q_FUNC_INFO))
        return false;

    const QDir outputFolder(outputPath);
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, outputFolder))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::WRITE_EXTERNAL_STORAGE"
                         << " false";

    // cleanPath drops a trailing slash and one is added back, so "docs" and "docs/" both become
    // "docs/". With that slash the prefix test below cannot take "docs2/a.txt" for a file in
    // "docs".
    QString base = basePath.isEmpty() ? QString() : QDir::cleanPath(basePath);
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const Qt::CaseSensitivity sensitivity = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;

    bool allExtracted = true;
    for (int result = unzGoToFirstFile(m_zip); result == UNZ_OK; result = unzGoToNextFile(m_zip)) {
        QString storedName;
        if (ZipUtility::currentEntry(m_zip, &storedName) != UNZ_OK) {
            allExtracted = false;
            break;
        }
        const QString portable = ZipUtility::portableName(storedName);
        // Has to be asked before cleanPath, which removes the trailing slash that marks a folder.
        const bool isFolder = ZipUtility::isFolderName(portable);
        QString name = QDir::cleanPath(portable);

        if (!base.isEmpty()) {
            // With the base "docs/", the entry "docs/a/b.txt" has the folder part "docs/a/",
            // passes the test and is cut to "a/b.txt", so it lands in the output folder without
            // "docs". The folder entry "docs/" itself is cleaned to "docs", has the folder part
            // "./" and is skipped.
            const int slash = name.lastIndexOf(QLatin1Char('/'));
            const QString folderPart
                = (slash < 0 ? QStringLiteral(".") : name.left(slash)) + QLatin1Char('/');
            if (!folderPart.startsWith(base, sensitivity)) {
                qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "skipped:" << storedName;
                continue;
            }
            name = name.mid(base.size());
        }
        if (name.isEmpty())
            continue;

        const QString target = ZipUtility::targetPath(outputFolder, name);
        // targetPath refuses names that would land outside the output folder. Such an entry is
        // passed over and does not turn the result false.
        if (target.isEmpty()) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "skipped:" << storedName;
            continue;
        }

        if (isFolder) {
            if (!FileUtility::mkpath(target)) {
                qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to create dir:" << target;
                allExtracted = false;
            }
            continue;
        }

        // A file's folder may have no entry of its own, or one that comes later, so it is created
        // here as needed.
        const QString folder = QFileInfo(target).path();
        if (!FileUtility::mkpath(folder)) {
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Unable to create path:" << folder;
            allExtracted = false;
            continue;
        }
        if (!extractCurrent(portable, target))
            allExtracted = false;
    }

    // Emitted once the loop has ended, even if entries failed; the return value tells whether they
    // did.
    emit completed();
    return allExtracted;
}
