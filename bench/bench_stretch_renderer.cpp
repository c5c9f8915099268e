// A min-max stretch of a 4096 x 4096 Float32 GeoTIFF to 8 bits: the mapping core (reading through its GDAL
// door, then the stretch renderer's band stretch) against gdal_translate -scale <min> <max> 0 255 -ot Byte
// on the same file. Prints megapixels per second of both, the ratio (aim: at least 0.5) and how many
// values differ by more than one level.
#include "BenchRasterFixture.h"
#include "GdalAccess.h"
#include "RasterStretch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

constexpr int Side = 4096;

bool writeFixture(const QString &path)
{
    const double transform[6] = { 0, 1, 0, Side, 0, -1 };
    return writeFloat32Fixture(path, Side, transform, [](int x, int y) {
        return std::sin(x * 0.003) * 400.0 + std::cos(y * 0.002) * 250.0 + (x ^ y) % 97;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("float32.tif"));
    if (!writeFixture(input)) {
        out << "cannot write the fixture\n";
        return 1;
    }
    const double megapixels = double(Side) * Side / 1e6;

    // Ours: read and stretch, as a stretch renderer does for a layer.
    QGVImpl::RasterContent content;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!QGVImpl::GdalAccess::read(input, &content, &error)) {
        out << "read failed: " << error << "\n";
        return 1;
    }
    const auto statistics = QGVImpl::RasterBandStatistics::compute(content.bands.at(0), false);
    const auto stretch = QGVImpl::BandStretch::linear(statistics.min, statistics.max, 1.0);
    const QByteArray ours = stretch.applyAll(content.bands.at(0));
    const double oursSeconds = timer.nsecsElapsed() / 1e9;

    // GDAL's: the same range, written as bytes.
    const QString output = dir.filePath(QStringLiteral("byte.tif"));
    timer.restart();
    QProcess translate;
    translate.start(QStringLiteral("gdal_translate"),
        { QStringLiteral("-q"), QStringLiteral("-scale"), QString::number(statistics.min, 'g', 17),
            QString::number(statistics.max, 'g', 17), QStringLiteral("0"), QStringLiteral("255"),
            QStringLiteral("-ot"), QStringLiteral("Byte"), input, output });
    if (!translate.waitForFinished(600000) || translate.exitCode() != 0) {
        out << "gdal_translate failed\n";
        return 1;
    }
    const double gdalSeconds = timer.nsecsElapsed() / 1e9;

    QGVImpl::RasterContent theirs;
    if (!QGVImpl::GdalAccess::read(output, &theirs, &error)) {
        out << "cannot read gdal_translate's output: " << error << "\n";
        return 1;
    }
    qint64 differing = 0;
    const auto &cells = theirs.bands.at(0).cells;
    for (int i = 0; i < cells.size(); ++i) {
        if (std::abs(int(uchar(ours.at(i))) - int(cells.at(i))) > 1)
            ++differing;
    }
    const double oursRate = megapixels / oursSeconds;
    const double gdalRate = megapixels / gdalSeconds;
    out << QStringLiteral("stretch renderer: %1 MP/s (%2 s)\n")
               .arg(oursRate, 0, 'f', 1)
               .arg(oursSeconds, 0, 'f', 3);
    out << QStringLiteral("gdal_translate:   %1 MP/s (%2 s)\n")
               .arg(gdalRate, 0, 'f', 1)
               .arg(gdalSeconds, 0, 'f', 3);
    out << QStringLiteral("ratio: %1 (aim >= 0.5)\n").arg(oursRate / gdalRate, 0, 'f', 2);
    out << QStringLiteral("values differing by more than 1: %1 of %2\n").arg(differing).arg(cells.size());
    return differing == 0 ? 0 : 2;
}
