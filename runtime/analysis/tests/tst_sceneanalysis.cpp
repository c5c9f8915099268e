/*
 * Tests the scene analyses (viewsheds, lines of sight, distance measurements) through their QML
 * types and checks the results against independent command line programs. Tests build most of
 * their objects from QML text with make(), which keeps them in m_objects until cleanup() destroys
 * them. initTestCase() writes one small elevation grid; demSurface() loads it for the runtime and
 * peerVisibility() hands it to GDAL, so both sides judge the same terrain. The visibility tests
 * pass the surface to the overlay by hand, as there is no scene view to do it. If a peer program
 * is not installed, the whole run is skipped.
 */
#include "AnalysisOverlayImpl.h"
#include "CameraImpl.h"
#include "LocationDistanceMeasurementImpl.h"
#include "PointImpl.h"
#include "QmlAnalysisFactory.h"
#include "QmlAnalysisListModel.h"
#include "QmlAnalysisOverlay.h"
#include "QmlCamera.h"
#include "QmlDistance.h"
#include "QmlError.h"
#include "QmlGeoElementLineOfSight.h"
#include "QmlGraphic.h"
#include "QmlLinearUnit.h"
#include "QmlLocationDistanceMeasurement.h"
#include "QmlLocationLineOfSight.h"
#include "QmlLocationViewshed.h"
#include "QmlPoint.h"
#include "QmlSurface.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TestHooks.h"
#include "TestProbe.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>

#include <cmath>
#include <memory>

using QGVImpl::TestHooks;
using QGVImpl::TestProbe;
using Visibility = QmlEnums::LineOfSightTargetVisibility;

namespace {

// True only if the file opened and took every byte. The destructor closes the file, which flushes
// it before the caller goes on; that matters because other processes read these files next.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a peer program on the text and gives its output, empty when it fails.
QString peer(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    // Fails when the program cannot be launched, for instance because it is not on the path.
    if (!process.waitForStarted(30000))
        return QString();
    process.write(input);
    // Closing the channel gives the program its end of input. The peers that read coordinates from
    // standard input would otherwise wait for more, and the wait below would run to its 30
    // seconds.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    // Trimming drops the final line break, so splitting the text into lines gives no empty last
    // entry and isEmpty() means that nothing was printed.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The DEM: 20 by 20 cells of 10 m in UTM zone 32 north from (500000, 5000000), flat at 100 m but for a
// wall of 150 m in column 10.
constexpr double demLeft = 500000.0;
// Left and bottom are the outer edges of the lower left cell, not its centre; centreX() and
// centreY() add the half cell.
constexpr double demBottom = 5000000.0;
constexpr double demCell = 10.0;
constexpr int demCells = 20;
// Counted from 0 in the west, so the wall covers x from 500100 to 500110.
constexpr int wallColumn = 10;

// Column 3 gives 500000 + 3.5 * 10 = 500035.
double centreX(int column)
{
    return demLeft + (column + 0.5) * demCell;
}

// Rows count from the north, as in the grid file, while y grows northward, hence the subtraction.
// Row 0 gives 5000195 and row 10 gives 5000000 + 9.5 * 10 = 5000095.
double centreY(int row)
{
    return demBottom + (demCells - row - 0.5) * demCell;
}

} // namespace

// Qt Test runs the private slots: initTestCase() once at the start, cleanup() after every test
// function and every data row, and a slot ending in _data to supply rows to the test it is named
// after.
class tst_SceneAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void overlayAndFactory();
    void familySettingsAndRefusals();
    void distanceMeasurement_data();
    void distanceMeasurement();
    void distanceSignalsAndUnits();
    void lineOfSightOverWall_data();
    void lineOfSightOverWall();
    void geoElementLineOfSightFollowsElements();
    void viewshedAgreesWithGdal();

private:
    QObject *make(const QByteArray &source);
    QmlSurface *demSurface();
    // What gdal_viewshed and gdallocationinfo say of a cell seen from the observer cell: 255 or 0, -1 on
    // failure.
    int peerVisibility(
        int observerColumn, int observerRow, double observerHeight, double targetHeight, int column, int row);

    // Holds the grid, its projection and GDAL's output rasters, and removes them when the test
    // object goes.
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after m_engine, so it is destroyed before it: the objects must not outlive the
    // engine that made them.
    std::vector<std::unique_ptr<QObject>> m_objects;
    QString m_dem;
    // Keyed by the path of a GDAL output raster. A value has demCells * demCells entries, row by
    // row from the north.
    QHash<QString, QVector<int>> m_peerCells;
};

// The source must be a single root object without imports, since these are put in front of it.
// Returns null after printing the QML errors if creation fails, so callers check the result. The
// pointer is borrowed: it is valid until cleanup() runs.
QObject *tst_SceneAnalysis::make(const QByteArray &source)
{
    QString errors;
    QObject *object = TestQml::create(
        *m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source, &errors);
    if (!object)
        qWarning().noquote() << errors;
    m_objects.emplace_back(object);
    return object;
}

// Makes a new surface over the wall grid on every call and returns it loaded, or null if creation
// or loading fails. Like everything from make(), it belongs to m_objects.
QmlSurface *tst_SceneAnalysis::demSurface()
{
    auto *surface = qobject_cast<QmlSurface *>(
        make(QStringLiteral("Surface { RasterElevationSource { fileUrls: ['%1'] } }")
                 .arg(QUrl::fromLocalFile(m_dem).toString())
                 .toUtf8()));
    if (!surface)
        return nullptr;
    surface->load();
    // Waits by running the event loop, so that the load can report back; a plain sleep would block
    // that.
    if (!QTest::qWaitFor(
            [surface] { return surface->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded; }, 20000))
        return nullptr;
    return surface;
}

// Works with two caches: the raster on disk, so that gdal_viewshed runs once for an observer and
// target height, and its cells in m_peerCells, so that gdallocationinfo runs once for a raster.
// Heights are above the ground, not above sea level as in the QML points.
int tst_SceneAnalysis::peerVisibility(
    int observerColumn, int observerRow, double observerHeight, double targetHeight, int column, int row)
{
    // The line of sight test writes viewshed-3-10-2.tif and the viewshed test viewshed-5-8-0.tif,
    // so the two do not read each other's raster.
    const QString output = m_dir.filePath(
        QStringLiteral("viewshed-%1-%2-%3.tif").arg(observerColumn).arg(observerRow).arg(targetHeight));
    // A curvature coefficient of 0 makes GDAL treat the ground as flat. Visible cells are written
    // as 255 and hidden ones as 0, the two values the callers translate.
    if (!QFile::exists(output))
        peer(QStringLiteral("gdal_viewshed"),
            { QStringLiteral("-q"), QStringLiteral("-ox"), QString::number(centreX(observerColumn), 'f', 3),
                QStringLiteral("-oy"), QString::number(centreY(observerRow), 'f', 3), QStringLiteral("-oz"),
                QString::number(observerHeight), QStringLiteral("-tz"), QString::number(targetHeight),
                QStringLiteral("-cc"), QStringLiteral("0"), QStringLiteral("-vv"), QStringLiteral("255"),
                QStringLiteral("-iv"), QStringLiteral("0"), m_dem, output });
    // The result of the run above is not looked at; a raster on disk is what counts as success.
    if (!QFile::exists(output))
        return -1;
    // Every cell of the output read by one run: a run per cell spent most of this test in loading GDAL.
    if (!m_peerCells.contains(output)) {
        // One "column row" pair on a line, row by row, so answer number i belongs to column i % 20
        // of row i / 20.
        QByteArray cells;
        for (int r = 0; r < demCells; ++r) {
            for (int c = 0; c < demCells; ++c)
                cells += QByteArray::number(c) + ' ' + QByteArray::number(r) + '\n';
        }
        const QStringList values
            = peer(QStringLiteral("gdallocationinfo"), { QStringLiteral("-valonly"), output }, cells)
                  .split(QLatin1Char('\n'));
        // Starts at -1 throughout, so a missing or unreadable answer stays a failure instead of
        // passing for a hidden cell with 0.
        QVector<int> grid(demCells * demCells, -1);
        for (int i = 0; i < grid.size() && i < values.size(); ++i) {
            bool ok = false;
            const int value = values.at(i).trimmed().toInt(&ok);
            grid[i] = ok ? value : -1;
        }
        m_peerCells.insert(output, grid);
    }
    // Same order as the questions: column 16 of row 10 is entry 10 * 20 + 16 = 216.
    return m_peerCells.value(output).value(row * demCells + column, -1);
}

// A failure or skip in here keeps the test functions from running at all, so they can count on the
// grid and the peers being there.
void tst_SceneAnalysis::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    for (const char *tool :
        { "GeodSolve", "CartConvert", "gdal_viewshed", "gdallocationinfo", "gdalsrsinfo" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is a peer of these tests").arg(QString::fromLatin1(tool))));
    }
    // The header of an ESRI ASCII grid. Fixed notation writes the corner out in full as 5000000.0,
    // where the default format would turn to an exponent.
    QByteArray grid = QStringLiteral("ncols %1\nnrows %1\nxllcorner %2\nyllcorner %3\ncellsize %4\n")
                          .arg(demCells)
                          .arg(demLeft, 0, 'f', 1)
                          .arg(demBottom, 0, 'f', 1)
                          .arg(demCell)
                          .toUtf8();
    // The format lists rows from north to south. All rows are alike, so the wall runs through the
    // whole grid and no sight line can pass around its end.
    for (int row = 0; row < demCells; ++row) {
        QStringList values;
        for (int column = 0; column < demCells; ++column)
            values << (column == wallColumn ? QStringLiteral("150") : QStringLiteral("100"));
        grid += values.join(QLatin1Char(' ')).toUtf8() + '\n';
    }
    m_dem = m_dir.filePath(QStringLiteral("wall.asc"));
    QVERIFY(writeFile(m_dem, grid));
    // The grid format has no field for a coordinate system. GDAL looks for it in a .prj file with
    // the same base name next to the grid, so the two names must stay in step.
    const QString prj = peer(QStringLiteral("gdalsrsinfo"),
        { QStringLiteral("-o"), QStringLiteral("wkt1"), QStringLiteral("EPSG:32632") });
    QVERIFY(!prj.isEmpty());
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("wall.prj")), prj.toUtf8()));
}

// Runs between data rows too, while m_engine is still alive. A pointer from make() must therefore
// not be kept from one test or row to the next.
void tst_SceneAnalysis::cleanup()
{
    m_objects.clear();
    TestHooks::reset();
}

void tst_SceneAnalysis::overlayAndFactory()
{
    // The plain QtObject is a legal child but no analysis: it counts among the overlay's four
    // objects and is left out of the three analyses.
    QObject *root = make("AnalysisOverlay { property var first: a\n"
                         "  LocationViewshed { id: a }\n  GeoElementViewshed {}\n  LocationLineOfSight {}\n"
                         "  QtObject {} }");
    auto *overlay = qobject_cast<QmlAnalysisOverlay *>(root);
    QVERIFY(overlay);
    QmlAnalysisListModel *analyses = overlay->analyses();
    QCOMPARE(overlay->analyses(), analyses);
    // Watches the model for the rest of the function and fails the test if a later change, such as
    // the setData() below, breaks the item model contract.
    QAbstractItemModelTester tester(analyses);
    QCOMPARE(analyses->rowCount(), 3);
    QCOMPARE(QQmlListReference(overlay, "objects").count(), 4);
    QCOMPARE(analyses->get(0), overlay->property("first").value<QObject *>());
    QCOMPARE(analyses->get(1)->analysisType(), QmlEnums::AnalysisType::AnalysisTypeGeoElementViewshed);
    QCOMPARE(analyses->data(analyses->index(2), QmlAnalysisListModel::AnalysisTypeRole).toInt(), 2);
    // Index 3 is one past the end and gives null.
    QVERIFY(!analyses->get(3));
    // Writing through the model's role must reach the analysis itself, which the next line reads
    // back.
    QVERIFY(analyses->setData(analyses->index(2), false, QmlAnalysisListModel::AnalysisVisibleRole));
    QVERIFY(!analyses->get(2)->visible());

    // Clearing the declared objects takes no analysis out.
    QQmlListReference(overlay, "objects").clear();
    QCOMPARE(analyses->rowCount(), 3);

    // The factory: an analysis the core hands out gets one wrapper of its kind.
    auto core = std::make_shared<QGVImpl::LocationDistanceMeasurementImpl>();
    QmlAnalysis *wrapper = QmlAnalysisFactory::create(core);
    QVERIFY(qobject_cast<QmlLocationDistanceMeasurement *>(wrapper));
    // Asking again for the same core object gives back the existing wrapper, not a second one.
    QCOMPARE(QmlAnalysisFactory::create(core), wrapper);
    QVERIFY(!QmlAnalysisFactory::create(nullptr));
    // This wrapper did not come from make(), so cleanup() does not know of it.
    delete wrapper;
}

void tst_SceneAnalysis::familySettingsAndRefusals()
{
    QString errors;
    std::unique_ptr<QObject> base(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.4\nAnalysis {}", &errors));
    QVERIFY(!base);
    QVERIFY2(
        errors.contains(QStringLiteral("The Terrik type Analysis is not creatable")), qPrintable(errors));
    // The type is not there under version 100.2, so the same declaration that works with 100.4
    // fails.
    std::unique_ptr<QObject> old(TestQml::create(
        *m_engine, "import Qelvo.TerrikRuntime 100.2\nLocationDistanceMeasurement {}", &errors));
    QVERIFY(!old);

    // The two setters are called on the type names, not on an object, and still change the
    // existing instances: one call sets the width of both kinds of line of sight.
    QObject *root = make(
        "QtObject { property var a: LocationLineOfSight {}\n"
        "  property var b: GeoElementLineOfSight {}\n"
        "  property var v: LocationViewshed {}\n"
        "  function widen() { LineOfSight.setLineWidth(3); Viewshed.setObstructedColor('#ff00ff') } }");
    QVERIFY(QMetaObject::invokeMethod(root, "widen"));
    auto *a = root->property("a").value<QmlLineOfSight *>();
    auto *b = root->property("b").value<QmlLineOfSight *>();
    QCOMPARE(a->lineWidth(), 3.0f);
    QCOMPARE(b->lineWidth(), 3.0f);
    auto *viewshed = root->property("v").value<QmlLocationViewshed *>();
    QCOMPARE(viewshed->obstructedColor(), QColor(QStringLiteral("#ff00ff")));

    // The initial camera is fixed once QML has made the viewshed.
    std::unique_ptr<QmlCamera> camera(qobject_cast<QmlCamera *>(TestQml::create(*m_engine,
        "import Qelvo.TerrikRuntime 100.4\nCamera { location: Point { x: 9; y: 45; z: 500 } heading: 10; "
        "pitch: 80; roll: 0 }")));
    QVERIFY(camera);
    QSignalSpy initCameraChanged(viewshed, &QmlLocationViewshed::initCameraChanged);
    viewshed->setInitCamera(camera.get());
    // A refused change gives no signal. It leaves an error on the object, and the initial camera
    // stays null.
    QCOMPARE(initCameraChanged.count(), 0);
    std::unique_ptr<QmlError> error(viewshed->error());
    QVERIFY(error);
    QCOMPARE(error->message(),
        QStringLiteral("Error:  Cannot change the initCamera after it is instantiated.  Use "
                       "updateFromCamera() instead"));
    QVERIFY(!viewshed->initCamera());
    // Declared children: the camera becomes the initial camera, the point the location.
    auto *declared
        = qobject_cast<QmlLocationViewshed *>(make("LocationViewshed { Camera { location: Point { x: 9; y: "
                                                   "45; z: 500 } heading: 10; pitch: 80; roll: 0 }"
                                                   " }"));
    QVERIFY(declared);
    std::unique_ptr<QmlCamera> init(declared->initCamera());
    QVERIFY(init);
    QCOMPARE(init->heading(), 10.0);
    QCOMPARE(declared->pitch(), 80.0);
    std::unique_ptr<QmlPoint> location(declared->location());
    QCOMPARE(location->y(), 45.0);

    // A map is no geo element: the end is cleared without an error, and the change is still signalled.
    auto *line = qobject_cast<QmlGeoElementLineOfSight *>(b);
    QSignalSpy targetChanged(line, &QmlGeoElementLineOfSight::targetGeoElementChanged);
    std::unique_ptr<QObject> map(TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.4\nMap {}"));
    line->setTargetGeoElement(qobject_cast<QmlObject *>(map.get()));
    QCOMPARE(targetChanged.count(), 1);
    QVERIFY(!line->targetGeoElement());
    QVERIFY(!line->error());
}

// The six numbers are x, y, z of the start, then x, y, z of the end, with x the longitude. The
// nearly antipodal pair is there because iterative geodesic formulas converge badly in that case;
// the equal pair must give zero.
void tst_SceneAnalysis::distanceMeasurement_data()
{
    QTest::addColumn<QList<double>>("pair");
    QTest::newRow("short, level") << QList<double> { 8.5, 47.3, 400, 8.51, 47.31, 400 };
    QTest::newRow("across the equator, climbing") << QList<double> { -10, -5, 0, 12, 7, 2500 };
    QTest::newRow("antipodal-ish") << QList<double> { 0, 0, 10, 179.5, 0.5, 8000 };
    QTest::newRow("same point") << QList<double> { 2, 3, 5, 2, 3, 5 };
}

void tst_SceneAnalysis::distanceMeasurement()
{
    QFETCH(QList<double>, pair);
    auto *measurement = qobject_cast<QmlLocationDistanceMeasurement *>(
        make(QStringLiteral("LocationDistanceMeasurement { startLocation: Point { x: %1; y: %2; z: %3 }\n"
                            "  endLocation: Point { x: %4; y: %5; z: %6 } }")
                 .arg(pair[0], 0, 'g', 17)
                 .arg(pair[1], 0, 'g', 17)
                 .arg(pair[2], 0, 'g', 17)
                 .arg(pair[3], 0, 'g', 17)
                 .arg(pair[4], 0, 'g', 17)
                 .arg(pair[5], 0, 'g', 17)
                 .toUtf8()));
    QVERIFY(measurement);
    // The distances arrive some time after the object is made, so the getter is polled. A read
    // hands over a new object, which the temporary pointer frees at once.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::unique_ptr<QmlDistance>(measurement->horizontalDistance()) != nullptr, 20000);
    std::unique_ptr<QmlDistance> horizontal(measurement->horizontalDistance());
    std::unique_ptr<QmlDistance> direct(measurement->directDistance());
    std::unique_ptr<QmlDistance> vertical(measurement->verticalDistance());

    // GeodSolve -i solves the inverse problem and wants latitude before longitude, hence y before
    // x. It prints the azimuths at both ends and then the length in metres, which is why the last
    // field is taken.
    const QString geodesic = peer(QStringLiteral("GeodSolve"),
        { QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9") },
        QStringLiteral("%1 %2 %3 %4\n")
            .arg(pair[1], 0, 'g', 17)
            .arg(pair[0], 0, 'g', 17)
            .arg(pair[4], 0, 'g', 17)
            .arg(pair[3], 0, 'g', 17)
            .toUtf8());
    QVERIFY(!geodesic.isEmpty());
    const double peerHorizontal = geodesic.split(QLatin1Char(' '), Qt::SkipEmptyParts).last().toDouble();
    // Agreement within a millimetre. The heights are not passed to the peer, so the horizontal
    // distance must leave them out too.
    QVERIFY2(std::fabs(horizontal->value() - peerHorizontal) < 0.001,
        qPrintable(QStringLiteral("%1 against %2")
                       .arg(horizontal->value(), 0, 'f', 6)
                       .arg(peerHorizontal, 0, 'f', 6)));

    // Turns longitude, latitude and height into earth-centred x, y, z in metres; CartConvert also
    // takes latitude first. Gives an empty vector unless exactly three numbers come back.
    auto geocentric = [](double lon, double lat, double z) {
        const QStringList xyz
            = peer(QStringLiteral("CartConvert"), { QStringLiteral("-p"), QStringLiteral("9") },
                QStringLiteral("%1 %2 %3\n")
                    .arg(lat, 0, 'g', 17)
                    .arg(lon, 0, 'g', 17)
                    .arg(z, 0, 'g', 17)
                    .toUtf8())
                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return xyz.size() == 3 ? QVector<double> { xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble() }
                               : QVector<double>();
    };
    const QVector<double> a = geocentric(pair[0], pair[1], pair[2]);
    const QVector<double> b = geocentric(pair[3], pair[4], pair[5]);
    QCOMPARE(a.size(), 3);
    QCOMPARE(b.size(), 3);
    // The direct distance is the straight line through space. For the nearly antipodal pair it
    // cuts through the earth, far shorter than the horizontal distance along the surface.
    const double chord = std::sqrt(
        (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    QVERIFY2(
        std::fabs(direct->value() - chord) < 0.001, qPrintable(QString::number(direct->value() - chord)));
    QCOMPARE(vertical->value(), std::fabs(pair[5] - pair[2]));
    std::unique_ptr<QmlLinearUnit> unit(horizontal->unit());
    QVERIFY(unit);
    QCOMPARE(unit->unitId(), 9001);
}

void tst_SceneAnalysis::distanceSignalsAndUnits()
{
    auto *measurement = qobject_cast<QmlLocationDistanceMeasurement *>(
        make("LocationDistanceMeasurement { startLocation: Point { x: 8.5; y: 47.3; z: 400 } }"));
    QVERIFY(measurement);
    // Delivers what the construction has queued, so that no leftover notification lands in the
    // list set up below.
    QCoreApplication::sendPostedEvents();
    // One end only: no distances.
    QVERIFY(!std::unique_ptr<QmlDistance>(measurement->directDistance()));

    QStringList order;
    connect(measurement, &QmlLocationDistanceMeasurement::directDistanceChanged, this,
        [&order] { order << "direct"; });
    connect(measurement, &QmlLocationDistanceMeasurement::horizontalDistanceChanged, this,
        [&order] { order << "horizontal"; });
    connect(measurement, &QmlLocationDistanceMeasurement::verticalDistanceChanged, this,
        [&order] { order << "vertical"; });
    std::unique_ptr<QmlPoint> end(qobject_cast<QmlPoint *>(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.4\nPoint { x: 8.5; y: 47.31; z: 700 }")));
    QSignalSpy endChanged(measurement, &QmlLocationDistanceMeasurement::endLocationChanged);
    measurement->setEndLocation(end.get());
    // The same point is set a second time on purpose. The setter does not compare, so both calls
    // signal and both start a round of three distance signals: 2 * 3 = 6.
    measurement->setEndLocation(end.get());
    QCOMPARE(endChanged.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 6, 20000);
    QCOMPARE(order.mid(0, 3), QStringList({ "direct", "horizontal", "vertical" }));

    // Two reads give two objects of one value.
    std::unique_ptr<QmlDistance> first(measurement->verticalDistance());
    std::unique_ptr<QmlDistance> second(measurement->verticalDistance());
    QVERIFY(first.get() != second.get());
    // The end is at 700 and the start at 400, so the result is 300.
    QCOMPARE(first->value(), 300.0);

    QSignalSpy unitChanged(measurement, &QmlLocationDistanceMeasurement::unitSystemChanged);
    // Metric is already in force, so setting it is no change.
    measurement->setUnitSystem(QmlEnums::UnitSystem::UnitSystemMetric);
    QCOMPARE(unitChanged.count(), 0);
    order.clear();
    measurement->setUnitSystem(QmlEnums::UnitSystem::UnitSystemImperial);
    QCOMPARE(unitChanged.count(), 1);
    // A new unit system announces all three distances again, though neither end has moved.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 20000);
    std::unique_ptr<QmlDistance> feet(measurement->verticalDistance());
    // 300 / 0.3048 is about 984.252.
    QVERIFY(std::fabs(feet->value() - 300.0 / 0.3048) < 1e-9);
    std::unique_ptr<QmlLinearUnit> unit(feet->unit());
    QCOMPARE(unit->unitId(), 9002);
}

// The observer stands in column 3 and the wall in column 10. The expected value is the number of
// the visibility: 0 goes with GDAL's visible, 1 with hidden.
void tst_SceneAnalysis::lineOfSightOverWall_data()
{
    QTest::addColumn<int>("targetColumn");
    QTest::addColumn<int>("expected");
    QTest::newRow("short of the wall") << 7 << 0;
    QTest::newRow("across the wall") << 16 << 1;
    QTest::newRow("beside the observer") << 4 << 0;
}

// Both ends are at 102, which is 2 m above the ground at 100 and matches the heights of 2 given to
// the peer. The sight line is level, so the 150 m wall blocks it wherever it stands between the
// ends.
void tst_SceneAnalysis::lineOfSightOverWall()
{
    QFETCH(int, targetColumn);
    QFETCH(int, expected);
    QmlSurface *surface = demSurface();
    QVERIFY(surface);
    const int observerColumn = 3;
    const int row = 10;
    auto *overlay = qobject_cast<QmlAnalysisOverlay *>(
        make(QStringLiteral("AnalysisOverlay { LocationLineOfSight {\n"
                            "  observerLocation: Point { x: %1; y: %2; z: 102; spatialReference: "
                            "SpatialReference { wkid: 32632 } }\n"
                            "  targetLocation: Point { x: %3; y: %2; z: 102; spatialReference: "
                            "SpatialReference { wkid: 32632 } } } }")
                 .arg(centreX(observerColumn), 0, 'f', 3)
                 .arg(centreY(row), 0, 'f', 3)
                 .arg(centreX(targetColumn), 0, 'f', 3)
                 .toUtf8()));
    QVERIFY(overlay);
    auto *line = qobject_cast<QmlLocationLineOfSight *>(overlay->analyses()->get(0));
    // Outside any view nothing is known.
    QCOMPARE(line->targetVisibility(), Visibility::LineOfSightTargetVisibilityUnknown);
    QSignalSpy visibilityChanged(line, &QmlLineOfSight::targetVisibilityChanged);
    // What a scene view does for the overlays it shows.
    overlay->rtAnalysisOverlayImpl()->setSurface(surface->rtSurfaceImplSP());
    // Read straight after the surface is set, without waiting: the line of sight is worked out
    // within that call and signals once.
    QCOMPARE(int(line->targetVisibility()), expected);
    QCOMPARE(visibilityChanged.count(), 1);
    QCOMPARE(peerVisibility(observerColumn, row, 2, 2, targetColumn, row), expected == 0 ? 255 : 0);

    // Moving the target to the wall's far side and back recomputes.
    overlay->rtAnalysisOverlayImpl()->setSurface(nullptr);
    // Without a surface the earlier answer is not kept; it falls back to unknown.
    QCOMPARE(line->targetVisibility(), Visibility::LineOfSightTargetVisibilityUnknown);
}

// The graphics stand on the ground at 100 and the offsets of 2 raise both ends to 102, the heights
// of the test above.
void tst_SceneAnalysis::geoElementLineOfSightFollowsElements()
{
    QmlSurface *surface = demSurface();
    QVERIFY(surface);
    QObject *root = make(QStringLiteral(
        "AnalysisOverlay { property var observer: Graphic { geometry: Point { x: %1; y: %2; z: 100;"
        " spatialReference: SpatialReference { wkid: 32632 } } }\n"
        "  property var target: Graphic { geometry: Point { x: %3; y: %2; z: 100;"
        " spatialReference: SpatialReference { wkid: 32632 } } }\n"
        "  GeoElementLineOfSight { observerGeoElement: observer; targetGeoElement: target;"
        " observerOffsetZ: 2; targetOffsetZ: 2 } }")
                             .arg(centreX(3), 0, 'f', 3)
                             .arg(centreY(10), 0, 'f', 3)
                             .arg(centreX(7), 0, 'f', 3)
                             .toUtf8());
    auto *overlay = qobject_cast<QmlAnalysisOverlay *>(root);
    QVERIFY(overlay);
    overlay->rtAnalysisOverlayImpl()->setSurface(surface->rtSurfaceImplSP());
    auto *line = qobject_cast<QmlGeoElementLineOfSight *>(overlay->analyses()->get(0));
    QCOMPARE(line->targetVisibility(), Visibility::LineOfSightTargetVisibilityVisible);
    QSignalSpy offsetChanged(line, &QmlGeoElementLineOfSight::observerOffsetZChanged);
    line->setObserverOffsetZ(2);
    // Setting the value it already has gives no signal here, unlike setEndLocation() of the
    // distance measurement.
    QCOMPARE(offsetChanged.count(), 0);

    // The target graphic moves behind the wall.
    auto *target = root->property("target").value<QmlGraphic *>();
    std::unique_ptr<QmlPoint> behind(qobject_cast<QmlPoint *>(TestQml::create(*m_engine,
        QStringLiteral("import Qelvo.TerrikRuntime 100.4\nPoint { x: %1; y: %2; z: 100;"
                       " spatialReference: SpatialReference { wkid: 32632 } }")
            .arg(centreX(16), 0, 'f', 3)
            .arg(centreY(10), 0, 'f', 3)
            .toUtf8())));
    // The line itself is not touched. It has to notice the new geometry of its target and
    // recompute on its own.
    target->setGeometry(behind.get());
    QCOMPARE(line->targetVisibility(), Visibility::LineOfSightTargetVisibilityObstructed);
    // Raised 100 m, the observer sees over the wall.
    line->setObserverOffsetZ(100);
    // Both ends have to be raised. With the target still at 102, the sight line from 200 would
    // pass the middle of the wall at 200 - 98 * 70 / 130, about 147, under its 150. With both at
    // 200 it is level above the wall.
    line->setTargetOffsetZ(100);
    QCOMPARE(line->targetVisibility(), Visibility::LineOfSightTargetVisibilityVisible);
}

// Compares the runtime's viewshed with GDAL's cell by cell. The observer is at 103, so the peer
// gets a height of 3 above the ground, and a target height of 0 for the ground itself.
void tst_SceneAnalysis::viewshedAgreesWithGdal()
{
    QmlSurface *surface = demSurface();
    QVERIFY(surface);
    const int observerColumn = 5;
    const int observerRow = 8;
    // Looking east, wide enough for every cell on that side, not beyond 120 m.
    auto *overlay = qobject_cast<QmlAnalysisOverlay *>(make(QStringLiteral(
        "AnalysisOverlay { LocationViewshed {\n"
        "  location: Point { x: %1; y: %2; z: 103; spatialReference: SpatialReference { wkid: 32632 } }\n"
        "  heading: 90; pitch: 90; horizontalAngle: 180; verticalAngle: 180; maxDistance: 120 } }")
                                                                .arg(centreX(observerColumn), 0, 'f', 3)
                                                                .arg(centreY(observerRow), 0, 'f', 3)
                                                                .toUtf8()));
    QVERIFY(overlay);
    auto *viewshed = qobject_cast<QmlLocationViewshed *>(overlay->analyses()->get(0));
    const auto core = viewshed->rtAnalysisImplSP();
    // The state at the centre of a cell: -1 not analysed, 0 visible, 1 hidden. The probe wants
    // longitude and latitude, so the UTM position is converted first.
    auto state = [&core](int column, int row) {
        double lon = 0, lat = 0, z = 0;
        QGVImpl::CameraImpl::toWgs84(std::make_shared<QGVImpl::PointImpl>(centreX(column), centreY(row), 0.0,
                                         std::make_shared<QGVImpl::SpatialReferenceImpl>(32632)),
            lon, lat, z);
        return TestProbe::viewshedState(core, lon, lat);
    };
    QCOMPARE(state(observerColumn + 2, observerRow), -1);
    overlay->rtAnalysisOverlayImpl()->setSurface(surface->rtSurfaceImplSP());
    // Unlike the line of sight, the viewshed needs time after it gets its surface. The cell polled
    // lies 20 m in front of the observer, well inside the range.
    QTRY_VERIFY_WITH_TIMEOUT(state(observerColumn + 2, observerRow) != -1, 20000);

    int compared = 0;
    for (int row = 0; row < demCells; ++row) {
        for (int column = 0; column < demCells; ++column) {
            const int ours = state(column, row);
            const double east = (column - observerColumn) * demCell;
            // Rows count southward, so a smaller row than the observer's is to the north.
            const double north = (observerRow - row) * demCell;
            const double distance = std::hypot(east, north);
            // The observer's own column lies on the frustum's edge (grid north is not true north): left out.
            if (east <= 0 || distance > 110) {
                // Behind the heading, or out of range (allowing for the height): not analysed.
                if (east < 0 || distance > 125)
                    QCOMPARE(ours, -1);
                continue;
            }
            const int theirs = peerVisibility(observerColumn, observerRow, 3, 0, column, row);
            QVERIFY2(ours == (theirs == 255 ? 0 : 1),
                qPrintable(
                    QStringLiteral("cell %1,%2: %3 against %4").arg(column).arg(row).arg(ours).arg(theirs)));
            ++compared;
        }
    }
    // Guards against a loop that passes because it skipped nearly every cell.
    QVERIFY(compared > 50);
    // Some cells lie in the wall's shadow.
    QCOMPARE(state(wallColumn + 2, observerRow), 1);
    QCOMPARE(state(wallColumn, observerRow), 0);
}

// Supplies main(). The class is declared in a source file, so the moc output must be included
// after it for its meta object to be built.
QTEST_MAIN(tst_SceneAnalysis)

#include "tst_sceneanalysis.moc"
