// Coordinate conversion against GeoConvert (GeographicLib) on the same seeded random points, polar
// caps included, in one run:
// - UniversalGrid::convert against GeoConvert -u -p 6 (UTM/UPS);
// - MGRS::convert at 1 m against GeoConvert -m -p 0;
// - MGRS::parse of those references against GeoConvert -n -p 6 (polar references are left out: we
//   do not read them);
// - Coordinate::parse of GeoConvert -: texts against plain GeoConvert reading them (fewer points).
// GeoConvert's figure is its whole run over a file of the points, process start included; ours is the
// conversions in this process. Prints points per second both ways, the ratio, then the agreement.
//   bench_coordinates [POINTS]      (default 1,000,000)
#include "Coordinate.h"
#include "MGRS.h"
#include "UniversalGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Upper limit for the degree text comparison; a smaller count on the command line uses all its
// points.
constexpr int kDegreePoints = 50000;

struct Point
{
    double latitude;
    double longitude;
};

// Plain decimals without an exponent. Ten places are about 0.01 mm on the ground, so the rounding
// of the peer's input hardly shows in the agreement figures, although our side converts the
// unrounded doubles.
QString fixed(double value)
{
    return QString::number(value, 'f', 10);
}

// Ends the last line with a newline too, so the file holds one complete line for each entry.
bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return true;
}

// Runs GeoConvert over a file; its output lines and the seconds the whole run took.
QStringList runPeer(const QString &program, const QStringList &arguments, const QString &input,
    const QString &output, double &seconds)
{
    // Both streams are tied to files, so the data does not pass through this process while the
    // clock runs.
    QProcess process;
    process.setStandardInputFile(input);
    process.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    // Read before the output file is opened, so loading and splitting the answers is not charged
    // to the peer.
    seconds = timer.nsecsElapsed() / 1e9;
    QFile file(output);
    // A failed run gives an empty list. Callers compare the number of lines with the number of
    // points before they look at the agreement.
    if (process.exitCode() != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Takes seconds and prints rates. The ratio of rates (count / ours) / (count / peer) shortens to
// peer / ours, so 0.5 s against 2 s prints 4.00. Without a peer its time stays 0, hence the early
// return before any division by it.
void printRates(const char *what, int count, double ours, double peer, bool hasPeer)
{
    if (!hasPeer) {
        std::printf("%-22s %9d points  ours %12.0f /s\n", what, count, count / ours);
        return;
    }
    std::printf("%-22s %9d points  ours %12.0f /s  GeoConvert %12.0f /s  ratio (ours / GeoConvert) %6.2f\n",
        what, count, count / ours, count / peer, peer / ours);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.Sql*=false"));
    // Text that is not a number converts to 0 and becomes 1, so there is at least one point to
    // divide by.
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("GeoConvert"));
    const bool hasPeer = !program.isEmpty();
    if (!hasPeer)
        std::printf("GeoConvert not found (package geographiclib-tools): our figures only\n");

    QTemporaryDir folder;
    // The fixed seed gives the same points in each run with the same count.
    QRandomGenerator random(20261214);
    std::vector<Point> points(static_cast<std::size_t>(count));
    QStringList lines;
    lines.reserve(count);
    for (Point &p : points) {
        // Latitudes fall in -90 up to but not including 90, longitudes in -180 up to but not
        // including 180. The spread is even in degrees and not in area, so about 9 % of the points
        // (16 of 180 degrees) lie in the polar zones north of 84 or south of -80.
        p = { random.bounded(180.0) - 90, random.bounded(360.0) - 180 };
        lines << fixed(p.latitude) + QLatin1Char(' ') + fixed(p.longitude);
    }
    const QString pointsFile = folder.filePath(QStringLiteral("points.txt"));
    writeLines(pointsFile, lines);

    // UTM/UPS.
    struct Grid
    {
        int zone;
        double easting;
        double northing;
    };
    // Sized before the clock starts, so its allocation is not measured; reading the three values
    // out of each result map is.
    std::vector<Grid> grids(points.size());
    const double oursGrid = timed([&] {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QVariantMap grid
                = UniversalGrid::convert(QGeoCoordinate(points[i].latitude, points[i].longitude), {});
            grids[i] = { grid.value(QStringLiteral("zone")).toInt(),
                grid.value(QStringLiteral("easting")).toDouble(),
                grid.value(QStringLiteral("northing")).toDouble() };
        }
    });
    double peerGrid = 0;
    const QStringList peerGrids = hasPeer ? runPeer(program, { "-u", "-p", "6" }, pointsFile,
                                      folder.filePath(QStringLiteral("utm.txt")), peerGrid)
                                          : QStringList();
    printRates("UTM/UPS", count, oursGrid, peerGrid, hasPeer);
    // Lines are matched to points by position, which holds only when there is exactly one line for
    // each point.
    if (peerGrids.size() == count) {
        double largest = 0;
        int otherZone = 0;
        for (int i = 0; i < count; ++i) {
            const QStringList parts = peerGrids.at(i).split(QLatin1Char(' '));
            const Grid &grid = grids[std::size_t(i)];
            // The peer writes the zone with a hemisphere letter, so "33n" loses its last character
            // and gives 33. A polar point has the letter alone; what is left is empty and converts
            // to 0, which agrees with a zone of 0 on our side.
            if (parts.value(0).chopped(1).toInt() != grid.zone) {
                ++otherZone;
                // Eastings in different zones count from different meridians, so comparing them
                // would swamp the largest difference. Such points are only counted.
                continue;
            }
            largest = std::max({ largest, std::abs(grid.easting - parts.value(1).toDouble()),
                std::abs(grid.northing - parts.value(2).toDouble()) });
        }
        std::printf("  agreement: largest easting/northing difference %.6f m; %d points in another zone\n",
            largest, otherZone);
    }

    // MGRS at 1 m.
    QStringList references;
    references.reserve(count);
    const double oursMgrs = timed([&] {
        for (const Point &p : points)
            references << MGRS::convert(QGeoCoordinate(p.latitude, p.longitude), {})
                              .value(QStringLiteral("text"))
                              .toString();
    });
    double peerMgrs = 0;
    const QStringList peerReferences = hasPeer ? runPeer(program, { "-m", "-p", "0" }, pointsFile,
                                           folder.filePath(QStringLiteral("mgrs.txt")), peerMgrs)
                                               : QStringList();
    printRates("MGRS", count, oursMgrs, peerMgrs, hasPeer);
    // The references are compared as whole strings, so a single digit of difference counts. Up to
    // five differing ones are kept as examples with their input point.
    if (peerReferences.size() == count) {
        int equal = 0;
        QStringList differing;
        for (int i = 0; i < count; ++i) {
            if (references.at(i) == peerReferences.at(i))
                ++equal;
            else if (differing.size() < 5)
                differing << lines.at(i) + QStringLiteral(": ") + references.at(i) + QStringLiteral(" / ")
                        + peerReferences.at(i);
        }
        std::printf("  agreement: %.4f%% of the references equal\n", 100.0 * equal / count);
        for (const QString &line : qAsConst(differing))
            std::printf("    differs (ours / GeoConvert) at %s\n", qPrintable(line));
    }

    // MGRS references read back, UTM ones only.
    QStringList utmReferences;
    for (const QString &reference : qAsConst(references)) {
        // UTM references start with the digits of their zone, polar ones with a letter. The size
        // test comes first because at(0) needs a character to be there.
        if (reference.size() > 1 && reference.at(0).isDigit())
            utmReferences << reference;
    }
    const QString referencesFile = folder.filePath(QStringLiteral("references.txt"));
    writeLines(referencesFile, utmReferences);
    // Sized to the filtered list, so from here on an index refers to utmReferences and no longer
    // to points.
    std::vector<QGeoCoordinate> corners(std::size_t(utmReferences.size()));
    const double oursParse = timed([&] {
        QVariantMap result;
        for (int i = 0; i < utmReferences.size(); ++i) {
            MGRS::parse(utmReferences.at(i), result, {});
            corners[std::size_t(i)] = result.value(QStringLiteral("coordinate")).value<QGeoCoordinate>();
        }
    });
    double peerParse = 0;
    // With -n the peer answers with the south-west corner of the square and not its centre. For a
    // 1 m square the two lie about 0.7 m apart, which would otherwise show up as disagreement.
    const QStringList peerCorners = hasPeer ? runPeer(program, { "-n", "-p", "6" }, referencesFile,
                                        folder.filePath(QStringLiteral("corners.txt")), peerParse)
                                            : QStringList();
    printRates("MGRS read", int(utmReferences.size()), oursParse, peerParse, hasPeer);
    if (peerCorners.size() == utmReferences.size()) {
        double largest = 0;
        for (int i = 0; i < utmReferences.size(); ++i) {
            const QStringList parts = peerCorners.at(i).split(QLatin1Char(' '));
            largest = std::max(
                { largest, std::abs(corners[std::size_t(i)].latitude() - parts.value(0).toDouble()),
                    std::abs(corners[std::size_t(i)].longitude() - parts.value(1).toDouble()) });
        }
        std::printf("  agreement: largest latitude/longitude difference %.3g degrees\n", largest);
    }

    // Degree texts as GeoConvert writes them.
    if (!hasPeer)
        return 0;
    // With the default million points this takes the first 50,000, and a count of 2,000 keeps all
    // 2,000.
    const int degreeCount = std::min(count, kDegreePoints);
    const QString degreePointsFile = folder.filePath(QStringLiteral("degree-points.txt"));
    writeLines(degreePointsFile, lines.mid(0, degreeCount));
    // This run only prepares the texts, so its time is dropped; the timed peer run is the one that
    // reads them back.
    double unused = 0;
    const QStringList texts = runPeer(
        program, { "-:", "-p", "1" }, degreePointsFile, folder.filePath(QStringLiteral("dms.txt")), unused);
    const QString textsFile = folder.filePath(QStringLiteral("dms-texts.txt"));
    writeLines(textsFile, texts);
    std::vector<Point> read(std::size_t(texts.size()));
    const double oursDegrees = timed([&] {
        // The parser has to be given somewhere to put an altitude; the value is not looked at.
        double altitude = 0;
        for (int i = 0; i < texts.size(); ++i)
            Coordinate::parse(
                texts.at(i), read[std::size_t(i)].latitude, read[std::size_t(i)].longitude, altitude);
    });
    double peerDegrees = 0;
    const QStringList peerRead = runPeer(
        program, { "-p", "9" }, textsFile, folder.filePath(QStringLiteral("read.txt")), peerDegrees);
    printRates("degrees (DMS text)", int(texts.size()), oursDegrees, peerDegrees, true);
    if (peerRead.size() == texts.size()) {
        double largest = 0;
        for (int i = 0; i < texts.size(); ++i) {
            const QStringList parts = peerRead.at(i).split(QLatin1Char(' '));
            // Both sides read the same texts, so the rounding made in writing them cancels out and
            // only differences in reading remain.
            largest = std::max({ largest, std::abs(read[std::size_t(i)].latitude - parts.value(0).toDouble()),
                std::abs(read[std::size_t(i)].longitude - parts.value(1).toDouble()) });
        }
        std::printf("  agreement: largest latitude/longitude difference %.3g degrees\n", largest);
    }
    return 0;
}
