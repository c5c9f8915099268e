// Outside bytes as a local tile cache: as an MBTiles file (an SQLite database) and as a tile package
// (a folder or a zip archive), each through the cache's loading, its values, its thumbnail and a tile read;
// the MBTiles bytes also through the vector tile cache's loading.
//
// Input: one flag byte (bit 0 zipped, bit 1 stored rather than deflated), then the parts, each after a line
// "=====": the MBTiles file, the package's conf.xml, its thumbnail, its bundle index and its bundle (of level
// 0, row 0, column 0). Seeds: MBTiles files made with sqlite3, the conf.xml and thumbnail of the "city"
// package of plugins/geoservices/tests/data/make_fixtures.py.
#include "EnvelopeImpl.h"
#include "FuzzSupport.h"
#include "LevelOfDetailImpl.h"
#include "TileCacheImpl.h"
#include "TileInfoImpl.h"
#include "VectorTileCacheImpl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/zip.h>

#include <cstdint>

namespace {

QString workPath;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &files, bool stored)
{
    zipFile zip = zipOpen64(path.toLocal8Bit().constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto &file : files) {
        zip_fileinfo info {};
        ok = ok
            && zipOpenNewFileInZip64(zip, file.first.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                   nullptr, stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, file.second.constData(), unsigned(file.second.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

template<typename Cache>
void loadCache(Cache &cache)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    cache.load();
    FuzzSupport::runUntil([&cache] {
        return cache.loadStatus() == LoadStatus::LoadStatusLoaded
            || cache.loadStatus() == LoadStatus::LoadStatusFailedToLoad;
    });
    if (cache.loadStatus() != LoadStatus::LoadStatusLoaded
        && cache.loadStatus() != LoadStatus::LoadStatusFailedToLoad)
        FuzzSupport::fail("the cache's loading did not end", cache.path());
}

void useTileCache(const QString &path)
{
    QGVImpl::TileCacheImpl cache(path);
    loadCache(cache);
    const QImage thumbnail = cache.thumbnail();
    if (!thumbnail.isNull() && thumbnail.width() <= 0)
        FuzzSupport::fail("a thumbnail without size", path);
    if (cache.loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return;
    if (!cache.tileInfo() || !cache.fullExtent())
        FuzzSupport::fail("a loaded cache without tiling or extent", path);
    const int format = cache.cacheStorageFormat();
    if (format < -1 || format > 2)
        FuzzSupport::fail("a storage format out of range", path);
    for (const auto &level : cache.tileInfo()->levelsOfDetail()) {
        cache.readTile(level->level(), 0, 0);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    workPath = FuzzSupport::scratchPath(QStringLiteral("fuzz_tile_cache"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool zipped = data[0] & 1;
    const bool stored = data[0] & 2;
    const QList<QByteArray> parts = FuzzSupport::parts(data + 1, size - 1, 5);

    QDir(workPath).removeRecursively();
    QDir().mkpath(workPath);

    // As an MBTiles file, for both kinds of cache.
    const QString mbTiles = workPath + QStringLiteral("/cache.mbtiles");
    if (writeFile(mbTiles, parts.at(0))) {
        useTileCache(mbTiles);
        QGVImpl::VectorTileCacheImpl vector;
        vector.setPath(mbTiles);
        loadCache(vector);
        if (vector.loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
            if (!vector.sourceInfo())
                FuzzSupport::fail("a loaded vector tile cache without source info", mbTiles);
            vector.readTile(0, 0, 0);
        }
    }

    // As a tile package.
    const QList<QPair<QString, QByteArray>> files {
        { QStringLiteral("v101/Layers/conf.xml"), parts.at(1) },
        { QStringLiteral("qelvoinfo/thumbnail/thumbnail.png"), parts.at(2) },
        { QStringLiteral("v101/Layers/_alllayers/L00/R0000C0000.bundlx"), parts.at(3) },
        { QStringLiteral("v101/Layers/_alllayers/L00/R0000C0000.bundle"), parts.at(4) },
    };
    QString package = workPath + QStringLiteral("/package");
    if (zipped) {
        package += QStringLiteral(".tpk");
        if (!writeZip(package, files, stored))
            return 0;
    } else {
        for (const auto &file : files) {
            if (!writeFile(package + QLatin1Char('/') + file.first, file.second))
                return 0;
        }
    }
    useTileCache(package);
    return 0;
}
