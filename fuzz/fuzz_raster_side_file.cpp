// A side file from outside beside a good raster: the first byte chooses a world file (".pgw", ".wld") or an
// ".aux.xml" of the raster's name, the rest is its content. The check and GDAL agree: a refused side file
// fails the raster with the check's reason, an accepted one never breaks it, and an accepted world file
// places it exactly where the check reads it.
#include "FuzzSupport.h"
#include "GdalAccess.h"
#include "RasterSideFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace {

QByteArray fuzzPicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const QByteArray picture = fuzzPicture();
    static const QString names[]
        = { QStringLiteral("a.pgw"), QStringLiteral("a.wld"), QStringLiteral("a.png.aux.xml") };
    const QString name = names[data[0] % 3];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));

    QString reason;
    const bool fit = QGVImpl::RasterSideFiles::check(name, bytes, &reason);
    FUZZ_CHECK(fit == reason.isEmpty(), QStringLiteral("a refusal without a reason, or a reason to accept"));
    QGVImpl::RasterContent content;
    QString error;
    const bool read = QGVImpl::GdalAccess::readBytes(
        QStringLiteral("a.png"), picture, { { name, bytes } }, &content, &error);
    if (!fit) {
        FUZZ_CHECK(!read && error.contains(reason), error);
        return 0;
    }
    FUZZ_CHECK(read, error);
    FUZZ_CHECK(content.width == 3 && content.height == 2, error);
    if (!QGVImpl::RasterSideFiles::isAuxFile(name)) {
        std::array<double, 6> transform {};
        FUZZ_CHECK(QGVImpl::RasterSideFiles::readWorldFile(bytes, &transform, &reason), reason);
        FUZZ_CHECK(transform == content.geoTransform, QStringLiteral("GDAL places the raster elsewhere"));
    }
    return 0;
}
