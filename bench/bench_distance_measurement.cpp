// The location distance measurement against GeographicLib's GeodSolve on the same 100,000 random pairs of
// WGS 84 points (one seed), in one run: ours as a scene measures (both ends set on one measurement per pair,
// the horizontal distance read, the queued announcements delivered), the peer as one "GeodSolve -i -p 9"
// process reading all pairs from standard input. Prints the milliseconds (median of a few runs, the sides in
// turn), the pairs per second, the ratio of rates ours / peer (aim: at least 1) and how many horizontal
// distances differ from the peer's by 1 mm or more (aim: none).
#include "DistanceImpl.h"
#include "LocationDistanceMeasurementImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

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
    std::uniform_real_distribution<double> heights(-100, 9000);
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    std::vector<std::shared_ptr<PointImpl>> starts, ends;
    QByteArray pairs;
    for (int i = 0; i < kPairs; ++i) {
        const double lat1 = latitudes(random), lon1 = longitudes(random), z1 = heights(random);
        const double lat2 = latitudes(random), lon2 = longitudes(random), z2 = heights(random);
        starts.push_back(std::make_shared<PointImpl>(lon1, lat1, z1, wgs84));
        ends.push_back(std::make_shared<PointImpl>(lon2, lat2, z2, wgs84));
        pairs += QByteArray::number(lat1, 'g', 17) + ' ' + QByteArray::number(lon1, 'g', 17) + ' '
            + QByteArray::number(lat2, 'g', 17) + ' ' + QByteArray::number(lon2, 'g', 17) + '\n';
    }
    std::vector<double> ours(kPairs);
    std::vector<double> oursMs, peerMs;
    QByteArray answers;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        {
            LocationDistanceMeasurementImpl measurement;
            for (int i = 0; i < kPairs; ++i) {
                measurement.setStartLocation(starts[size_t(i)]);
                measurement.setEndLocation(ends[size_t(i)]);
                ours[size_t(i)] = measurement.horizontalDistance()->value();
            }
            QCoreApplication::processEvents();
        }
        oursMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QProcess peer;
        peer.start(
            QStringLiteral("GeodSolve"), { QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9") });
        peer.write(pairs);
        peer.closeWriteChannel();
        if (!peer.waitForFinished(-1) || peer.exitCode() != 0) {
            std::fprintf(stderr, "GeodSolve (geographiclib-tools) did not run\n");
            return 1;
        }
        answers = peer.readAllStandardOutput();
        peerMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    const QList<QByteArray> lines = answers.split('\n');
    int differing = 0;
    int compared = 0;
    for (int line = 0; line < kPairs && line < lines.size(); ++line) {
        const QList<QByteArray> words = lines.at(line).simplified().split(' ');
        if (std::abs(words.value(2).toDouble() - ours[size_t(line)]) >= 0.001)
            ++differing;
        ++compared;
    }
    const double oursMedian = median(oursMs), peerMedian = median(peerMs);
    std::printf(
        "distance measurement: %d pairs, ours %.1f ms (%.0f pairs/s), GeodSolve %.1f ms (%.0f pairs/s)\n",
        kPairs, oursMedian, kPairs / oursMedian * 1000, peerMedian, kPairs / peerMedian * 1000);
    std::printf(
        "rate ratio ours / GeodSolve: %.2f (aim >= 1); %d of %d horizontal distances differ by 1 mm or "
        "more (aim 0)\n",
        peerMedian / oursMedian, differing, compared);
    return 0;
}
