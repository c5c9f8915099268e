/*
 * Qt Test cases that give a map view different kinds of layers and check what reaches the screen
 * and, for layers fetched over HTTP, which requests the local test server recorded. A test
 * typically prepares its data or server, calls show() for a view of 400 x 300 DIPs, sets the
 * viewpoint and the layers, and waits for an expected colour before it relies on the drawing being
 * finished. Expected positions follow from the viewpoint: DIP x is 200 + (map x - centre x) /
 * resolution, and y is 150 - (map y - centre y) / resolution. The engine and the window are
 * members shared by the tests and renewed around each one.
 */
#include "BasemapImpl.h"
#include "EncLayerImpl.h"
#include "GeoViewImpl.h"
#include "HttpTestServer.h"
#include "KmlDatasetImpl.h"
#include "KmlLayerImpl.h"
#include "LayerListImpl.h"
#include "MapDocument.h"
#include "MapServiceServer.h"
#include "MapViewWindow.h"
#include "MobileBasemapLayerImpl.h"
#include "QmlEncCell.h"
#include "QmlEncDisplayCategories.h"
#include "QmlEncDisplaySettings.h"
#include "QmlEncEnvironmentSettings.h"
#include "QmlEncLayer.h"
#include "QmlEncMarinerSettings.h"
#include "QmlEncTextGroupVisibilitySettings.h"
#include "QmlFeatureCollection.h"
#include "QmlFeatureCollectionLayer.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTable.h"
#include "QmlImageTiledLayer.h"
#include "QmlKmlLayer.h"
#include "QmlMapView.h"
#include "QmlRasterLayer.h"
#include "QmlRenderer.h"
#include "QmlTerrikMapImageLayer.h"
#include "QmlTerrikTiledLayer.h"
#include "QmlTerrikVectorTiledLayer.h"
#include "QmlWmsLayer.h"
#include "QmlWmtsLayer.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleRendererImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSublayerImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TimeExtentImpl.h"
#include "VectorTileFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <memory>

using namespace QGVImpl;

namespace {

// Half the width of the Web Mercator world in metres, so x = worldHalf is the 180 degree meridian,
// where a whole-world tile ends.
constexpr double worldHalf = 20037508.342787;

// Runs SQL through the sqlite3 command-line tool and gives back what it printed. A failure comes
// back as text too, beginning with "sqlite3 failed: ", so a caller that expects no output can
// treat any non-empty answer as an error.
QString sqliteAnswer(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // waitForFinished is also false when the program could not be started, so a missing sqlite3
    // ends here as well.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A GeoPackage point blob (Web Mercator) in SQL hex: big-endian header without envelope, big-endian WKB.
QString webMercatorPoint(double x, double y)
{
    // The length is passed because the text holds zero bytes, at which a plain C string would end.
    // After the two magic letters come version 0 and flags 0; it is the zero flags that declare
    // big-endian order and no envelope.
    QByteArray blob("GP\0\0", 4);
    uchar word[8];
    qToBigEndian<qint32>(3857, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    // The WKB part starts here: byte order 0 for big-endian, geometry type 1 for a point, then x
    // and y as 8-byte doubles. With the 8-byte header before it the blob has 8 + 1 + 4 + 16 = 29
    // bytes, or 58 hex digits.
    blob.append(char(0));
    qToBigEndian<quint32>(1, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    for (double value : { x, y }) {
        quint64 bits;
        // The double's bits are copied into an integer of the same size, so that the byte swap
        // works on the bit pattern and no numeric conversion takes place.
        std::memcpy(&bits, &value, 8);
        qToBigEndian(bits, word);
        blob.append(reinterpret_cast<const char *>(word), 8);
    }
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(blob.toHex()));
}

// One point feature at (x, y) in a "places" table.
QString writePlaces(const QTemporaryDir &dir, double x, double y)
{
    const QString path = dir.filePath(QStringLiteral("places.gpkg"));
    // The GeoPackage bookkeeping tables come before the feature table. The id 3857 and the name
    // 'places' have to agree across them, and the id also with the one written inside the point
    // blob.
    const QString sql = QStringLiteral(
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, organization "
        "TEXT "
        "NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description TEXT);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('Web Mercator', 3857, 'EPSG', 3857, 'undefined', NULL);"
        "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
        "description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y "
        "DOUBLE, "
        "srs_id INTEGER);"
        "INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('places', 'features', 3857);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL);"
        "INSERT INTO gpkg_geometry_columns VALUES ('places', 'geom', 'POINT', 3857, 0, 0);"
        "CREATE TABLE places (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);"
        "INSERT INTO places (geom, name) VALUES (%1, 'here');")
                            .arg(webMercatorPoint(x, y));
    // These statements print nothing when they succeed, so an empty answer yields the path.
    // Otherwise the error text is returned in the path's place, and the caller's check that the
    // file exists fails and shows it.
    const QString answer = sqliteAnswer(path, sql);
    return answer.isEmpty() ? path : answer;
}

// Compares red, green and blue separately, each allowed to differ by at most 39, and leaves alpha
// out. The two grid greys below are 224 - 144 = 80 apart, so no colour is near both.
bool near(QRgb colour, QRgb wanted)
{
    return qAbs(qRed(colour) - qRed(wanted)) < 40 && qAbs(qGreen(colour) - qGreen(wanted)) < 40
        && qAbs(qBlue(colour) - qBlue(wanted)) < 40;
}

// The background grid that shows where no layer draws. A sample there can hit a cell or a line, so
// the tests accept either grey.
const QRgb gridFill = 0xffe0e0e0;
const QRgb gridLine = 0xff909090;

} // namespace

// Layers drawn by a map view in a real window, checked by grabbed pixels.
class tst_LayerDrawing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function below; neither counts as a
    // test.
    void init();
    void cleanup();
    void tiledLayerUnderFeatureLayer();
    void scriptTiledLayer();
    void mapImageLayer();
    void vectorTiledLayer();
    void wmsLayer();
    void wmtsLayer();
    void featureCollectionLayer();
    void imageServiceRaster();
    void encDisplaySettings();
    void kmlStylesAndOverlays();
    void mobileBasemapLayer();

private:
    QmlMapView *show();
    // Waits until the pixel at a DIP position of the view has the colour.
    bool waitForColour(const QPointF &at, QRgb colour);
    // Reads once without waiting, so a test wraps it in a QTRY macro when the drawing may still
    // change.
    QRgb pixel(const QPointF &at) const;

    // Declared before the window so that it is destroyed after it, the same order that cleanup
    // keeps.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void tst_LayerDrawing::init()
{
    m_engine = std::make_unique<QQmlEngine>();
    // Lets the engine find the Qelvo.TerrikRuntime module that the inline QML documents import.
    m_engine->addImportPath(TestPaths::qmlDir());
}

void tst_LayerDrawing::cleanup()
{
    // The window goes first because the QML objects in it still depend on the engine. The test
    // function has returned by now, so its local layers and servers are already gone.
    m_window.reset();
    m_engine.reset();
    TestHooks::reset();
}

// Replaces the window and reaches the view through the window's "view" property. The result is
// null when there is no window or the property holds no QmlMapView, which is why the tests verify
// it before use. init must have made the engine.
QmlMapView *tst_LayerDrawing::show()
{
    m_window.reset(showMapViewWindow(m_engine.get()));
    return m_window ? qobject_cast<QmlMapView *>(m_window->property("view").value<QObject *>()) : nullptr;
}

// Grabs the window up to 100 times with 50 ms between, so it gives up after 5 seconds plus the
// time the grabs take. The match is near(), not exact. On a timeout it logs the last colour seen,
// which tells a layer that was not drawn (a grid grey) from one in the wrong colour.
bool tst_LayerDrawing::waitForColour(const QPointF &at, QRgb colour)
{
    // Positions are in DIPs but the grabbed image is in device pixels: at a ratio of 1.5, (60, 60)
    // is read at (90, 90).
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    QRgb seen = 0;
    for (int i = 0; i < 100; ++i) {
        const QImage image = m_window->grabWindow();
        seen = image.pixel(int(at.x() * ratio), int(at.y() * ratio));
        if (near(seen, colour))
            return true;
        // qWait keeps the event loop running. A plain sleep would hold up the replies and frames
        // that the loop is waiting for.
        QTest::qWait(50);
    }
    qWarning() << "at" << at << "saw" << QString::number(seen, 16) << "wanted" << QString::number(colour, 16);
    return false;
}

QRgb tst_LayerDrawing::pixel(const QPointF &at) const
{
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Alpha is forced to full because qRgb() makes opaque values, and exact comparisons would
    // otherwise depend on the alpha of the grab.
    return m_window->grabWindow().pixel(int(at.x() * ratio), int(at.y() * ratio)) | 0xff000000;
}

void tst_LayerDrawing::tiledLayerUnderFeatureLayer()
{
    // Declared before the layers, so the server outlives the objects that ask it for data.
    MapServiceServer server;
    QVERIFY(server.start());
    QTemporaryDir dir;
    // The view: 400 x 300 DIPs, the world's right edge in its middle, at level 0's resolution.
    const double resolution = 156543.03392800014;
    // The view's middle is at x = worldHalf, so the feature lands at DIP (100, 150). The world
    // tile, 256 DIPs wide at this resolution, covers DIPs -56 to 200 by 22 to 278.
    const QPointF featureAt(worldHalf - 100 * resolution, 0);
    const QString path = writePlaces(dir, featureAt.x(), featureAt.y());
    // When writing failed, path holds the sqlite3 error text, which then becomes the test's
    // message.
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));

    QmlMapView *view = show();
    QVERIFY(view);
    QmlTerrikTiledLayer tiled;
    tiled.setUrl(server.url(QStringLiteral("/tiled")));
    QmlFeatureLayer features;
    features.setFeatureTable(
        QmlFeatureTableFactory::create(TestFactory::openFeatureTable(path, QStringLiteral("places"))));
    QQmlComponent rendererComponent(m_engine.get());
    rendererComponent.setData("import Qelvo.TerrikRuntime 100.4\n"
                              "SimpleRenderer { SimpleMarkerSymbol { color: 'red'; size: 16 } }",
        QUrl());
    std::unique_ptr<QObject> renderer(rendererComponent.create());
    QVERIFY2(renderer, qPrintable(rendererComponent.errorString()));
    features.setRenderer(qobject_cast<QmlRenderer *>(renderer.get()));

    GeoViewImpl *impl = view->rtGeoViewImpl();
    impl->setViewpointCenter(QPointF(worldHalf, 0), resolution);
    // The list runs from bottom to top: the marker can be seen because the feature layer comes
    // after the opaque tile.
    impl->setLayers({ tiled.rtLayerImplSP(), features.rtLayerImplSP() });

    // The feature 100 DIPs left of the middle, in red; the blue tile around it; the grid right of the world.
    QVERIFY(waitForColour(QPointF(60, 60), qRgb(0, 0, 255)));
    // A table that fails to load is reported here by its status, before the colour check could
    // time out without giving a cause.
    QTRY_COMPARE_WITH_TIMEOUT(features.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QVERIFY(waitForColour(QPointF(100, 150), qRgb(255, 0, 0)));
    const QImage image = m_window->grabWindow();
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // 150 DIPs to the right of the world's edge at DIP 200, so neither the tile nor a repeated
    // world may show here.
    const QRgb beyond = image.pixel(int(350 * ratio), int(60 * ratio));
    QVERIFY2(near(beyond, gridFill) || near(beyond, gridLine), qPrintable(QString::number(beyond, 16)));
    // Each tile is asked for once.
    QCOMPARE(server.records(QStringLiteral("/tiled/tiles/0/0/0")).size(), 1);
}

// Checks a layer whose tiles are named by a script function: one tile has a picture, its neighbour
// has none, and both must show in their places.
void tst_LayerDrawing::scriptTiledLayer()
{
    // Declared first so that the folder with the tile's file is removed only after the layer is
    // gone.
    QTemporaryDir dir;
    const QString tilePath = dir.filePath(QStringLiteral("yellow.png"));
    QImage tile(256, 256, QImage::Format_ARGB32);
    tile.fill(qRgb(255, 255, 0));
    QVERIFY(tile.save(tilePath));

    QmlMapView *view = show();
    QVERIFY(view);
    QQmlComponent component(m_engine.get());
    // The callback gives a file path for row 0, column 0 and an empty string elsewhere, which
    // stands for a tile without data. A 256-pixel tile at resolution 2 covers 512 units, so the
    // extent of 1024 units holds 2 x 2 tiles.
    component.setData(QStringLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                                     "ImageTiledLayer { tileCallback: function(level, row, column) {\n"
                                     "    return row === 0 && column === 0 ? '%1' : '' }\n"
                                     "  TileInfo { origin: Point { x: -512; y: 512 }\n"
                                     "    LevelOfDetail { level: 0; resolution: 2; scale: 7559 } }\n"
                                     "  Envelope { xMin: -512; yMin: -512; xMax: 512; yMax: 512 } }")
                          .arg(tilePath)
                          .toUtf8(),
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *layer = qobject_cast<QmlImageTiledLayer *>(object.get());
    // With this behaviour a tile without data is drawn in grey, which the second colour check
    // relies on.
    layer->setNoDataTileBehavior(QmlEnums::NoDataTileBehavior::NoDataTileBehaviorShow);
    GeoViewImpl *impl = view->rtGeoViewImpl();
    // Tile 0/0/0 now covers DIPs -56 to 200 by -106 to 150. DIP (150, 100) is map point (-100,
    // 100) inside it, and DIP (250, 100) is map point (100, 100) in column 1.
    impl->setViewpointCenter(QPointF(0, 0), 2);
    impl->setLayers({ layer->rtLayerImplSP() });
    // Tile 0/0/0 is the extent's top left quarter; the one to its right has no data and shows grey.
    QVERIFY(waitForColour(QPointF(150, 100), qRgb(255, 255, 0)));
    QVERIFY(waitForColour(QPointF(250, 100), qRgb(0xd3, 0xd3, 0xd3)));
}

// Takes one layer through three states: the sublayers as the service gives them, one sublayer
// restyled, and that sublayer half transparent. In each state the test waits for an effect of the
// change, since requests and pictures follow the setters with a delay.
void tst_LayerDrawing::mapImageLayer()
{
    MapServiceServer server;
    QVERIFY(server.start());
    QmlMapView *view = show();
    QVERIFY(view);
    QmlTerrikMapImageLayer layer;
    layer.setUrl(server.url(QStringLiteral("/dynamic")));
    GeoViewImpl *impl = view->rtGeoViewImpl();
    impl->setViewpointCenter(QPointF(10, 20), 2);
    impl->setLayers({ layer.rtLayerImplSP() });
    QVERIFY(waitForColour(QPointF(200, 150), qRgb(0, 160, 0)));
    const auto requests = server.records(QStringLiteral("/dynamic/export"));
    QVERIFY(!requests.isEmpty());
    const QUrlQuery query(requests.last().value(QStringLiteral("query")).toString());
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Half the view is 200 x 150 DIPs, which at 2 units a DIP is 400 x 300 units, so the box
    // around (10, 20) is -390,-280,410,320. FullyDecoded turns percent-encoded commas back before
    // the comparison.
    QCOMPARE(query.queryItemValue(QStringLiteral("bbox"), QUrl::FullyDecoded),
        QStringLiteral("%1,%2,%3,%4").arg(10 - 400).arg(20 - 300).arg(10 + 400).arg(20 + 300));
    // The box is in map units but the size is in device pixels: 400,300 at a ratio of 1 and
    // 800,600 at 2.
    QCOMPARE(query.queryItemValue(QStringLiteral("size"), QUrl::FullyDecoded),
        QStringLiteral("%1,%2").arg(qRound(400 * ratio)).arg(qRound(300 * ratio)));
    QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("png"));
    QCOMPARE(query.queryItemValue(QStringLiteral("bboxSR")), QStringLiteral("3857"));
    QCOMPARE(query.queryItemValue(QStringLiteral("f")), QStringLiteral("image"));
    // The visible sublayers whose parents are visible, in tree order: Paths (2) is hidden by default.
    QCOMPARE(query.queryItemValue(QStringLiteral("layers"), QUrl::FullyDecoded),
        QStringLiteral("show:0,1,3,4,5,6"));
    // While no sublayer has been changed, the plain layers parameter is enough and the longer form
    // must be absent.
    QVERIFY(!query.hasQueryItem(QStringLiteral("dynamicLayers")));

    // A sublayer's settings go in the dynamic-layers form, and the service's picture follows them.
    std::shared_ptr<TerrikMapImageSublayerImpl> highways;
    // Highways is a child of the first top-level sublayer, so that one's children are searched.
    // The pointer stays null if the name is missing or the sublayer is of another kind, and the
    // check after the loop catches both.
    for (const auto &sublayer :
        layer.rtTerrikMapImageLayerImpl()->mapImageSublayers()->elements().first()->sublayers()->elements()) {
        if (sublayer->name() == QLatin1String("Highways"))
            highways = std::dynamic_pointer_cast<TerrikMapImageSublayerImpl>(sublayer);
    }
    QVERIFY(highways);
    auto fill = std::make_shared<SimpleFillSymbolImpl>();
    fill->setColor(QColor(200, 0, 0));
    auto renderer = std::make_shared<SimpleRendererImpl>();
    renderer->setSymbol(fill);
    highways->setRenderer(renderer);
    // The percent and plus signs have special meanings in URLs and form data. Reading the
    // expression back unchanged further down shows that it was escaped properly on its way into
    // the query.
    highways->setDefinitionExpression(QStringLiteral("LANES >= 2 AND NAME LIKE '%A+'"));
    // The sublayer stays visible under this limit: 2 metres a DIP is about 1:7,559 at 96 DIPs an
    // inch, a larger scale than 1:50,000.
    highways->setMinScale(50000);
    // Waiting for the red picture first ensures that the last export request read next was made
    // with the new settings.
    QVERIFY(waitForColour(QPointF(200, 150), qRgb(200, 0, 0)));
    const QUrlQuery dynamic(
        server.records(QStringLiteral("/dynamic/export")).last().value(QStringLiteral("query")).toString());
    const QJsonArray entries = QJsonDocument::fromJson(
        dynamic.queryItemValue(QStringLiteral("dynamicLayers"), QUrl::FullyDecoded).toUtf8())
                                   .array();
    QVERIFY(!entries.isEmpty());
    const QJsonObject first = entries.first().toObject();
    QCOMPARE(first.value(QStringLiteral("id")).toInt(), 1);
    QCOMPARE(first.value(QStringLiteral("source")).toObject(),
        QJsonObject({ { "type", "mapLayer" }, { "mapLayerId", 1 } }));
    QCOMPARE(first.value(QStringLiteral("definitionExpression")).toString(),
        QStringLiteral("LANES >= 2 AND NAME LIKE '%A+'"));
    QCOMPARE(first.value(QStringLiteral("minScale")).toDouble(), 50000.0);
    const QJsonObject symbol
        = first[QStringLiteral("drawingInfo")][QStringLiteral("renderer")][QStringLiteral("symbol")]
              .toObject();
    QCOMPARE(symbol.value(QStringLiteral("type")).toString(), QStringLiteral("esriSFS"));
    // The fourth number is alpha: QColor(200, 0, 0) is opaque, hence 255.
    QCOMPARE(symbol.value(QStringLiteral("color")).toArray(), QJsonArray({ 200, 0, 0, 255 }));

    // Half transparent: the service draws it so, and the view shows the background through it.
    highways->setOpacity(0.5f);
    // An opacity of 0.5 is sent as its complement in percent: (1 - 0.5) * 100 = 50. The last
    // request is polled because the new one goes out some time after setOpacity returns.
    QVERIFY(QTest::qWaitFor(
        [&server] {
            const QUrlQuery last(server.records(QStringLiteral("/dynamic/export"))
                                     .last()
                                     .value(QStringLiteral("query"))
                                     .toString());
            return last.queryItemValue(QStringLiteral("dynamicLayers"), QUrl::FullyDecoded)
                .contains(QStringLiteral("\"transparency\":50"));
        },
        10000));
    QVERIFY(QTest::qWaitFor(
        [this, ratio] {
            const QColor seen = m_window->grabWindow().pixelColor(int(200 * ratio), int(150 * ratio));
            return seen.red() > 120 && seen.green() > 40 && seen.green() == seen.blue();
        },
        10000));
}

// Checks that a vector tile is fetched and filled in its style's colour. The tiles are written
// during the test, so it is skipped on a machine without ogr2ogr.
void tst_LayerDrawing::vectorTiledLayer()
{
    if (!VectorTileFixture::available())
        QSKIP("ogr2ogr (gdal-bin) is needed to write the tiles");
    VectorTileFixture fixture;
    QString error;
    QVERIFY2(fixture.make(&error), qPrintable(error));
    // The server is started on the fixture's folder, so the fixture must be made before this line
    // and must outlive the server, which the order of declaration ensures.
    MapServiceServer server(QStringLiteral("vectortile_server.py"), { fixture.root() });
    QVERIFY(server.start());
    QmlMapView *view = show();
    QVERIFY(view);
    QmlTerrikVectorTiledLayer layer;
    layer.setUrl(server.url(QStringLiteral("/vt")));
    GeoViewImpl *impl = view->rtGeoViewImpl();
    // Level 0: the world in one 512-pixel tile; the square of the fixture (40 degrees wide) in the middle.
    impl->setViewpointCenter(QPointF(0, 0), 2 * VectorTileFixture::Half / 512);
    impl->setLayers({ layer.rtLayerImplSP() });
    // The square's 40 degrees are 40 / 360 * 512, about 57 DIPs, so it spans roughly DIPs 172 to
    // 228 across and the view's middle is well inside it.
    QVERIFY(waitForColour(QPointF(200, 150), VectorTileFixture::Fill));
    QCOMPARE(server.records(QStringLiteral("/vt/tiles/0/0/0.pbf")).size(), 1);
}

// Checks a WMS layer from its capabilities document to the drawn image, then reads the GetMap
// request behind that image.
void tst_LayerDrawing::wmsLayer()
{
    HttpTestServer server(
        QString(), TestPaths::sourceDir() + QStringLiteral("/platform/mappingcore/tests/data"));
    QVERIFY(server.start());
    QmlMapView *view = show();
    QVERIFY(view);
    QmlWmsLayer layer;
    layer.setUrl(server.url(QStringLiteral("/ogc/wms130.xml")));
    layer.setlayerNames({ QStringLiteral("roads") });
    GeoViewImpl *impl = view->rtGeoViewImpl();
    // The view now spans 400 * 0.01 = 4 units by 3: x from 3 to 7 and y from 45.5 to 48.5.
    impl->setViewpointCenter(QPointF(5, 47), 0.01);
    impl->setLayers({ layer.rtLayerImplSP() });
    // The peer answers GetMap with a red image of the asked size.
    QVERIFY(waitForColour(QPointF(200, 150), qRgb(255, 0, 0)));
    QList<QJsonObject> maps;
    // The GetMap requests are picked out by their text. This server's records keep the query as
    // part of "path", unlike those of MapServiceServer with their own "query" value.
    for (const auto &record : server.records()) {
        if (record.value(QStringLiteral("path")).toString().contains(QLatin1String("REQUEST=GetMap")))
            maps.append(record);
    }
    QVERIFY(!maps.isEmpty());
    const QUrlQuery query(QUrl(maps.last().value(QStringLiteral("path")).toString()));
    QCOMPARE(query.queryItemValue(QStringLiteral("LAYERS")), QStringLiteral("roads"));
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // The width is asked for in device pixels, so that the image is sharp on a screen with a ratio
    // above 1.
    QCOMPARE(query.queryItemValue(QStringLiteral("WIDTH")), QString::number(qRound(400 * ratio)));
}

// Checks that a WMTS layer picks the right tile of the chosen layer and asks for no more than that
// one.
void tst_LayerDrawing::wmtsLayer()
{
    HttpTestServer server(
        QString(), TestPaths::sourceDir() + QStringLiteral("/platform/mappingcore/tests/data"));
    QVERIFY(server.start());
    QmlMapView *view = show();
    QVERIFY(view);
    QmlWmtsLayer layer;
    layer.setUrl(server.url(QStringLiteral("/ogc/wmts.xml")));
    layer.setWmtsLayerId(QStringLiteral("streets"));
    GeoViewImpl *impl = view->rtGeoViewImpl();
    // Level 0 of the Web Mercator set: one 256-pixel tile over the world.
    impl->setViewpointCenter(QPointF(0, 0), 559082264.0287178 * 0.00028);
    impl->setLayers({ layer.rtLayerImplSP() });
    // The peer answers GetTile with a blue tile.
    QVERIFY(waitForColour(QPointF(200, 150), qRgb(0, 0, 255)));
    int tiles = 0;
    for (const auto &record : server.records()) {
        const QString path = record.value(QStringLiteral("path")).toString();
        if (path.contains(QLatin1String("REQUEST=GetTile")))
            ++tiles;
        if (path.contains(QLatin1String("TILEMATRIX=0&TILEROW=0&TILECOL=0")))
            QVERIFY(path.contains(QLatin1String("LAYER=streets")));
    }
    // One tile makes up the whole level, so a second GetTile would be a repeat or a tile of
    // another level.
    QCOMPARE(tiles, 1);
}

// Checks that the tables of a feature collection are drawn as separate layers, in order, and that
// one of them can be restyled and hidden without touching the other.
void tst_LayerDrawing::featureCollectionLayer()
{
    QFile fixture(TestPaths::testData() + QStringLiteral("/two_table_collection.json"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // Declared before the layer that is given its address, so that it outlives the layer.
    QmlFeatureCollection collection;
    collection.setJson(QJsonDocument::fromJson(fixture.readAll()).object());
    QmlFeatureCollectionLayer layer;
    layer.setFeatureCollection(&collection);

    QmlMapView *view = show();
    QVERIFY(view);
    GeoViewImpl *impl = view->rtGeoViewImpl();
    // Two map units a DIP about (0, 100): the square fills DIPs 150-250 both ways, the point is at (225, 50).
    impl->setViewpointCenter(QPointF(0, 100), 2);
    impl->setLayers({ layer.rtLayerImplSP() });
    QTRY_COMPARE_WITH_TIMEOUT(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    // A QML list property is a set of function pointers, so count and at are called with the
    // property's own address. The list is read after loading has finished.
    auto layers = layer.layers();
    QCOMPARE(layers.count(&layers), 2);
    auto *places = qobject_cast<QmlFeatureLayer *>(layers.at(&layers, 1));
    QQmlComponent rendererComponent(m_engine.get());
    rendererComponent.setData("import Qelvo.TerrikRuntime 100.4\n"
                              "SimpleRenderer { SimpleMarkerSymbol { color: 'red'; size: 16 } }",
        QUrl());
    std::unique_ptr<QObject> renderer(rendererComponent.create());
    QVERIFY2(renderer, qPrintable(rendererComponent.errorString()));
    places->setRenderer(qobject_cast<QmlRenderer *>(renderer.get()));

    // The first table's renderer draws its square; the second layer draws over the first.
    QVERIFY(waitForColour(QPointF(200, 200), qRgb(0, 0, 255)));
    QVERIFY(waitForColour(QPointF(225, 50), qRgb(255, 0, 0)));
    // A hidden table layer leaves the rest of the collection drawn.
    places->setVisible(false);
    // Grabs a new frame at each call, so the QTRY macro below sees the view change. waitForColour
    // would not do here, as it waits for a colour to appear and not to vanish.
    const auto pointPixel = [this] {
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        return m_window->grabWindow().pixel(int(225 * ratio), int(50 * ratio));
    };
    QTRY_VERIFY_WITH_TIMEOUT(!near(pointPixel(), qRgb(255, 0, 0)), 5000);
    QVERIFY(waitForColour(QPointF(200, 200), qRgb(0, 0, 255)));
}

// Checks a raster drawn by an image service: the parameters of its export request, the rendering
// rule among them, and that a view at rest does not ask again.
void tst_LayerDrawing::imageServiceRaster()
{
    MapServiceServer server;
    QVERIFY(server.start());
    QmlMapView *view = show();
    QVERIFY(view);
    QQmlComponent component(m_engine.get());
    component.setData(
        QStringLiteral("import Qelvo.TerrikRuntime 100.4\n"
                       "RasterLayer { ImageServiceRaster { url: '%1'\n"
                       "  RenderingRule { renderingRuleJson: '{\"rasterFunction\":\"Hillshade\"}' } } }")
            .arg(server.url(QStringLiteral("/imageservice")).toString())
            .toUtf8(),
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *layer = qobject_cast<QmlRasterLayer *>(object.get());
    QVERIFY(layer);
    GeoViewImpl *impl = view->rtGeoViewImpl();
    impl->setViewpointCenter(QPointF(10, 20), 2);
    impl->setLayers({ layer->rtLayerImplSP() });
    // The service draws the view: an orange image of the asked size over it.
    QVERIFY(waitForColour(QPointF(200, 150), qRgb(255, 128, 0)));
    const auto requests = server.records(QStringLiteral("/imageservice/exportImage"));
    QVERIFY(!requests.isEmpty());
    const QUrlQuery query(requests.last().value(QStringLiteral("query")).toString());
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // The same viewpoint as in mapImageLayer, so the same box: -390,-280,410,320.
    QCOMPARE(query.queryItemValue(QStringLiteral("bbox"), QUrl::FullyDecoded),
        QStringLiteral("%1,%2,%3,%4").arg(10 - 400).arg(20 - 300).arg(10 + 400).arg(20 + 300));
    QCOMPARE(query.queryItemValue(QStringLiteral("size"), QUrl::FullyDecoded),
        QStringLiteral("%1,%2").arg(qRound(400 * ratio)).arg(qRound(300 * ratio)));
    QCOMPARE(query.queryItemValue(QStringLiteral("bboxSR")), QStringLiteral("3857"));
    QCOMPARE(query.queryItemValue(QStringLiteral("f")), QStringLiteral("image"));
    // The rule has to arrive as the JSON text that was set in QML, character for character.
    QCOMPARE(query.queryItemValue(QStringLiteral("renderingRule"), QUrl::FullyDecoded),
        QStringLiteral("{\"rasterFunction\":\"Hillshade\"}"));
    // A settled view is asked once. A map image layer added on top asks its own image after the frames that
    // would have asked the raster's again, and the server writes down a request before it answers it.
    const int asked = requests.size();
    QmlTerrikMapImageLayer later;
    later.setUrl(server.url(QStringLiteral("/dynamic")));
    // The raster stays in the list and could still send requests. The opaque green image above it
    // marks the moment at which its requests are counted again.
    impl->setLayers({ layer->rtLayerImplSP(), later.rtLayerImplSP() });
    QVERIFY(waitForColour(QPointF(200, 150), qRgb(0, 160, 0)));
    QCOMPARE(server.records(QStringLiteral("/imageservice/exportImage")).size(), asked);
}

// The process's chart display settings change what a chart draws: which display categories, the colour
// scheme's palette, the depth shades against the mariner's contours and the texts of the text groups.
void tst_LayerDrawing::encDisplaySettings()
{
    // The layer object wraps this implementation. Settings and load status are reached through the
    // wrapper, the list of drawn features through the implementation.
    auto impl = std::make_shared<EncLayerImpl>();
    QmlEncLayer layer(impl, nullptr);
    QmlEncDisplaySettings *display = layer.encEnvironmentSettings()->displaySettings();
    QmlEncMarinerSettings *mariner = display->marinerSettings();
    QmlEncDisplayCategories *categories = mariner->displayCategories();
    QmlEncTextGroupVisibilitySettings *texts = display->textGroupVisibilitySettings();
    // The settings belong to the process and not to this layer, so the test starts from the
    // defaults and puts them back at its end.
    mariner->resetToDefaults();
    texts->resetToDefaults();
    QmlEncCell cell;
    cell.setPath(QUrl::fromLocalFile(TestPaths::testData() + QStringLiteral("/enc/display/NO5DISP1.000")));
    layer.setCell(&cell);
    QmlMapView *view = show();
    QVERIFY(view);
    // 0.002 degrees of longitude a DIP about (10.2, 59.5) in Web Mercator: land, then depths 0-1, 5-10 and
    // 40-100 m, 50 DIPs each from x = 100; the rock, the light and the bay at y = 150, 50 DIPs apart from
    // x = 175.
    view->rtGeoViewImpl()->setViewpointCenter(QPointF(10.2, 59.5), 0.002);
    view->rtGeoViewImpl()->setLayers({ impl });
    QTRY_COMPARE_WITH_TIMEOUT(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    // The areas are sampled in the middle of their 50 DIP strips at y = 60, clear of the point
    // symbols at y = 150. As an example, x = 175 is longitude 10.2 - 25 * 0.002 = 10.15.
    const QPointF land(125, 60), veryShallow(175, 60), mediumShallow(225, 60), deep(275, 60);
    const QPointF rock(175, 150), light(225, 150), bay(275, 150);
    // This comparison waits until the chart is drawn; the ones after it read the picture that is
    // then on screen. Colours are compared exactly here, because the depth shades are close to one
    // another.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(land), qRgb(201, 185, 122), 10000);
    QCOMPARE(pixel(veryShallow), qRgb(115, 182, 239));
    QCOMPARE(pixel(mediumShallow), qRgb(152, 197, 242));
    QCOMPARE(pixel(deep), qRgb(212, 234, 238));
    QCOMPARE(pixel(rock), qRgb(200, 0, 200));
    QCOMPARE(pixel(light), qRgb(200, 0, 200));
    QCOMPARE(pixel(bay), qRgb(212, 234, 238));
    // Four areas, the rock and the light. The bay is not among them, so its place shows plain deep
    // water.
    QCOMPARE(impl->drawnFeatures().size(), 6);

    // Display base only, then everything: the bay (other display) and its name show last.
    categories->setStandardDisplay(false);
    // The light belongs to the standard display: without it the 5-10 m area's colour shows at its
    // place and the count falls from 6 to 5. The rock is part of the display base and stays.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(light), qRgb(152, 197, 242), 5000);
    QCOMPARE(impl->drawnFeatures().size(), 5);
    QCOMPARE(pixel(rock), qRgb(200, 0, 200));
    categories->setStandardDisplay(true);
    categories->setOtherDisplay(true);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(bay), qRgb(200, 0, 200), 5000);
    QCOMPARE(impl->drawnFeatures().size(), 7);
    // The name is written up and right of its point, in the day's black.
    const auto darkPixels = [this](const QPointF &point) {
        // The box searched is 44 x 16 DIPs, from 6 DIPs right of the point and ending 4 DIPs above
        // it, beside the symbol. A symbol pixel in it would not count anyway: qGray of (200, 0,
        // 200) is (200 * 11 + 200 * 5) / 32 = 100, which is not below 100.
        const QImage image = m_window->grabWindow();
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        int dark = 0;
        for (int y = int((point.y() - 20) * ratio); y < int((point.y() - 4) * ratio); ++y) {
            for (int x = int((point.x() + 6) * ratio); x < int((point.x() + 50) * ratio); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        }
        return dark;
    };
    QTRY_VERIFY_WITH_TIMEOUT(darkPixels(bay) > 10, 5000);
    QVERIFY(darkPixels(light) > 10);
    // Each switch must remove its own text and leave the rest: the light's description goes first
    // while the bay's name stays, then the name goes too.
    texts->setLightDescription(false);
    QTRY_COMPARE_WITH_TIMEOUT(darkPixels(light), 0, 5000);
    QVERIFY(darkPixels(bay) > 10);
    texts->setGeographicNames(false);
    QTRY_COMPARE_WITH_TIMEOUT(darkPixels(bay), 0, 5000);

    // A safety contour of 5 m makes the 5-10 m area medium deep; two shades make it deep water, and the
    // 0-1 m area stays very shallow.
    mariner->setSafetyContour(5);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(mediumShallow), qRgb(186, 213, 225), 5000);
    // With two shades the area takes (212, 234, 238), the very colour that the 40-100 m area had
    // at the start.
    mariner->setTwoDepthShades(true);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(mediumShallow), qRgb(212, 234, 238), 5000);
    QCOMPARE(pixel(veryShallow), qRgb(115, 182, 239));

    // Night: every colour of the chart darker.
    const QRgb dayLand = pixel(land);
    mariner->setColorScheme(QmlEnums::EncColorScheme::EncColorSchemeNight);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(land), qRgb(38, 33, 18), 5000);
    QVERIFY(qGray(pixel(deep)) < 30);
    QVERIFY(qGray(pixel(light)) < qGray(dayLand));
    // The view has to follow the reset as well: the day's land colour returns, and the count is 6
    // again because the bay's category is off by default.
    mariner->resetToDefaults();
    texts->resetToDefaults();
    QTRY_COMPARE_WITH_TIMEOUT(pixel(land), qRgb(201, 185, 122), 5000);
    QCOMPARE(impl->drawnFeatures().size(), 6);
}

// A KML document's styles and overlays as a view shows them, 0.02 degrees a DIP about (0, 0).
void tst_LayerDrawing::kmlStylesAndOverlays()
{
    QTemporaryDir dir;
    // The ground overlay's image: green over blue, so that a picture upside down shows.
    QImage ground(4, 4, QImage::Format_ARGB32);
    ground.fill(qRgb(0, 0, 255));
    // Row 0 of a QImage is its top, so these two rows make the upper half green and leave the
    // lower half blue.
    for (int x = 0; x < 4; ++x) {
        ground.setPixel(x, 0, qRgb(0, 255, 0));
        ground.setPixel(x, 1, qRgb(0, 255, 0));
    }
    QVERIFY(ground.save(dir.filePath(QStringLiteral("ground.png"))));
    QImage white(8, 8, QImage::Format_ARGB32);
    // White takes on a tint without changing it, so the icon shows the tint's own colour.
    white.fill(Qt::white);
    QVERIFY(white.save(dir.filePath(QStringLiteral("white.png"))));
    QImage corner(20, 20, QImage::Format_ARGB32);
    corner.fill(qRgb(0, 128, 128));
    QVERIFY(corner.save(dir.filePath(QStringLiteral("corner.png"))));
    // KML coordinates are longitude,latitude pairs, and a LinearRing has to end on its first
    // point, hence the fifth pair.
    const auto box = [](double west, double south, double east, double north) {
        return QStringLiteral(
            "<Polygon><outerBoundaryIs><LinearRing><coordinates>%1,%2 %3,%2 %3,%4 %1,%4 %1,%2"
            "</coordinates></LinearRing></outerBoundaryIs></Polygon>")
            .arg(west)
            .arg(south)
            .arg(east)
            .arg(north);
    };
    QFile file(dir.filePath(QStringLiteral("styles.kml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // KML writes colours as alpha, blue, green, red: ff0000ff is opaque red, ffff0000 blue,
    // ffff00ff magenta and ff00ffff yellow. The two boxes go in through one arg() call, which
    // fills both places in a single pass.
    file.write(QStringLiteral(
        "<kml><Document>"
        "<Style id='red'><PolyStyle><color>ff0000ff</color></PolyStyle>"
        "<LineStyle><color>ffff0000</color><width>6</width></LineStyle></Style>"
        "<Placemark><styleUrl>#red</styleUrl>%1</Placemark>"
        "<Placemark><TimeSpan><begin>2020-01-01</begin><end>2020-12-31</end></TimeSpan>"
        "<Style><PolyStyle><color>ffff00ff</color><outline>0</outline></PolyStyle></Style>%2</Placemark>"
        "<Placemark><Style><IconStyle><color>ff00ffff</color><scale>2</scale><Icon><href>white.png</href></"
        "Icon>"
        "</IconStyle></Style><Point><coordinates>0,-2</coordinates></Point></Placemark>"
        "<GroundOverlay><Icon><href>ground.png</href></Icon>"
        "<LatLonBox><north>2</north><south>-2</south><east>3</east><west>1</west></LatLonBox></GroundOverlay>"
        "<ScreenOverlay><Icon><href>corner.png</href></Icon><overlayXY x='0' y='1' xunits='fraction' "
        "yunits='fraction'/><screenXY x='0' y='1' xunits='fraction' yunits='fraction'/></ScreenOverlay>"
        "</Document></kml>")
                   .arg(box(-3, -1, -1, 1), box(-3, 1.5, -1, 2.5))
                   .toUtf8());
    // Puts the buffered text on disk before the layer reads it. The hrefs in it are relative to
    // the document, so the images had to be saved in the same folder.
    file.close();
    auto impl = std::make_shared<KmlLayerImpl>(
        std::make_shared<KmlDatasetImpl>(QUrl::fromLocalFile(file.fileName())));
    QmlKmlLayer layer(impl, nullptr);
    QmlMapView *view = show();
    QVERIFY(view);
    GeoViewImpl *viewImpl = view->rtGeoViewImpl();
    viewImpl->setViewpointCenter(QPointF(0, 0), 0.02);
    viewImpl->setLayers({ impl });
    QTRY_COMPARE_WITH_TIMEOUT(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    // The red polygon fills DIPs 50-150 by 100-200 inside its 6 DIP blue outline.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(QPointF(100, 150)), qRgb(255, 0, 0), 10000);
    // The outline is centred on the polygon's edge at x = 50, so it covers DIPs 47 to 53.
    QCOMPARE(pixel(QPointF(51, 150)), qRgb(0, 0, 255));
    // The image draped in its box (DIPs 250-350 by 50-250), upright.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(QPointF(300, 80)), qRgb(0, 255, 0), 10000);
    QCOMPARE(pixel(QPointF(300, 200)), qRgb(0, 0, 255));
    // This point is 10 DIPs left of the draped image and outside the polygons, so only the
    // background may show.
    QVERIFY(near(pixel(QPointF(240, 200)), gridFill) || near(pixel(QPointF(240, 200)), gridLine));
    // The white icon tinted yellow at twice its side: 48 DIPs about (200, 250).
    QTRY_COMPARE_WITH_TIMEOUT(pixel(QPointF(220, 250)), qRgb(255, 255, 0), 10000);
    // The screen overlay in the top left corner, at its own size.
    QTRY_COMPARE_WITH_TIMEOUT(pixel(QPointF(10, 10)), qRgb(0, 128, 128), 10000);
    QVERIFY(pixel(QPointF(30, 30)) != qRgb(0, 128, 128));

    // The 2020 polygon (DIPs 50-150 by 25-75) shows while the view has no time extent or one that meets
    // its span, and not for 2021 or while the layer filters no time.
    const QPointF dated(100, 50);
    QCOMPARE(pixel(dated), qRgb(255, 0, 255));
    // Gives the first of a month at midnight. UTC is named so that the limits do not shift with
    // the machine's time zone.
    const auto utc
        = [](int year, int month) { return QDateTime(QDate(year, month, 1), QTime(0, 0), Qt::UTC); };
    // This extent begins after the polygon's span has ended on 2020-12-31, so the polygon must
    // vanish. The red polygon carries no time and has to stay.
    viewImpl->setTimeExtent(std::make_shared<TimeExtentImpl>(utc(2021, 1), utc(2021, 6)));
    QTRY_VERIFY_WITH_TIMEOUT(pixel(dated) != qRgb(255, 0, 255), 5000);
    QCOMPARE(pixel(QPointF(100, 150)), qRgb(255, 0, 0));
    QCOMPARE(impl->drawnPlacemarks().size(), 3);
    // The view's extent is still 2021 here, so the polygon can return only because the layer
    // ignores it.
    impl->setTimeFilteringEnabled(false);
    QTRY_COMPARE_WITH_TIMEOUT(pixel(dated), qRgb(255, 0, 255), 5000);
    impl->setTimeFilteringEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(pixel(dated) != qRgb(255, 0, 255), 5000);
    // June 2020 to June 2021 overlaps the span in its second half, and a partial overlap is enough
    // to show the polygon.
    viewImpl->setTimeExtent(std::make_shared<TimeExtentImpl>(utc(2020, 6), utc(2021, 6)));
    QTRY_COMPARE_WITH_TIMEOUT(pixel(dated), qRgb(255, 0, 255), 5000);
}

// A mobile basemap's GeoPackage tiles (written by gdal_translate) drawn where they lie, through the layer
// that a basemap document's "MobileBasemapLayer" entry makes.
void tst_LayerDrawing::mobileBasemapLayer()
{
    QTemporaryDir dir;
    // Red left, blue right, a green top quarter: a picture mirrored or upside down shows.
    QImage image(256, 256, QImage::Format_RGB32);
    // The test for green comes first, so the top 64 rows are green over the full width; below them
    // column 128 divides red from blue.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, y < 64 ? qRgb(0, 255, 0) : x < 128 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    QVERIFY(image.save(dir.filePath(QStringLiteral("source.png"))));
    QProcess translate;
    // The four numbers after -a_ullr are the upper left x and y, then the lower right x and y, so
    // the picture lies on 0 to 2,000,000 metres both ways with its first row to the north.
    translate.start(QStringLiteral("gdal_translate"),
        { QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("GPKG"), QStringLiteral("-a_srs"),
            QStringLiteral("EPSG:3857"), QStringLiteral("-a_ullr"), QStringLiteral("0"),
            QStringLiteral("2000000"), QStringLiteral("2000000"), QStringLiteral("0"),
            dir.filePath(QStringLiteral("source.png")), dir.filePath(QStringLiteral("basemap.gpkg")) });
    QVERIFY(translate.waitForFinished(60000));
    QVERIFY2(translate.exitCode() == 0, translate.readAllStandardError().constData());

    MapDocument::Origin origin;
    origin.kind = MapDocument::Origin::Kind::LocalFolder;
    // The document names the GeoPackage by its bare file name, and this folder is where that name
    // is looked up.
    origin.folder = dir.path();
    BasemapImpl basemap;
    basemap.readDocument(QJsonObject { { "baseLayers",
                             QJsonArray { QJsonObject { { "layerType", "MobileBasemapLayer" },
                                 { "geoPackage", "basemap.gpkg" } } } } },
        origin);
    QCOMPARE(basemap.baseLayers()->elements().size(), 1);
    const auto layer
        = std::dynamic_pointer_cast<MobileBasemapLayerImpl>(basemap.baseLayers()->elements().first());
    QVERIFY(layer);
    // Writing the layer out again must give the file name as it was read, not the full path it was
    // resolved to.
    const QJsonObject written = MapDocument::writeLayer(layer);
    QCOMPARE(written.value(QStringLiteral("layerType")).toString(), QStringLiteral("MobileBasemapLayer"));
    QCOMPARE(written.value(QStringLiteral("geoPackage")).toString(), QStringLiteral("basemap.gpkg"));

    QmlMapView *view = show();
    QVERIFY(view);
    // 10 km a DIP about (1000 km, 1000 km): the image fills DIPs 100-300 by 50-250.
    view->rtGeoViewImpl()->setViewpointCenter(QPointF(1000000, 1000000), 10000);
    view->rtGeoViewImpl()->setLayers({ layer });
    QTRY_COMPARE_WITH_TIMEOUT(layer->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded, 10000);
    // gdal_translate was given no table name, so it named the tile table after the output file,
    // basemap.gpkg.
    QCOMPARE(layer->tileTable(), QStringLiteral("basemap"));
    QVERIFY(waitForColour(QPointF(150, 200), qRgb(255, 0, 0)));
    // Red and blue meet at DIP 200, and the green quarter takes the top 50 of the image's 200
    // DIPs, y from 50 to 100. The samples keep away from these borders, and near() allows for the
    // resampling of 256 pixels to 200 DIPs.
    QVERIFY(near(pixel(QPointF(250, 200)), qRgb(0, 0, 255)));
    QVERIFY(near(pixel(QPointF(200, 70)), qRgb(0, 255, 0)));
    // 50 DIPs left of the image, where a tile drawn too large or out of place would cover the
    // grid.
    const QRgb outside = pixel(QPointF(50, 150));
    QVERIFY2(near(outside, gridFill) || near(outside, gridLine), qPrintable(QString::number(outside, 16)));
}

// Makes a main() with the GUI application that windows need and runs the test slots. The moc file
// is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(tst_LayerDrawing)
#include "tst_gui_layerdrawing.moc"
