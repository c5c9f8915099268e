// Bytes as a mosaic dataset's SQLite file: its datasets listed, each loaded (the rows' rasters read through
// the core's GDAL door as one VRT) and drawn. The rows may name "tile.asc", a small grid beside the file.
#include "ErrorImpl.h"
#include "FuzzSupport.h"
#include "MosaicDatasetRasterImpl.h"
#include "RasterStretch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// Writes each input over one database file in a temporary folder that lasts for the whole run,
// then loads up to three of the datasets it lists, one after another. A load must end as loaded or
// failed, and a failed one must carry a message. Small loaded rasters are also rendered and their
// width compared.
QTemporaryDir *mosaicFolder()
{
    static QTemporaryDir folder;
    return &folder;
}

bool mosaicWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    mosaicWrite(mosaicFolder()->filePath(QStringLiteral("tile.asc")),
        "ncols 3\nnrows 2\nxllcorner 10\nyllcorner 40\ncellsize 1\n1 2 3\n4 5 6\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = mosaicFolder()->filePath(QStringLiteral("mosaic.sqlite"));
    // SQLite could roll a journal left from the previous input back into the new file, and the
    // outcome would then depend on more than this input.
    QFile::remove(path + QStringLiteral("-journal"));
    if (!mosaicWrite(path, QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size))))
        return 0;
    const QStringList names = QGVImpl::MosaicDatasetRasterImpl::tableNames(path);
    for (const QString &name : names.mid(0, 3)) {
        auto raster = std::make_shared<QGVImpl::MosaicDatasetRasterImpl>(path, name);
        raster->load();
        using Status = Qelvo::TerrikRuntime::LoadStatus;
        FuzzSupport::runUntil([&] {
            return raster->loadStatus() == Status::LoadStatusLoaded
                || raster->loadStatus() == Status::LoadStatusFailedToLoad;
        });
        const auto status = raster->loadStatus();
        // Catches a wait that gave up while the load was still running.
        FUZZ_CHECK(status == Status::LoadStatusLoaded || status == Status::LoadStatusFailedToLoad,
            QStringLiteral("a load that never ends: %1").arg(name));
        if (status == Status::LoadStatusFailedToLoad) {
            FUZZ_CHECK(raster->loadError() && !raster->loadError()->message().isEmpty(),
                QStringLiteral("a failed load without a reason"));
            continue;
        }
        if (const auto content = raster->content()) {
            FUZZ_CHECK(content->width > 0 && content->height > 0, name);
            // Widened before multiplying, since 65536 by 65536 would overflow an int and could
            // slip under the limit. The limit is on area, so a strip of 1 by 65536 is still drawn.
            if (qint64(content->width) * content->height <= 256 * 256) {
                const QImage image = QGVImpl::RasterStretch::render(*content, nullptr);
                FUZZ_CHECK(image.width() == content->width, name);
            }
        }
    }
    return 0;
}
