/*
 * Tests elevation sources and the height queries of a surface against GDAL's command line tools,
 * using small ASCII grids and MBTiles files written to a temporary directory. initTestCase()
 * writes the two shared rasters once; the tests then build QML objects through make(), load them
 * through loaded() and mostly ask for heights through query(). Loads and queries end
 * asynchronously, so these helpers run the event loop while they wait. oneQueryAtATime() uses
 * TestHooks to decide the order in which the core's answers arrive, and cleanup() frees the
 * objects and resets the hooks after a test.
 */
#include "MbTilesFixture.h"
#include "PointImpl.h"
#include "QmlElevationSource.h"
#include "QmlElevationSourceListModel.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlPoint.h"
#include "QmlRasterElevationSource.h"
#include "QmlSurface.h"
#include "QmlTerrikTiledElevationSource.h"
#include "QmlTileCache.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using QGVImpl::TestHooks;
using LoadStatus = QmlEnums::LoadStatus;
using TaskStatus = QmlEnums::TaskStatus;

namespace {

const QByteArray wgs84Prj = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
                            "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

// Replaces an existing file, and is false if the file can't be opened or not all bytes are taken.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An ASCII grid: rows from the top, cells of `size` from the lower left corner.
QByteArray asciiGrid(double left, double bottom, double size, const QList<QList<double>> &rows)
{
    // The column count comes from the first row, so there must be at least one row, and the rows
    // must be equally long. Seventeen significant digits bring a double back unchanged, which
    // keeps the corners from drifting through the text.
    QByteArray text = QStringLiteral("ncols %1\nnrows %2\nxllcorner %3\nyllcorner %4\ncellsize %5\n"
                                     "NODATA_value -9999\n")
                          .arg(rows.first().size())
                          .arg(rows.size())
                          .arg(left, 0, 'g', 17)
                          .arg(bottom, 0, 'g', 17)
                          .arg(size, 0, 'g', 17)
                          .toUtf8();
    for (const auto &row : rows) {
        QStringList cells;
        for (double value : row)
            cells << QString::number(value, 'g', 10);
        text += cells.join(QLatin1Char(' ')).toUtf8() + '\n';
    }
    return text;
}

// What gdallocationinfo reports at a longitude and latitude: the value, or NaN for nothing.
double peerHeight(const QString &file, double longitude, double latitude)
{
    QProcess peer;
    // With -wgs84 the program takes longitude and latitude whatever the raster's own spatial
    // reference is, so the same call serves the geographic and the projected raster.
    peer.start(QStringLiteral("gdallocationinfo"),
        { QStringLiteral("-valonly"), QStringLiteral("-wgs84"), file, QString::number(longitude, 'g', 17),
            QString::number(latitude, 'g', 17) });
    // A program that is missing or hangs also gives NaN, which looks like "no height". heights()
    // therefore checks first that the program is installed.
    if (!peer.waitForFinished(30000))
        return qQNaN();
    bool ok = false;
    // Outside the raster the program prints no value, the conversion fails and the answer is NaN.
    // A NoData cell does convert, to its stored -9999.
    const double value = QString::fromUtf8(peer.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? value : qQNaN();
}

// NaN is not equal to itself, so two missing heights need a test of their own. Heights that exist
// must match exactly, since no interpolation between cells is expected.
bool sameHeight(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Has no parent: the caller owns the point.
QmlPoint *wgs84Point(double longitude, double latitude)
{
    return new QmlPoint(
        std::make_shared<QGVImpl::PointImpl>(longitude, latitude, QGVImpl::SpatialReferenceImpl::wgs84()),
        nullptr);
}

} // namespace

class tst_Elevation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rasterSource();
    void rasterFailures_data();
    void rasterFailures();
    void heights_data();
    void heights();
    void oneQueryAtATime();
    void tiledSources();
    void factoryAndRegistration();

private:
    template<typename T>
    T *make(const QString &source);
    bool loaded(QmlObject *object);
    double query(QmlSurface *surface, double longitude, double latitude);

    // Members are destroyed in reverse order: the QML objects go before their engine, and the
    // directory with the files they read goes last. Keep this order of declaration.
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_objects;
    // Two rasters: the first in WGS 84 (with a NoData cell), the second in UTM zone 32 north, reaching
    // further east.
    QString m_dem;
    QString m_utm;
};

// m_objects owns the root object, so the pointer is good until cleanup() and must not be deleted
// by the test. Null if the QML fails, after its errors are printed, or if the root object is not a
// T.
template<typename T>
T *tst_Elevation::make(const QString &source)
{
    QString errors;
    QObject *object = TestQml::create(
        *m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source.toUtf8(), &errors);
    if (!object)
        qWarning().noquote() << errors;
    m_objects.emplace_back(object);
    return qobject_cast<T *>(object);
}

// Starts the load and waits up to 20 seconds for its end. The object must be a QmlLoadable. False
// means either a failed load or one that never ended, so a test that expects a failure checks the
// status as well.
bool tst_Elevation::loaded(QmlObject *object)
{
    auto *loadable = dynamic_cast<QmlLoadable *>(object);
    loadable->load();
    return QTest::qWaitFor(
               [loadable] {
                   // "Not loaded" is waited out too, so a load that is slow to start isn't
                   // mistaken for one that has ended.
                   return loadable->loadStatus() != LoadStatus::LoadStatusLoading
                       && loadable->loadStatus() != LoadStatus::LoadStatusNotLoaded;
               },
               20000)
        && loadable->loadStatus() == LoadStatus::LoadStatusLoaded;
}

// Runs one query to its end. NaN is a proper answer here, meaning no height, so a refused or
// endless query gives -1e300 instead, which no fixture holds. A query that ends in an error still
// returns the surface's result; the caller has to look at the status or the error to tell.
double tst_Elevation::query(QmlSurface *surface, double longitude, double latitude)
{
    // Must live until the query is over, hence a local that is freed only on return.
    std::unique_ptr<QmlPoint> point(wgs84Point(longitude, latitude));
    const QString id = surface->locationToElevation(point.get());
    if (id == QmlCancelable::invalidTaskId())
        return -1e300;
    if (!QTest::qWaitFor(
            [surface] { return surface->locationToElevationStatus() != TaskStatus::TaskStatusInProgress; },
            20000))
        return -1e300;
    return surface->locationToElevationResult();
}

void tst_Elevation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    m_dem = m_dir.filePath(QStringLiteral("dem.asc"));
    // Four columns and three rows of 0.25 degrees cover 10 to 11 east and 45 to 45.75 north. The
    // -9999 cell lies at 10.25 to 10.5 east and 45.25 to 45.5 north.
    QVERIFY(writeFile(m_dem,
        asciiGrid(10.0, 45.0, 0.25,
            { { 101, 102, 103, 104 }, { 111, -9999, 113.5, 114 }, { 121, 122, 123, 124 } })));
    // A grid has no room for a spatial reference, so it is read from the .prj file of the same
    // base name next to it.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("dem.prj")), wgs84Prj));
    // A skip in initTestCase() skips all the tests of the class, not just those that use the
    // projected raster.
    if (QStandardPaths::findExecutable(QStringLiteral("gdalsrsinfo")).isEmpty())
        QSKIP("gdalsrsinfo (gdal-bin) makes the projected fixture");
    QProcess srs;
    // The ESRI flavour of WKT is the one that .prj files use.
    srs.start(QStringLiteral("gdalsrsinfo"),
        { QStringLiteral("-o"), QStringLiteral("wkt1_esri"), QStringLiteral("EPSG:32632") });
    QVERIFY(srs.waitForFinished(30000));
    m_utm = m_dir.filePath(QStringLiteral("utm.asc"));
    // 2 km cells from 640 km east, 4980 km north: about 10.8 to 11.0 degrees east, 45.0 to 45.1 north.
    QVERIFY(writeFile(m_utm,
        asciiGrid(640000, 4980000, 2000,
            { { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }, { 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 },
                { 27, 28, 29, 30, 31, 32, 33, 34, 35, 36 }, { 37, 38, 39, 40, 41, 42, 43, 44, 45, 46 },
                { 47, 48, 49, 50, 51, 52, 53, 54, 55, 56 }, { 57, 58, 59, 60, 61, 62, 63, 64, 65, 66 } })));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("utm.prj")), srs.readAllStandardOutput().trimmed()));
}

// Runs after each test function and each data row, also after a failed one, so hooks left set by a
// test that stopped halfway don't reach the next.
void tst_Elevation::cleanup()
{
    m_objects.clear();
    TestHooks::reset();
}

void tst_Elevation::rasterSource()
{
    auto *source = make<QmlRasterElevationSource>(QStringLiteral("RasterElevationSource { fileUrls: ['%1'] }")
                                                      .arg(QUrl::fromLocalFile(m_dem).toString()));
    QVERIFY(source);
    QSignalSpy urlsSpy(source, &QmlRasterElevationSource::fileUrlsChanged);
    // The same list as declared in the QML, so there must be no signal.
    source->setFileUrls({ QUrl::fromLocalFile(m_dem) });
    QCOMPARE(urlsSpy.count(), 0);
    QCOMPARE(source->fileUrls(), QVariantList { QUrl::fromLocalFile(m_dem) });

    // The extent comes from the file, so its one change belongs to the load.
    QSignalSpy extentSpy(source, &QmlRasterElevationSource::fullExtentChanged);
    QVERIFY2(loaded(source), qPrintable(errorText(source)));
    QCOMPARE(extentSpy.count(), 1);
    std::unique_ptr<QmlEnvelope> extent(source->fullExtent());
    QVERIFY(extent);
    // gdalinfo's corners of the same file.
    QProcess info;
    info.start(QStringLiteral("gdalinfo"), { QStringLiteral("-json"), m_dem });
    QVERIFY(info.waitForFinished(30000));
    const QJsonObject corners = QJsonDocument::fromJson(info.readAllStandardOutput())
                                    .object()
                                    .value(QStringLiteral("cornerCoordinates"))
                                    .toObject();
    const QJsonArray lowerLeft = corners.value(QStringLiteral("lowerLeft")).toArray();
    const QJsonArray upperRight = corners.value(QStringLiteral("upperRight")).toArray();
    // The numbers to expect are 10 and 45 for the lower left, and 10 + 4 * 0.25 = 11 and 45 + 3 *
    // 0.25 = 45.75 for the upper right.
    QCOMPARE(extent->xMin(), lowerLeft.at(0).toDouble());
    QCOMPARE(extent->yMin(), lowerLeft.at(1).toDouble());
    QCOMPARE(extent->xMax(), upperRight.at(0).toDouble());
    QCOMPARE(extent->yMax(), upperRight.at(1).toDouble());

    // Fixed once loaded.
    source->setFileUrls({ QUrl::fromLocalFile(m_utm) });
    QCOMPARE(errorText(source),
        QStringLiteral("Cannot set fileUrls on a raster elevation source after it's loaded"));
    QCOMPARE(source->fileUrls(), QVariantList { QUrl::fromLocalFile(m_dem) });
    QCOMPARE(urlsSpy.count(), 0);
    // Name and enabled stay writable, and change only on a change.
    QSignalSpy nameSpy(source, &QmlElevationSource::nameChanged);
    source->setName(QStringLiteral("dem"));
    source->setName(QStringLiteral("dem"));
    QCOMPARE(nameSpy.count(), 1);
}

void tst_Elevation::rasterFailures_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << QByteArray() << QStringLiteral("no such file");
    QTest::newRow("not a raster") << QByteArray("hello\n") << QString();
    // A well-formed grid that lacks the .prj file which dem.asc was given, so the spatial
    // reference is the one thing missing.
    QTest::newRow("no spatial reference")
        << asciiGrid(0, 0, 1, { { 1, 2 }, { 3, 4 } }) << QStringLiteral("no spatial reference");
}

void tst_Elevation::rasterFailures()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    // A file of its own for each row: "not a raster" becomes not_a_raster.asc. The replacement
    // works on the name alone and leaves the directory's path as it is.
    const QString file
        = m_dir.filePath(QStringLiteral("%1.asc").arg(QTest::currentDataTag()).replace(' ', '_'));
    QFile::remove(file);
    // A null array, unlike an empty one, stands for no file at all.
    if (!contents.isNull())
        QVERIFY(writeFile(file, contents));
    auto *source = make<QmlRasterElevationSource>(QStringLiteral("RasterElevationSource {}"));
    // The good raster comes first, so the failure has to come from the second file. One bad file
    // must fail the whole source, and the message must name that file.
    source->setFileUrls({ QUrl::fromLocalFile(m_dem), QUrl::fromLocalFile(file) });
    QSignalSpy errorSpy(source, &QmlElevationSource::loadErrorChanged);
    QVERIFY(!loaded(source));
    QCOMPARE(source->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    QCOMPARE(errorSpy.count(), 1);
    std::unique_ptr<QmlError> error(source->loadError());
    QVERIFY2(error->message().contains(file), qPrintable(error->message()));
    QVERIFY2(error->message().contains(reason), qPrintable(error->message()));
    QCOMPARE(error->extendedErrorType(), QmlEnums::ExtendedErrorType::ExtendedErrorTypeFileIOError);
}

void tst_Elevation::heights_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<bool>("noData");

    QTest::newRow("first raster, corner cell") << 10.1 << 45.7 << false;
    // Column (10.6 - 10) / 0.25 = 2.4 and row (45.75 - 45.4) / 0.25 = 1.4 from the top, both
    // rounded down, lead to the cell with 113.5. A fraction shows that heights aren't cut to whole
    // numbers.
    QTest::newRow("first raster, fractional value") << 10.6 << 45.4 << false;
    QTest::newRow("first raster, last row") << 10.9 << 45.05 << false;
    // Falls exactly on a border both ways: 0.5 / 0.25 = 2 and 0.25 / 0.25 = 1. The peer decides
    // which of the neighbouring cells counts.
    QTest::newRow("on a cell edge") << 10.5 << 45.5 << false;
    // Column 1 and row 1 of the first raster hold -9999, and the second begins only at about 10.8
    // east, so NaN is expected.
    QTest::newRow("NoData cell, nothing in the second") << 10.3 << 45.4 << true;
    QTest::newRow("only in the projected raster") << 10.95 << 45.02 << false;
    QTest::newRow("outside both") << 12.0 << 47.0 << false;
    QTest::newRow("west of both") << 9.0 << 45.2 << false;
}

void tst_Elevation::heights()
{
    QFETCH(double, longitude);
    QFETCH(double, latitude);
    QFETCH(bool, noData);
    if (QStandardPaths::findExecutable(QStringLiteral("gdallocationinfo")).isEmpty())
        QSKIP("gdallocationinfo (gdal-bin) is the peer");
    auto *surface = make<QmlSurface>(
        QStringLiteral("Surface { RasterElevationSource { fileUrls: ['%1'] }\n"
                       "  RasterElevationSource { fileUrls: ['%2'] } }")
            .arg(QUrl::fromLocalFile(m_dem).toString(), QUrl::fromLocalFile(m_utm).toString()));
    QVERIFY(surface);
    // Before the first query the result is NaN, not 0, which could pass for a height at sea level.
    QVERIFY(std::isnan(surface->locationToElevationResult()));
    QVERIFY(loaded(surface));

    // Follows the rule under test: the sources are asked in the order declared, and the first that
    // has a height wins. The peer gives the stored -9999 for a NoData cell, which is no NaN, so
    // the noData flag has to send the test on to the second raster.
    double expected = peerHeight(m_dem, longitude, latitude);
    if (noData || std::isnan(expected))
        expected = peerHeight(m_utm, longitude, latitude);
    const double height = query(surface, longitude, latitude);
    QVERIFY2(sameHeight(height, expected), qPrintable(QStringLiteral("%1 != %2").arg(height).arg(expected)));
    QCOMPARE(surface->locationToElevationStatus(), TaskStatus::TaskStatusCompleted);

    // Exaggeration does not change the answer; a disabled source answers nothing.
    surface->setElevationExaggeration(3.0f);
    // With a factor of 3 a cell of 101 still answers 101, not 303.
    QVERIFY(sameHeight(query(surface, longitude, latitude), expected));
    surface->elevationSources()->get(0)->setEnabled(false);
    surface->elevationSources()->get(1)->setEnabled(false);
    QVERIFY(std::isnan(query(surface, longitude, latitude)));
}

void tst_Elevation::oneQueryAtATime()
{
    auto *surface = make<QmlSurface>(QStringLiteral("Surface { RasterElevationSource { fileUrls: ['%1'] } }")
                                         .arg(QUrl::fromLocalFile(m_dem).toString()));
    QVERIFY(loaded(surface));
    QSignalSpy statusSpy(surface, &QmlSurface::locationToElevationStatusChanged);
    // The two points have different heights, 101 and 124, so a result shows which query it belongs
    // to.
    std::unique_ptr<QmlPoint> first(wgs84Point(10.1, 45.7));
    std::unique_ptr<QmlPoint> second(wgs84Point(10.9, 45.05));

    // Keeps the first query from ending, so that the second call is sure to meet one in progress.
    TestHooks::holdCompletions();
    const QString firstId = surface->locationToElevation(first.get());
    QVERIFY(firstId != QmlCancelable::invalidTaskId());
    QCOMPARE(surface->locationToElevationStatus(), TaskStatus::TaskStatusInProgress);
    // Refused rather than queued. The running query keeps its status, and the result stays NaN
    // until an answer is delivered.
    QCOMPARE(surface->locationToElevation(second.get()), QmlCancelable::invalidTaskId());
    QCOMPARE(errorText(surface),
        QStringLiteral(
            "There is an locationToElevation operation currently in progress.Please try again after the "
            "current operation completes."));
    QCOMPARE(surface->locationToElevationStatus(), TaskStatus::TaskStatusInProgress);
    QVERIFY(std::isnan(surface->locationToElevationResult()));

    // Cancelled: ready again, and the next query runs; the cancelled one's late end does not end it.
    QVERIFY(!surface->cancelTask(QStringLiteral("{11111111-1111-1111-1111-111111111111}")));
    statusSpy.clear();
    // Has the end of a cancelled query delivered all the same, which the late arrival tested below
    // needs.
    TestHooks::deliverCancelledCompletions(true);
    QVERIFY(surface->cancelTask(firstId));
    QCOMPARE(surface->locationToElevationStatus(), TaskStatus::TaskStatusReady);
    // Counted since the clear above: one cancel gives two status signals, and the status read
    // after them is ready.
    QCOMPARE(statusSpy.count(), 2);
    const QString secondId = surface->locationToElevation(second.get());
    QVERIFY(secondId != QmlCancelable::invalidTaskId());
    // Waits until the ends of both queries, the cancelled and the new one, are held. Only then can
    // the test choose which is let go first.
    QTRY_COMPARE_WITH_TIMEOUT(TestHooks::heldCompletionCount(), 2, 20000);
    // The cancelled query's late end arrives from the core; the wrapper must not take it for the second's.
    QSignalSpy coreEnds(surface->rtSurfaceImpl(), &QGVImpl::SurfaceImpl::locationToElevationCompleted);
    QVERIFY(TestHooks::releaseCompletion(QUuid(firstId)));
    // Waits for the core's own signal before looking at the surface. Without this the next checks
    // could pass simply because the late end had not arrived yet.
    QTRY_COMPARE_WITH_TIMEOUT(coreEnds.count(), 1, 20000);
    QCOMPARE(coreEnds.first().first().toUuid(), QUuid(firstId));
    QCOMPARE(surface->locationToElevationStatus(), TaskStatus::TaskStatusInProgress);
    QVERIFY(std::isnan(surface->locationToElevationResult()));
    QVERIFY(TestHooks::releaseCompletion(QUuid(secondId)));
    QTRY_COMPARE_WITH_TIMEOUT(surface->locationToElevationStatus(), TaskStatus::TaskStatusCompleted, 20000);
    // Column (10.9 - 10) / 0.25 = 3.6 and row (45.75 - 45.05) / 0.25 = 2.8, rounded down to 3 and
    // 2, give the cell with 124.
    QCOMPARE(surface->locationToElevationResult(), 124.0);
    // Ends the holding, so the query at the bottom can complete.
    TestHooks::releaseCompletions();

    // No watcher from the core: errored at once, and the next call is accepted.
    TestHooks::returnInvalidWatcherNext();
    statusSpy.clear();
    QCOMPARE(surface->locationToElevation(first.get()), QmlCancelable::invalidTaskId());
    QCOMPARE(surface->locationToElevationStatus(), TaskStatus::TaskStatusErrored);
    QCOMPARE(statusSpy.count(), 1);
    // An ordinary query after the error shows that the surface isn't stuck in the errored state.
    QCOMPARE(query(surface, 10.1, 45.7), 101.0);
}

void tst_Elevation::tiledSources()
{
    // One tile at zoom 3 over northern Italy holding 4 x 4 heights, and a PNG tile at the same place.
    constexpr int zoom = 3;
    // Half the width of the Web Mercator square, about 20037508 metres; the origin lies in its
    // middle.
    constexpr double half = M_PI * 6378137.0;
    const double longitude = 10.2;
    const double latitude = 45.3;
    const double x = 6378137.0 * longitude * M_PI / 180.0;
    // The Web Mercator projection of the latitude, about 5668873 here. M_PI / 360 turns degrees
    // into half the angle in radians.
    const double y = 6378137.0 * std::log(std::tan(M_PI / 4.0 + latitude * M_PI / 360.0));
    const double tileSize = 2 * half / (1 << zoom);
    // Columns count from the west edge and rows from the north edge, hence half - y. With 8 tiles
    // a side the results are 4.23 and 2.87, so column 4 and row 2.
    const int column = int(std::floor((x + half) / tileSize));
    const int row = int(std::floor((half - y) / tileSize));
    // The same step within the tile, in quarters of its size: 0.227 * 4 = 0.91 gives column 0, and
    // 0.868 * 4 = 3.47 gives row 3.
    const int cellColumn = int(std::floor((x + half - column * tileSize) / (tileSize / 4)));
    const int cellRow = int(std::floor((half - y - row * tileSize) / (tileSize / 4)));
    QList<QList<double>> cells;
    // A value tells its own place, row * 10 + column + 1, so a wrong cell or a flipped row shows
    // in the result. The cell at row 3 and column 0 holds 31.
    for (int r = 0; r < 4; ++r)
        cells.append({ r * 10.0 + 1, r * 10.0 + 2, r * 10.0 + 3, r * 10.0 + 4 });
    const QString heights = m_dir.filePath(QStringLiteral("heights.mbtiles"));
    // zoom needs no capture in the lambda, because it is a constant expression.
    const auto metadata = [](const QString &format) {
        return QList<QPair<QString, QString>> { { QStringLiteral("name"), QStringLiteral("heights") },
            { QStringLiteral("format"), format }, { QStringLiteral("minzoom"), QString::number(zoom) },
            { QStringLiteral("maxzoom"), QString::number(zoom) } };
    };
    // The corner 0, 0 and the cell size 1 say nothing about where the tile lies. The height to
    // expect is worked out from zoom, row and column alone.
    QString failure = MbTilesFixture::write(
        heights, metadata(QStringLiteral("asc")), { { zoom, row, column, asciiGrid(0, 0, 1, cells) } });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString pictures = m_dir.filePath(QStringLiteral("pictures.mbtiles"));
    failure = MbTilesFixture::write(pictures, metadata(QStringLiteral("png")),
        { { zoom, row, column, MbTilesFixture::solidPng(Qt::red, 4) } });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    auto *surface = make<QmlSurface>(
        QStringLiteral("Surface { TerrikTiledElevationSource { id: tiled\n"
                       "  property bool cacheAtCompletion: true\n"
                       "  TileCache { path: '%1' }\n"
                       "  Component.onCompleted: cacheAtCompletion = tileCache !== null } }")
            .arg(heights));
    QVERIFY(surface);
    auto *tiled = qobject_cast<QmlTerrikTiledElevationSource *>(surface->elevationSources()->get(0));
    QVERIFY(tiled);
    std::unique_ptr<QmlTileCache> cache(tiled->tileCache());
    QVERIFY(cache);
    // Declared as a plain file path, the cache's path comes back as a file URL.
    QCOMPARE(cache->path(), QUrl::fromLocalFile(heights));
    QVERIFY(loaded(surface));
    QCOMPARE(tiled->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(query(surface, longitude, latitude), cells.at(cellRow).at(cellColumn));
    // (-100 + 180) / 45 = 1.78 puts this point in column 1, and the only tile is in column 4: no
    // tile, so no height.
    QVERIFY(std::isnan(query(surface, -100.0, -30.0)));
    tiled->setUrl(QUrl(QStringLiteral("http://127.0.0.1:1/elevation")));
    QCOMPARE(errorText(tiled),
        QStringLiteral("Cannot set url on an Terrik tiled elevation source after it's loaded"));
    QVERIFY(tiled->url().isEmpty());

    // Tiles that are no heights fail the query, saying so.
    auto *pictureSurface = make<QmlSurface>(
        QStringLiteral("Surface { TerrikTiledElevationSource { TileCache { path: '%1' } } }").arg(pictures));
    // Loading succeeds even with pictures inside; that the tile holds no heights comes out only
    // when a query needs it.
    QVERIFY(loaded(pictureSurface));
    QSignalSpy errorSpy(pictureSurface, &QmlObject::errorChanged);
    // NaN alone would also fit a point without a tile, so the error signal and its text have to
    // tell the failed query from a plain miss.
    QVERIFY(std::isnan(query(pictureSurface, longitude, latitude)));
    QCOMPARE(errorSpy.count(), 1);
    QVERIFY2(errorText(pictureSurface).contains(QStringLiteral("no heights")),
        qPrintable(errorText(pictureSurface)));

    // A URL: this core reads no tiled elevation service.
    auto *remote = make<QmlTerrikTiledElevationSource>(
        QStringLiteral("TerrikTiledElevationSource { url: 'http://127.0.0.1:1/elevation' }"));
    QVERIFY(!loaded(remote));
    std::unique_ptr<QmlError> error(remote->loadError());
    QVERIFY2(error->message().contains(QStringLiteral("127.0.0.1")), qPrintable(error->message()));
}

void tst_Elevation::factoryAndRegistration()
{
    QString errors;
    // Called directly and not through make(), which would print the error text and give nothing to
    // compare.
    std::unique_ptr<QObject> base(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.4\nElevationSource {}", &errors));
    QVERIFY(!base);
    QVERIFY2(errors.contains(QStringLiteral("The Terrik type ElevationSource is not creatable")),
        qPrintable(errors));

    // The property refers to the first source by its id, which gives the test the declared object
    // itself to compare with what the model returns.
    auto *surface = make<QmlSurface>(
        QStringLiteral("Surface { property var first: a; RasterElevationSource { id: a; name: 'a' }\n"
                       "  TerrikTiledElevationSource { name: 'b' } }"));
    QVERIFY(surface);
    QmlElevationSourceListModel *sources = surface->elevationSources();
    // Watches the model from here on and fails the test if its signals or indexes break the rules
    // of item models, so it has to be in place before setData() is called.
    QAbstractItemModelTester tester(sources);
    QCOMPARE(sources->rowCount(), 2);
    // The model hands out the declared wrappers, the same ones on every read.
    QCOMPARE(sources->get(0), surface->property("first").value<QObject *>());
    QCOMPARE(sources->get(1), sources->get(1));
    QCOMPARE(sources->data(sources->index(1), QmlElevationSourceListModel::NameRole).toString(),
        QStringLiteral("b"));
    QCOMPARE(
        sources->data(sources->index(1), QmlElevationSourceListModel::ElevationSourceTypeRole).toInt(), 1);
    // Writing through the model's role must reach the source behind the row, which the wrapper
    // from get(0) then confirms.
    QVERIFY(
        sources->setData(sources->index(0), false, QmlElevationSourceListModel::ElevationSourceEnabledRole));
    QVERIFY(!sources->get(0)->enabled());
}

QTEST_MAIN(tst_Elevation)

#include "tst_elevation.moc"
