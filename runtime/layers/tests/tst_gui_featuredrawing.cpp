#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "GeoPackageGeometry.h"
#include "GeoViewImpl.h"
#include "MapViewWindow.h"
#include "QmlMapView.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SimpleRendererImpl.h"
#include "SqliteScript.h"
#include "TestHooks.h"
#include "TestPaths.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace QGVImpl;

namespace {

// The view: 400 x 300 DIPs, 1000 map units a DIP.
constexpr double drawingResolution = 1000.0;
const QColor markerRed(230, 20, 20);
const QColor fillBlue(20, 40, 220);

struct Shape
{
    QVector<QPointF> vertices; // one: a point; more: a polygon's ring
};

// A GeoPackage "shapes" table of points or polygons (Web Mercator), through the sqlite3 program.
QString writeShapes(const QTemporaryDir &dir, const QString &name, const QVector<Shape> &shapes, bool points)
{
    const QString path = dir.filePath(name);
    QByteArray sql
        = "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT, srs_id INTEGER PRIMARY KEY, organization "
          "TEXT, organization_coordsys_id INTEGER, definition TEXT, description TEXT);"
          "INSERT INTO gpkg_spatial_ref_sys VALUES ('Web Mercator', 3857, 'EPSG', 3857, 'undefined', "
          "NULL);"
          "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT, identifier TEXT, "
          "srs_id INTEGER);"
          "INSERT INTO gpkg_contents VALUES ('shapes', 'features', 'shapes', 3857);"
          "CREATE TABLE gpkg_geometry_columns (table_name TEXT, column_name TEXT, geometry_type_name "
          "TEXT, srs_id INTEGER, z TINYINT, m TINYINT);"
          "INSERT INTO gpkg_geometry_columns VALUES ('shapes', 'geom', '"
        + QByteArray(points ? "POINT" : "POLYGON")
        + "', 3857, 0, 0);"
          "CREATE TABLE shapes (fid INTEGER PRIMARY KEY, geom BLOB, kind TEXT);BEGIN;";
    for (int i = 0; i < shapes.size(); ++i) {
        GeometryModel model;
        if (points) {
            Vertex vertex;
            vertex.x = shapes[i].vertices[0].x();
            vertex.y = shapes[i].vertices[0].y();
            model = GeometryModel::point(vertex);
        } else {
            GeometryModel::Path ring;
            for (const QPointF &p : shapes[i].vertices) {
                Vertex vertex;
                vertex.x = p.x();
                vertex.y = p.y();
                ring.append(vertex);
            }
            model = GeometryModel::polygon({ ring }, false, false);
        }
        sql += "INSERT INTO shapes VALUES (" + QByteArray::number(i + 1) + ", X'"
            + GeoPackageGeometry::encode(model, 3857).toHex() + "', '" + QByteArray::number(i % 3) + "');";
    }
    sql += "COMMIT;";
    const QString error = runSqliteScript(path, sql);
    return error.isEmpty() ? path : error;
}

// Points and pentagons scattered over an area three views wide and high, so that a pan brings new ones in
// and many cross the edges of the view and of its tiles.
QVector<Shape> scatteredShapes(bool points)
{
    QVector<Shape> shapes;
    for (int i = 0; i < 900; ++i) {
        // A low-discrepancy spread: the same on every run.
        const double x = (std::fmod(i * 0.6180339887, 1.0) - 0.5) * 1200 * drawingResolution;
        const double y = (std::fmod(i * 0.7548776662, 1.0) - 0.5) * 900 * drawingResolution;
        Shape shape;
        if (points) {
            shape.vertices.append(QPointF(x, y));
        } else {
            const double radius = (6 + i % 11) * drawingResolution;
            for (int k = 0; k < 5; ++k)
                shape.vertices.append(
                    QPointF(x + radius * std::cos(k * 1.2566 + i), y + radius * std::sin(k * 1.2566 + i)));
        }
        shapes.append(shape);
    }
    return shapes;
}

std::shared_ptr<RendererImpl> shapesRenderer(bool points)
{
    auto renderer = std::make_shared<SimpleRendererImpl>();
    if (points) {
        auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
        marker->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle);
        marker->setColor(markerRed);
        marker->setSize(16);
        auto outline = std::make_shared<SimpleLineSymbolImpl>();
        outline->setColor(Qt::black);
        outline->setWidth(2);
        marker->setOutline(outline);
        renderer->setSymbol(marker);
    } else {
        auto fill = std::make_shared<SimpleFillSymbolImpl>();
        fill->setColor(QColor(fillBlue.red(), fillBlue.green(), fillBlue.blue(), 160));
        auto outline = std::make_shared<SimpleLineSymbolImpl>();
        outline->setColor(Qt::black);
        outline->setWidth(1.5);
        fill->setOutline(outline);
        renderer->setSymbol(fill);
    }
    return renderer;
}

// How many pixels differ by more than a rounding step in any channel.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            if (qAbs(qRed(p[column]) - qRed(q[column])) > 2 || qAbs(qGreen(p[column]) - qGreen(q[column])) > 2
                || qAbs(qBlue(p[column]) - qBlue(q[column])) > 2)
                ++differing;
        }
    }
    return differing;
}

bool nearColour(QRgb colour, const QColor &wanted)
{
    return qAbs(qRed(colour) - wanted.red()) < 40 && qAbs(qGreen(colour) - wanted.green()) < 40
        && qAbs(qBlue(colour) - wanted.blue()) < 40;
}

} // namespace

// Feature layers drawn by a map view in a real window: only what meets the view is drawn, from tiles that
// a pan reuses, and the picture is the one a fresh view of the same place draws.
class tst_FeatureDrawing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pannedViewEqualsFreshView_data();
    void pannedViewEqualsFreshView();
    void featuresAtTheEdgesDrawn();

private:
    QmlMapView *show();
    // A loaded layer (null: none in time) over the file's "shapes" table with its features read, shown by the
    // view.
    std::shared_ptr<FeatureLayerImpl> showLayer(
        GeoViewImpl *view, const QString &path, const std::shared_ptr<RendererImpl> &renderer);
    QImage grab() { return m_window->grabWindow(); }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void tst_FeatureDrawing::init()
{
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(TestPaths::qmlDir());
}

void tst_FeatureDrawing::cleanup()
{
    m_window.reset();
    m_engine.reset();
    TestHooks::reset();
}

QmlMapView *tst_FeatureDrawing::show()
{
    m_window.reset(showMapViewWindow(m_engine.get()));
    return m_window ? qobject_cast<QmlMapView *>(m_window->property("view").value<QObject *>()) : nullptr;
}

std::shared_ptr<FeatureLayerImpl> tst_FeatureDrawing::showLayer(
    GeoViewImpl *view, const QString &path, const std::shared_ptr<RendererImpl> &renderer)
{
    auto layer = std::make_shared<FeatureLayerImpl>(
        std::make_shared<FeatureTableImpl>(path, QStringLiteral("shapes")));
    layer->setRenderer(renderer);
    view->setBackgroundGrid(nullptr);
    view->setLayers({ layer });
    const double all = 1e9;
    if (!QTest::qWaitFor(
            [&] { return !layer->drawnFeaturesIn(-all, -all, all, all, drawingResolution).isEmpty(); },
            10000))
        return nullptr;
    // The frame the features asked for.
    QCoreApplication::sendPostedEvents();
    return layer;
}

void tst_FeatureDrawing::pannedViewEqualsFreshView_data()
{
    QTest::addColumn<bool>("points");
    QTest::addColumn<QPointF>("step");
    // Steps of whole DIPs that cross tiles in both directions, and a step between pixels.
    QTest::newRow("points, right and down") << true << QPointF(37, -23);
    QTest::newRow("points, left and up") << true << QPointF(-61, 45);
    QTest::newRow("polygons, right and down") << false << QPointF(37, -23);
    QTest::newRow("polygons, between pixels") << false << QPointF(12.5, 7.25);
}

void tst_FeatureDrawing::pannedViewEqualsFreshView()
{
    QFETCH(bool, points);
    QFETCH(QPointF, step);
    QTemporaryDir dir;
    const QString path = writeShapes(dir, QStringLiteral("shapes.gpkg"), scatteredShapes(points), points);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QmlMapView *mapView = show();
    QVERIFY(mapView);
    GeoViewImpl *view = mapView->rtGeoViewImpl();
    view->setViewpointCenter(QPointF(0, 0), drawingResolution);
    auto panned = showLayer(view, path, shapesRenderer(points));
    QVERIFY(panned);
    const QImage first = grab();

    // Frame by frame, as a finger pans: each frame drawn before the next.
    QPointF center(0, 0);
    for (int frame = 0; frame < 6; ++frame) {
        center += step * drawingResolution;
        view->setViewpointCenter(center, drawingResolution);
        QVERIFY(!grab().isNull());
    }
    const QImage afterPan = grab();
    QVERIFY(differingPixels(first, afterPan) > 0);

    // A new layer over the same file, never panned, shown at the same place.
    auto fresh = showLayer(view, path, shapesRenderer(points));
    QVERIFY(fresh);
    const QImage freshImage = grab();
    QCOMPARE(differingPixels(afterPan, freshImage), 0);
}

void tst_FeatureDrawing::featuresAtTheEdgesDrawn()
{
    QTemporaryDir dir;
    const double r = drawingResolution;
    // A marker centred 4 DIPs left of the view (16 DIPs wide: its right half shows), one 30 DIPs right of
    // it (nothing shows), and one 3 DIPs below the bottom edge.
    const QVector<Shape> points { { { QPointF(-204 * r, 0) } }, { { QPointF(230 * r, 0) } },
        { { QPointF(0, -153 * r) } } };
    const QString pointsPath = writeShapes(dir, QStringLiteral("points.gpkg"), points, true);
    // A polygon over the whole view with no vertex inside it.
    const QVector<Shape> cover { { { QPointF(-1000 * r, -1000 * r), QPointF(1000 * r, -1000 * r),
        QPointF(1000 * r, 1000 * r), QPointF(-1000 * r, 1000 * r) } } };
    const QString coverPath = writeShapes(dir, QStringLiteral("cover.gpkg"), cover, false);
    QVERIFY2(QFileInfo::exists(pointsPath), qPrintable(pointsPath));
    QVERIFY2(QFileInfo::exists(coverPath), qPrintable(coverPath));

    QmlMapView *mapView = show();
    QVERIFY(mapView);
    GeoViewImpl *view = mapView->rtGeoViewImpl();
    view->setViewpointCenter(QPointF(0, 0), r);
    auto coverLayer = std::make_shared<FeatureLayerImpl>(
        std::make_shared<FeatureTableImpl>(coverPath, QStringLiteral("shapes")));
    auto fill = std::make_shared<SimpleFillSymbolImpl>();
    fill->setColor(fillBlue);
    fill->setOutline(nullptr);
    auto coverRenderer = std::make_shared<SimpleRendererImpl>();
    coverRenderer->setSymbol(fill);
    coverLayer->setRenderer(coverRenderer);
    auto pointLayer = std::make_shared<FeatureLayerImpl>(
        std::make_shared<FeatureTableImpl>(pointsPath, QStringLiteral("shapes")));
    auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
    marker->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleSquare);
    marker->setColor(markerRed);
    marker->setSize(16);
    marker->setOutline(nullptr);
    auto pointRenderer = std::make_shared<SimpleRendererImpl>();
    pointRenderer->setSymbol(marker);
    pointLayer->setRenderer(pointRenderer);
    view->setLayers({ coverLayer, pointLayer });
    const double all = 1e9;
    QTRY_VERIFY_WITH_TIMEOUT(!coverLayer->drawnFeaturesIn(-all, -all, all, all, r).isEmpty()
            && !pointLayer->drawnFeaturesIn(-all, -all, all, all, r).isEmpty(),
        10000);
    QCoreApplication::sendPostedEvents();

    // What a frame of the view draws: the markers whose square reaches into it, and the cover.
    const QList<std::shared_ptr<FeatureImpl>> inView
        = pointLayer->drawnFeaturesIn(-200 * r, -150 * r, 200 * r, 150 * r, r);
    QList<qint64> ids;
    for (const auto &feature : inView)
        ids.append(feature->objectId());
    QCOMPARE(ids, QList<qint64>({ 1, 3 }));
    QCOMPARE(coverLayer->drawnFeaturesIn(-200 * r, -150 * r, 200 * r, 150 * r, r).size(), 1);

    const QImage image = grab().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const auto at = [&](double x, double y) { return image.pixel(int(x * ratio), int(y * ratio)); };
    QVERIFY(nearColour(at(200, 100), fillBlue));
    QVERIFY(nearColour(at(1, 150), markerRed));
    QVERIFY(nearColour(at(200, 297), markerRed));
    QVERIFY(nearColour(at(398, 150), fillBlue));
}

QTEST_MAIN(tst_FeatureDrawing)
#include "tst_gui_featuredrawing.moc"
