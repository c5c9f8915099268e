/*
 * Draws small generated rasters with the hillshade, colormap, RGB and blend renderers and checks
 * the pixels. A test writes a formula's values as grid text, has gdal_translate make a GeoTIFF of
 * it, loads that and renders the loaded raster. For the first three renderers a GDAL tool draws
 * from the same file, and its output is read back as bands of cells to compare with; the blend is
 * checked against arithmetic on the renderer's own shades. The files share one temporary folder,
 * so a name used twice is overwritten. Without the GDAL tools the whole run is skipped.
 */
#include "ColorRampImpl.h"
#include "ColormapImpl.h"
#include "GdalAccess.h"
#include "RasterImpl.h"
#include "RasterRendererImpl.h"
#include "StretchParametersImpl.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace QGVImpl;

namespace {

// True only for a program that started, ended within 60 seconds, did not crash and returned 0. The
// exit status is checked before the code because the code means nothing after a crash.
bool runPeer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// An ASCII grid turned into a GeoTIFF of the given cell type by gdal_translate.
QString gridToTiff(const QTemporaryDir &dir, const QString &name, const QByteArray &grid, const QString &type)
{
    const QString ascii = dir.filePath(name + QStringLiteral(".asc"));
    QFile file(ascii);
    // A short write counts as a failure too, so gdal_translate is not handed half a grid. Callers
    // see the failure as an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(grid) != grid.size())
        return QString();
    // Closing flushes the text to disk; the child process would otherwise find an incomplete file.
    file.close();
    const QString tiff = dir.filePath(name + QStringLiteral(".tif"));
    return runPeer(QStringLiteral("gdal_translate"),
               { QStringLiteral("-q"), QStringLiteral("-ot"), type, QStringLiteral("-of"),
                   QStringLiteral("GTiff"), ascii, tiff })
        ? tiff
        : QString();
}

// Builds a square ASCII grid by calling value(x, y) cell by cell. Row y = 0 is written first and
// is therefore the northern edge, as in the image. Nine significant digits are enough to bring a
// 32-bit float back unchanged.
QByteArray gridText(int size, double cellSize, const std::function<double(int, int)> &value)
{
    QByteArray text = QStringLiteral("ncols %1\nnrows %1\nxllcorner 1000\nyllcorner 2000\ncellsize %2\n")
                          .arg(size)
                          .arg(cellSize)
                          .toUtf8();
    for (int y = 0; y < size; ++y) {
        QStringList row;
        for (int x = 0; x < size; ++x)
            row.append(QString::number(value(x, y), 'g', 9));
        text += row.join(QLatin1Char(' ')).toUtf8() + '\n';
    }
    return text;
}

// Gives a raster that has finished loading, or null on a timeout or a failed load. The spy's wait
// counts signals that arrive while it waits, so this relies on doneLoading being delivered through
// the event loop after load() has returned.
std::shared_ptr<RasterImpl> loadedRaster(const QString &path)
{
    auto raster = std::make_shared<RasterImpl>(path);
    QSignalSpy done(raster.get(), &RasterImpl::doneLoading);
    raster->load();
    if (!done.wait(30000) || raster->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    return raster;
}

// A failed read is just a warning here and the content is returned as it stands, so callers
// compare the width or the number of bands before they index cells.
RasterContent readPeerOutput(const QString &path)
{
    RasterContent content;
    QString error;
    if (!GdalAccess::read(path, &content, &error))
        qWarning() << "cannot read" << path << error;
    return content;
}

} // namespace

class tst_RasterRenderers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the tests, and a skip here skips them as well.
    void initTestCase()
    {
        for (const char *peer : { "gdal_translate", "gdaldem", "gdalbuildvrt" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(peer)).isEmpty())
                QSKIP("gdal-bin's gdal_translate, gdaldem and gdalbuildvrt make and check the drawings");
        }
        QVERIFY(m_dir.isValid());
    }

    // Same DEM, same light: within 2 levels of gdaldem inside the border; the border is transparent.
    void hillshadeMatchesGdaldem_data()
    {
        // Columns are in degrees for the two angles and a plain factor for z.
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("z");
        QTest::newRow("defaults") << 45.0 << 315.0 << 1.0;
        // Differs from the first row in all three values, so an ignored setting or swapped angles
        // would show up as a large difference.
        QTest::newRow("low light from the south, exaggerated") << 20.0 << 180.0 << 3.0;
    }

    // Hands the same GeoTIFF and light to gdaldem and to the renderer, then compares grey levels
    // cell by cell. The files are made anew for each data row, under the same names.
    void hillshadeMatchesGdaldem()
    {
        QFETCH(double, altitude);
        QFETCH(double, azimuth);
        QFETCH(double, z);
        // Two waves and a twisted ramp give slopes of varying steepness and direction. The cell
        // size of 10 enters the slope as well, so a renderer that took cells as one unit wide
        // would differ.
        const QString dem = gridToTiff(m_dir, QStringLiteral("dem"),
            gridText(64, 10.0,
                [](int x, int y) { return 50 * std::sin(x / 7.0) + 30 * std::cos(y / 5.0) + x * y / 20.0; }),
            QStringLiteral("Float32"));
        QVERIFY(!dem.isEmpty());
        const QString peer = m_dir.filePath(QStringLiteral("hillshade.tif"));
        QVERIFY(runPeer(QStringLiteral("gdaldem"),
            { QStringLiteral("hillshade"), QStringLiteral("-q"), QStringLiteral("-alt"),
                QString::number(altitude), QStringLiteral("-az"), QString::number(azimuth),
                QStringLiteral("-z"), QString::number(z), dem, peer }));
        const RasterContent expected = readPeerOutput(peer);
        // Stops here if gdaldem's file could not be read, before its cells are indexed below.
        QCOMPARE(expected.width, 64);

        const auto raster = loadedRaster(dem);
        QVERIFY(raster);
        HillshadeRendererImpl renderer;
        renderer.setAltitude(altitude);
        renderer.setAzimuth(azimuth);
        renderer.setZFactor(z);
        const QImage image = renderer.render(raster);
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        int worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // A slope needs the eight neighbours of a cell, which the outermost ring lacks, so
                // these pixels are checked for transparency and left out of the comparison.
                if (x == 0 || y == 0 || x == 63 || y == 63) {
                    QCOMPARE(qAlpha(pixel), 0);
                    continue;
                }
                QCOMPARE(qAlpha(pixel), 255);
                QCOMPARE(qRed(pixel), qBlue(pixel));
                // The peer has one band stored row by row: pixel (1, 1) is cell 1 * 64 + 1 = 65.
                // The largest difference is kept rather than failing at once, so the message tells
                // how far off the drawing is.
                worst = qMax(worst, std::abs(qRed(pixel) - int(expected.bands.at(0).cells.at(y * 64 + x))));
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
    }

    // The listed values take gdaldem color-relief -nearest_color_entry -alpha's colours; an invalid colour,
    // values past the list and fractions are transparent.
    void colormapMatchesGdaldem()
    {
        // The cells run through 0 to 5, one more than the last index of the five colours below.
        // For example (1, 0) holds 1, which has the invalid colour, and (2, 1) holds 5, which is
        // past the list.
        const QString tiff = gridToTiff(m_dir, QStringLiteral("classes"),
            gridText(16, 1.0, [](int x, int y) { return (x + 3 * y) % 6; }), QStringLiteral("Byte"));
        QVERIFY(!tiff.isEmpty());
        // The position in the list is the cell value it colours. The last entry is half
        // transparent, so alpha is tested with something other than 0 and 255.
        const QList<QColor> colors { QColor(QStringLiteral("red")), QColor(),
            QColor(QStringLiteral("#00ff00")), QColor(10, 20, 30), QColor(200, 100, 50, 128) };
        QFile table(m_dir.filePath(QStringLiteral("colors.txt")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        for (int i = 0; i < colors.size(); ++i) {
            // The invalid colour gets no line in gdaldem's table, while the numbers of the later
            // entries stay as they are.
            if (colors.at(i).isValid())
                table.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                                .arg(i)
                                .arg(colors.at(i).red())
                                .arg(colors.at(i).green())
                                .arg(colors.at(i).blue())
                                .arg(colors.at(i).alpha())
                                .toUtf8());
        }
        table.close();
        const QString peer = m_dir.filePath(QStringLiteral("relief.tif"));
        QVERIFY(runPeer(QStringLiteral("gdaldem"),
            { QStringLiteral("color-relief"), QStringLiteral("-q"), QStringLiteral("-nearest_color_entry"),
                QStringLiteral("-alpha"), tiff, table.fileName(), peer }));
        const RasterContent expected = readPeerOutput(peer);
        // Red, green, blue and, because of -alpha, a fourth band.
        QCOMPARE(expected.bands.size(), 4);

        const auto raster = loadedRaster(tiff);
        QVERIFY(raster);
        ColormapRendererImpl renderer;
        renderer.setColormap(ColormapImpl::create(colors));
        const QImage image = renderer.render(raster);
        QCOMPARE(image.size(), QSize(16, 16));
        // Walks the cells row by row: cell 35 is pixel (3, 2) and holds (3 + 6) % 6 = 3, so 10,
        // 20, 30 is expected.
        for (int cell = 0; cell < 256; ++cell) {
            const int value = int(raster->content()->bands.at(0).cells.at(cell));
            const QRgb pixel = image.pixel(cell % 16, cell / 16);
            // These two values are not compared with the peer: its nearest-entry rule gives them a
            // neighbouring entry's colour, where the renderer has to leave them transparent.
            if (value == 1 || value >= colors.size()) {
                QCOMPARE(qAlpha(pixel), 0);
                continue;
            }
            const auto peerBand = [&](int band) { return int(expected.bands.at(band).cells.at(cell)); };
            QCOMPARE(qRed(pixel), peerBand(0));
            QCOMPARE(qGreen(pixel), peerBand(1));
            QCOMPARE(qBlue(pixel), peerBand(2));
            QCOMPARE(qAlpha(pixel), peerBand(3));
        }

        // No colormap, or one of three colours: nothing past the list is drawn.
        renderer.setColormap(nullptr);
        // This pixel holds value 0, which the colormap above drew in red.
        QCOMPARE(renderer.render(raster).pixel(0, 0), qRgba(0, 0, 0, 0));
        // Expected warnings are announced before the call that prints them; the test also fails if
        // an announced one never comes.
        QTest::ignoreMessage(QtWarningMsg, "No raster to draw");
        QVERIFY(renderer.render(nullptr).isNull());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The raster is not loaded: ")));
        // Same file as before but load() was not called on this object, so the refusal comes from
        // its load state and not from the path.
        QVERIFY(renderer.render(std::make_shared<RasterImpl>(tiff)).isNull());
    }

    // Bands [2, 1, 0] stretched 20-220 as gdal_translate -b 3 -b 2 -b 1 -scale 20 220 0 255 makes them.
    void rgbMatchesGdalTranslate()
    {
        QStringList bands;
        for (int b = 0; b < 3; ++b) {
            // The shift of 71 per band gives the three bands different values at the same cell, so
            // a wrong band order cannot pass unnoticed.
            bands.append(gridToTiff(m_dir, QStringLiteral("band%1").arg(b),
                gridText(20, 1.0, [b](int x, int y) { return (x * 13 + y * 7 + b * 71) % 256; }),
                QStringLiteral("Byte")));
            QVERIFY(!bands.last().isEmpty());
        }
        const QString vrt = m_dir.filePath(QStringLiteral("rgb.vrt"));
        // With -separate each input becomes a band of its own, in the order of the list: band0
        // turns into GDAL's band 1.
        QVERIFY(runPeer(QStringLiteral("gdalbuildvrt"),
            QStringList { QStringLiteral("-q"), QStringLiteral("-separate"), vrt } + bands));
        const QString tiff = m_dir.filePath(QStringLiteral("rgb.tif"));
        QVERIFY(runPeer(QStringLiteral("gdal_translate"), { QStringLiteral("-q"), vrt, tiff }));
        const QString peer = m_dir.filePath(QStringLiteral("rgb-scaled.tif"));
        // GDAL counts bands from 1 and the renderer from 0, so -b 3 -b 2 -b 1 is the same choice
        // as { 2, 1, 0 }. The scale maps 20 to 0 and 220 to 255, and values outside that range end
        // at 0 or 255 in the Byte output.
        QVERIFY(runPeer(QStringLiteral("gdal_translate"),
            { QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("3"), QStringLiteral("-b"),
                QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("-scale"),
                QStringLiteral("20"), QStringLiteral("220"), QStringLiteral("0"), QStringLiteral("255"),
                QStringLiteral("-ot"), QStringLiteral("Byte"), tiff, peer }));
        const RasterContent expected = readPeerOutput(peer);
        QCOMPARE(expected.bands.size(), 3);

        const auto raster = loadedRaster(tiff);
        QVERIFY(raster);
        RGBRendererImpl renderer;
        renderer.setBandIndexes({ 2, 1, 0 });
        auto parameters = std::make_shared<MinMaxStretchParametersImpl>();
        parameters->setMinValues({ 20, 20, 20 });
        parameters->setMaxValues({ 220, 220, 220 });
        renderer.setStretchParameters(parameters);
        const QImage image = renderer.render(raster);
        QCOMPARE(image.size(), QSize(20, 20));
        int worst = 0;
        for (int cell = 0; cell < 400; ++cell) {
            const QRgb pixel = image.pixel(cell % 20, cell / 20);
            const int channels[3] = { qRed(pixel), qGreen(pixel), qBlue(pixel) };
            for (int c = 0; c < 3; ++c)
                worst = qMax(worst, std::abs(channels[c] - int(expected.bands.at(c).cells.at(cell))));
        }
        // One level is allowed for rounding: 120 maps to exactly 127.5, which may go either way.
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("largest difference %1").arg(worst)));

        // A band the raster lacks draws nothing rather than the wrong band.
        renderer.setBandIndexes({ 0, 1, 3 });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The raster has no band 3 ")));
        QVERIFY(renderer.render(raster).isNull());

        // Brovey pansharpening through GDAL, at the panchromatic raster's size; another kind draws
        // unsharpened.
        const QString panPath = gridToTiff(m_dir, QStringLiteral("pan"),
            gridText(40, 0.5, [](int x, int y) { return 50 + (x * y) % 150; }), QStringLiteral("Byte"));
        QVERIFY(!panPath.isEmpty());
        const auto pan = loadedRaster(panPath);
        QVERIFY(pan);
        // Clears the list with the missing band 3, which would make the next render fail again.
        renderer.setBandIndexes({});
        renderer.setPanchromaticRaster(pan);
        renderer.setPansharpenType(Qelvo::TerrikRuntime::PansharpenType::PansharpenTypeBrovey);
        QCOMPARE(renderer.render(raster).size(), QSize(40, 40));
        renderer.setPansharpenType(Qelvo::TerrikRuntime::PansharpenType::PansharpenTypeIhs);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Only Brovey pansharpening")));
        // Back at the colour raster's own size, which shows that the panchromatic raster was left
        // out.
        QCOMPARE(renderer.render(raster).size(), QSize(20, 20));
    }

    // Grey from the source range, darkened by the elevation's hillshade; listed no-data values vanish.
    void blendShadesTheStretch()
    {
        const QString dem = gridToTiff(m_dir, QStringLiteral("blend-dem"),
            gridText(32, 10.0, [](int x, int y) { return 40 * std::sin(x / 4.0) + 3 * y; }),
            QStringLiteral("Float32"));
        const QString values = gridToTiff(m_dir, QStringLiteral("blend-values"),
            gridText(32, 10.0, [](int x, int y) { return (x + y) % 10; }), QStringLiteral("Byte"));
        const auto elevation = loadedRaster(dem);
        const auto raster = loadedRaster(values);
        // Both grids have 32 by 32 cells of 10 units, so a value and its shade share the same
        // index.
        QVERIFY(elevation && raster);
        BlendRendererImpl renderer;
        renderer.setElevationRaster(elevation);
        renderer.setSourceMinValues({ 0 });
        renderer.setSourceMaxValues({ 9 });
        renderer.setNoDataValues({ 5 });
        const QImage image = renderer.render(raster);
        // The renderer's own shades serve as reference, so this test covers how grey and shade are
        // combined, not the hillshade itself. There is one byte per elevation cell, row by row.
        const QByteArray shades = renderer.shades(*elevation->content());
        QCOMPARE(image.size(), QSize(32, 32));
        // Leaves out the outermost ring, where a shade has no full neighbourhood.
        for (int y = 1; y < 31; ++y) {
            for (int x = 1; x < 31; ++x) {
                const int value = (x + y) % 10;
                const QRgb pixel = image.pixel(x, y);
                if (value == 5) {
                    QCOMPARE(qAlpha(pixel), 0);
                    continue;
                }
                const double grey = value * 255.0 / 9.0;
                // The cast to uchar matters where char is signed: shades above 127 would otherwise
                // turn negative.
                const double shade = uchar(shades.at(y * 32 + x)) / 255.0;
                // For value 3 the grey is 3 * 255 / 9 = 85; under a shade byte of 128 it becomes
                // 85 * 128 / 255, about 42.7, and the drawn red may differ by one level.
                QVERIFY(std::abs(qRed(pixel) - grey * shade) <= 1.0);
            }
        }
        // With a ramp, the colour comes from the ramp before shading.
        renderer.setColorRamp(ColorRampImpl::colorRampElevation());
        // Pixel (4, 5) holds 9, the top of the source range, so its colour is the ramp's at
        // position 1.0. Its shade is the one computed earlier at index 164.
        const QRgb top = renderer.render(raster).pixel(4, 5);
        const QRgb ramp = ColorRampImpl::colorRampElevation()->colorAt(1.0);
        const double shade = uchar(shades.at(5 * 32 + 4)) / 255.0;
        QVERIFY(std::abs(qRed(top) - qRed(ramp) * shade) <= 1.0);
    }

private:
    QTemporaryDir m_dir;
};

// The guiless main creates no GUI application, so the tests run without a display; QImage works
// without one.
QTEST_GUILESS_MAIN(tst_RasterRenderers)
#include "tst_rasterrenderers.moc"
