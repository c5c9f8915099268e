/*
 * Reads zip archives through minizip's unz functions. m_zip is the open archive, or null, and it
 * carries a cursor to the current entry that the methods share. open() comes first; locateFile,
 * gotoFirstFile and gotoNextFile then place the cursor, and the currentFile methods and
 * extractCurrentFile work on the entry it points to. entryList and extractAll move the cursor
 * themselves, so a position chosen earlier has to be set again after them. Without an open
 * archive, calls fail or return empty results.
 */
#include "UnZipFile.h"

#include "FileUtility.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"
#include "ZipUtility.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

UnZipFile::UnZipFile(QObject *parent)
    : QObject(parent)
{ }

UnZipFile::~UnZipFile()
{
    close();
}

bool UnZipFile::open(const QString &path)
{
    // A refused permission is logged and nothing more; whether the archive can be read is decided
    // by unzOpen64 below.
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path))
        qDebug() << Q_FUNC_INFO << "PermissionUtility::READ_EXTERNAL_STORAGE"
                 << "false";
    // Releases the handle of an archive opened before. If the new one then fails to open, the
    // object is left closed rather than on the old archive.
    close();
    m_zip = unzOpen64(path.toUtf8().constData());
    return m_zip != nullptr;
}

void UnZipFile::close()
{
    if (!m_zip)
        return;
    unzClose(m_zip);
    // The null handle is what the other methods test, and it makes a second close, such as the
    // destructor's, do nothing.
    m_zip = nullptr;
}

bool UnZipFile::locateFile(const QString &fileName, int caseSensitivity)
{
    if (m_zip && unzLocateFile(m_zip, fileName.toUtf8().constData(), caseSensitivity) == UNZ_OK)
        return true;
    qDebug() << "UnZipFile::extractFile:File not found:" << fileName;
    return false;
}

QStringList UnZipFile::entryList()
{
    QStringList names;
    if (!m_zip)
        return names;
    for (int result = unzGoToFirstFile(m_zip); result == UNZ_OK; result = unzGoToNextFile(m_zip)) {
        QString name;
        // An entry that cannot be read ends the walk, and the names gathered up to then are
        // returned.
        if (ZipUtility::currentEntry(m_zip, &name) != UNZ_OK)
            break;
        names.append(name);
    }
    return names;
}

QString UnZipFile::currentFileName()
{
    QString name;
    if (m_zip)
        ZipUtility::currentEntry(m_zip, &name);
    return name;
}

QDateTime UnZipFile::currentFileDateTime()
{
    unz_file_info64 record {};
    // An invalid time stands for both no archive and an unreadable entry; extractCurrentFile
    // relies on this to skip setting the file time.
    if (!m_zip || ZipUtility::currentEntry(m_zip, nullptr, &record) != UNZ_OK)
        return QDateTime();
    return ZipUtility::toDateTime(record.tmu_date);
}

bool UnZipFile::gotoFirstFile()
{
    return m_zip && unzGoToFirstFile(m_zip) == UNZ_OK;
}

bool UnZipFile::gotoNextFile()
{
    return m_zip && unzGoToNextFile(m_zip) == UNZ_OK;
}

bool UnZipFile::extractCurrentFile(const QString &outputPath)
{
    if (!m_zip)
        return false;
    const QString name = currentFileName();
    qDebug() << "UnZipFile::extractCurrentFile:Extracting:" << name << " to " << outputPath
             << "Buffer size:" << ZipUtility::kBufferSize;

    const ZipUtility::ExtractResult result = ZipUtility::extractCurrentEntry(m_zip, outputPath);
    // The step names the stage at which extraction stopped. A value that matches none of the names
    // tested below goes on to the success path.
    const QByteArray step(result.step);
    if (step == "open") {
        qCritical() << "UnZipFile::extractCurrentFile:unzOpenCurrentFile error:" << result.code << name;
        return false;
    }
    if (step == "output") {
        qCritical() << "UnZipFile::extractCurrentFile:Error opening:" << outputPath;
        return false;
    }
    if (step == "read" || step == "write") {
        qDebug() << "UnZipFile::extractCurrentFile:Error extracting:" << result.code << name;
        return false;
    }
    if (step == "crc") {
        qCritical() << "UnZipFile::extractCurrentFile:unzCloseCurrentFile error:" << result.code << name;
        return false;
    }

    // The time is set after the contents are written, because writing would change it again. The
    // cursor must still be on the extracted entry for the date to be the right one.
    const QDateTime time = currentFileDateTime();
    if (time.isValid())
        FileUtility::setDateTime(outputPath, time, time);
    return true;
}

bool UnZipFile::extractFile(const QString &fileName, int caseSensitivity, const QString &outputPath)
{
    // Extraction runs only after a successful search; otherwise the entry the cursor happened to
    // be on would be written instead.
    return locateFile(fileName, caseSensitivity) && extractCurrentFile(outputPath);
}

// Goes on after a failed entry so that the rest still gets extracted, and reports the failure in
// the result. Entries without a target path are skipped and do not count as failures.
bool UnZipFile::extractAll(const QString &folder)
{
    if (!m_zip)
        return false;

    const QDir outputFolder(folder);
    bool allExtracted = true;
    // The loop and extractCurrentFile share the archive's cursor, so nothing in the body may move
    // it to another entry.
    for (int result = unzGoToFirstFile(m_zip); result == UNZ_OK; result = unzGoToNextFile(m_zip)) {
        const QString storedName = currentFileName();
        const QString target = ZipUtility::targetPath(outputFolder, storedName);
        if (target.isEmpty()) {
            qDebug() << "UnZipFile::extractAll:skipped:" << storedName;
            continue;
        }

        // Folder entries only make their folder; the files inside come as entries of their own.
        const bool isFolder = ZipUtility::isFolderName(ZipUtility::portableName(storedName));
        // For "docs/a.txt" this is the docs folder under the output folder. It is created for
        // files too, since an archive need not hold an entry for each folder.
        const QString entryFolder = isFolder ? target : QFileInfo(target).path();
        if (RunningPlatform::isAndroid()
            && !PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, entryFolder))
            qDebug() << Q_FUNC_INFO << "PermissionUtility::WRITE_EXTERNAL_STORAGE"
                     << "false";
        if (!FileUtility::mkpath(entryFolder)) {
            qCritical() << "UnZipFile::extractAll:Unable to create:" << entryFolder;
            allExtracted = false;
            continue;
        }
        if (!isFolder && !extractCurrentFile(target))
            allExtracted = false;
    }
    return allExtracted;
}
