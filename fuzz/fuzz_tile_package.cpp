// Outside bytes as a tile package: the input holds the configuration, the item description, the
// service description, a bundle index and its bundle, which are written as a package folder and as a
// zip archive (minizip). Tiles are then read at the level, row and column the input names, read again in
// the opposite order (which must give the same bytes), oversampled from their ancestors, and served by the
// package's map source.
//
// Input: 9 parameter bytes, then the parts, each after the separator "\n@@\n" (the bundle takes the rest):
//   conf.xml, iteminfo.xml, mapserver.json, the ".bundlx", the ".bundle".
//   Parameters: level, row (2 bytes, little-endian), column (2 bytes), levels from the tile up to the
//   bundle's level, flags (bit 0 zipped, bit 1 stored rather than deflated, bit 2 oversample, bit 3
//   debug, bit 4 read through the files rather than memory mappings), a row and a column inside the bundle
//   for a second read.
#include "FuzzSupport.h"
#include "TilePackageGeoTiledMapReply.h"
#include "TilePackageMapSource.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <QtLocation/private/qgeotilespec_p.h>

#include <minizip/zip.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(FuzzSupport::dropMessage);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    workPath = FuzzSupport::scratchPath(QStringLiteral("fuzz_tile_package"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    const int level = data[0];
    const int row = qFromLittleEndian<quint16>(data + 1);
    const int column = qFromLittleEndian<quint16>(data + 3);
    const int up = qMin(int(data[5] & 3), level);
    const int flags = data[6];
    const bool zipped = flags & 1;
    const bool stored = flags & 2;
    const bool oversample = flags & 4;
    const bool debug = flags & 8;
    const bool unmapped = flags & 16;
    const int innerRow = data[7] & 127;
    const int innerColumn = data[8] & 127;

    static const QByteArray separator("\n@@\n");
    QByteArray rest(reinterpret_cast<const char *>(data) + 9, int(size) - 9);
    if (rest.startsWith(separator))
        rest.remove(0, separator.size());
    QList<QByteArray> sections;
    int from = 0;
    for (int at; sections.size() < 4 && (at = rest.indexOf(separator, from)) >= 0;
         from = at + separator.size())
        sections.append(rest.mid(from, at - from));
    // The bundle takes the rest, separators and all.
    sections.append(rest.mid(from));
    while (sections.size() < 5)
        sections.append(QByteArray());

    // The bundle of the tile's ancestor `up` levels above, where oversampling finds it.
    const int bundleLevel = level - up;
    const int bundleRow = ((row >> up) & ~127) + innerRow;
    const int bundleColumn = ((column >> up) & ~127) + innerColumn;
    const QString bundleName = QStringLiteral("v101/Layers/_alllayers/L%1/R%2C%3")
                                   .arg(bundleLevel, 2, 10, QLatin1Char('0'))
                                   .arg((row >> up) & ~127, 4, 16, QLatin1Char('0'))
                                   .arg((column >> up) & ~127, 4, 16, QLatin1Char('0'));
    const QList<QPair<QString, QByteArray>> files {
        { QStringLiteral("v101/Layers/conf.xml"), sections.at(0) },
        { QStringLiteral("qelvoinfo/iteminfo.xml"), sections.at(1) },
        { QStringLiteral("servicedescriptions/mapserver/mapserver.json"), sections.at(2) },
        { bundleName + QStringLiteral(".bundlx"), sections.at(3) },
        { bundleName + QStringLiteral(".bundle"), sections.at(4) },
    };

    QDir(workPath).removeRecursively();
    QString path = workPath + QStringLiteral("/package");
    if (zipped) {
        QDir().mkpath(workPath);
        path += QStringLiteral(".tpk");
        if (!writeZip(path, files, stored))
            return 0;
    } else {
        for (const auto &file : files) {
            if (!writeFile(path + QLatin1Char('/') + file.first, file.second))
                return 0;
        }
    }

    {
        TilePackage package(debug);
        package.setMemoryMapping(!unmapped);
        package.open(path);
        const QByteArray tile = package.readTile(level, row, column);
        const QByteArray inner
            = package.readTile(bundleLevel, bundleRow, bundleColumn, QByteArrayLiteral("empty"));
        package.thumbnailData();
        const QByteArray origin
            = package.readTile(bundleLevel, bundleRow - innerRow, bundleColumn - innerColumn);
        // Read again backwards, from the bundles the reader keeps: the same bytes in any order.
        if (package.readTile(bundleLevel, bundleRow - innerRow, bundleColumn - innerColumn) != origin
            || package.readTile(bundleLevel, bundleRow, bundleColumn, QByteArrayLiteral("empty")) != inner
            || package.readTile(level, row, column) != tile
            || package.bundleCacheBytes() > TilePackage::BundleCacheSize)
            std::abort();
        if (oversample)
            TilePackageGeoTiledMapReply::oversampledTile(package, level, row, column);
    }
    {
        TilePackageMapSource source(QGeoMapType::CustomMap, QString(), QString(), false, false, 1, path,
            QString(), QString(), QGeoRectangle());
        TilePackageGeoTiledMapReply reply(
            &source, QGeoTileSpec("Pallora", 1, level, column, row), oversample, debug);
        reply.tileReady();
        if (!reply.isFinished()
            || (reply.error() == QGeoTiledMapReply::NoError && reply.mapImageData().isEmpty()))
            std::abort();
    }
    return 0;
}
