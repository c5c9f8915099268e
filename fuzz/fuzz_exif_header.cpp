// The EXIF reader on outside bytes: as a TIFF block, as a JPEG file whose segments are searched for
// the EXIF block, and as the source JPEG whose segments a save copies. Whatever is read is written
// again and read back.
#include "ExifInfo.h"
#include "QExifImageHeader.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

void touchValues(const QExifImageHeader &header)
{
    const auto touch = [](const QExifValue &value) {
        value.toString();
        value.toDateTime();
        value.toByteArray();
        ExifInfo::toVariant(value);
    };
    for (auto tag : header.imageTags())
        touch(header.value(tag));
    for (auto tag : header.extendedTags())
        touch(header.value(tag));
    for (auto tag : header.gpsTags())
        touch(header.value(tag));
}

void readAndWriteAgain(QExifImageHeader &header)
{
    touchValues(header);
    QBuffer written;
    written.open(QIODevice::ReadWrite);
    const qint64 size = header.write(&written);
    if (size != header.size())
        abort();
    written.seek(0);
    QExifImageHeader again;
    if (!again.read(&written))
        abort();
    if (again.imageTags() != header.imageTags() || again.extendedTags() != header.extendedTags()
        || again.gpsTags() != header.gpsTags())
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));

    QBuffer block;
    block.setData(bytes);
    block.open(QIODevice::ReadOnly);
    QExifImageHeader header;
    if (header.read(&block))
        readAndWriteAgain(header);

    QBuffer jpeg;
    jpeg.setData(bytes);
    jpeg.open(QIODevice::ReadOnly);
    QExifImageHeader fromJpeg;
    if (fromJpeg.loadFromJpeg(&jpeg))
        readAndWriteAgain(fromJpeg);

    jpeg.seek(0);
    QBuffer saved;
    saved.open(QIODevice::ReadWrite);
    if (fromJpeg.saveToJpeg(&jpeg, &saved)) {
        saved.seek(0);
        QExifImageHeader reread;
        if (!reread.loadFromJpeg(&saved))
            abort();
    }
    return 0;
}
