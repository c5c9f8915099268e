// The geometry engine's distanceGeodetic against GeographicLib's GeodSolve on the same 100,000 random pairs
// of WGS 84 points (one seed), in one run: ours as the engine takes them (point values, unit objects), the
// peer as one "GeodSolve -i -p 9" process reading all pairs from a file and writing to another. Prints the
// milliseconds (median of a few runs, the sides in turn), the pairs per second, the ratio of rates
// ours / peer (aim: at least 1) and the largest difference of the distances (aim: under 1e-6 m).
#include "AngularUnitImpl.h"
#include "GeodeticDistanceResultImpl.h"
#include "GeometryEngineImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kPairs = 100000;
constexpr int kRuns = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using namespace QGVImpl;
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> latitudes(-89.9, 89.9);
    std::uniform_real_distribution<double> longitudes(-180, 180);
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    std::vector<std::shared_ptr<PointImpl>> starts, ends;
    QTemporaryDir folder;
    const QString input = folder.filePath(QStringLiteral("pairs.txt"));
    const QString output = folder.filePath(QStringLiteral("distances.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QTextStream stream(&file);
        stream.setRealNumberPrecision(17);
        for (int i = 0; i < kPairs; ++i) {
            const double lat1 = latitudes(random), lon1 = longitudes(random);
            const double lat2 = latitudes(random), lon2 = longitudes(random);
            starts.push_back(std::make_shared<PointImpl>(lon1, lat1, wgs84));
            ends.push_back(std::make_shared<PointImpl>(lon2, lat2, wgs84));
            stream << lat1 << ' ' << lon1 << ' ' << lat2 << ' ' << lon2 << '\n';
        }
    }
    const auto metres = std::make_shared<LinearUnitImpl>(9001);
    const auto degrees = std::make_shared<AngularUnitImpl>(9102);
    GeometryEngineImpl *engine = GeometryEngineImpl::instance();
    std::vector<double> ours(kPairs);
    std::vector<double> oursMs, peerMs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kPairs; ++i) {
            ours[size_t(i)] = engine
                                  ->distanceGeodetic(starts[size_t(i)], ends[size_t(i)], metres, degrees,
                                      Qelvo::TerrikRuntime::GeodeticCurveType::GeodeticCurveTypeGeodesic)
                                  ->distance();
        }
        oursMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QProcess peer;
        peer.setStandardInputFile(input);
        peer.setStandardOutputFile(output);
        peer.start(
            QStringLiteral("GeodSolve"), { QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9") });
        if (!peer.waitForFinished(-1) || peer.exitCode() != 0) {
            std::fprintf(stderr, "GeodSolve (geographiclib-tools) did not run\n");
            return 1;
        }
        peerMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    QFile answers(output);
    if (!answers.open(QIODevice::ReadOnly))
        return 1;
    double largest = 0;
    int line = 0;
    while (!answers.atEnd() && line < kPairs) {
        const QList<QByteArray> words = answers.readLine().simplified().split(' ');
        largest = std::max(largest, std::abs(words.value(2).toDouble() - ours[size_t(line)]));
        ++line;
    }
    const double oursMedian = median(oursMs), peerMedian = median(peerMs);
    std::printf("distanceGeodetic: %d pairs, ours %.1f ms (%.0f pairs/s), GeodSolve %.1f ms (%.0f pairs/s)\n",
        kPairs, oursMedian, kPairs / oursMedian * 1000, peerMedian, kPairs / peerMedian * 1000);
    std::printf("rate ratio ours / GeodSolve: %.2f (aim >= 1); largest difference %.3g m over %d answers "
                "(aim < 1e-6)\n",
        peerMedian / oursMedian, largest, line);
    return 0;
}
