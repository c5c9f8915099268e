#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>

#include <functional>
#include <unzip.h>
#include <zip.h>

// What the zip classes share: entry names and dates in both directions, where an entry may land, and
// reading or extracting the current entry of an open archive.
class ZipUtility
{
public:
    ZipUtility() = delete;

    static constexpr int kBufferSize = 4096;
    static constexpr int kNameBufferSize = 1024;

    // The current entry's name as stored (cut to 1024 bytes, up to a zero byte) and its record.
    static int currentEntry(unzFile zip, QString *name, unz_file_info64 *info = nullptr);
    // The stored name with every backslash turned into "/".
    static QString portableName(const QString &storedName);
    static bool isFolderName(const QString &name) { return name.endsWith(QLatin1Char('/')); }

    // The target path of an entry inside the output folder, or an empty string for a name that is
    // empty, absolute or would climb out of the folder.
    static QString targetPath(const QDir &outputFolder, const QString &entryName);

    static QDateTime toDateTime(const tm_unz &date);
    static tm_zip toZipDate(const QDateTime &dateTime);

    // What readCurrentEntry returns for an entry whose data goes past the maximum size.
    static constexpr int kEntryTooLarge = 1;

    // Reads the current entry into memory in chunks until its data ends; the declared size is not
    // trusted. Returns UNZ_OK, the failing minizip code (UNZ_CRCERROR for damaged data) or
    // kEntryTooLarge once more than maximumSize bytes come out; `data` is empty on failure.
    static int readCurrentEntry(unzFile zip, QByteArray *data, qint64 maximumSize);

    struct ExtractResult
    {
        int code = UNZ_OK;
        // Which step failed: "open", "output", "read", "crc" or empty.
        const char *step = "";
    };

    // Streams the current entry into the output file through a fixed buffer. `progress` gets the bytes
    // written before each chunk. A damaged entry removes the output it wrote, as its content is wrong.
    static ExtractResult extractCurrentEntry(unzFile zip, const QString &outputPath,
        const std::function<void(qint64 written)> &progress = std::function<void(qint64)>());
};
