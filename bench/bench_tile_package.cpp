// Tiles out of a zipped tile package: TilePackage::readTile against `unzip -p` of the same bundle entries
// (tiles cut by the index), on a package of several 128 x 128 bundles made in a temporary folder and
// zipped by the zip program (deflated, and stored with -0). Bundle order reads every tile in the order
// the bundles hold them; random order reads every tile once in a shuffled order across the bundles, as
// a map view asks for them; the sample reads 200 random tiles with a fresh reader, so it also pays for
// the first look at each bundle. Aims: random order at least half the bundle-order rate for stored
// packages, and at least the rate of unzip -p for deflated ones, with the reader's bundle cache within
// TilePackage::BundleCacheSize. Exits non-zero when a tile differs.
//   bench_tile_package [BUNDLES]      (default 4)
#include "TilePackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int level = 10;
constexpr int packet = 128;

struct Tile
{
    int row;
    int column;
    QByteArray bytes;
};

QString bundleName(int row, int column)
{
    return QStringLiteral("_alllayers/L%1/R%2C%3")
        .arg(level, 2, 10, QLatin1Char('0'))
        .arg(row, 4, 16, QLatin1Char('0'))
        .arg(column, 4, 16, QLatin1Char('0'));
}

// One bundle of 128 x 128 tiles of 300 to 2,000 bytes each, stored in index order.
QVector<Tile> writeBundle(const QString &layer, int r0, int c0, QRandomGenerator &random)
{
    QVector<Tile> tiles;
    QByteArray data(64, '\0');
    QByteArray index(16 + 5 * packet * packet + 16, '\0');
    for (int c = 0; c < packet; ++c) {
        for (int r = 0; r < packet; ++r) {
            QByteArray tile(int(random.bounded(300, 2000)), Qt::Uninitialized);
            for (char &byte : tile)
                byte = char(random.bounded(256));
            tile.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
            const qint64 offset = data.size();
            char record[8];
            qToLittleEndian<quint64>(quint64(offset), record);
            index.replace(16 + 5 * (c * packet + r), 5, record, 5);
            char length[4];
            qToLittleEndian<qint32>(tile.size(), length);
            data.append(length, 4).append(tile);
            tiles.append({ r0 + r, c0 + c, tile });
        }
    }
    const QString base = layer + QLatin1Char('/') + bundleName(r0, c0);
    QDir().mkpath(QFileInfo(base).absolutePath());
    QFile bundle(base + QStringLiteral(".bundle"));
    QFile indexFile(base + QStringLiteral(".bundlx"));
    if (!bundle.open(QIODevice::WriteOnly) || bundle.write(data) != data.size()
        || !indexFile.open(QIODevice::WriteOnly) || indexFile.write(index) != index.size())
        qFatal("Cannot write %s", qPrintable(base));
    return tiles;
}

// unzip -p of one entry. Its output goes to a file, then is read back: unzip writes in small pieces, and
// a pipe to this process would cost more than unzip itself.
QByteArray unzipEntry(const QString &archive, const QString &entry, const QString &scratch)
{
    const QByteArray command = "unzip -p '" + archive.toLocal8Bit() + "' '" + entry.toLocal8Bit() + "' > '"
        + scratch.toLocal8Bit() + "'";
    if (std::system(command.constData()) != 0)
        qFatal("unzip failed on %s", qPrintable(entry));
    QFile file(scratch);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Cannot read %s", qPrintable(scratch));
    return file.readAll();
}

QByteArray run(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

struct Figures
{
    double seconds = 0;
    qint64 tiles = 0;
    qint64 bytes = 0;
    double tilesPerSecond() const { return tiles / seconds; }
    double megabytesPerSecond() const { return bytes / seconds / 1e6; }
};

void print(const char *reader, const Figures &figures)
{
    std::printf("  %-34s %8lld tiles %8.3f s %10.0f tiles/s %8.1f MB/s\n", reader, figures.tiles,
        figures.seconds, figures.tilesPerSecond(), figures.megabytesPerSecond());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int bundleCount = argc > 1 ? qMax(1, atoi(argv[1])) : 4;
    for (const char *peer : { "zip", "unzip" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(peer)).isEmpty()) {
            std::fprintf(stderr, "The peer %s is missing (Debian package %s)\n", peer, peer);
            return 2;
        }
    }

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("package"));
    const QString layer = folder + QStringLiteral("/v101/Layers");
    QDir().mkpath(layer);
    QFile conf(layer + QStringLiteral("/conf.xml"));
    if (!conf.open(QIODevice::WriteOnly))
        qFatal("Cannot write conf.xml");
    conf.write("<CacheInfo><TileCacheInfo><SpatialReference><WKID>3857</WKID></SpatialReference>"
               "<TileCols>256</TileCols><TileRows>256</TileRows><LODInfos><LODInfo><LevelID>10</LevelID>"
               "</LODInfo></LODInfos></TileCacheInfo><CacheStorageInfo><PacketSize>128</PacketSize>"
               "</CacheStorageInfo></CacheInfo>");
    conf.close();
    QDir().mkpath(folder + QStringLiteral("/qelvoinfo"));
    QFile itemInfo(folder + QStringLiteral("/qelvoinfo/iteminfo.xml"));
    if (!itemInfo.open(QIODevice::WriteOnly))
        qFatal("Cannot write iteminfo.xml");
    itemInfo.write("<QELVO_ItemInformation><title>Benchmark</title></QELVO_ItemInformation>");
    itemInfo.close();

    QRandomGenerator random(26);
    QVector<QVector<Tile>> bundles;
    QStringList bundleEntries;
    qint64 totalBytes = 0;
    for (int i = 0; i < bundleCount; ++i) {
        const int r0 = (i / 2) * packet;
        const int c0 = (i % 2) * packet + (i / 4) * 2 * packet;
        bundles.append(writeBundle(layer, r0, c0, random));
        bundleEntries.append(QStringLiteral("v101/Layers/") + bundleName(r0, c0));
        for (const Tile &tile : bundles.constLast())
            totalBytes += tile.bytes.size();
    }
    std::printf("Package: %d bundles of 128 x 128 tiles, %lld tile bytes\n", bundleCount, totalBytes);

    int status = 0;
    for (const bool stored : { false, true }) {
        const QString archive
            = dir.filePath(stored ? QStringLiteral("stored.tpk") : QStringLiteral("deflated.tpk"));
        QStringList zipArguments { QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-X") };
        if (stored)
            zipArguments << QStringLiteral("-0");
        run(QStringLiteral("zip"), zipArguments << archive << QStringLiteral("."), folder);
        std::printf("\n%s (zip -r%s), %lld bytes\n", stored ? "Stored" : "Deflated", stored ? " -0" : "",
            QFileInfo(archive).size());

        // unzip -p: each bundle and its index once, tiles cut by the index.
        const QString scratch = dir.filePath(QStringLiteral("entry"));
        Figures peer;
        QVector<QVector<QByteArray>> peerTiles;
        QElapsedTimer timer;
        timer.start();
        for (const QString &entry : qAsConst(bundleEntries)) {
            const QByteArray index = unzipEntry(archive, entry + ".bundlx", scratch);
            const QByteArray data = unzipEntry(archive, entry + ".bundle", scratch);
            QVector<QByteArray> tiles;
            for (int record = 0; record < packet * packet; ++record) {
                const auto *bytes = reinterpret_cast<const uchar *>(index.constData() + 16 + 5 * record);
                const qint64 offset = qFromLittleEndian<quint32>(bytes) | (qint64(bytes[4]) << 32);
                const qint32 length = qFromLittleEndian<qint32>(data.constData() + offset);
                tiles.append(data.mid(int(offset) + 4, length));
                peer.bytes += length;
            }
            peerTiles.append(tiles);
        }
        peer.seconds = timer.nsecsElapsed() / 1e9;
        peer.tiles = qint64(bundleCount) * packet * packet;

        // TilePackage in bundle order: the tiles of each bundle as they lie in it.
        Figures ordered;
        TilePackage package;
        timer.restart();
        if (!package.open(archive))
            qFatal("The package does not open");
        for (int b = 0; b < bundles.size(); ++b) {
            for (int i = 0; i < bundles.at(b).size(); ++i) {
                const Tile &tile = bundles.at(b).at(i);
                const QByteArray bytes = package.readTile(level, tile.row, tile.column);
                if (bytes != tile.bytes || bytes != peerTiles.at(b).at(i)) {
                    std::fprintf(stderr, "Tile %d/%d/%d differs\n", level, tile.row, tile.column);
                    status = 1;
                }
                ordered.bytes += bytes.size();
            }
        }
        ordered.seconds = timer.nsecsElapsed() / 1e9;
        ordered.tiles = peer.tiles;

        // TilePackage in random order: every tile once, shuffled across the bundles.
        QVector<const Tile *> shuffledTiles;
        for (const QVector<Tile> &bundle : qAsConst(bundles)) {
            for (const Tile &tile : bundle)
                shuffledTiles.append(&tile);
        }
        std::shuffle(shuffledTiles.begin(), shuffledTiles.end(), random);
        const auto readInOrder = [&](const QVector<const Tile *> &order, qint64 *peakCache) {
            Figures figures;
            TilePackage reader;
            QElapsedTimer clock;
            clock.start();
            if (!reader.open(archive))
                qFatal("The package does not open");
            for (const Tile *tile : order) {
                const QByteArray bytes = reader.readTile(level, tile->row, tile->column);
                if (bytes != tile->bytes) {
                    std::fprintf(
                        stderr, "Tile %d/%d/%d differs in random order\n", level, tile->row, tile->column);
                    status = 1;
                }
                figures.bytes += bytes.size();
                *peakCache = qMax(*peakCache, reader.bundleCacheBytes());
            }
            figures.seconds = clock.nsecsElapsed() / 1e9;
            figures.tiles = order.size();
            return figures;
        };
        qint64 peakCache = 0;
        const Figures shuffled = readInOrder(shuffledTiles, &peakCache);
        const Figures sample = readInOrder(shuffledTiles.mid(0, 200), &peakCache);

        print("unzip -p, cut by the index", peer);
        print("TilePackage::readTile, bundle order", ordered);
        print("TilePackage::readTile, random order", shuffled);
        print("TilePackage::readTile, 200 random", sample);
        const double toOrdered = shuffled.tilesPerSecond() / ordered.tilesPerSecond();
        const double toPeer = shuffled.tilesPerSecond() / peer.tilesPerSecond();
        std::printf("  bundle order: %.2f x the time of unzip -p\n", ordered.seconds / peer.seconds);
        std::printf("  random order: %.2f x the bundle-order rate, %.2f x the unzip -p rate (aim: %s)\n",
            toOrdered, toPeer, stored ? "0.5 x bundle order" : "1 x unzip -p");
        std::printf(
            "  bundle cache: at most %lld bytes held, bound %lld\n", peakCache, TilePackage::BundleCacheSize);
        if (peakCache > TilePackage::BundleCacheSize) {
            std::fprintf(stderr, "The bundle cache outgrew its bound\n");
            status = 1;
        }
    }
    return status;
}
