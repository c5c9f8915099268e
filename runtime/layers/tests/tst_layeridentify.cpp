/*
 * Runs identify on loaded layers through a live map view and compares the answers with those of
 * peer tools or test servers. A test loads its layer with loadedForIdentify(), builds the view
 * with view(), then calls identify(), which turns the view's completion signal into a returned
 * result; identifiedLines() flattens that into text to compare. The view must come before
 * identify(), which reads it from m_view, and cleanup() drops it after each test function. Screen
 * positions count from the top left of the 400 x 300 view, so (200, 150) is its centre. Only the
 * service error test puts its layers in the map and asks for them together.
 */
#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "GeoViewImpl.h"
#include "GeometryImpl.h"
#include "HttpTestServer.h"
#include "IdentifyLayerResultImpl.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "MapImpl.h"
#include "MapServiceServer.h"
#include "MapViewImpl.h"
#include "QmlMapView.h"
#include "RasterImpl.h"
#include "RasterLayerImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSublayerImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "TerrikVectorTiledLayerImpl.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"
#include "VectorTileFixture.h"
#include "WmsFeatureImpl.h"
#include "WmsLayerImpl.h"

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace QGVImpl;

namespace {

using Results = QList<std::shared_ptr<IdentifyLayerResultImpl>>;

// "<sublayer>: <attribute>=<value>, ..." for each element of each sublayer result, in order; the layer's
// own elements without the sublayer's name; "error: <message>" for an error.
QStringList identifiedLines(const std::shared_ptr<IdentifyLayerResultImpl> &result, const QStringList &names)
{
    // A null result, which identify() returns on a timeout, becomes a line of its own, so that a
    // comparison fails with readable text instead of a crash.
    if (!result)
        return { QStringLiteral("no answer") };
    // An error takes the place of the elements: whatever the result holds besides it is not
    // listed.
    if (result->error())
        return { QStringLiteral("error: ") + result->error()->message() };
    QStringList lines;
    const auto add
        = [&lines, &names](const QString &owner, const QList<std::shared_ptr<GeoElementImpl>> &elements) {
              // An attribute the element lacks is left out rather than written empty, so one list
              // of names serves sublayers with different fields: a river without LANES gives
              // "Rivers: NAME=Lake, DEPTH=12.5".
              for (const auto &element : elements) {
                  QStringList values;
                  for (const QString &name : names) {
                      if (element->attributes()->containsAttribute(name))
                          values << name + QLatin1Char('=')
                                  + element->attributes()->attributeValue(name).toString();
                  }
                  // An element with none of the names still adds a line, so the number of lines is
                  // the number of elements.
                  lines << (owner.isEmpty() ? QString() : owner + QStringLiteral(": "))
                          + values.join(QStringLiteral(", "));
              }
          };
    add(QString(), result->geoElements());
    // Goes one level down: results nested inside a sublayer's own result are not listed.
    for (const auto &sublayer : result->sublayerResults())
        add(sublayer->layerContent()->name(), sublayer->geoElements());
    return lines;
}

// Runs a program to its end and returns its trimmed standard output. A program that does not
// start, runs over 60 s or exits with a code other than 0 gives "<program> failed: <its standard
// error>" instead, so callers look for "failed" in the text.
QString peerOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    // Trimming drops the final newline, without which splitting the output into lines would give
    // an empty value at the end.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Starts the load and runs the event loop until the layer reports it is loaded, for up to 20 s. A
// layer that fails to load is not noticed early: the wait runs out and the answer is false.
bool loadedForIdentify(const std::shared_ptr<LayerImpl> &layer)
{
    layer->load();
    return QTest::qWaitFor(
        [layer] { return layer->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded; }, 20000);
}

} // namespace

// Identify on the layers that their cells, tiles or services answer: raster cells against gdallocationinfo,
// the map service of data/mapservice_server.py, MapServer's WMS (mapserv) through the test HTTP server, and
// vector tiles written by ogr2ogr, in a 400 x 300 Web Mercator view on the offscreen platform.
class tst_LayerIdentify : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once before the tests and cleanup() after each test function,
    // and for each data row of wmsLayer().
    void initTestCase();
    void cleanup();

    void rasterCellsMatchGdal();
    void tiledLayerHasNoFeatures();
    void mapImageLayer();
    void serviceErrorEndsOnlyItsLayer();
    void wmsLayer_data();
    void wmsLayer();
    void vectorTiledLayer();

private:
    // The view centred on centre at resolution metres to the DIP.
    GeoViewImpl *view(const QPointF &centre, double resolution);
    // Asks for one layer at a screen position and waits for the answer; null if none comes in 20
    // s. view() must have succeeded before.
    std::shared_ptr<IdentifyLayerResultImpl> identify(
        const std::shared_ptr<LayerImpl> &layer, const QPointF &screen, double tolerance, int maximum = 100);

    // Declared before m_view so that it is destroyed after it: the QML objects of the view must
    // not outlive their engine.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_view;
};

// One engine serves all the tests; only the view is made anew.
void tst_LayerIdentify::initTestCase()
{
    m_engine = TestQml::newEngine();
}

// Drops the view while the engine still lives, so the next test starts without the viewpoint or
// the map layers of this one.
void tst_LayerIdentify::cleanup()
{
    m_view.reset();
    TestHooks::reset();
}

// Replaces m_view with a new map view and returns its implementation, still owned by the QML item
// in m_view, or null if the QML does not load or a wait runs out. The pointer is good until the
// next call or cleanup().
GeoViewImpl *tst_LayerIdentify::view(const QPointF &centre, double resolution)
{
    QString errors;
    // The map has a spatial reference and no layers, so the view takes up Web Mercator without
    // loading a basemap.
    m_view.reset(TestQml::create(*m_engine,
        "import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
        "MapView { width: 400; height: 300; Map { SpatialReference { wkid: 3857 } } }",
        &errors));
    auto *mapView = qobject_cast<QmlMapView *>(m_view.get());
    if (!mapView) {
        qWarning() << errors;
        return nullptr;
    }
    GeoViewImpl *impl = mapView->rtGeoViewImpl();
    // The viewpoint is set only once the view has a spatial reference to read the centre in and a
    // width to apply the resolution to.
    if (!QTest::qWaitFor([impl] { return impl->spatialReference() && impl->widthInPixels() > 0; }, 10000))
        return nullptr;
    impl->setViewpointCenter(centre, resolution);
    // The new centre may not be in force as soon as the call returns, so it is awaited; an
    // identify before that would turn the screen point into the wrong map point.
    return QTest::qWaitFor([impl, centre] { return impl->center() == centre; }, 10000) ? impl : nullptr;
}

std::shared_ptr<IdentifyLayerResultImpl> tst_LayerIdentify::identify(
    const std::shared_ptr<LayerImpl> &layer, const QPointF &screen, double tolerance, int maximum)
{
    // The cast is not checked, so m_view must hold a map view here.
    auto *impl = qobject_cast<QmlMapView *>(m_view.get())->rtGeoViewImpl();
    std::shared_ptr<IdentifyLayerResultImpl> result;
    bool done = false;
    // Connected before the request is made, so that no answer can be missed. The task id is
    // ignored, which works because only one request is under way at a time.
    const auto connection = connect(impl, &GeoViewImpl::identifyLayerCompleted, this,
        [&](const QUuid &, const std::shared_ptr<IdentifyLayerResultImpl> &answer) {
            result = answer;
            done = true;
        });
    impl->identifyLayer(layer, screen.x(), screen.y(), tolerance, false, maximum);
    const bool answered = QTest::qWaitFor([&done] { return done; }, 20000);
    // The lambda writes to locals by reference, so it must be cut off before they go out of scope;
    // an answer that came after the timeout would otherwise write to a dead stack frame.
    disconnect(connection);
    return answered ? result : nullptr;
}

// The cell under the point, as gdallocationinfo reads it, for each band; no-data and outside give nothing.
void tst_LayerIdentify::rasterCellsMatchGdal()
{
    // The expected values come from the peer itself, so without it there is nothing to compare
    // with and the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("gdallocationinfo")).isEmpty())
        QSKIP("gdallocationinfo (gdal-bin) is the peer");
    QTemporaryDir dir;
    // Two bands of 4 x 3 cells of 1000 m, the top left corner at (-2000, 1500); one cell without data.
    const QList<QByteArray> grids { "1 2 3 4\n5 -9999 7 8\n9 10 11 12\n",
        "0.5 1.5 2.5 3.5\n4.5 5.5 6.5 7.5\n8.5 9.5 10.5 11.5\n" };
    QStringList bands;
    // Each band goes to its own ASCII grid, whose first row is the northern one. The file object
    // ends with each round, which closes and flushes the grid before GDAL reads it.
    for (int b = 0; b < grids.size(); ++b) {
        const QString path = dir.filePath(QStringLiteral("band%1.asc").arg(b));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ncols 4\nnrows 3\nxllcorner -2000\nyllcorner -1500\ncellsize 1000\nNODATA_value -9999\n"
            + grids.at(b));
        bands << path;
    }
    const QString vrt = dir.filePath(QStringLiteral("bands.vrt"));
    const QString tif = dir.filePath(QStringLiteral("bands.tif"));
    // With -separate each grid becomes a band of its own; without it the two, which cover the same
    // ground, would be mosaicked into one band.
    QVERIFY(
        !peerOutput(QStringLiteral("gdalbuildvrt"), QStringList { QStringLiteral("-separate"), vrt } + bands)
             .contains(QStringLiteral("failed")));
    // ASCII grids carry no spatial reference here, so it is assigned while the GeoTIFF is written.
    QVERIFY(!peerOutput(QStringLiteral("gdal_translate"),
        { QStringLiteral("-q"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:3857"), vrt, tif })
                 .contains(QStringLiteral("failed")));
    auto layer = std::make_shared<RasterLayerImpl>(std::make_shared<RasterImpl>(tif));
    QVERIFY(loadedForIdentify(layer));
    // 20 m to the DIP around the origin: the raster fills the middle half of the view.
    QVERIFY(view(QPointF(0, 0), 20));
    // The points fall in the cells 1, 7, 12 and the one without data in band 1. For (500, 200) the
    // column is (500 + 2000) / 1000 = 2 and the row (1500 - 200) / 1000 = 1, rounded down, which
    // holds 7 in band 1 and 6.5 in band 2.
    for (const QPointF &map :
        { QPointF(-1500, 1000), QPointF(500, 200), QPointF(1900, -1400), QPointF(-500, -100) }) {
        const QString peer = peerOutput(QStringLiteral("gdallocationinfo"),
            { QStringLiteral("-valonly"), QStringLiteral("-geoloc"), tif, QString::number(map.x()),
                QString::number(map.y()) });
        const QStringList values = peer.split(QLatin1Char('\n'));
        // One line for each band. This also stops the test before values.at(b) could run past the
        // end of a shorter output.
        QCOMPARE(values.size(), 2);
        // Map to screen: the offset from the origin divided by 20 m, with y turned over because it
        // grows downwards on the screen. (-1500, 1000) becomes (200 - 75, 150 - 50) = (125, 100).
        const auto result = identify(layer, QPointF(200 + map.x() / 20, 150 - map.y() / 20), 5);
        QVERIFY(result && !result->error());
        if (values.first() == QLatin1String("-9999")) {
            // Band 2 has data there: the cell is found with band 1 null.
            QCOMPARE(result->geoElements().size(), 1);
            QVERIFY(result->geoElements()
                        .first()
                        ->attributes()
                        ->attributeValue(QStringLiteral("Band_1"))
                        .isNull());
            continue;
        }
        QCOMPARE(result->geoElements().size(), 1);
        const auto attributes = result->geoElements().first()->attributes();
        // Bands are numbered from 1 in the attribute names. Both sides are compared as numbers, so
        // the way the peer prints them does not matter.
        for (int b = 0; b < 2; ++b)
            QCOMPARE(attributes->attributeValue(QStringLiteral("Band_%1").arg(b + 1)).toDouble(),
                values.at(b).toDouble());
    }
    // Outside the raster: nothing, and no error.
    const auto outside = identify(layer, QPointF(5, 5), 5);
    // The raster starts at (100, 75) on the screen, so a tolerance of 5 at (5, 5) does not come
    // near it.
    QVERIFY(outside && !outside->error());
    QVERIFY(outside->geoElements().isEmpty());
}

// A layer of ready-made image tiles has nothing to identify; the answer must still arrive, empty
// and without an error, rather than be left out.
void tst_LayerIdentify::tiledLayerHasNoFeatures()
{
    MapServiceServer server;
    QVERIFY(server.start());
    auto layer = std::make_shared<TerrikTiledLayerImpl>();
    layer->setUrl(server.url(QStringLiteral("/tiled")));
    QVERIFY(loadedForIdentify(layer));
    QVERIFY(view(QPointF(0, 0), 100000));
    const auto result = identify(layer, QPointF(200, 150), 10);
    // Tells an empty answer from none at all, since identify() returns null on a timeout.
    QVERIFY(result);
    QVERIFY(!result->error());
    QVERIFY(result->geoElements().isEmpty());
    QVERIFY(result->sublayerResults().isEmpty());
}

// The service's identify: the point, tolerance, extent and image of the view, the visible sublayers; its
// features under their sublayers. A definition expression reaches it in the dynamic-layers form.
void tst_LayerIdentify::mapImageLayer()
{
    MapServiceServer server;
    QVERIFY(server.start());
    auto layer = std::make_shared<TerrikMapImageLayerImpl>();
    layer->setUrl(server.url(QStringLiteral("/dynamic")));
    QVERIFY(loadedForIdentify(layer));
    QVERIFY(view(QPointF(0, 0), 10));
    const QStringList names { QStringLiteral("NAME"), QStringLiteral("LANES"), QStringLiteral("DEPTH") };
    auto result = identify(layer, QPointF(200, 150), 5);
    QCOMPARE(identifiedLines(result, names),
        QStringList({ "Highways: NAME=A1, LANES=4", "Rivers: NAME=Lake, DEPTH=12.5" }));
    QCOMPARE(result->sublayerResults().first()->geoElements().first()->geometry()->geometryType(),
        Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline);
    // One identify must cost one request, whose parameters are then checked. This has to come
    // before the later calls add their own records.
    const auto asked = server.records(QStringLiteral("/dynamic/identify"));
    QCOMPARE(asked.size(), 1);
    // Values with commas or colons may be percent-encoded in the query, so they are read fully
    // decoded.
    const QUrlQuery query(asked.last().value(QStringLiteral("query")).toString());
    // Id 2 is missing because Paths is not visible yet.
    QCOMPARE(query.queryItemValue(QStringLiteral("layers"), QUrl::FullyDecoded),
        QStringLiteral("all:0,1,3,4,5,6"));
    QCOMPARE(query.queryItemValue(QStringLiteral("tolerance")), QStringLiteral("5"));
    // 400 x 300 at 10 m is 4000 x 3000 m around the origin, hence 2000 and 1500 to each side.
    QCOMPARE(query.queryItemValue(QStringLiteral("mapExtent"), QUrl::FullyDecoded),
        QStringLiteral("-2000,-1500,2000,1500"));
    QCOMPARE(query.queryItemValue(QStringLiteral("imageDisplay"), QUrl::FullyDecoded),
        QStringLiteral("400,300,96"));
    QCOMPARE(query.queryItemValue(QStringLiteral("sr")), QStringLiteral("3857"));
    QVERIFY(!query.hasQueryItem(QStringLiteral("dynamicLayers")));

    // Paths shown: its point 5 DIPs above the centre is within 6 DIPs; the maximum keeps the first two.
    std::shared_ptr<TerrikSublayerImpl> highways, paths, rivers;
    QList<std::shared_ptr<TerrikSublayerImpl>> all = layer->mapImageSublayers()->elements();
    // Walks the sublayer tree breadth first by appending the children of each sublayer to the list
    // being read. The size is read again on every round and access is by index, because appending
    // may move the elements and would invalidate iterators.
    for (int i = 0; i < all.size(); ++i) {
        const QString name = all.at(i)->name();
        (name == QLatin1String("Highways")        ? highways
                : name == QLatin1String("Paths")  ? paths
                : name == QLatin1String("Rivers") ? rivers
                                                  : all[i])
            = all.at(i);
        // Comes after the assignment above, which may hold a reference into the list.
        all.append(all.at(i)->sublayers()->elements());
    }
    QVERIFY(highways && paths && rivers);
    paths->setVisible(true);
    // Three features are now in reach, so a maximum of 2 leaves out the one of Rivers, and the
    // result has to say that there was more.
    result = identify(layer, QPointF(200, 150), 6, 2);
    QCOMPARE(
        identifiedLines(result, names), QStringList({ "Highways: NAME=A1, LANES=4", "Paths: NAME=Trail" }));
    QVERIFY(result->transferLimitExceeded());

    // Rivers drawn from nothing: the service is told, and answers without it.
    qobject_cast<TerrikMapImageSublayerImpl *>(rivers.get())->setDefinitionExpression(QStringLiteral("1=0"));
    // The maximum is back at its default of 100, so Rivers is missing because of its expression
    // and not because of the limit. Paths stays: its point 5 DIPs away is just within the
    // tolerance of 5.
    result = identify(layer, QPointF(200, 150), 5);
    QCOMPARE(
        identifiedLines(result, names), QStringList({ "Highways: NAME=A1, LANES=4", "Paths: NAME=Trail" }));
    const QUrlQuery dynamic(
        server.records(QStringLiteral("/dynamic/identify")).last().value(QStringLiteral("query")).toString());
    const QJsonArray entries = QJsonDocument::fromJson(
        dynamic.queryItemValue(QStringLiteral("dynamicLayers"), QUrl::FullyDecoded).toUtf8())
                                   .array();
    QStringList described;
    // Each entry becomes "<id>:<expression>". A missing expression reads as an empty string, so
    // "1:" is a sublayer without one and "3:1=0" is Rivers with its own.
    for (const QJsonValue &entry : entries)
        described << QStringLiteral("%1:%2")
                         .arg(entry[QStringLiteral("id")].toInt())
                         .arg(entry[QStringLiteral("definitionExpression")].toString());
    // Roads (0) and Loop A (5) hold others: they draw through them.
    QCOMPARE(described, QStringList({ "1:", "2:", "3:1=0", "4:", "6:" }));
}

// identifyLayers over a layer whose service fails and one whose service answers: the first ends with the
// service's message, the second still gives its features.
void tst_LayerIdentify::serviceErrorEndsOnlyItsLayer()
{
    MapServiceServer server;
    QVERIFY(server.start());
    auto good = std::make_shared<TerrikMapImageLayerImpl>();
    good->setUrl(server.url(QStringLiteral("/dynamic")));
    auto broken = std::make_shared<TerrikMapImageLayerImpl>();
    broken->setUrl(server.url(QStringLiteral("/broken")));
    // The failing service must load too, so that its error comes from the identify and not from
    // the load.
    QVERIFY(loadedForIdentify(good) && loadedForIdentify(broken));
    GeoViewImpl *impl = view(QPointF(0, 0), 10);
    QVERIFY(impl);
    // Top-most last, as a map lists them.
    const auto map = static_cast<MapViewImpl *>(impl)->map();
    QVERIFY(map);
    map->operationalLayers()->append(good);
    map->operationalLayers()->append(broken);
    Results results;
    bool done = false;
    connect(impl, &GeoViewImpl::identifyLayersCompleted, this, [&](const QUuid &, const Results &answer) {
        results = answer;
        done = true;
    });
    // Takes no layer: it asks the layers of the map, which is why both were appended to it first.
    impl->identifyLayers(200, 150, 5, false, 10);
    QVERIFY(QTest::qWaitFor([&done] { return done; }, 20000));
    QCOMPARE(results.size(), 2);
    // The top-most layer is answered first, so the one appended last is at index 0. The cast gives
    // both sides the same type, as QCOMPARE requires.
    QCOMPARE(results.at(0)->layerContent(), std::static_pointer_cast<LayerContentImpl>(broken));
    QVERIFY(results.at(0)->error());
    // Only a part of the message is compared, so other text around the service's words does no
    // harm; on a failure the whole message is printed.
    QVERIFY2(results.at(0)->error()->message().contains(QStringLiteral("Identify is broken")),
        qPrintable(results.at(0)->error()->message()));
    QCOMPARE(identifiedLines(results.at(1), { QStringLiteral("NAME") }),
        QStringList({ "Highways: NAME=A1", "Rivers: NAME=Lake" }));
}

void tst_LayerIdentify::wmsLayer_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("1.3.0") << "1.3.0";
    QTest::newRow("1.1.1") << "1.1.1";
}

// MapServer's GetFeatureInfo in GML for each queryable sublayer: WmsFeatures with the attributes and the
// geometry it gives; the sublayer that is not queryable is not asked.
void tst_LayerIdentify::wmsLayer()
{
    QFETCH(QString, version);
    if (QStandardPaths::findExecutable(QStringLiteral("mapserv")).isEmpty())
        QSKIP("mapserv (cgi-mapserver) is the WMS");
    HttpTestServer server(QString(), TestPaths::testData());
    QVERIFY(server.start());
    auto layer = std::make_shared<WmsLayerImpl>();
    QUrl url = server.url(QStringLiteral("/mapserv/featureinfo.map"));
    // The version is handed over in the query of the layer's URL, before the load that reads the
    // service.
    url.setQuery(QStringLiteral("VERSION=") + version);
    layer->setUrl(url);
    // Rivers is named as well, so that its absence from the requests below comes from the
    // service's description and not from this list.
    layer->setLayerNames({ QStringLiteral("roads"), QStringLiteral("towns"), QStringLiteral("rivers") });
    QVERIFY(loadedForIdentify(layer));
    // The town at 0 E, 45 N; the road passes through it.
    const QPointF town(0, std::log(std::tan((90.0 + 45.0) * M_PI / 360.0)) * 6378137.0);
    // The latitude goes through the spherical Mercator formula: ln(tan(67.5 degrees)) is about
    // 0.8814, times the radius of 6378137 m gives a y of about 5621521 m. At 1000 m to the DIP the
    // tolerance of 5 reaches 5 km.
    QVERIFY(view(town, 1000));
    const auto result = identify(layer, QPointF(200, 150), 5);
    QVERIFY(result);
    QCOMPARE(identifiedLines(result, { QStringLiteral("name"), QStringLiteral("lanes") }),
        QStringList({ "Roads: name=Main, lanes=4", "Towns: name=Middleton" }));
    // Index 1 is Towns, as the comparison above has just established.
    const auto element = result->sublayerResults().at(1)->geoElements().first();
    QVERIFY(std::dynamic_pointer_cast<WmsFeatureImpl>(element));
    QVERIFY(element->geometry());
    QCOMPARE(element->geometry()->geometryType(), Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint);
    QStringList asked;
    // The server's records hold other requests as well, such as those made while loading, so only
    // GetFeatureInfo is picked out.
    for (const QJsonObject &record : server.records()) {
        // The path as asked, with its query.
        const QUrlQuery query(QUrl(record.value(QStringLiteral("path")).toString()).query());
        if (query.queryItemValue(QStringLiteral("REQUEST")) == QLatin1String("GetFeatureInfo"))
            asked << query.queryItemValue(QStringLiteral("QUERY_LAYERS"));
    }
    // The order in which the sublayers are asked is not part of the expectation. The records are
    // read before the next identify, which may add requests of its own.
    asked.sort();
    QCOMPARE(asked, QStringList({ "roads", "towns" }));
    // Far from every feature: nothing, and no error.
    const auto empty = identify(layer, QPointF(5, 5), 2);
    // (5, 5) lies 195 km west and 145 km north of the town, far beyond the 2 km that the tolerance
    // reaches.
    QVERIFY(empty && !empty->error());
    QVERIFY(empty->sublayerResults().isEmpty());
}

// The features of the tile under the point that the tolerance reaches, with the tile's attributes.
void tst_LayerIdentify::vectorTiledLayer()
{
    if (!VectorTileFixture::available())
        QSKIP("ogr2ogr (gdal-bin) is needed to write the tiles");
    VectorTileFixture fixture;
    QString error;
    QVERIFY2(fixture.make(&error), qPrintable(error));
    // The server script gets the root of the fixture as its argument, so the tiles must have been
    // made before it starts.
    MapServiceServer server(QStringLiteral("vectortile_server.py"), { fixture.root() });
    QVERIFY(server.start());
    auto layer = std::make_shared<TerrikVectorTiledLayerImpl>();
    layer->setUrl(server.url(QStringLiteral("/vt")));
    QVERIFY(loadedForIdentify(layer));
    // Level 0: the world in one 512-pixel tile.
    const double resolution = 2 * VectorTileFixture::Half / 512;
    // At this resolution one DIP is one pixel of the tile, so the view shows the middle 400 of its
    // 512 pixels.
    QVERIFY(view(QPointF(0, 0), resolution));
    const QStringList names { QStringLiteral("name"), QStringLiteral("rank") };
    // Screen position of a longitude on the equator. 360 degrees take 512 DIPs, so 60 degrees is
    // 512 / 6 = 85.3 DIPs from the centre, at x = 285.3, and -100 degrees is at about 57.8, still
    // inside the view.
    const auto at = [resolution](double lon) {
        return QPointF(200 + VectorTileFixture::mercator(lon, 0).x() / resolution, 150);
    };
    // The lines have no owner before them: the features are the layer's own elements and not those
    // of a sublayer.
    QCOMPARE(identifiedLines(identify(layer, at(0), 2), names), QStringList { "name=square, rank=1" });
    QCOMPARE(identifiedLines(identify(layer, at(60), 2), names), QStringList { "name=road, rank=2" });
    QCOMPARE(identifiedLines(identify(layer, at(-60), 2), names), QStringList { "name=well, rank=3" });
    // An empty list also shows that an answer came without an error, since identifiedLines() would
    // give a line for either.
    QCOMPARE(identifiedLines(identify(layer, at(-100), 2), names), QStringList());
}

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_LayerIdentify)
#include "tst_layeridentify.moc"
