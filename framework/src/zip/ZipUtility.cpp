/*
 * Wraps the minizip calls that need care, so that the reading and writing classes treat names,
 * dates, sizes and errors alike. The entry functions work on the current entry of an open archive,
 * which the caller selects first. Reading and extracting open that entry, loop until no data is
 * left and close it again on each way out. The name and date helpers keep no state.
 */
#include "ZipUtility.h"

#include <QByteArray>
#include <QFile>

namespace {

// Starts at the last, most significant byte: the bytes 0x34, 0x12 give 0x12 first and then 0x1234.
quint64 littleEndian(const uchar *bytes, int count)
{
    quint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// minizip reads the zip64 sizes of an entry only where "unsigned long" has 32 bits; elsewhere it leaves
// the 0xffffffff markers of the classic fields. The zip64 extra field holds the real values, in order,
// for each field that is marked.
void applyZip64Sizes(unz_file_info64 &record, const QByteArray &extra)
{
    const auto *bytes = reinterpret_cast<const uchar *>(extra.constData());
    int at = 0;
    while (at + 4 <= extra.size()) {
        // Each block is a two-byte id, a two-byte size and then that many bytes of data. A block
        // at 0 with size 5 has its data at 4 and the next block at 9.
        const int id = static_cast<int>(littleEndian(bytes + at, 2));
        const int size = static_cast<int>(littleEndian(bytes + at + 2, 2));
        const int data = at + 4;
        // A block that claims more bytes than the field has ends the walk, which keeps the reads
        // below inside the array.
        if (data + size > extra.size())
            return;
        if (id == 0x0001) {
            // Only marked fields are present, so `field` moves on only after a value was taken.
            // With both sizes marked the compressed one is at data + 8; with only that one marked
            // it is at data.
            int field = data;
            if (record.uncompressed_size == 0xffffffffu && field + 8 <= data + size) {
                record.uncompressed_size = littleEndian(bytes + field, 8);
                field += 8;
            }
            if (record.compressed_size == 0xffffffffu && field + 8 <= data + size)
                record.compressed_size = littleEndian(bytes + field, 8);
            return;
        }
        at = data + size;
    }
}

} // namespace

int ZipUtility::currentEntry(unzFile zip, QString *name, unz_file_info64 *info)
{
    char buffer[kNameBufferSize + 1] = {};
    unz_file_info64 record {};
    int result = unzGetCurrentFileInfo64(zip, &record, buffer, kNameBufferSize, nullptr, 0, nullptr, 0);
    if (result != UNZ_OK)
        return result;
    if (info && record.size_file_extra > 0
        && (record.uncompressed_size == 0xffffffffu || record.compressed_size == 0xffffffffu)) {
        // The length of the extra field is known only from the first call, hence the second one to
        // fetch it.
        QByteArray extra(static_cast<int>(record.size_file_extra), Qt::Uninitialized);
        result = unzGetCurrentFileInfo64(
            zip, nullptr, nullptr, 0, extra.data(), static_cast<uLong>(extra.size()), nullptr, 0);
        if (result == UNZ_OK)
            applyZip64Sizes(record, extra);
    }
    // minizip leaves the buffer unterminated when the name fills it; it was zeroed, so it ends there.
    if (name)
        *name = QString::fromUtf8(buffer, static_cast<int>(qstrnlen(buffer, kNameBufferSize)));
    // Both outputs are written only on success; on failure the caller's own initial values stay.
    if (info)
        *info = record;
    return UNZ_OK;
}

QString ZipUtility::portableName(const QString &storedName)
{
    QString name = storedName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name;
}

QString ZipUtility::targetPath(const QDir &outputFolder, const QString &entryName)
{
    // Cleaning comes before the checks so that hidden climbs show at the front: "docs/../../x"
    // becomes "../x" and is refused, while "docs/../x" becomes "x" and is accepted. A name such as
    // "..x" is an ordinary one and passes.
    const QString name = QDir::cleanPath(portableName(entryName));
    if (name.isEmpty() || name == QLatin1String(".") || QDir::isAbsolutePath(name))
        return QString();
    if (name == QLatin1String("..") || name.startsWith(QLatin1String("../")))
        return QString();

    // The closing slash makes the prefix test stop at a folder boundary: "/out/" does not match
    // "/output/x".
    QString base = QDir::cleanPath(outputFolder.absolutePath());
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString target = QDir::cleanPath(base + name);
    if (!target.startsWith(base) || target.size() == base.size())
        return QString();
    return target;
}

QDateTime ZipUtility::toDateTime(const tm_unz &date)
{
    // minizip gives the full year, months 0 to 11 and the true day of the month.
    const QDate day(
        static_cast<int>(date.tm_year), static_cast<int>(date.tm_mon) + 1, static_cast<int>(date.tm_mday));
    const QTime time(
        static_cast<int>(date.tm_hour), static_cast<int>(date.tm_min), static_cast<int>(date.tm_sec));
    // Archives can hold dates that do not exist, such as day 0; the caller gets an invalid
    // QDateTime for these.
    if (!day.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(day, time, Qt::LocalTime);
}

tm_zip ZipUtility::toZipDate(const QDateTime &dateTime)
{
    // MS-DOS dates hold the years 1980 to 2107 only.
    static const QDateTime first(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime);
    // The last second is 58 because MS-DOS times count in steps of two seconds.
    static const QDateTime last(QDate(2107, 12, 31), QTime(23, 59, 58), Qt::LocalTime);
    QDateTime local = dateTime.isValid() ? dateTime.toLocalTime() : first;
    if (local < first)
        local = first;
    else if (local > last)
        local = last;

    tm_zip date {};
    date.tm_sec = static_cast<uInt>(local.time().second());
    date.tm_min = static_cast<uInt>(local.time().minute());
    date.tm_hour = static_cast<uInt>(local.time().hour());
    date.tm_mday = static_cast<uInt>(local.date().day());
    date.tm_mon = static_cast<uInt>(local.date().month() - 1);
    date.tm_year = static_cast<uInt>(local.date().year());
    return date;
}

int ZipUtility::readCurrentEntry(unzFile zip, QByteArray *data, qint64 maximumSize)
{
    data->clear();
    int result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK)
        return result;

    // The declared size comes from the archive and may be anything: read until the data ends.
    constexpr int chunkSize = 64 * 1024;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    forever
    {
        const int count = unzReadCurrentFile(zip, chunk.data(), chunkSize);
        if (count < 0) {
            unzCloseCurrentFile(zip);
            data->clear();
            return count;
        }
        if (count == 0)
            break;
        // A few kilobytes of deflate can stand for gigabytes: stop at the bound, not at the end.
        if (data->size() + qint64(count) > maximumSize) {
            // Exactly maximumSize bytes still pass: with a bound of 64 MiB, 1024 full chunks are
            // kept and one more byte is refused.
            unzCloseCurrentFile(zip);
            data->clear();
            return kEntryTooLarge;
        }
        data->append(chunk.constData(), count);
    }
    // minizip checks the CRC in this call, and only once the whole entry was read, so the early
    // exits above can ignore its result.
    result = unzCloseCurrentFile(zip);
    if (result != UNZ_OK)
        data->clear();
    return result;
}

ZipUtility::ExtractResult ZipUtility::extractCurrentEntry(
    unzFile zip, const QString &outputPath, const std::function<void(qint64)> &progress)
{
    // The entry is opened before the output, so an entry that cannot be opened leaves an existing
    // output file untouched.
    int result = unzOpenCurrentFile(zip);
    if (result != UNZ_OK)
        return { result, "open" };

    QFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        unzCloseCurrentFile(zip);
        return { UNZ_ERRNO, "output" };
    }

    char buffer[kBufferSize];
    qint64 written = 0;
    forever
    {
        const int count = unzReadCurrentFile(zip, buffer, kBufferSize);
        if (count < 0) {
            unzCloseCurrentFile(zip);
            return { count, "read" };
        }
        if (count == 0)
            break;
        if (progress)
            progress(written);
        if (output.write(buffer, count) != count) {
            unzCloseCurrentFile(zip);
            return { UNZ_ERRNO, "write" };
        }
        written += count;
    }
    // Closing flushes what QFile still buffers, so a full disk may show only here; the error is
    // therefore checked after it.
    output.close();
    if (output.error() != QFileDevice::NoError) {
        unzCloseCurrentFile(zip);
        return { UNZ_ERRNO, "write" };
    }

    result = unzCloseCurrentFile(zip);
    if (result != UNZ_OK) {
        output.remove();
        return { result, "crc" };
    }
    return { UNZ_OK, "" };
}
