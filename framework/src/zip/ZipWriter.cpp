/*
 * Compresses files into an archive, one entry at a time. addFile opens the archive at m_path, lets
 * addEntry copy the source in and closes it again, which writes the archive's directory. zwAddFile
 * and zwAddFiles go through addFile with appending on, so each file costs one open and close.
 * addEntry relies on m_zip being open and never closes it.
 */
#include "ZipWriter.h"

#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "PermissionUtility.h"
#include "RunningPlatform.h"
#include "ZipUtility.h"

#include <QFile>
#include <QFileInfo>
#include <QQmlInfo>

namespace {

// Entries this large (or starting this far in) need the zip64 extensions; smaller ones stay readable
// by tools that know only the classic format.
constexpr qint64 kZip64Limit = 0xffffffffLL;

} // namespace

ZipWriter::ZipWriter(QObject *parent)
    : CorvalaObject(parent)
{ }

ZipWriter::~ZipWriter()
{
    close();
}

void ZipWriter::setPath(const QString &path)
{
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << path;
    const QString resolved = FileUtility::resolvedPath(path, true);
    if (resolved == m_path)
        return;
    m_path = resolved;
    // Finishes the archive at the old path before listeners hear of the new one.
    close();
    emit pathChanged();
}

void ZipWriter::close()
{
    if (!m_zip)
        return;
    // No comment given keeps the comment an appended archive already has.
    zipClose(m_zip, nullptr);
    m_zip = nullptr;
}

bool ZipWriter::addFile(
    const QString &filePath, const QString &archivedFilePath, const QString &comment, bool append)
{
    if (!m_zip) {
        if (RunningPlatform::isAndroid()
            && !PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, m_path))
            qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::WRITE_EXTERNAL_STORAGE"
                             << " false";
        // minizip's add mode needs an existing archive, so appending to a missing file creates it
        // instead. Without `append` an existing archive is replaced.
        const bool adding = append && QFileInfo(m_path).isFile();
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << (adding ? "Appending to" : "Creating") << m_path;
        if (!m_path.isEmpty())
            m_zip = zipOpen64(
                m_path.toUtf8().constData(), adding ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
        if (!m_zip) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "ZIP not open" << m_path << (append ? "true" : "false");
            return false;
        }
    }

    const bool added = addEntry(filePath, archivedFilePath, comment);
    // Closing comes before the signal, so that a listener which reads the archive finds its
    // directory written. It also runs when the entry failed.
    close();
    if (added)
        emit pathChanged();
    return added;
}

bool ZipWriter::addEntry(const QString &filePath, const QString &archivedFilePath, const QString &comment)
{
    const QFileInfo source(filePath);
    if (!source.exists()) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "File not found:" << filePath;
        return false;
    }
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, filePath))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::READ_EXTERNAL_STORAGE"
                         << " false";
    // The source is opened before the entry is begun, so an unreadable file adds no entry.
    QFile input(filePath);
    if (!input.open(QIODevice::ReadOnly)) {
        qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error opening:" << filePath;
        return false;
    }

    // Without an archived name only the file name is kept: "/data/a.txt" is stored as "a.txt". A
    // given name is brought to the portable form, so "docs\a.txt" becomes "docs/a.txt".
    QString name = archivedFilePath.isEmpty() ? source.fileName() : archivedFilePath;
    name = QDir::cleanPath(ZipUtility::portableName(name));
    qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "Adding as:" << name;
    if (RunningPlatform::isAndroid()
        && !PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, name))
        qmlWarning(this) << Q_FUNC_INFO << " PermissionUtility::WRITE_EXTERNAL_STORAGE"
                         << " false";

    // Zeroed, because minizip takes the date from tmz_date only while the raw dosDate field is 0.
    zip_fileinfo info {};
    info.tmz_date = ZipUtility::toZipDate(source.lastModified());

    // A source of 4 GiB or more (or one that starts past 4 GiB in the archive) is only representable
    // with the zip64 extensions; without them minizip would write truncated sizes.
    const qint64 archiveSize = QFileInfo(m_path).size();
    // Decided before the first byte is written, as minizip needs it when the entry is begun. A 5
    // GiB source gives 1, and so does a 1 KiB source added to a 5 GiB archive.
    const int zip64 = input.size() >= kZip64Limit || archiveSize >= kZip64Limit ? 1 : 0;

    const QByteArray nameBytes = name.toUtf8();
    const QByteArray commentBytes = comment.toUtf8();
    int result = zipOpenNewFileInZip64(m_zip, nameBytes.constData(), &info, nullptr, 0, nullptr, 0,
        comment.isEmpty() ? nullptr : commentBytes.constData(), Z_DEFLATED, Z_DEFAULT_COMPRESSION, zip64);
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "zipOpenNewFileInZip64 error:" << result << name;
        return false;
    }

    char buffer[ZipUtility::kBufferSize];
    bool copied = true;
    forever
    {
        const qint64 count = input.read(buffer, sizeof buffer);
        if (count < 0) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO
                                    << QStringLiteral("Error reading input file:%1").arg(input.error());
            copied = false;
            break;
        }
        if (count == 0)
            break;
        result = zipWriteInFileInZip(m_zip, buffer, static_cast<unsigned>(count));
        if (result != ZIP_OK) {
            qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "zipWriteInFileInZip error:" << result << name;
            copied = false;
            break;
        }
    }

    // Runs after a failed copy too, so that the entry is ended either way; `copied` then still
    // makes the result false.
    result = zipCloseFileInZip(m_zip);
    if (result != ZIP_OK) {
        qCDebug(FRAMEWORK_FILE) << Q_FUNC_INFO << "zipCloseFileInZip error:" << result << name;
        return false;
    }
    return copied;
}

bool ZipWriter::zwAddFile(const QDir &folder, const QString &fileName, const QString &comment)
{
    // The relative name serves twice: "img/a.png" in "/data" is read from "/data/img/a.png" and
    // stored as "img/a.png".
    return addFile(folder.filePath(fileName), fileName, comment, true);
}

bool ZipWriter::zwAddFiles(const QDir &folder, const QStringList &fileNames)
{
    // A file that fails is logged and the rest are still tried. The archive is closed after each
    // one, so entries added earlier do not depend on later ones.
    for (const QString &fileName : fileNames) {
        if (!zwAddFile(folder, fileName))
            qCCritical(FRAMEWORK_FILE) << Q_FUNC_INFO << "Error adding:" << fileName;
    }
    return true;
}
