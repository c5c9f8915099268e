// The hillshade of a 4096 x 4096 Float32 DEM (altitude 45, azimuth 315, z 1): the mapping core (reading
// through its GDAL door, then the hillshade renderer's shades) against gdaldem hillshade on the same file.
// Prints milliseconds per megapixel of both, the ratio (aim: ours within 1.5 times gdaldem's time) and the
// largest difference inside the border.
#include "BenchRasterFixture.h"
#include "GdalAccess.h"
#include "RasterRendererImpl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

constexpr int HillshadeSide = 4096;

bool writeDem(const QString &path)
{
    const double transform[6] = { 500000, 10, 0, 4000000, 0, -10 };
    return writeFloat32Fixture(path, HillshadeSide, transform, [](int x, int y) {
        return std::sin(x * 0.01) * 300.0 + std::cos(y * 0.013) * 200.0 + (x * 7 + y * 3) % 23;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("dem.tif"));
    if (!writeDem(input)) {
        out << "cannot write the fixture\n";
        return 1;
    }
    const double megapixels = double(HillshadeSide) * HillshadeSide / 1e6;

    // Ours: read and shade, as a hillshade renderer does for a layer.
    QGVImpl::RasterContent content;
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (!QGVImpl::GdalAccess::read(input, &content, &error)) {
        out << "read failed: " << error << "\n";
        return 1;
    }
    QGVImpl::HillshadeRendererImpl renderer;
    const QByteArray ours = renderer.shades(content);
    const double oursMs = timer.nsecsElapsed() / 1e6;

    const QString output = dir.filePath(QStringLiteral("hillshade.tif"));
    timer.restart();
    QProcess gdaldem;
    gdaldem.start(QStringLiteral("gdaldem"),
        { QStringLiteral("hillshade"), QStringLiteral("-q"), QStringLiteral("-alt"), QStringLiteral("45"),
            QStringLiteral("-az"), QStringLiteral("315"), QStringLiteral("-z"), QStringLiteral("1"), input,
            output });
    if (!gdaldem.waitForFinished(600000) || gdaldem.exitCode() != 0) {
        out << "gdaldem failed\n";
        return 1;
    }
    const double gdalMs = timer.nsecsElapsed() / 1e6;

    QGVImpl::RasterContent theirs;
    if (!QGVImpl::GdalAccess::read(output, &theirs, &error)) {
        out << "cannot read gdaldem's output: " << error << "\n";
        return 1;
    }
    int largest = 0;
    const auto &cells = theirs.bands.at(0).cells;
    for (int y = 1; y < HillshadeSide - 1; ++y) {
        for (int x = 1; x < HillshadeSide - 1; ++x) {
            const int i = y * HillshadeSide + x;
            largest = qMax(largest, std::abs(int(uchar(ours.at(i))) - int(cells.at(i))));
        }
    }
    out << QStringLiteral("hillshade renderer: %1 ms/MP (%2 ms)\n")
               .arg(oursMs / megapixels, 0, 'f', 2)
               .arg(oursMs, 0, 'f', 0);
    out << QStringLiteral("gdaldem hillshade:  %1 ms/MP (%2 ms)\n")
               .arg(gdalMs / megapixels, 0, 'f', 2)
               .arg(gdalMs, 0, 'f', 0);
    out << QStringLiteral("ratio: %1 (aim <= 1.5)\n").arg(oursMs / gdalMs, 0, 'f', 2);
    out << QStringLiteral("largest difference inside the border: %1\n").arg(largest);
    return largest <= 2 ? 0 : 2;
}
