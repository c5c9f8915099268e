/*
 * Wraps a minizip handle whose current entry is shared state: lookups, enumeration and whole-entry
 * reads all move it. An entry is reached by name through locateFile or by a remembered directory
 * position, then opened, and only then can its content be read or its storage position be asked
 * for. Name, date and declared size come from the archive's directory and need no open entry.
 * Since one entry is open at a time, opening another closes the one before and loses its read
 * position, so callers must not interleave reads of two entries on one object.
 */
#include "ZipPackage.h"

#include <QDebug>
#include <QDir>
#include <QRegExp>

#include <unzip.h>

#include <cstring>
#include <limits>

ZipPackage::ZipPackage(bool debug, QObject *parent)
    : QObject(parent)
    , m_Debug(debug)
{ }

ZipPackage::~ZipPackage()
{
    close();
}

bool ZipPackage::open(const QString &path)
{
    // The old handle is released first, so after a failed open the object is closed and does not
    // still serve the former archive.
    close();
    m_Zip = unzOpen64(path.toLocal8Bit().constData());
    return m_Zip != nullptr;
}

void ZipPackage::close()
{
    if (!m_Zip)
        return;
    unzClose(m_Zip);
    // Cleared so that a second close, such as the destructor's after an explicit one, does
    // nothing.
    m_Zip = nullptr;
}

bool ZipPackage::locateFile(const QString &name)
{
    if (!m_Zip)
        return false;
    // Drops an entry left open by an earlier call. With none open, minizip just returns an error
    // code, which is ignored here.
    unzCloseCurrentFile(m_Zip);
    if (unzLocateFile(m_Zip, name.toLocal8Bit().constData(), m_CaseSensitivity) == UNZ_OK)
        return true;
    if (m_Debug)
        qDebug() << Q_FUNC_INFO << "File not found:" << name;
    return false;
}

// Locates, opens, reads and closes the entry in one call, so an entry that was open for piecewise
// reading is no longer open afterwards.
QByteArray ZipPackage::readFile(const QString &name, int size)
{
    if (!m_Zip) {
        qCritical() << Q_FUNC_INFO << "Archive not open";
        return QByteArray();
    }
    // Checked before the archive is touched, so a refused size leaves the current entry as it was.
    if (size > MaximumReadSize) {
        qCritical() << Q_FUNC_INFO << "Size out of range" << name << size;
        return QByteArray();
    }
    if (!locateFile(name)) {
        if (m_Debug)
            qCritical() << Q_FUNC_INFO << "File not found" << name;
        return QByteArray();
    }
    int result = unzOpenCurrentFile(m_Zip);
    if (result != UNZ_OK) {
        if (m_Debug)
            qCritical() << Q_FUNC_INFO << "unzOpenCurrentFile" << result;
        return QByteArray();
    }
    unz_file_info64 info;
    result = unzGetCurrentFileInfo64(m_Zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qCritical() << Q_FUNC_INFO << "unzOpenCurrentFileInfo64" << result;
        return QByteArray();
    }
    // The declared size may come from a damaged or hostile archive: never allocate above the bound.
    if (size < 0) {
        if (info.uncompressed_size > ZPOS64_T(MaximumReadSize)) {
            qCritical() << Q_FUNC_INFO << "Entry too large" << name << info.uncompressed_size;
            unzCloseCurrentFile(m_Zip);
            return QByteArray();
        }
        // The bound above makes this narrowing to int lossless.
        size = int(info.uncompressed_size);
    }
    QByteArray data(size, '\0');
    // The count a healthy entry must deliver. For size 100 and an entry declared as 40 bytes it is
    // 40, and the last 60 bytes of the result stay zero; if just 30 arrive, the read fails.
    const int expected = int(qMin(ZPOS64_T(size), info.uncompressed_size));
    const int read = size > 0 ? unzReadCurrentFile(m_Zip, data.data(), unsigned(size)) : 0;
    // minizip compares the checksum on closing, and only when the entry was read to its end. A
    // read of the first part of an entry therefore passes without a CRC check.
    const int closed = unzCloseCurrentFile(m_Zip);
    // A damaged entry fails as a whole: zeros in place of its data would pass for content.
    if (read < 0) {
        qCritical() << Q_FUNC_INFO << "unzReadCurrentFile" << name << read;
        return QByteArray();
    }
    if (read != expected) {
        qCritical() << Q_FUNC_INFO << "Entry data cut short" << name << read << "of" << expected;
        return QByteArray();
    }
    if (closed == UNZ_CRCERROR) {
        qCritical() << Q_FUNC_INFO << "CRC error" << name;
        return QByteArray();
    }
    return data;
}

QString ZipPackage::currentFileName()
{
    if (!m_Zip)
        return QString();
    char name[1024];
    unz_file_info64 info;
    const int result = unzGetCurrentFileInfo64(m_Zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << "Error unzGetCurrentFileInfo" << result;
        return QString();
    }
    // minizip adds no terminating NUL when the name fills the buffer, so the length search is
    // limited to it. A longer name is cut to its first 1024 bytes.
    return QString::fromUtf8(name, int(qstrnlen(name, sizeof name)));
}

QDateTime ZipPackage::currentFileDateTime()
{
    if (!m_Zip)
        return QDateTime();
    unz_file_info64 info;
    const int result = unzGetCurrentFileInfo64(m_Zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << result;
        return QDateTime();
    }
    const tm_unz &date = info.tmu_date;
    // minizip counts months from 0, so January arrives as 0 and becomes 1. The fields carry no
    // time zone and are taken as local time.
    return QDateTime(QDate(int(date.tm_year), int(date.tm_mon) + 1, int(date.tm_mday)),
        QTime(int(date.tm_hour), int(date.tm_min), int(date.tm_sec)), Qt::LocalTime);
}

// On success the entry is left open at its first byte for readCurrentFile and seekCurrentFile,
// until closeCurrentFile or a call that locates another entry.
bool ZipPackage::openFile(const QString &name)
{
    if (!m_Zip) {
        qCritical() << Q_FUNC_INFO << "Archive not open";
        return false;
    }
    if (!locateFile(name)) {
        qCritical() << Q_FUNC_INFO << "File not found" << name;
        return false;
    }
    const int result = unzOpenCurrentFile(m_Zip);
    if (result != UNZ_OK) {
        qCritical() << Q_FUNC_INFO << "Error unzOpenCurrentFile" << result;
        return false;
    }
    return true;
}

void ZipPackage::closeCurrentFile()
{
    if (m_Zip)
        unzCloseCurrentFile(m_Zip);
}

qint64 ZipPackage::currentFileSize()
{
    if (!m_Zip)
        return -1;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_Zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return -1;
    // Capped because a huge declared size would turn negative in the cast and look like the -1 of
    // a failure.
    return qint64(qMin(info.uncompressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
}

// Call it right after openFile, before any read: minizip's stream position moves on as it consumes
// the entry's bytes, and would no longer be the start of the data.
ZipPackage::Storage ZipPackage::currentFileStorage()
{
    Storage storage;
    if (!m_Zip)
        return storage;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_Zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return storage;
    // Known only once the entry is open and its local header read; 0 without an open entry.
    const ZPOS64_T position = unzGetCurrentFileZStreamPos64(m_Zip);
    if (position == 0 || position > ZPOS64_T(std::numeric_limits<qint64>::max()))
        return storage;
    storage.offset = qint64(position);
    // Bit 0 of the zip flags marks an encrypted entry. Such an entry gets neither stored nor
    // deflated, so its bytes are not taken for content that can be used in place.
    const bool encrypted = (info.flag & 1) != 0;
    storage.stored = info.compression_method == 0 && !encrypted;
    storage.deflated = info.compression_method == Z_DEFLATED && !encrypted;
    // minizip stops a stored entry at the smaller of its two declared sizes.
    storage.size
        = storage.stored ? qMin(info.compressed_size, info.uncompressed_size) : info.uncompressed_size;
    return storage;
}

bool ZipPackage::seekCurrentFile(quint64 position)
{
    // The position counts uncompressed bytes, so it matches offsets in the content and not in the
    // archive file.
    const ZPOS64_T current = unztell64(m_Zip);
    ZPOS64_T distance = 0;
    if (position >= current) {
        distance = position - current;
    } else {
        // Compressed data cannot be read backwards: start the entry again.
        const QString name = currentFileName();
        if (!locateFile(name)) {
            qCritical() << Q_FUNC_INFO << "Error locateFile" << name;
            return false;
        }
        const int result = unzOpenCurrentFile(m_Zip);
        if (result != UNZ_OK) {
            qCritical() << Q_FUNC_INFO << "Error unzOpenCurrentFile" << result;
            return false;
        }
        // The reopened entry stands at 0, so the whole target position has to be skipped: going
        // from 9000 back to 100 reads 100 bytes again.
        distance = position;
    }
    char buffer[4096];
    // Moves forward by reading and discarding. In a 5000-byte entry, a seek from 0 to 10000 reads
    // 4096, then 904, then 0 bytes, and stops at the end with success.
    while (distance > 0) {
        const unsigned chunk = unsigned(qMin(distance, ZPOS64_T(sizeof buffer)));
        const int read = unzReadCurrentFile(m_Zip, buffer, chunk);
        if (read < 0) {
            qCritical() << Q_FUNC_INFO << "Error unzReadCurrentFile" << currentFileName() << distance
                        << "Error" << read;
            return false;
        }
        if (read == 0)
            break;
        distance -= chunk;
    }
    return true;
}

// A short read and a failed one both give an array of full length; the overload that fills a
// buffer tells them apart.
QByteArray ZipPackage::readCurrentFile(int size)
{
    if (size < 0 || size > MaximumReadSize) {
        qCritical() << Q_FUNC_INFO << "Size out of range" << size;
        return QByteArray();
    }
    QByteArray data(size, '\0');
    const int result = size > 0 ? unzReadCurrentFile(m_Zip, data.data(), unsigned(size)) : 0;
    if (result < 0)
        qCritical() << Q_FUNC_INFO << "Error reading" << currentFileName() << size << "Error" << result;
    return data;
}

// MaximumReadSize does not apply here because nothing is allocated: the caller's buffer must hold
// at least size bytes. minizip's various error codes all become -1.
int ZipPackage::readCurrentFile(char *buffer, int size)
{
    if (size < 0) {
        qCritical() << Q_FUNC_INFO << "Size out of range" << size;
        return -1;
    }
    const int result = size > 0 ? unzReadCurrentFile(m_Zip, buffer, unsigned(size)) : 0;
    if (result < 0) {
        qCritical() << Q_FUNC_INFO << "Error reading" << size << "Error" << result;
        return -1;
    }
    return result;
}

bool ZipPackage::gotoFirstFile()
{
    if (!m_Zip)
        return false;
    unz_global_info64 global;
    int result = unzGetGlobalInfo64(m_Zip, &global);
    if (result != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << QStringLiteral("Error %1 with zipfile in unzGetGlobalInfo \n").arg(result);
        return false;
    }
    result = unzGoToFirstFile(m_Zip);
    if (result != UNZ_OK) {
        qDebug() << Q_FUNC_INFO << QStringLiteral("Error %1 with zipfile in unzGoToFirstFile \n").arg(result);
        return false;
    }
    return true;
}

bool ZipPackage::gotoNextFile()
{
    if (!m_Zip)
        return false;
    const int result = unzGoToNextFile(m_Zip);
    if (result == UNZ_OK)
        return true;
    // Running past the last entry is the normal end of an enumeration and is not logged.
    if (result != UNZ_END_OF_LIST_OF_FILE)
        qCritical() << Q_FUNC_INFO
                    << QStringLiteral("Error %1 with zipfile in unzGoToNextFile \n").arg(result);
    return false;
}

QString ZipPackage::findFirstFile(const QString &pattern)
{
    // QDir::match stops "*" at a slash in 5.15; entry names are whole paths, so match as QRegExp does.
    QVector<QRegExp> filters;
    const QStringList patterns = QDir::nameFiltersFromString(pattern);
    for (const QString &filter : patterns)
        filters.append(QRegExp(filter, Qt::CaseInsensitive, QRegExp::Wildcard));
    // Entries are the outer loop, so archive order decides and not pattern order: "*.json;*.xml"
    // on an archive holding a.xml and then b.json gives a.xml. The match stays the current entry
    // but is not opened.
    for (bool more = gotoFirstFile(); more; more = gotoNextFile()) {
        const QString name = currentFileName();
        for (const QRegExp &filter : qAsConst(filters)) {
            if (filter.exactMatch(name))
                return name;
        }
    }
    return QString();
}

QStringList ZipPackage::entryList()
{
    QStringList names;
    for (bool more = gotoFirstFile(); more; more = gotoNextFile())
        names.append(currentFileName());
    return names;
}

QVector<ZipPackage::Entry> ZipPackage::entries()
{
    QVector<Entry> found;
    for (bool more = gotoFirstFile(); more; more = gotoNextFile()) {
        unz64_file_pos position;
        // A failure here ends the pass, and the entries collected so far are still returned.
        if (unzGetFilePos64(m_Zip, &position) != UNZ_OK)
            break;
        Entry entry;
        entry.name = currentFileName();
        entry.size = currentFileSize();
        entry.directoryPosition = position.pos_in_zip_directory;
        entry.number = position.num_of_file;
        found.append(entry);
    }
    return found;
}

// The position is valid only in the archive it was taken from, so entries must be fetched again
// after open is called for another one.
bool ZipPackage::openFile(const Entry &entry)
{
    if (!m_Zip)
        return false;
    unzCloseCurrentFile(m_Zip);
    unz64_file_pos position;
    position.pos_in_zip_directory = entry.directoryPosition;
    position.num_of_file = entry.number;
    return unzGoToFilePos64(m_Zip, &position) == UNZ_OK && unzOpenCurrentFile(m_Zip) == UNZ_OK;
}
