// A generated S-57 cell of 20,000 lights (python3-gdal's S57 writer, through the tests' fixture script)
// loaded through the mapping core's ENC layer (GDAL's S57 driver, then one chart feature per object)
// against ogrinfo -ro -al -so (gdal-bin) on the same file: both must see the same object count and
// extent. Best of 3 runs each, whole programs for ogrinfo; the aim is within 1.5 times ogrinfo's time.
#include "EncCellImpl.h"
#include "EncLayerImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "TestProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace QGVImpl;

namespace {

// Handed to the writer script and printed in the report. The final check compares the two readers
// with each other, not with this number.
constexpr int objectCount = 20000;
constexpr int runs = 3;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogrinfo.isEmpty()) {
        std::fprintf(stderr, "ogrinfo (gdal-bin) is missing\n");
        return 1;
    }
    // Declared in main's own scope so that the cell outlives both loops. The directory and the
    // cell go when main returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BENCH01.000"));
    // Debian's own interpreter sees python3-gdal.
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(PALLORA_SOURCE_DIR "/runtime/layers/tests/data/enc/make_enc.py"),
            QStringLiteral("--bench"), path, QString::number(objectCount) });
    // The limit is ten minutes in milliseconds. waitForFinished also returns false when the
    // interpreter could not be started, so that case ends here too.
    if (!writer.waitForFinished(600000) || writer.exitCode() != 0) {
        std::fprintf(stderr, "cannot write the cell: %s\n", writer.readAllStandardError().constData());
        return 1;
    }

    // -1 means no run yet, so the first time measured is taken as it is. Starting from 0 would
    // leave qMin at 0 for good.
    qint64 oursBest = -1;
    int oursCount = 0;
    QString oursExtent;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A new cell and layer for each run, made while the timer is already running, so their
        // construction is part of the figure and no run starts from objects that are already
        // loaded.
        auto cell = std::make_shared<EncCellImpl>();
        cell->setPath(path);
        auto layer = std::make_shared<EncLayerImpl>();
        layer->setCell(cell);
        QEventLoop loop;
        // Connected before load so that the signal cannot be missed. The loop relies on
        // doneLoading arriving once exec is running, because a quit sent before exec has no
        // effect.
        QObject::connect(layer.get(), &LoadableImpl::doneLoading, &loop, &QEventLoop::quit);
        layer->load();
        loop.exec();
        // Nanoseconds to microseconds, taken before the count and the extent are read so that
        // those lines are not timed.
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        // Checked before the extent pointer is used below. A failed load ends the program rather
        // than entering the best time.
        if (layer->loadError()) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(layer->loadError()->message()));
            return 1;
        }
        oursBest = oursBest < 0 ? elapsed : qMin(oursBest, elapsed);
        oursCount = TestProbe::encFeaturesOf(layer).size();
        const auto extent = layer->fullExtent();
        // Same shape and six decimals as ogrinfo's Extent line, because the two are compared as
        // text: an xMin of -1.5 has to become -1.500000.
        oursExtent = QStringLiteral("(%1, %2) - (%3, %4)")
                         .arg(extent->xMin(), 0, 'f', 6)
                         .arg(extent->yMin(), 0, 'f', 6)
                         .arg(extent->xMax(), 0, 'f', 6)
                         .arg(extent->yMax(), 0, 'f', 6);
    }

    qint64 peerBest = -1;
    int peerCount = 0;
    QString peerExtent;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        // Started before the process is launched, so ogrinfo's start-up is in its time. The output
        // is parsed after the time is taken.
        timer.start();
        QProcess process;
        process.start(ogrinfo, { QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), path });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "ogrinfo failed\n");
            return 1;
        }
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        peerBest = peerBest < 0 ? elapsed : qMin(peerBest, elapsed);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        // Every layer but the cell's metadata record (DSID) holds chart objects.
        peerCount = 0;
        // The lazy group skips as few lines as it can, so a layer name pairs with the next Feature
        // Count. A greedy one would run on to the last count in the output and lose the layers
        // between.
        auto layers
            = QRegularExpression(QStringLiteral("Layer name: (\\w+)\\n(?:.*\\n)*?Feature Count: (\\d+)"))
                  .globalMatch(output);
        while (layers.hasNext()) {
            const auto match = layers.next();
            if (match.captured(1) != QLatin1String("DSID"))
                peerCount += match.captured(2).toInt();
        }
        // Takes the first Extent line, from its opening parenthesis to the last closing one on
        // that line.
        const auto extent = QRegularExpression(QStringLiteral("Extent: (\\([^\\n]*\\))")).match(output);
        peerExtent = extent.captured(1);
    }

    std::printf("ENC cell of %d lights, best of %d runs\n", objectCount, runs);
    std::printf("  mapping core ENC layer: %8lld us, %d objects, extent %s\n", oursBest, oursCount,
        qPrintable(oursExtent));
    std::printf("  ogrinfo -ro -al -so:    %8lld us, %d objects, extent %s\n", peerBest, peerCount,
        qPrintable(peerExtent));
    // A ratio of times, so 300000 us against 200000 us prints 1.50. The casts keep the fraction
    // that integer division would drop.
    std::printf("  ratio (time ours / ogrinfo): %.2f (aim: at most 1.5, lower is faster)\n",
        double(oursBest) / double(peerBest));
    // Comes after the printing so that differing figures can be read. Missing the 1.5 aim does not
    // change the exit status.
    if (oursCount != peerCount || oursExtent != peerExtent) {
        std::fprintf(stderr, "the counts or extents differ\n");
        return 1;
    }
    return 0;
}
