// A generated KML document of 50,000 point placemarks with extended data loaded through the mapping core's
// KML dataset against ogrinfo -ro -al -so with GDAL's LIBKML driver (gdal-bin) on the same file: both must
// see the same placemark count and extent. Best of 3 runs each, whole programs for ogrinfo; the aim is
// within 1.5 times ogrinfo's time.
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlNodeImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

using namespace QGVImpl;

namespace {

// 50,000 placemarks at 400 to a row of the grid make 125 rows, so the longitudes run from -20.0 to
// 19.9 and the latitudes from 30.0 to 42.4. A change here or in the grid below moves the extent
// both sides report.
constexpr int placemarkCount = 50000;
constexpr int runs = 3;

QByteArray kmlDocument()
{
    QByteArray kml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">"
          "<Document><Folder><name>places</name>\n";
    for (int i = 0; i < placemarkCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The column is i % 400 and the row i / 400 in whole numbers: placemark 401 lands in
        // column 1, row 1, at -19.9,30.1.
        kml += "<Placemark><name>Place " + n + "</name><ExtendedData><Data name=\"depth\"><value>"
            + QByteArray::number(i % 50) + "</value></Data></ExtendedData><Point><coordinates>"
            + QByteArray::number(-20 + (i % 400) * 0.1, 'f', 1) + ","
            + QByteArray::number(30 + (i / 400) * 0.1, 'f', 1) + "</coordinates></Point></Placemark>\n";
    }
    return kml + "</Folder></Document></kml>\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogrinfo.isEmpty()) {
        std::fprintf(stderr, "ogrinfo (gdal-bin) is missing\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("places.kml"));
    QFile file(path);
    const QByteArray kml = kmlDocument();
    // A short write counts as a failure too, as write() returns the number of bytes it took, or
    // -1.
    if (!file.open(QIODevice::WriteOnly) || file.write(kml) != kml.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // Closing flushes the buffered bytes, so that ogrinfo, a separate process, finds the whole
    // document.
    file.close();

    // Times are in microseconds; -1 means that no run has been timed yet.
    qint64 oursBest = -1;
    int oursCount = 0;
    QString oursExtent;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto dataset = std::make_shared<KmlDatasetImpl>(QUrl::fromLocalFile(path));
        QEventLoop loop;
        // Connected before load() so that the signal finds its receiver; quit() only ends a loop
        // that is already running, so doneLoading has to arrive during exec().
        QObject::connect(dataset.get(), &LoadableImpl::doneLoading, &loop, &QEventLoop::quit);
        dataset->load();
        loop.exec();
        // Taken before the counting and the extent below, which stay out of the time.
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        if (dataset->loadError()) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(dataset->loadError()->message()));
            return 1;
        }
        oursBest = oursBest < 0 ? elapsed : qMin(oursBest, elapsed);
        oursCount = 0;
        // The document's Folder is a node as well, so the type decides what counts.
        for (const auto &node : dataset->allNodes())
            oursCount
                += node->kmlNodeType() == Qelvo::TerrikRuntime::KmlNodeType::KmlNodeTypeKmlPlacemark ? 1 : 0;
        const auto extent = KmlContainerImpl::unionExtent(dataset->rootNodes());
        // Written as ogrinfo writes its Extent line, with six decimals, because the two are
        // compared as text.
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
        timer.start();
        QProcess process;
        // OGR_SKIP leaves out GDAL's other KML driver, so that LIBKML opens the file. The time
        // includes starting the process.
        process.start(ogrinfo,
            { QStringLiteral("--config"), QStringLiteral("OGR_SKIP"), QStringLiteral("KML"),
                QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), path });
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "ogrinfo failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        peerBest = peerBest < 0 ? elapsed : qMin(peerBest, elapsed);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        // ogrinfo prints one count per layer, so the counts are added up.
        peerCount = 0;
        auto counts = QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).globalMatch(output);
        while (counts.hasNext())
            peerCount += counts.next().captured(1).toInt();
        // Takes the first layer's extent, enough for a document with one folder. Without a match
        // the text is empty and the comparison at the end fails.
        peerExtent = QRegularExpression(QStringLiteral("Extent: (\\([^\\n]*\\))")).match(output).captured(1);
    }

    std::printf("KML document of %d placemarks, best of %d runs\n", placemarkCount, runs);
    std::printf("  mapping core KML dataset: %8lld us, %d placemarks, extent %s\n", oursBest, oursCount,
        qPrintable(oursExtent));
    std::printf("  ogrinfo -al -so (LIBKML): %8lld us, %d placemarks, extent %s\n", peerBest, peerCount,
        qPrintable(peerExtent));
    std::printf("  ratio (time ours / ogrinfo): %.2f (aim: at most 1.5, lower is faster)\n",
        double(oursBest) / double(peerBest));
    // The values come from the last run of each side. Only they decide the exit code; the ratio is
    // just printed.
    if (oursCount != peerCount || oursExtent != peerExtent) {
        std::fprintf(stderr, "the counts or extents differ\n");
        return 1;
    }
    return 0;
}
