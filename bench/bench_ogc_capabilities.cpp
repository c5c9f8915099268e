// WMS capabilities of 5,000 layers (version 1.1.1, generated) read by the mapping core's reader into the
// service's descriptions, by owslib (python3-owslib, the parse timed inside Python) and by gdalinfo's WMS
// driver (gdal-bin, the whole program against the local test peer over HTTP). Rates in layers a second;
// the aim is at least owslib's rate.
#include "OgcCapabilities.h"
#include "WmsLayerInfoImpl.h"
#include "WmsServiceInfoImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace QGVImpl;

namespace {

// Counts only the layers that have a name; the root layer around them comes on top. All three
// rates divide by this constant and not by the number of layers a reader found, so the printed
// count is what shows whether a reader saw them all.
constexpr int layerCount = 5000;
// The shortest of these runs is reported for each reader. The Python script gets the number as its
// second argument, so both sides take the best of equally many.
constexpr int runs = 5;

// Builds one unnamed root layer holding layerCount named children. The root declares two reference
// systems and a world box, and each child adds its own, so a reader has both inherited and local
// values to handle.
QByteArray document()
{
    QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WMT_MS_Capabilities version=\"1.1.1\">\n"
          "<Service><Name>OGC:WMS</Name><Title>Generated</Title>"
          "<OnlineResource xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"http://127.0.0.1/\"/>"
          "</Service>\n<Capability><Request><GetMap><Format>image/png</Format><Format>image/jpeg</Format>"
          "<DCPType><HTTP><Get><OnlineResource xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
          "xlink:href=\"http://127.0.0.1/wms?\"/></Get></HTTP></DCPType></GetMap></Request>\n"
          "<Layer><Title>Root</Title><SRS>EPSG:4326</SRS><SRS>EPSG:3857</SRS>"
          "<LatLonBoundingBox minx=\"-180\" miny=\"-90\" maxx=\"180\" maxy=\"90\"/>\n";
    for (int i = 0; i < layerCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The values vary with i but stay in range: for i = 61 the child is layer61 with
        // EPSG:32602 and a box from -119 to -109. The largest remainder, 299, gives 119 to 129, so
        // no box crosses the 180 degree meridian.
        xml += "<Layer queryable=\"1\"><Name>layer" + n + "</Name><Title>Layer " + n
            + "</Title><Abstract>Layer number " + n
            + " of the generated service.</Abstract><KeywordList><Keyword>k" + n
            + "</Keyword><Keyword>generated</Keyword>"
            + "</KeywordList><SRS>EPSG:" + QByteArray::number(32601 + i % 60)
            + "</SRS><LatLonBoundingBox minx=\"" + QByteArray::number(-180 + i % 300)
            + "\" miny=\"-10\" maxx=\"" + QByteArray::number(-170 + i % 300)
            + "\" maxy=\"10\"/><Style><Name>default</Name><Title>Default</Title></Style></Layer>\n";
    }
    return xml + "</Layer></Capability></WMT_MS_Capabilities>\n";
}

// Walks the layer tree depth first. A layer without a name adds 0 but its children are still
// visited, so the generated document gives 5000 and not 5001.
int countLayers(const QList<std::shared_ptr<WmsLayerInfoImpl>> &layers)
{
    int count = 0;
    for (const auto &layer : layers)
        count += (layer->name().isEmpty() ? 0 : 1) + countLayers(layer->sublayerInfos());
    return count;
}

// The file is read and the modules are imported before the clock starts, and passing xml makes
// owslib parse those bytes instead of requesting the URL. The answer is one line, microseconds and
// layer count with a space between, which main splits; another print to standard output would
// break that.
const char *const owslibScript = R"(
import sys, time
from owslib.wms import WebMapService
data = open(sys.argv[1], 'rb').read()
best = None
for run in range(int(sys.argv[2])):
    start = time.perf_counter()
    wms = WebMapService('http://127.0.0.1/wms', version='1.1.1', xml=data)
    layers = len(wms.contents)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(int(best * 1e6), layers)
)";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray xml = document();
    const QString path = dir.filePath(QStringLiteral("capabilities.xml"));
    QFile file(path);
    // The file is for the peers, which run as separate processes; our reader takes the same bytes
    // from memory. A short write counts as a failure, as the peers would otherwise read a
    // truncated document.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.close();

    // -1 stands for no run yet, so the first time is taken as it is and later ones only when
    // shorter.
    qint64 oursBest = -1;
    int oursLayers = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A fresh object for each run, so that no run starts from what an earlier one filled in.
        WmsCapabilities capabilities;
        QString error;
        if (!OgcCapabilities::readWms(xml, &capabilities, &error)) {
            std::fprintf(stderr, "our reader failed: %s\n", qPrintable(error));
            return 1;
        }
        // Building the service's descriptions belongs to the measured time. The clock is read
        // right after it, before countLayers walks the tree.
        const auto info = std::make_shared<WmsServiceInfoImpl>(capabilities);
        const qint64 micros = timer.nsecsElapsed() / 1000;
        oursLayers = countLayers(info->layerInfos());
        oursBest = oursBest < 0 ? micros : std::min(oursBest, micros);
    }
    // Layers per microsecond scaled to seconds: a best run of 50,000 us gives 5000 * 1e6 / 50,000
    // = 100,000 layers/s.
    const double oursRate = layerCount * 1e6 / double(oursBest);
    std::printf("WMS 1.1.1 capabilities of %d layers (%d KiB), best of %d\n", layerCount,
        int(xml.size() / 1024), runs);
    std::printf("  our reader:  %8lld us, %d layers, %.0f layers/s\n", static_cast<long long>(oursBest),
        oursLayers, oursRate);

    QProcess owslib;
    // What follows the script text after -c reaches it as sys.argv[1] and sys.argv[2], so the
    // order is path, then runs.
    owslib.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(owslibScript), path, QString::number(runs) });
    owslib.waitForFinished(300000);
    // Splitting empty output still gives one empty element, so the test for exactly two parts also
    // catches a Python that never started, whose exit code would read as 0.
    const QList<QByteArray> owslibAnswer = owslib.readAllStandardOutput().trimmed().split(' ');
    if (owslib.exitCode() != 0 || owslibAnswer.size() != 2) {
        std::printf(
            "  owslib: not run (python3-owslib missing?) %s\n", owslib.readAllStandardError().constData());
    } else {
        const qint64 micros = owslibAnswer.at(0).toLongLong();
        const double rate = layerCount * 1e6 / double(micros);
        std::printf("  owslib:      %8lld us, %d layers, %.0f layers/s (parse only)\n",
            static_cast<long long>(micros), owslibAnswer.at(1).toInt(), rate);
        std::printf("  ours / owslib rate: %.2f (aim: at least 1)\n", oursRate / rate);
    }

    // A peer that is not installed only drops its comparison: the program still ends with 0, as
    // our own figures are already printed.
    if (QStandardPaths::findExecutable(QStringLiteral("gdalinfo")).isEmpty()) {
        std::printf("  gdalinfo: not installed\n");
        return 0;
    }
    // gdalinfo reads over HTTP only: the test peer serves the file.
    QProcess server;
    // The peer serves the temporary folder, so dir must outlive it. Its first output line is a
    // JSON object whose "main" value is the port; waiting for output therefore also waits until
    // the port can be known.
    server.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(PALLORA_SOURCE_DIR "/tests/servers/httpserver.py"), QStringLiteral("--files"),
            dir.path() });
    if (!server.waitForReadyRead(30000)) {
        std::printf("  gdalinfo: the test peer did not start\n");
        return 0;
    }
    const int port
        = QJsonDocument::fromJson(server.readLine()).object().value(QStringLiteral("main")).toInt();
    qint64 gdalBest = -1;
    int gdalLayers = 0;
    for (int run = 0; run < runs; ++run) {
        // The clock starts before the process does, so program start, the HTTP request and the
        // output are all part of each gdalinfo time.
        QElapsedTimer timer;
        timer.start();
        QProcess gdalinfo;
        gdalinfo.start(QStringLiteral("gdalinfo"),
            { QStringLiteral("WMS:http://127.0.0.1:%1/files/capabilities.xml").arg(port) });
        gdalinfo.waitForFinished(300000);
        const QByteArray out = gdalinfo.readAllStandardOutput();
        const qint64 micros = timer.nsecsElapsed() / 1000;
        // gdalinfo prints each subdataset as a _NAME= and a _DESC= line, so counting one of the
        // two counts each entry once.
        gdalLayers = out.count("_DESC=");
        gdalBest = gdalBest < 0 ? micros : std::min(gdalBest, micros);
    }
    // Ends the peer's standard input and gives it five seconds to exit; if it is still running
    // when main returns, the QProcess destructor kills it.
    server.closeWriteChannel();
    server.waitForFinished(5000);
    const double gdalRate = layerCount * 1e6 / double(gdalBest);
    std::printf("  gdalinfo:    %8lld us, %d layers, %.0f layers/s (program, HTTP included)\n",
        static_cast<long long>(gdalBest), gdalLayers, gdalRate);
    std::printf("  ours / gdalinfo rate: %.2f\n", oursRate / gdalRate);
    return 0;
}
