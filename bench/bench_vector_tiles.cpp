// Features decoded per second from a tile set written by ogr2ogr -f MVT (gdal-bin): the mapping core's MVT
// reader (file read, gzip, protobuf, geometry and attributes of every feature) against ogrinfo -al -q reading
// the same level's folder with GDAL's MVT driver. A generated layer of 60,000 polygons, lines and points with
// two attributes, at one level (48 tiles). Best of 3 runs each, whole programs for ogrinfo; the aim is at
// least as many features per second as ogrinfo.
#include "VectorTile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using QGVImpl::VectorTile;

namespace {

// Generates GeoJSON text, has ogr2ogr turn it into one level of vector tiles in a temporary
// folder, and then times two readers of those tiles. The tile paths are gathered once, before any
// timing. The first loop passes each file through VectorTile::read and asks for every feature's
// attributes; the second starts ogrinfo on the level's folder and counts the features in its text.
// Both loops leave their fastest time and a feature count for the rates printed at the end. A
// missing tool, a failed step or a wrong attribute count ends the program with 1.
constexpr int featureCount = 60000;
constexpr int level = 3;
constexpr int runs = 3;

QByteArray geoJson()
{
    QByteArray json = "{\"type\": \"FeatureCollection\", \"features\": [\n";
    for (int i = 0; i < featureCount; ++i) {
        // Spread over most of the world, so that every tile of the level holds some.
        const double x = -170 + (i % 300) * (340.0 / 300);
        // The grid has 300 columns and 200 rows, 60,000 cells, so at the present featureCount no
        // two features share one; a larger count would wrap at % 200 and stack them. Feature 301
        // falls in column 1 of row 1, at x = -168.8667, y = -74.25.
        const double y = -75 + ((i / 300) % 200) * (150.0 / 200);
        const QByteArray lon = QByteArray::number(x, 'f', 4);
        const QByteArray lat = QByteArray::number(y, 'f', 4);
        // Cells are about 1.13 by 0.75 degrees, so a shape of 0.5 by 0.4 does not touch its
        // neighbours.
        const QByteArray lon2 = QByteArray::number(x + 0.5, 'f', 4);
        const QByteArray lat2 = QByteArray::number(y + 0.4, 'f', 4);
        QByteArray geometry;
        switch (i % 3) {
        case 0:
            // GeoJSON rings must be closed, hence five positions for four corners.
            geometry = "{\"type\": \"Polygon\", \"coordinates\": [[[" + lon + ", " + lat + "], [" + lon2
                + ", " + lat + "], [" + lon2 + ", " + lat2 + "], [" + lon + ", " + lat2 + "], [" + lon + ", "
                + lat + "]]]}";
            break;
        case 1:
            geometry = "{\"type\": \"LineString\", \"coordinates\": [[" + lon + ", " + lat + "], [" + lon2
                + ", " + lat2 + "], [" + lon2 + ", " + lat + "]]}";
            break;
        default:
            geometry = "{\"type\": \"Point\", \"coordinates\": [" + lon + ", " + lat + "]}";
        }
        // Exactly two properties go on each feature; the check after each decoding run relies on
        // that number.
        json += "{\"type\": \"Feature\", \"properties\": {\"name\": \"f" + QByteArray::number(i)
            + "\", \"rank\": " + QByteArray::number(i % 97) + "}, \"geometry\": " + geometry + "}"
            + (i + 1 < featureCount ? ",\n" : "\n");
    }
    return json + "]}\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString ogr2ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogr2ogr.isEmpty() || ogrinfo.isEmpty()) {
        std::fprintf(stderr, "ogr2ogr and ogrinfo (gdal-bin) are missing\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("features.geojson"));
    QFile file(input);
    const QByteArray json = geoJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
        return 1;
    }
    file.close();
    const QString tiles = dir.filePath(QStringLiteral("tiles"));
    QProcess writer;
    // Equal MINZOOM and MAXZOOM give a single level. The raised size and feature limits apply per
    // tile and keep the writer from thinning out crowded tiles.
    writer.start(ogr2ogr,
        { QStringLiteral("-f"), QStringLiteral("MVT"), tiles, input, QStringLiteral("-nln"),
            QStringLiteral("features"), QStringLiteral("-dsco"), QStringLiteral("MINZOOM=%1").arg(level),
            QStringLiteral("-dsco"), QStringLiteral("MAXZOOM=%1").arg(level), QStringLiteral("-dsco"),
            QStringLiteral("MAX_SIZE=5000000"), QStringLiteral("-dsco"),
            QStringLiteral("MAX_FEATURES=1000000") });
    if (!writer.waitForFinished(600000) || writer.exitCode() != 0) {
        std::fprintf(stderr, "ogr2ogr failed: %s\n", writer.readAllStandardError().constData());
        return 1;
    }
    QStringList paths;
    // Tiles lie in subfolders of the level's folder, so the search has to descend.
    QDirIterator files(tiles + QStringLiteral("/%1").arg(level), { QStringLiteral("*.pbf") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext())
        paths.append(files.next());

    qint64 oursBest = -1;
    qint64 oursCount = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        qint64 count = 0;
        qint64 attributes = 0;
        for (const QString &path : qAsConst(paths)) {
            QFile tileFile(path);
            // Opening and reading the file are inside the timed span, because ogrinfo has to do
            // the same work.
            if (!tileFile.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            VectorTile tile;
            QString error;
            if (!VectorTile::read(tileFile.readAll(), &tile, &error)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
                return 1;
            }
            for (const auto &layer : qAsConst(tile.layers)) {
                // Counts are per tile: a source feature cut by a tile border adds one for each
                // tile that holds a piece, so the sum can exceed featureCount.
                count += layer.features.size();
                for (const auto &feature : layer.features)
                    attributes += layer.attributes(feature).size();
            }
        }
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        oursBest = oursBest < 0 ? elapsed : qMin(oursBest, elapsed);
        oursCount = count;
        // Guards against a fast but incomplete decode: 60,000 decoded features must yield 120,000
        // attributes. It runs after the clock is read and costs nothing in the result.
        if (attributes != 2 * count) {
            std::fprintf(stderr, "%lld attributes for %lld features\n", attributes, count);
            return 1;
        }
    }

    qint64 peerBest = -1;
    qint64 peerCount = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(ogrinfo,
            { QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"),
                tiles + QStringLiteral("/%1").arg(level) });
        QByteArray output;
        qint64 count = 0;
        // Read as it comes: the dump is large, and a full pipe would stall the peer.
        while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
            process.waitForReadyRead(1000);
            output += process.readAllStandardOutput();
            int newline = 0;
            int start = 0;
            // Only complete lines are examined. An unfinished tail stays in output, so "OGRFea" at
            // the end of one chunk joins "ture(" from the next and is counted once.
            while ((newline = output.indexOf('\n', start)) >= 0) {
                if (output.mid(start, 11) == "OGRFeature(")
                    ++count;
                start = newline + 1;
            }
            output.remove(0, start);
        }
        if (process.exitCode() != 0) {
            std::fprintf(stderr, "ogrinfo failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        peerBest = peerBest < 0 ? elapsed : qMin(peerBest, elapsed);
        peerCount = count;
    }

    // Times are in microseconds, so 60,000 features in 200,000 us give 300,000 per second. Each
    // side is divided by its own count.
    const double ours = oursCount / (oursBest / 1e6);
    const double peer = peerCount / (peerBest / 1e6);
    std::printf("MVT tile set of %d source features, %d tiles at level %d, best of %d runs\n", featureCount,
        int(paths.size()), level, runs);
    std::printf(
        "  mapping core MVT reader:  %9lld us, %lld features, %.0f features/s\n", oursBest, oursCount, ours);
    std::printf(
        "  ogrinfo -al -q (MVT):     %9lld us, %lld features, %.0f features/s\n", peerBest, peerCount, peer);
    std::printf("  ratio (ours / ogrinfo):   %.2f (aim: at least 1)\n", ours / peer);
    return 0;
}
