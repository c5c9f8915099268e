/*
 * Exercises raster loading, the stretch, colour ramps, raster functions, the raster layer and
 * stretch parameters, partly on the core objects and partly through their Qml wrappers. One
 * GeoTIFF is made at the start and read by many of the tests; others write their own fixtures into
 * the same temporary folder. GDAL's command line tools supply fixtures and reference values, so
 * the run is skipped without them. The wrapper tests mostly count signals and compare core objects
 * by pointer, to pin down when a setter notifies, when it is refused and which wrappers share a
 * core object.
 */
#include "ColorRampImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GdalAccess.h"
#include "LayerContentImpl.h"
#include "QmlColorRamp.h"
#include "QmlError.h"
#include "QmlRaster.h"
#include "QmlRasterFactory.h"
#include "QmlRasterFunction.h"
#include "QmlRasterLayer.h"
#include "QmlRasterRenderer.h"
#include "QmlStretchParameters.h"
#include "RasterFunctionImpl.h"
#include "RasterImpl.h"
#include "RasterRendererImpl.h"
#include "RasterStretch.h"
#include "SpatialReferenceImpl.h"
#include "StretchParametersImpl.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace QGVImpl;

namespace {

// A 6 x 4 grid of floats with a no-data cell, as gdal_translate turns it into a GeoTIFF.
const char *const GridText
    = "ncols 6\nnrows 4\nxllcorner 10\nyllcorner 40\ncellsize 0.5\nNODATA_value -9999\n"
      "1 2 3 4 5 6\n"
      "10.5 20 30 40 50 60\n"
      "-3 0 7.25 -9999 100 12\n"
      "5 5 5 5 5 250\n";

// Returns what the program printed, or an empty string on failure. A program that succeeds
// silently looks the same as a failed one, so callers that test for emptiness must not pass
// gdal_translate's -q.
QString runPeer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Both tools are required: gdal_translate makes the fixtures and gdalinfo provides the statistics
// and placements to compare with.
bool havePeers()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gdal_translate")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("gdalinfo")).isEmpty();
}

// The GeoTIFF of a grid text, made by gdal_translate.
QString makeGeoTiff(const QTemporaryDir &dir, const QString &name, const QByteArray &grid)
{
    const QString ascii = dir.filePath(name + QStringLiteral(".asc"));
    QFile file(ascii);
    if (!file.open(QIODevice::WriteOnly) || file.write(grid) != grid.size())
        return QString();
    // The grid has to be on disk before gdal_translate opens it.
    file.close();
    const QString tiff = dir.filePath(name + QStringLiteral(".tif"));
    // Runs the process itself and judges by exit code, since -q prints nothing and runPeer would
    // report that as a failure.
    QProcess process;
    // An ASCII grid's text names no spatial reference, so -a_srs assigns one for the tests that
    // look for it. Float32 keeps 10.5 and 7.25 exact.
    process.start(QStringLiteral("gdal_translate"),
        { QStringLiteral("-q"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:4326"), QStringLiteral("-ot"),
            QStringLiteral("Float32"), QStringLiteral("-of"), QStringLiteral("GTiff"), ascii, tiff });
    return process.waitForFinished(60000) && process.exitCode() == 0 ? tiff : QString();
}

// The cells of an ASCII grid gdal_translate wrote (-9999-free: bytes).
QVector<int> readAsciiGrid(const QString &path)
{
    QFile file(path);
    QVector<int> cells;
    if (!file.open(QIODevice::ReadOnly))
        return cells;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Rows may begin with a space; simplified() removes it, so the first word is not empty.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        bool ok = false;
        words.first().toDouble(&ok);
        // Header lines start with a word such as ncols and are skipped by this test, so the number
        // of header lines does not matter.
        if (!ok)
            continue;
        for (const QString &word : words)
            cells.append(word.toInt());
    }
    return cells;
}

// Picks a number out of gdalinfo's text: for a line KEY=12.5 it skips the key and the equals sign
// and reads up to the line end. It takes the first match, which is enough for a raster with one
// band, and gives NaN when the key is absent.
double statistic(const QString &info, const QString &key)
{
    const int at = info.indexOf(key + QLatin1Char('='));
    if (at < 0)
        return std::nan("");
    return info.mid(at + key.size() + 1).section(QLatin1Char('\n'), 0, 0).toDouble();
}

// A 6 x 4 picture in a new folder of its own, written by Qt in the format its name gives; its path.
QString writePicture(const QTemporaryDir &dir, const QString &folder, const QString &name)
{
    // Makes the folder first, because saving an image does not create one.
    QDir(dir.path()).mkpath(folder);
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 60, 100));
    }
    const QString path = dir.filePath(folder + QLatin1Char('/') + name);
    return image.save(path) ? path : QString();
}

// True only if the whole content was written; the file is closed, and so flushed, when the
// function returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Null means that loading did not end within 30 seconds. A load that ended in failure still
// returns the raster, so callers check loadStatus() themselves and can read the error. The
// function is set before load(), as it takes part in producing the content.
std::shared_ptr<RasterImpl> loaded(
    const QString &path, const std::shared_ptr<RasterFunctionImpl> &function = nullptr)
{
    auto raster = std::make_shared<RasterImpl>(path);
    raster->setRasterFunction(function);
    QSignalSpy done(raster.get(), &RasterImpl::doneLoading);
    raster->load();
    if (!done.wait(30000))
        return nullptr;
    return raster;
}

} // namespace

// Test functions that have a partner ending in _data run once for each row it adds. The fixture in
// m_tiff is made once in initTestCase() and has to keep its cells, because expected numbers in
// several tests are worked out from GridText.
class tst_Rasters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, not just this function.
        if (!havePeers())
            QSKIP("gdal_translate and gdalinfo (gdal-bin) make the fixtures");
        QVERIFY(m_dir.isValid());
        m_tiff = makeGeoTiff(m_dir, QStringLiteral("grid"), GridText);
        QVERIFY(!m_tiff.isEmpty());
    }

    // Loads the fixture through the wrapper and checks cells, extent and reference, then the rule
    // that a loaded raster keeps its path.
    void loadsGeoTiff()
    {
        QmlRaster raster;
        raster.setPath(QUrl::fromLocalFile(m_tiff));
        QCOMPARE(raster.rasterType(), QmlEnums::RasterType::RasterTypeRaster);
        QSignalSpy status(&raster, &QmlRaster::loadStatusChanged);
        raster.load();
        // Runs the event loop while polling, since loading finishes after load() has returned.
        QTRY_COMPARE_WITH_TIMEOUT(raster.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 30000);
        const auto content = raster.rtRasterImplSP()->content();
        QVERIFY(content);
        QCOMPARE(content->width, 6);
        QCOMPARE(content->height, 4);
        QCOMPARE(content->bands.size(), 1);
        QVERIFY(content->bands.at(0).hasNoData);
        // Cells are stored row by row from the top: row 2, column 3 is cell 15, the -9999 in the
        // grid.
        QVERIFY(!content->bands.at(0).isData(content->bands.at(0).cells.at(2 * 6 + 3)));
        // Cell 6 is the first of the second row.
        QCOMPARE(content->bands.at(0).cells.at(6), 10.5f);
        const auto extent = raster.rtRasterImplSP()->extent();
        // The grid starts at (10, 40) and has 6 by 4 cells of 0.5, so it ends at 10 + 3 = 13 and
        // 40 + 2 = 42.
        QCOMPARE(extent->xMin(), 10.0);
        QCOMPARE(extent->xMax(), 13.0);
        QCOMPARE(extent->yMin(), 40.0);
        QCOMPARE(extent->yMax(), 42.0);
        QVERIFY(raster.rtRasterImplSP()->spatialReference());

        // The path is fixed now.
        QSignalSpy pathChanged(&raster, &QmlRaster::pathChanged);
        raster.setPath(QUrl::fromLocalFile(m_dir.filePath("other.tif")));
        // A refused path emits no signal and leaves the old one in place; the refusal is reported
        // through error().
        QCOMPARE(pathChanged.count(), 0);
        QVERIFY(raster.error());
        QCOMPARE(raster.error()->message(), QStringLiteral("Cannot set path on a raster after it's loaded"));
        QCOMPARE(raster.path(), QUrl::fromLocalFile(m_tiff));

        // The factory hands out the wrapper that exists.
        QCOMPARE(QmlRasterFactory::create(raster.rtRasterImplSP()), &raster);
    }

    // Paths that are no plain local raster file fail with a reason naming them, and read nothing else.
    void refusedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // Rows without a reason check only that the load fails and that the message names the
        // path.
        QTest::newRow("missing file") << QStringLiteral("missing.tif") << QStringLiteral("no such file");
        QTest::newRow("network") << QStringLiteral("/vsicurl/http://127.0.0.1:9/x.tif")
                                 << QStringLiteral("only local files");
        // Joined to the temporary folder, this names the folder itself, which exists but is no
        // file.
        QTest::newRow("folder") << QStringLiteral(".") << QStringLiteral("not a file");
        QTest::newRow("VRT file") << QStringLiteral("grid.vrt") << QString();
        QTest::newRow("not a raster") << QStringLiteral("grid.asc.txt") << QString();
    }

    // Writes both unfit files anew for each row, then loads the row's path and inspects the error.
    void refusedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // A VRT that would read the GeoTIFF: its driver is not on the list.
        QFile vrt(m_dir.filePath("grid.vrt"));
        QVERIFY(vrt.open(QIODevice::WriteOnly));
        vrt.write(QStringLiteral(
            "<VRTDataset rasterXSize=\"6\" rasterYSize=\"4\"><VRTRasterBand dataType=\"Float32\" "
            "band=\"1\"><SimpleSource><SourceFilename>%1</SourceFilename><SourceBand>1</SourceBand>"
            "</SimpleSource></VRTRasterBand></VRTDataset>")
                      .arg(m_tiff)
                      .toUtf8());
        // Both files must be complete on disk before the load below, or the failure could come
        // from a truncated file.
        vrt.close();
        QFile text(m_dir.filePath("grid.asc.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just text\n");
        text.close();

        // The network path is passed on untouched. Joined to the folder it would become an
        // ordinary missing file and the row would test something else.
        const QString full = path.startsWith(QLatin1String("/vsi")) ? path : m_dir.filePath(path);
        const auto raster = loaded(full);
        // A failed load still gives an object; null here would mean that loading never finished.
        QVERIFY(raster);
        QCOMPARE(raster->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad);
        const QString message = raster->loadError()->message();
        QVERIFY2(message.contains(full), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // The stretch gives the bytes gdal_translate -scale gives for the same range (within one level).
    void stretchMatchesGdalTranslate_data()
    {
        // The kind selects the parameters and also names the output files, so rows do not
        // overwrite each other's.
        QTest::addColumn<QString>("kind");
        QTest::newRow("min-max from statistics") << "statistics";
        QTest::newRow("min-max given") << "given";
        QTest::newRow("standard deviation") << "deviation";
    }

    // Works out the range from gdalinfo's statistics, lets gdal_translate scale the fixture to
    // bytes over that range, and compares those bytes with the rendered red channel.
    void stretchMatchesGdalTranslate()
    {
        QFETCH(QString, kind);
        const QString info = runPeer(QStringLiteral("gdalinfo"), { QStringLiteral("-stats"), m_tiff });
        QVERIFY(!info.isEmpty());
        const double mean = statistic(info, QStringLiteral("STATISTICS_MEAN"));
        const double deviation = statistic(info, QStringLiteral("STATISTICS_STDDEV"));
        // The no-data cell does not count in the statistics, so for this grid the range is -3 to
        // 250 and not -9999 to 250.
        double low = statistic(info, QStringLiteral("STATISTICS_MINIMUM"));
        double high = statistic(info, QStringLiteral("STATISTICS_MAXIMUM"));

        // The statistics row sets no parameters at all: the renderer then has to stretch over the
        // band's own minimum and maximum.
        auto renderer = std::make_shared<StretchRendererImpl>();
        if (kind == QLatin1String("given")) {
            auto parameters = std::make_shared<MinMaxStretchParametersImpl>();
            // Values lie on both sides of this range, so clamping is tested too: -3, 0, 1 and 2
            // end at 0, while 60, 100 and 250 end at 255. Between them 10.5 becomes (10.5 - 3) /
            // 52 * 255 = 36.8.
            low = 3;
            high = 55;
            parameters->setMinValues({ low });
            parameters->setMaxValues({ high });
            renderer->setStretchParameters(parameters);
        } else if (kind == QLatin1String("deviation")) {
            auto parameters = std::make_shared<StandardDeviationStretchParametersImpl>();
            parameters->setFactor(1.5);
            // The same range is worked out here from gdalinfo's mean and deviation, while the
            // renderer gets just the factor and has to find both itself.
            low = mean - 1.5 * deviation;
            high = mean + 1.5 * deviation;
            renderer->setStretchParameters(parameters);
        }
        // Through a Byte GeoTIFF first: written straight to an ASCII grid, gdal_translate leaves scaled
        // values outside 0-255 unclamped.
        const QString bytes = m_dir.filePath(kind + QStringLiteral(".tif"));
        const QString out = m_dir.filePath(kind + QStringLiteral(".asc"));
        // Seventeen digits hand the doubles over without loss. The no-data mark is removed so the
        // output is plain bytes. There is no -q, because runPeer's result must not be empty.
        QVERIFY(!runPeer(QStringLiteral("gdal_translate"),
            { QStringLiteral("-scale"), QString::number(low, 'g', 17), QString::number(high, 'g', 17),
                QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("-ot"), QStringLiteral("Byte"),
                QStringLiteral("-a_nodata"), QStringLiteral("none"), m_tiff, bytes })
                     .isEmpty());
        QVERIFY(!runPeer(QStringLiteral("gdal_translate"),
            { QStringLiteral("-of"), QStringLiteral("AAIGrid"), bytes, out })
                     .isEmpty());
        const QVector<int> expected = readAsciiGrid(out);
        // 6 by 4 cells; a different count would mean that the header or the rows were misread.
        QCOMPARE(expected.size(), 24);

        const auto raster = loaded(m_tiff);
        QVERIFY(raster && raster->content());
        const QImage image = RasterStretch::render(*raster->content(), renderer.get());
        QCOMPARE(image.size(), QSize(6, 4));
        for (int cell = 0; cell < 24; ++cell) {
            const QRgb pixel = image.pixel(cell % 6, cell / 6);
            // The no-data cell is drawn transparent, so there is no grey to compare.
            if (cell == 2 * 6 + 3) {
                QCOMPARE(qAlpha(pixel), 0);
                continue;
            }
            // One level of difference is allowed, since the two sides may round differently.
            QVERIFY2(qAbs(qRed(pixel) - expected.at(cell)) <= 1,
                qPrintable(QStringLiteral("cell %1: %2, gdal_translate %3")
                               .arg(cell)
                               .arg(qRed(pixel))
                               .arg(expected.at(cell))));
        }
    }

    // Builds the content by hand, so the stretch is tested without a file or GDAL.
    void rampAndGamma()
    {
        RasterContent content;
        content.width = 3;
        content.height = 1;
        content.bands.resize(1);
        // With no parameters set the range is the data's own, 0 to 100, which puts the three cells
        // at 0, 40 and 100 percent.
        content.bands[0].cells = { 0.f, 40.f, 100.f };
        StretchRendererImpl renderer;
        renderer.setColorRamp(ColorRampImpl::colorRampElevation());
        QImage image = RasterStretch::render(content, &renderer);
        // The lowest cell takes the ramp's first colour and the highest its last.
        QCOMPARE(QColor(image.pixel(0, 0)), QColor("#2b83ba"));
        QCOMPARE(QColor(image.pixel(2, 0)), QColor("#d7191c"));
        // Removing the ramp brings back grey, which the gamma check needs in order to read the
        // level from the red channel.
        renderer.setColorRamp(nullptr);
        renderer.setGammas({ 2.0 });
        image = RasterStretch::render(content, &renderer);
        // 102 (40 % of the range) lifted: 255 * (102/255)^(1/2) = 161.3.
        QCOMPARE(qRed(image.pixel(1, 0)), 161);
        // The top of the range stays at 255 under a gamma, as 1 to the power of one half is still
        // 1.
        QCOMPARE(qRed(image.pixel(2, 0)), 255);
    }

    // Covers the core's ramp creation first, then the signals of the wrapper.
    void colorRamps()
    {
        const auto grey
            = ColorRampImpl::create(Qelvo::TerrikRuntime::PresetColorRampType::PresetColorRampTypeNone, -1);
        // A negative size gives no ramp rather than an empty one.
        QVERIFY(!grey);
        const auto plain
            = ColorRampImpl::create(Qelvo::TerrikRuntime::PresetColorRampType::PresetColorRampTypeNone, 3);
        // Without a preset the ramp runs from black to white in equal steps; the middle one,
        // 127.5, is rounded up to 128.
        QCOMPARE(plain->colors(), QVector<QRgb>({ qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255) }));

        QmlColorRamp ramp;
        QCOMPARE(ramp.size(), 256);
        QSignalSpy size(&ramp, &QmlColorRamp::sizeChanged);
        QSignalSpy object(&ramp, &QmlObject::objectChanged);
        // An unusable size is ignored without a signal, and the ramp made before it stays.
        ramp.setSize(-1);
        QCOMPARE(size.count(), 0);
        const auto before = ramp.rtColorRampImplSP();
        ramp.setSize(16);
        // Setting the same size again is not filtered out: it emits both signals once more, hence
        // the counts of 2.
        ramp.setSize(16);
        QCOMPARE(size.count(), 2);
        QCOMPARE(object.count(), 2);
        // A changed size replaces the core ramp instead of altering it, so whoever holds the old
        // pointer keeps the old ramp.
        QVERIFY(ramp.rtColorRampImplSP() != before);
        QCOMPARE(ramp.rtColorRampImplSP()->size(), 16);

        QmlStretchRenderer renderer;
        QmlColorRampElevation elevation;
        renderer.setColorRamp(&elevation);
        // The renderer hands back the very wrapper it was given, not a new one around the same
        // ramp.
        QCOMPARE(renderer.colorRamp(), &elevation);
    }

    // Side files of the raster's own name place it as gdalinfo places it; another raster's are not read.
    void sideFilesPlaceTheRaster_data()
    {
        QTest::addColumn<QString>("raster");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("referenced");
        // A world file gives the centre of the upper left cell, while the transform starts at that
        // cell's corner. With cells of 0.5 by 0.25 the centre (10.25, 41.875) puts the corner at
        // (10, 42).
        const QByteArray world = "0.5\n0\n0\n-0.25\n10.25\n41.875\n";
        // Here the GeoTransform already holds the corner, in GDAL's own order. The spaces around
        // the numbers are part of the test.
        const QByteArray aux
            = "<PAMDataset><SRS>EPSG:32633</SRS><GeoTransform> 500000, 30, 0, 5000000, 0, -30 "
              "</GeoTransform></PAMDataset>";
        QTest::newRow("png, pgw") << "a.png"
                                  << "a.pgw" << world << true << false;
        QTest::newRow("png, pngw") << "a.png"
                                   << "a.pngw" << world << true << false;
        // An upper-case extension and Windows line ends must be accepted as well.
        QTest::newRow("png, WLD") << "a.png"
                                  << "a.WLD" << QByteArray("2\r\n0\r\n0\r\n-2\r\n-7\r\n9\r\n") << true
                                  << false;
        QTest::newRow("jpg, jgw with blank lines")
            << "a.jpg"
            << "a.jgw" << QByteArray("\n0.5\n0\n\n0\n-0.25\n 10 \n42\n") << true << false;
        // The second and third lines are the rotation terms. The corner is then half a cell back
        // along both axes: x is 10 - 0.25 - 0.1 = 9.65 and y is 42 - 0.05 + 0.125 = 42.075.
        QTest::newRow("rotated png") << "a.png"
                                     << "a.pgw" << QByteArray("0.5\n0.1\n0.2\n-0.25\n10\n42\n") << true
                                     << false;
        QTest::newRow("png, aux.xml") << "a.png"
                                      << "a.png.aux.xml" << aux << true << true;
        // Valid content under another base name: were it read, the picture would wrongly be
        // placed.
        QTest::newRow("another raster's world file") << "a.png"
                                                     << "b.pgw" << world << false << false;
        // The aux file's name has to be the full picture name plus .aux.xml; dropping .png first
        // does not match.
        QTest::newRow("aux.xml of the name without extension") << "a.png"
                                                               << "a.aux.xml" << aux << false << false;
    }

    // Puts one picture and one side file in a folder, loads the picture, and compares transform,
    // extent and reference with what gdalinfo reports for the same folder.
    void sideFilesPlaceTheRaster()
    {
        QFETCH(QString, raster);
        QFETCH(QString, side);
        QFETCH(QByteArray, content);
        QFETCH(bool, placed);
        QFETCH(bool, referenced);
        // A folder per row, named after it, keeps the side files of other rows from being found.
        const QString folder
            = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = writePicture(m_dir, folder, raster);
        QVERIFY(!path.isEmpty());
        QVERIFY(writeFile(m_dir.filePath(folder + QLatin1Char('/') + side), content));
        // Listed before loading and compared before gdalinfo runs, so a new file could come only
        // from the load.
        const QStringList before = QDir(m_dir.filePath(folder)).entryList(QDir::Files);

        const auto loadedRaster = loaded(path);
        QVERIFY(loadedRaster);
        QVERIFY2(loadedRaster->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded,
            qPrintable(loadedRaster->loadError() ? loadedRaster->loadError()->message() : QString()));
        // Read, never written.
        QCOMPARE(QDir(m_dir.filePath(folder)).entryList(QDir::Files), before);
        const auto &transform = loadedRaster->content()->geoTransform;
        // This transform stands for a raster without a place: cells one unit wide, counted from
        // (0, 0), with y falling downwards.
        QCOMPARE(transform != (std::array<double, 6> { { 0, 1, 0, 0, 0, -1 } }), placed);
        QCOMPARE(bool(loadedRaster->spatialReference()), referenced);

        const QJsonObject info = QJsonDocument::fromJson(
            runPeer(QStringLiteral("gdalinfo"), { QStringLiteral("-json"), path }).toUtf8())
                                     .object();
        QVERIFY(!info.isEmpty());
        // gdalinfo leaves the key out for a picture it cannot place, so both sides must agree on
        // that too.
        QCOMPARE(info.contains(QStringLiteral("geoTransform")), placed);
        if (!placed)
            return;
        const QJsonArray peer = info.value(QStringLiteral("geoTransform")).toArray();
        // The raster's transform uses GDAL's order, so the terms are compared index by index.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(transform[size_t(i)], peer.at(i).toDouble());
        // The extent holds the corners gdalinfo reports.
        const QJsonObject corners = info.value(QStringLiteral("cornerCoordinates")).toObject();
        // Starts from reversed infinities, so the first corner sets all four bounds. With a
        // rotated raster the extent is the box around the tilted corners, which is why two
        // opposite corners would not be enough.
        double xMin = qInf(), yMin = qInf(), xMax = -qInf(), yMax = -qInf();
        for (const QString &corner : corners.keys()) {
            // gdalinfo lists the centre along with the corners.
            if (corner == QLatin1String("center"))
                continue;
            const QJsonArray at = corners.value(corner).toArray();
            xMin = std::min(xMin, at.at(0).toDouble());
            xMax = std::max(xMax, at.at(0).toDouble());
            yMin = std::min(yMin, at.at(1).toDouble());
            yMax = std::max(yMax, at.at(1).toDouble());
        }
        const auto extent = loadedRaster->extent();
        QVERIFY(qAbs(extent->xMin() - xMin) < 1e-9 && qAbs(extent->xMax() - xMax) < 1e-9);
        QVERIFY(qAbs(extent->yMin() - yMin) < 1e-9 && qAbs(extent->yMax() - yMax) < 1e-9);
        if (referenced) {
            QVERIFY(info.contains(QStringLiteral("coordinateSystem")));
            // The number comes from the SRS element of the aux file, the one source of a reference
            // in these rows.
            QCOMPARE(loadedRaster->spatialReference()->wkid(), 32633);
        }
    }

    // A side file of the raster's own name that is unfit fails the raster, naming the file and why.
    void unfitSideFilesFail_data()
    {
        // The rows check that an unfit side file is reported and not passed over, which would
        // leave the raster loaded in the wrong place.
        QTest::addColumn<QString>("side");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("words") << "a.pgw" << QByteArray("one\n0\n0\n-1\n10\n42\n") << "line 1 is no number";
        // A number with letters behind it must be refused as a whole, not read as -1.
        QTest::newRow("number with a tail")
            << "a.pgw" << QByteArray("1\n0\n0\n-1m\n10\n42\n") << "line 4 is no number";
        QTest::newRow("five numbers") << "a.wld" << QByteArray("1\n0\n0\n-1\n10\n") << "5 numbers, not six";
        // 1e999 is too large for a double, so it is treated like a line that holds no number.
        QTest::newRow("not finite") << "a.pgw" << QByteArray("1\n0\n0\n-1\n1e999\n42\n")
                                    << "line 5 is no number";
        // The four terms give 1 * 1 - 1 * 1 = 0: both cell axes point the same way and a cell
        // collapses to a line.
        QTest::newRow("cells without area") << "a.pgw" << QByteArray("1\n1\n1\n1\n10\n42\n") << "no area";
        // The explicit length is needed because the text contains a null byte, at which a plain
        // literal would end.
        QTest::newRow("binary") << "a.pgw" << QByteArray("1\n0\n\0\n-1\n10\n42\n", 14) << "no plain text";
        // 70000 bytes are above the limit of 65536, so the size is the reason given, not the
        // missing line breaks.
        QTest::newRow("too large") << "a.pngw" << QByteArray(70000, '1') << "larger than 65536 bytes";
        QTest::newRow("aux not XML") << "a.png.aux.xml" << QByteArray("<PAMDataset><SRS>") << "is no XML";
        QTest::newRow("aux of another kind")
            << "a.png.aux.xml" << QByteArray("<html/>") << "root element is html";
        // The SRS text is a path; it must be refused as text that is neither of the two accepted
        // forms.
        QTest::newRow("aux SRS naming a file")
            << "a.png.aux.xml" << QByteArray("<PAMDataset><SRS>/etc/passwd</SRS></PAMDataset>")
            << "neither WKT nor an EPSG code";
        QTest::newRow("aux GeoTransform of five")
            << "a.png.aux.xml"
            << QByteArray("<PAMDataset><GeoTransform>1,2,3,4,5</GeoTransform>"
                          "</PAMDataset>")
            << "GeoTransform is not six numbers";
        // The document type alone is enough for the refusal, even though the root element is the
        // right one.
        QTest::newRow("aux with a document type")
            << "a.png.aux.xml"
            << QByteArray("<!DOCTYPE PAMDataset [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><PAMDataset/>")
            << "declares a document type";
    }

    // Writes the row's side file beside a good picture and expects the load to fail because of it.
    void unfitSideFilesFail()
    {
        QFETCH(QString, side);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // The prefix keeps these folders apart from those of the placing test.
        const QString folder = QStringLiteral("unfit_")
            + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = writePicture(m_dir, folder, QStringLiteral("a.png"));
        QVERIFY(!path.isEmpty());
        const QString sidePath = m_dir.filePath(folder + QLatin1Char('/') + side);
        QVERIFY(writeFile(sidePath, content));
        const auto raster = loaded(path);
        QVERIFY(raster);
        QCOMPARE(raster->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad);
        const QString message = raster->loadError()->message();
        // The message has to name the side file, not just the picture, so that a user knows which
        // file to repair.
        QVERIFY2(message.contains(sidePath) && message.contains(reason), qPrintable(message));
    }

    // Follows a raster function from its JSON template through its arguments to computed cells,
    // then checks how a raster follows a changed template and what an unusable path leaves behind.
    void rasterFunctions()
    {
        // Same size and place as the fixture, so cells pair up by index.
        const QString b = makeGeoTiff(m_dir, QStringLiteral("b"),
            "ncols 6\nnrows 4\nxllcorner 10\nyllcorner 40\ncellsize 0.5\n"
            "1 1 1 1 1 1\n1 1 1 1 1 1\n2 2 2 2 2 2\n3 3 3 3 3 3\n");
        QVERIFY(!b.isEmpty());
        const QString templatePath = m_dir.filePath("sum.json");
        QFile file(templatePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The template names its inputs and gives k a value as a string; the inputs are bound to
        // rasters later.
        file.write(R"({"function": "sum", "rasters": ["a", "b"], "arguments": {"k": "1"}})");
        file.close();

        QmlRasterFunction function;
        QSignalSpy path(&function, &QmlRasterFunction::pathChanged);
        QSignalSpy object(&function, &QmlObject::objectChanged);
        function.setPath(QUrl::fromLocalFile(templatePath));
        QCOMPARE(path.count(), 1);
        QCOMPARE(object.count(), 1);
        QCOMPARE(function.arguments()->rasterNames(), QStringList({ "a", "b" }));
        QCOMPARE(function.arguments()->argumentNames(), QStringList({ "k" }));
        // Repeated calls return the same arguments wrapper, so a pointer to it can be kept.
        QCOMPARE(function.arguments(), function.arguments());

        QmlRaster second;
        second.setPath(QUrl::fromLocalFile(b));
        // Only b is bound. The raster that carries the function is itself the other input, a.
        function.arguments()->setRaster(QStringLiteral("b"), &second);
        const auto raster = loaded(m_tiff, function.rtRasterFunctionImplSP());
        QCOMPARE(raster->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded);
        const auto &cells = raster->content()->bands.at(0).cells;
        // sum adds its argument k to the inputs.
        QCOMPARE(cells.at(0), 3.f);
        // The last cell, number 23: 250 + 3 + 1 = 254.
        QCOMPARE(cells.at(6 * 3 + 5), 254.f);
        function.arguments()->setArgument(QStringLiteral("k"), QStringLiteral("10"));
        // A fresh raster is loaded to see the new k: 1 + 1 + 10 = 12.
        QCOMPARE(loaded(m_tiff, function.rtRasterFunctionImplSP())->content()->bands.at(0).cells.at(0), 12.f);

        // An unknown function fails the load with the core's message.
        const auto unknown = RasterFunctionImpl::fromJson(R"({"function": "hillshade", "rasters": ["a"]})");
        // Parsing accepts a function name the core does not know; the name is judged when a raster
        // loads with it.
        QVERIFY(unknown);
        const auto failed = loaded(m_tiff, unknown);
        QCOMPARE(failed->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(failed->loadError()->message(),
            QStringLiteral("Raster function not supported by this core: hillshade"));

        // A raster holding the function follows a new template.
        QmlRaster holder;
        holder.setRasterFunction(&function);
        // Placed after setRasterFunction(), so the one signal counted below is the one caused by
        // the new path.
        QSignalSpy followed(&holder, &QmlRaster::rasterFunctionChanged);
        const QString mulPath = m_dir.filePath("mul.json");
        QFile mul(mulPath);
        QVERIFY(mul.open(QIODevice::WriteOnly));
        mul.write(R"({"function": "mul", "rasters": ["a"]})");
        mul.close();
        // The new template brings a new core function. The holder, which is not loaded, has to
        // swap its own pointer to it while it keeps the same wrapper.
        function.setPath(QUrl::fromLocalFile(mulPath));
        QCOMPARE(path.count(), 2);
        QCOMPARE(object.count(), 2);
        QCOMPARE(followed.count(), 1);
        QCOMPARE(holder.rtRasterImplSP()->rasterFunction(), function.rtRasterFunctionImplSP());
        QCOMPARE(holder.rasterFunction(), &function);
        // The arguments now describe the new template, with its single input.
        QCOMPARE(function.arguments()->rasterNames(), QStringList({ "a" }));

        // A path that gives no function keeps the current one.
        const auto current = function.rtRasterFunctionImplSP();
        // No such file was written, so reading it fails.
        function.setPath(QUrl::fromLocalFile(m_dir.filePath("none.json")));
        QCOMPARE(function.rtRasterFunctionImplSP(), current);
        // The failed path emits nothing; the reason is found in error() instead.
        QCOMPARE(path.count(), 2);
        QVERIFY(function.error());
    }

    // Checks what a layer accepts before and after loading, and that a raster's failure becomes
    // the layer's.
    void rasterLayer()
    {
        QmlRaster raster;
        raster.setPath(QUrl::fromLocalFile(m_tiff));
        QmlRasterLayer layer;
        QSignalSpy rasterChanged(&layer, &QmlRasterLayer::rasterChanged);
        layer.setRaster(&raster);
        QCOMPARE(rasterChanged.count(), 1);
        QCOMPARE(layer.raster(), &raster);
        // The raster's new core object reaches the layer.
        emit raster.objectChanged();
        QCOMPARE(rasterChanged.count(), 2);

        QSignalSpy interval(&layer, &QmlRasterLayer::timeIntervalChanged);
        QSignalSpy extent(&layer, &QmlLayer::fullExtentChanged);
        layer.load();
        QTRY_COMPARE_WITH_TIMEOUT(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 30000);
        QCOMPARE(interval.count(), 1);
        // The extent is known after loading although no change signal was sent for it, so the next
        // check reads it from the core layer.
        QCOMPARE(extent.count(), 0);
        QCOMPARE(layer.rtLayerImplSP()->fullExtent()->xMin(), 10.0);

        QmlRaster other;
        layer.setRaster(&other);
        // The refused raster adds no signal, and the first raster stays in place.
        QCOMPARE(rasterChanged.count(), 2);
        QCOMPARE(layer.error()->message(),
            QStringLiteral("Cannot set raster on a raster layer after it's loaded"));
        QCOMPARE(layer.raster(), &raster);
        QmlStretchRenderer renderer;
        QSignalSpy rendererChanged(&layer, &QmlRasterLayer::rendererChanged);
        // Unlike the raster, the renderer may still be set once the layer is loaded.
        layer.setRenderer(&renderer);
        QCOMPARE(rendererChanged.count(), 1);
        // This getter makes a wrapper that the caller owns, hence the unique_ptr. The core
        // renderer behind it is shared, so that is what is compared.
        std::unique_ptr<QmlRasterRenderer> read(layer.renderer());
        QCOMPARE(read->rtRasterRendererImplSP(), renderer.rtRasterRendererImplSP());

        // A layer whose raster cannot load fails with the raster's reason.
        QmlRaster missing;
        missing.setPath(QUrl::fromLocalFile(m_dir.filePath("missing.tif")));
        QmlRasterLayer failing;
        failing.setRaster(&missing);
        failing.load();
        QTRY_COMPARE_WITH_TIMEOUT(failing.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 30000);
        // The error wrapper belongs to the caller as well.
        std::unique_ptr<QmlError> failure(failing.loadError());
        QVERIFY(failure && failure->message().contains(QStringLiteral("missing.tif")));
    }

    // A usable template needs a function and at least one raster name, with no name repeated,
    // since the names are what arguments are bound by.
    void templates_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("complete") << R"({"function": "mul", "rasters": ["x"]})" << true;
        QTest::newRow("no function") << R"({"rasters": ["x"]})" << false;
        QTest::newRow("no rasters") << R"({"function": "mul", "rasters": []})" << false;
        QTest::newRow("repeated raster") << R"({"function": "mul", "rasters": ["x", "x"]})" << false;
        QTest::newRow("not an object") << "[1]" << false;
        QTest::newRow("garbage") << "garbage" << false;
    }

    void templates()
    {
        QFETCH(QString, json);
        QFETCH(bool, valid);
        // An unusable template gives null, without an exception or a half-filled object.
        QCOMPARE(RasterFunctionImpl::fromJson(json) != nullptr, valid);
    }

    // Checks when setters signal, how parameter wrappers relate to a renderer, and which wrapper
    // the factory makes for which core type.
    void stretchParameterSignals()
    {
        QmlPercentClipStretchParameters clip;
        QSignalSpy min(&clip, &QmlPercentClipStretchParameters::minChanged);
        clip.setMin(2);
        clip.setMin(2);
        // The second, equal value is filtered out.
        QCOMPARE(min.count(), 1);
        // NaN does not equal itself, so both calls count as a change: one signal from before plus
        // two makes 3.
        clip.setMin(std::nan(""));
        clip.setMin(std::nan(""));
        QCOMPARE(min.count(), 3);

        QmlMinMaxStretchParameters minMax;
        QSignalSpy values(&minMax, &QmlMinMaxStretchParameters::minValuesChanged);
        minMax.setMinValues({ 1, 2 });
        minMax.setMinValues({ 1, 2 });
        QCOMPARE(values.count(), 1);
        // A list that merely grew counts as changed, even though its first two values are the
        // same.
        minMax.setMinValues({ 1, 2, 3 });
        QCOMPARE(values.count(), 2);

        // Parameters read from a renderer share its core object.
        QmlStretchRenderer renderer;
        renderer.setStretchParameters(&minMax);
        std::unique_ptr<QmlStretchParameters> read(renderer.stretchParameters());
        // The cast succeeds only if the renderer gave back a wrapper of the matching kind and not
        // of the base type.
        auto *readMinMax = qobject_cast<QmlMinMaxStretchParameters *>(read.get());
        QVERIFY(readMinMax);
        readMinMax->setMaxValues({ 9 });
        // The value was set through the wrapper just read and shows up in the original, because
        // both write to one core object.
        QCOMPARE(minMax.maxValues(), QList<double>({ 9 }));
        std::unique_ptr<QmlStretchParameters> again(renderer.stretchParameters());
        // The first wrapper is still alive here, so two different addresses really mean two
        // objects.
        QVERIFY(again.get() != read.get());

        // Runs one step beyond both ends of the valid types 0 to 3: -1 and 4 leave impl null, and
        // the factory must answer null with null.
        for (int type = -1; type <= 4; ++type) {
            std::shared_ptr<StretchParametersImpl> impl;
            switch (type) {
            case 0:
                impl = std::make_shared<MinMaxStretchParametersImpl>();
                break;
            case 1:
                impl = std::make_shared<StandardDeviationStretchParametersImpl>();
                break;
            case 2:
                impl = std::make_shared<HistogramEqualizationStretchParametersImpl>();
                break;
            case 3:
                impl = std::make_shared<PercentClipStretchParametersImpl>();
                break;
            default:
                break;
            }
            std::unique_ptr<QmlStretchParameters> wrapper(QmlStretchParametersFactory::create(impl));
            QCOMPARE(wrapper != nullptr, impl != nullptr);
            if (wrapper)
                QCOMPARE(int(wrapper->stretchParametersType()), type);
        }
    }

private:
    // Keeps the fixtures until the test object is destroyed, which removes the folder.
    QTemporaryDir m_dir;
    // Path of the 6 by 4 GeoTIFF made from GridText; empty until initTestCase() has run.
    QString m_tiff;
};

QTEST_MAIN(tst_Rasters)
#include "tst_rasters.moc"
