/*
 * Drives the identify methods of a map view from a test program and checks which graphics,
 * features, chart objects and placemarks come back, in what order and with what status changes.
 * Objects are declared as QML text, built by one shared engine and kept until the running test
 * function ends. A test first centres the view so that screen and map positions are known, then
 * starts an identify, waits for its status and reads the result through wrappers that it must
 * delete. The task tests hold completions back through TestHooks, so that runs can overlap or be
 * cancelled while still in progress.
 */
#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LogCapture.h"
#include "MapFixtures.h"
#include "PointImpl.h"
#include "PopupImpl.h"
#include "QmlError.h"
#include "QmlFeature.h"
#include "QmlGraphic.h"
#include "QmlGraphicsOverlay.h"
#include "QmlIdentifyGraphicsOverlayResult.h"
#include "QmlIdentifyLayerResult.h"
#include "QmlLayer.h"
#include "QmlLayerContent.h"
#include "QmlLayerListModel.h"
#include "QmlMap.h"
#include "QmlMapView.h"
#include "QmlPoint.h"
#include "QmlPopup.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using QGVImpl::TestHooks;

namespace {

// make() puts this in front of each QML snippet, so the snippets themselves carry no imports.
const QByteArray header = "import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n";
// The id a call returns when it started no task; the tests compare against it to tell a refused
// start from an accepted one.
const QString invalidTaskId = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
// The centre of the feature view, in Web Mercator metres, and its scale: 1000 m to the DIP.
const QPointF featureCentre(500000, 500000);
// Changing this moves the test places, the viewpoint scale and the radius of the spatialite query
// together, but not the coordinates written out in the QML snippets, which assume 1000.
constexpr double metresPerDip = 1000.0;

// The list is taken by value because its count and at functions want a non-const pointer to the
// property, while callers often hold a const or temporary one.
template<typename T>
int countOf(QQmlListProperty<T> list)
{
    return list.count(&list);
}

// The list hands out a new wrapper on each read and the caller owns it, so it goes straight into a
// unique_ptr. Two reads of the same index give two wrappers; compare their implementation objects,
// not the wrappers. An index equal to the count gives null, which the tests use to check the end
// of a list.
template<typename T>
std::unique_ptr<T> entry(QQmlListProperty<T> list, int index)
{
    return std::unique_ptr<T>(list.at(&list, index));
}

// The result of the layer identify just started on view, once it has completed; null when it does not.
std::unique_ptr<QmlIdentifyLayerResult> identifiedLayerResult(QmlMapView *view)
{
    // Start the identify before calling this: the status may still say completed from an earlier
    // run until a new one sets it to in progress. The wait is written with qWaitFor because the
    // QTRY macros return without a value on failure and so cannot be used in a function that
    // returns one.
    if (!QTest::qWaitFor(
            [view] { return view->identifyLayerStatus() == QmlEnums::TaskStatus::TaskStatusCompleted; },
            10000))
        return nullptr;
    return std::unique_ptr<QmlIdentifyLayerResult>(view->identifyLayerResult());
}

} // namespace

// The view's identify operations over declared graphics and GeoPackage tables, in a real engine on the
// offscreen platform, with a view of fixed size; feature hits are checked against spatialite.
class tst_Identify : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void graphicsUnderThePoint_data();
    void graphicsUnderThePoint();
    void overlaysTopFirstWithMaximum();
    void featuresMatchSpatialite();
    void layersOfOtherKindsAndNullArguments();
    void chartAndKmlLayers();
    void featureCollectionLayer();
    void oneAtATimeAndCancel();
    void lateCompletionLeavesTheRunningOneAlone();
    void invalidWatcherErrors();

private:
    // Builds the object from header plus source and keeps it in m_objects, so the returned pointer
    // is borrowed and stays valid until cleanup(). Gives null when the QML fails, with a warning,
    // and also when the object is not a T; in that case the object is still kept.
    template<typename T>
    T *make(const QByteArray &source);
    // A 400 x 300 view of a Web Mercator map with the given content, loaded, at the origin, 1000 m to the
    // DIP.
    QmlMapView *graphicsView(const QByteArray &overlays);
    // A 400 x 300 view of the document map over the places, at featureCentre, 1000 m to the DIP.
    QmlMapView *featureView();
    // Gives the screen position in DIPs of a Web Mercator point; the view must already have its
    // viewpoint.
    QPointF screenOf(QmlMapView *view, const QPointF &map);
    // Moves the view to centre at 1000 m to the DIP and waits up to 10 seconds; false when the
    // viewpoint was not reported as set by then.
    bool centredAt(QmlMapView *view, const QPointF &centre);

    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after m_engine so that, being destroyed in reverse order, the objects go before the
    // engine that made them. cleanup() empties it after each test function.
    std::vector<std::unique_ptr<QObject>> m_objects;
    // Holds the GeoPackage, the map document and the KML file, and removes them when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    QString m_geoPackage;
    QString m_document;
    // Map positions in the order they are written to the places table; the expected hit order
    // depends on it.
    QVector<QPointF> m_places;
};

template<typename T>
T *tst_Identify::make(const QByteArray &source)
{
    QString errors;
    QObject *object = TestQml::create(*m_engine, header + source, &errors);
    if (!object) {
        qWarning() << errors;
        return nullptr;
    }
    m_objects.emplace_back(object);
    return qobject_cast<T *>(object);
}

void tst_Identify::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Map.debug=true");
    m_engine = TestQml::newEngine();
    // A trivial object shows that the engine finds both imports before any real test depends on
    // them.
    QVERIFY(make<QObject>("QtObject {}"));
    // Places around the centre, in DIPs at 1000 m to the DIP: on it, well inside 10 DIPs, well outside,
    // and one near a diagonal; none within half a DIP of the circle.
    for (const QPointF &dips : { QPointF(0, 0), QPointF(4, -3), QPointF(-6, 6), QPointF(7, 7.9),
             QPointF(12, 0), QPointF(-9, 9), QPointF(0, -30) })
        m_places.append(featureCentre + dips * metresPerDip);
    // The first three places lie 0, 5 and about 8.5 DIPs from the centre, the fourth about 10.6,
    // the rest 12 or more, so a 10 DIP circle holds exactly three. The fourth and (-9, 9) are
    // inside the square around that circle, so a search by bounding box alone would find five.
    m_geoPackage = MapFixtures::writeGeoPackage(
        m_dir.filePath(QStringLiteral("data.gpkg")), QRectF(-2000000, -2000000, 4000000, 4000000), m_places);
    QVERIFY2(QFileInfo::exists(m_geoPackage), qPrintable(m_geoPackage));
    // The document names the GeoPackage by its bare file name, and both are written to m_dir.
    m_document = m_dir.filePath(QStringLiteral("map.json"));
    QVERIFY(MapFixtures::writeFile(m_document, MapFixtures::mapDocument(QStringLiteral("data.gpkg"))));
}

void tst_Identify::cleanup()
{
    // The objects go first, then the hooks are reset, so that held completions or a changed
    // delivery mode set by one test do not reach the next.
    m_objects.clear();
    TestHooks::reset();
}

QPointF tst_Identify::screenOf(QmlMapView *view, const QPointF &map)
{
    // The wrapper lives on the stack without a parent; the implementation point it shares carries
    // the coordinates.
    QmlPoint point(
        std::make_shared<QGVImpl::PointImpl>(map.x(), map.y(), QGVImpl::SpatialReferenceImpl::webMercator()),
        nullptr);
    return view->locationToScreen(&point);
}

QmlMapView *tst_Identify::graphicsView(const QByteArray &overlays)
{
    auto *view = make<QmlMapView>(
        "MapView { width: 400; height: 300; Map { SpatialReference { wkid: 3857 } }\n" + overlays + " }");
    // The scale is NaN until the map is ready to be shown, so a number here means that a viewpoint
    // can be set.
    if (!view || !QTest::qWaitFor([view] { return !std::isnan(view->mapScale()); }, 10000))
        return nullptr;
    return centredAt(view, QPointF(0, 0)) ? view : nullptr;
}

bool tst_Identify::centredAt(QmlMapView *view, const QPointF &centre)
{
    QmlPoint point(std::make_shared<QGVImpl::PointImpl>(
                       centre.x(), centre.y(), QGVImpl::SpatialReferenceImpl::webMercator()),
        nullptr);
    // The spy exists before the call, but wait() counts just the signals that arrive while it
    // waits. This relies on the completion coming later through the event loop and not from within
    // setViewpointCenterAndScale.
    QSignalSpy done(view, &QmlGeoView::setViewpointCompleted);
    // The scale is metres on the ground per metre on the screen: with 96 DIPs to the inch of
    // 0.0254 m, 1000 m to the DIP gives about 1:3,779,528.
    view->setViewpointCenterAndScale(&point, metresPerDip * 96.0 / 0.0254);
    return done.wait(10000);
}

QmlMapView *tst_Identify::featureView()
{
    auto *view = make<QmlMapView>(QStringLiteral("MapView { width: 400; height: 300; Map { initUrl: '%1' } }")
                                      .arg(QUrl::fromLocalFile(m_document).toString())
                                      .toUtf8());
    if (!view || !view->map())
        return nullptr;
    QmlMap *map = view->map();
    // The map has to be loaded before its layer list can be read, and the layer loads on its own
    // after that, hence two waits in this order.
    if (!QTest::qWaitFor(
            [map] { return map->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded; }, 10000))
        return nullptr;
    QmlLayer *places = map->operationalLayers()->get(0);
    if (!QTest::qWaitFor(
            [places] { return places->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded; }, 10000))
        return nullptr;
    return centredAt(view, featureCentre) ? view : nullptr;
}

void tst_Identify::graphicsUnderThePoint_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("popupsOnly");
    QTest::addColumn<int>("graphics");
    QTest::addColumn<int>("popups");

    // Each content is pasted into the Graphic element after its geometry, so further properties
    // have to start on a new line, as in the hidden graphic row.
    const QByteArray marker
        = "symbol: SimpleMarkerSymbol { size: 20; style: Enums.SimpleMarkerSymbolStyleSquare }";
    // The marker reaches 10 DIPs from its point, the tolerance 10 more.
    QTest::newRow("on the marker") << marker << 0.0 << false << 1 << 1;
    // 18 DIPs is beyond the tolerance of 10 alone but within 10 + 10 = 20, so this row passes only
    // if the drawn size of the marker counts. The small marker row uses the same offset: its
    // marker reaches 2 DIPs, 2 + 10 = 12, and nothing is hit.
    QTest::newRow("within marker and tolerance") << marker << 18.0 << false << 1 << 1;
    QTest::newRow("25 DIPs away") << marker << 25.0 << false << 0 << 0;
    // With popupsOnly the hit is still reported, but as a popup and not as a graphic; without it a
    // hit appears in both lists.
    QTest::newRow("popups only") << marker << 0.0 << true << 0 << 1;
    QTest::newRow("hidden graphic") << marker + "\nvisible: false" << 0.0 << false << 0 << 0;
    QTest::newRow("small marker") << QByteArray("symbol: SimpleMarkerSymbol { size: 4 }") << 18.0 << false
                                  << 0 << 0;
}

void tst_Identify::graphicsUnderThePoint()
{
    QFETCH(QByteArray, content);
    QFETCH(double, offset);
    QFETCH(bool, popupsOnly);
    QFETCH(int, graphics);
    QFETCH(int, popups);

    QmlMapView *view = graphicsView(
        "GraphicsOverlay { objectName: 'declared'; Graphic { geometry: Point { x: 30000; y: -20000 } "
        + content + " } }");
    QVERIFY(view);
    auto *overlay = view->findChild<QmlGraphicsOverlay *>(QStringLiteral("declared"));
    QVERIFY(overlay);
    const QPointF at = screenOf(view, QPointF(30000, -20000));
    // At 1000 m to the DIP the graphic is 30 DIPs right of and 20 below the centre, at about (230,
    // 170), inside the view.
    QVERIFY(QRectF(0, 0, 400, 300).contains(at));

    QSignalSpy status(view, &QmlGeoView::identifyGraphicsOverlayStatusChanged);
    const QString id = view->identifyGraphicsOverlay(overlay, at.x() + offset, at.y(), 10, popupsOnly);
    QVERIFY(id != invalidTaskId);
    // The status changes within the call itself, before the event loop runs; the waits that follow
    // rely on this, as an earlier completed status cannot be mistaken for the new one.
    QCOMPARE(view->identifyGraphicsOverlayStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    QTRY_COMPARE_WITH_TIMEOUT(
        view->identifyGraphicsOverlayStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    // One change to in progress and one to completed, with nothing between them.
    QCOMPARE(status.count(), 2);
    std::unique_ptr<QmlIdentifyGraphicsOverlayResult> result(view->identifyGraphicsOverlayResult());
    QVERIFY(result);
    QCOMPARE(countOf(result->graphics()), graphics);
    QCOMPARE(countOf(result->popups()), popups);
    QCOMPARE(result->graphicsOverlay(), overlay);
    QCOMPARE(result->error(), nullptr);
    // The index is one past the last graphic; in the rows without hits this reads index 0 of an
    // empty list.
    QCOMPARE(entry(result->graphics(), graphics), nullptr);
    if (popups) {
        auto popup = entry(result->popups(), 0);
        QVERIFY(popup);
        // The popup must refer to the overlay's own graphic and not to a copy, so the
        // implementation pointers are compared; the cast brings the popup's element to the same
        // pointer type.
        const auto graphic = overlay->rtGraphicsOverlayImplSP()->graphics()->at(0);
        QCOMPARE(std::dynamic_pointer_cast<QGVImpl::GraphicImpl>(
                     std::shared_ptr<QGVImpl::GeoElementImpl>(popup->rtPopupImpl()->geoElement())),
            graphic);
    }
}

void tst_Identify::overlaysTopFirstWithMaximum()
{
    // Two overlapping graphics in the top overlay (the second drawn above the first by its z-index), one in
    // the lower overlay, one elsewhere.
    QmlMapView *view = graphicsView("GraphicsOverlay { objectName: 'lower'; Graphic { geometry: Point { x: "
                                    "0; y: 0} symbol: SimpleMarkerSymbol { size: 20 } } }\n"
                                    "GraphicsOverlay { objectName: 'upper'\n"
                                    "  Graphic { objectName: 'above'; zIndex: 2; geometry: Point { x: 2000; "
                                    "y: 0} symbol: SimpleMarkerSymbol { size: 20 } }\n"
                                    "  Graphic { objectName: 'below'; zIndex: 1; geometry: Envelope { xMin: "
                                    "-5000; yMin: -5000; xMax: 5000; "
                                    "yMax: 5000 } "
                                    "symbol: SimpleFillSymbol { color: 'red' } }\n"
                                    "  Graphic { geometry: Point { x: 90000; y: 0} symbol: "
                                    "SimpleMarkerSymbol { size: 20 } } }");
    QVERIFY(view);
    auto *upper = view->findChild<QmlGraphicsOverlay *>(QStringLiteral("upper"));
    auto *lower = view->findChild<QmlGraphicsOverlay *>(QStringLiteral("lower"));
    auto *above = view->findChild<QmlGraphic *>(QStringLiteral("above"));
    auto *below = view->findChild<QmlGraphic *>(QStringLiteral("below"));
    QVERIFY(upper && lower && above && below);
    const QPointF at = screenOf(view, QPointF(0, 0));

    // The maximum counts per overlay and not over the whole answer: with 1, both overlays still
    // give a result, and the upper one keeps its top graphic. The graphic at x = 90000 is 90 DIPs
    // away and is not hit.
    view->identifyGraphicsOverlaysWithMaxResults(at.x(), at.y(), 10, false, 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        view->identifyGraphicsOverlaysStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    auto results = view->identifyGraphicsOverlaysResults();
    QCOMPARE(countOf(results), 2);
    auto top = entry(results, 0);
    QCOMPARE(top->graphicsOverlay(), upper);
    QCOMPARE(countOf(top->graphics()), 1);
    // above comes first because of its z-index of 2, although it is declared before below.
    QCOMPARE(entry(top->graphics(), 0)->rtGraphicImplSP(), above->rtGraphicImplSP());
    QCOMPARE(entry(results, 1)->graphicsOverlay(), lower);
    QCOMPARE(entry(results, 2), nullptr);

    // Without a maximum: every hit, top-most first; an overlay without hits gives no result.
    view->identifyGraphicsOverlays(at.x(), at.y(), 10, false);
    QTRY_COMPARE_WITH_TIMEOUT(
        view->identifyGraphicsOverlaysStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    // The list has to be read again after each run; the one held so far belongs to the earlier
    // answer.
    results = view->identifyGraphicsOverlaysResults();
    top = entry(results, 0);
    QCOMPARE(countOf(top->graphics()), 2);
    QCOMPARE(entry(top->graphics(), 1)->rtGraphicImplSP(), below->rtGraphicImplSP());
    // Hiding an overlay takes its result out of the answer entirely, so one result is left.
    lower->setVisible(false);
    view->identifyGraphicsOverlays(at.x(), at.y(), 10, false);
    QTRY_COMPARE_WITH_TIMEOUT(
        view->identifyGraphicsOverlaysStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    QCOMPARE(countOf(view->identifyGraphicsOverlaysResults()), 1);
}

void tst_Identify::featuresMatchSpatialite()
{
    QmlMapView *view = featureView();
    QVERIFY(view);
    QmlLayer *places = view->map()->operationalLayers()->get(0);
    const QPointF at = screenOf(view, featureCentre);
    // The centre must fall on the middle of the 400 x 300 view almost exactly: the places keep
    // just over half a DIP from the circle, and a shifted view would use up that margin and change
    // the hits.
    QVERIFY(QLineF(at, QPointF(200, 150)).length() < 0.01);

    view->identifyLayer(places, at.x(), at.y(), 10, false);
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    std::unique_ptr<QmlIdentifyLayerResult> result(view->identifyLayerResult());
    QVERIFY(result);
    QCOMPARE(result->error(), nullptr);
    QVERIFY(!result->transferLimitExceeded());
    std::unique_ptr<QmlLayerContent> content(result->layerContent());
    QVERIFY(content);
    QStringList found;
    const auto elements = result->geoElements();
    for (int i = 0; i < countOf(elements); ++i) {
        auto element = entry(elements, i);
        auto *feature = qobject_cast<QmlFeature *>(element.get());
        // The message gives the class that came back, or null, when an element is not a feature.
        QVERIFY2(feature, element ? element->metaObject()->className() : "null");
        found << QString::number(feature->rtFeatureImpl()->objectId());
    }
    // Each feature found also has a popup, since popupsOnly was false.
    QCOMPARE(countOf(result->popups()), found.size());

    // The query repeats the search in map units, with 10 DIPs as a radius of 10,000 m around the
    // same centre. Without the program the function ends here as skipped, so the checks below the
    // comparison do not run either.
    const QString spatialite = QStandardPaths::findExecutable(QStringLiteral("spatialite"));
    if (spatialite.isEmpty())
        QSKIP("spatialite is not installed");
    QProcess peer;
    peer.start(spatialite,
        { QStringLiteral("-silent"), m_geoPackage,
            QStringLiteral("SELECT fid FROM places WHERE ST_Intersects(GeomFromGPB(geom), "
                           "ST_Buffer(MakePoint(%1, %2, 3857), %3)) ORDER BY fid DESC;")
                .arg(featureCentre.x(), 0, 'f', 3)
                .arg(featureCentre.y(), 0, 'f', 3)
                .arg(10 * metresPerDip, 0, 'f', 3) });
    QVERIFY(peer.waitForFinished(30000));
    QCOMPARE(peer.exitCode(), 0);
    const QStringList expected
        = QString::fromUtf8(peer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Fixes the number as well, so that two empty answers cannot pass as a match.
    QCOMPARE(expected.size(), 3);
    // Top-most first: the table's order reversed.
    QCOMPARE(found, expected);

    // A maximum keeps the top ones and says more were hit; all layers give the places alone.
    view->identifyLayerWithMaxResults(places, at.x(), at.y(), 10, false, 1);
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    result.reset(view->identifyLayerResult());
    QCOMPARE(countOf(result->geoElements()), 1);
    QVERIFY(result->transferLimitExceeded());
    // popupsOnly is true this time, so the same three places come back as popups and the list of
    // elements stays empty.
    view->identifyLayers(at.x(), at.y(), 10, true);
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayersStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    QCOMPARE(countOf(view->identifyLayersResults()), 1);
    result = entry(view->identifyLayersResults(), 0);
    QCOMPARE(countOf(result->geoElements()), 0);
    QCOMPARE(countOf(result->popups()), 3);
}

void tst_Identify::layersOfOtherKindsAndNullArguments()
{
    QmlMapView *view = graphicsView(QByteArray());
    QVERIFY(view);
    // A tiled layer's service has no identify: nothing, and no error.
    auto *tiled = make<QmlLayer>("TerrikTiledLayer { name: 'tiles' }");
    QVERIFY(tiled);
    // The layer is not part of the view's map and has not been loaded; identify takes it as an
    // argument and still completes.
    view->identifyLayer(tiled, 200, 150, 10, false);
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    std::unique_ptr<QmlIdentifyLayerResult> result(view->identifyLayerResult());
    std::unique_ptr<QmlError> error(result->error());
    QVERIFY(!error);
    QCOMPARE(countOf(result->geoElements()), 0);

    // A scene layer is not searched by this core.
    auto *scene = make<QmlLayer>("TerrikSceneLayer { name: 'buildings' }");
    QVERIFY(scene);
    view->identifyLayer(scene, 200, 150, 10, false);
    // A search that cannot be done also ends as completed. The failure is in the result's error,
    // which names the layer, so callers have to look at both.
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    result.reset(view->identifyLayerResult());
    error.reset(result->error());
    QVERIFY(error);
    QVERIFY2(error->message().contains(QStringLiteral("\"buildings\"")), qPrintable(error->message()));
    QCOMPARE(countOf(result->geoElements()), 0);

    // A null overlay does not stop the call either: the task runs to completion and the result
    // holds an error and no overlay.
    view->identifyGraphicsOverlay(nullptr, 200, 150, 10, false);
    QTRY_COMPARE_WITH_TIMEOUT(
        view->identifyGraphicsOverlayStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    std::unique_ptr<QmlIdentifyGraphicsOverlayResult> overlayResult(view->identifyGraphicsOverlayResult());
    error.reset(overlayResult->error());
    QVERIFY(error);
    QCOMPARE(overlayResult->graphicsOverlay(), nullptr);
}

// Chart features and placemarks under the circle, top-most first, points by their drawn markers: the chart's
// circles of 8 DIPs, the placemarks' icons of 24 DIPs; hidden placemarks are not found.
void tst_Identify::chartAndKmlLayers()
{
    // North light of the chart fixture, (10.5, 59.7), in Web Mercator metres.
    const QPointF light(
        10.5 * 20037508.342789244 / 180.0, std::log(std::tan((90.0 + 59.7) * M_PI / 360.0)) * 6378137.0);
    // 15 DIPs east of it at 1000 m to the DIP.
    const double nearLongitude = 10.5 + 15000.0 / 6378137.0 * 180.0 / M_PI;
    // The placemark near is about 0.135 degrees, or 15 DIPs, east of the light. The area reaches
    // 0.1 degrees, about 11 DIPs, to either side, and far is well over 100 DIPs away.
    const QString kml = m_dir.filePath(QStringLiteral("around.kml"));
    QVERIFY(MapFixtures::writeFile(kml,
        QStringLiteral(
            "<kml><Document>"
            "<Placemark><name>point</name><Point><coordinates>10.5,59.7</coordinates></Point></Placemark>"
            "<Placemark><name>line</name><LineString><coordinates>10.5,59.6 10.5,59.8</coordinates>"
            "</LineString></Placemark>"
            "<Placemark><name>area</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
            "10.4,59.65 10.6,59.65 10.6,59.75 10.4,59.75 10.4,59.65</coordinates></LinearRing>"
            "</outerBoundaryIs></Polygon></Placemark>"
            "<Placemark><name>hidden</name><visibility>0</visibility><Point><coordinates>10.5,59.7"
            "</coordinates></Point></Placemark>"
            "<Placemark><name>near</name><Point><coordinates>%1,59.7</coordinates></Point></Placemark>"
            "<Placemark><name>far</name><Point><coordinates>12,60</coordinates></Point></Placemark>"
            "</Document></kml>")
            .arg(nearLongitude, 0, 'f', 9)
            .toUtf8()));
    auto *kmlLayer = make<QmlLayer>(QStringLiteral("KmlLayer { KmlDataset { url: '%1' } }")
                                        .arg(QUrl::fromLocalFile(kml).toString())
                                        .toUtf8());
    auto *encLayer = make<QmlLayer>(("EncLayer { EncCell { path: '" + TestPaths::sourceDir()
        + "/runtime/layers/tests/data/enc/ENC_ROOT/NO5TEST1/NO5TEST1.000' } }")
                                        .toUtf8());
    QVERIFY(kmlLayer && encLayer);
    // Neither layer is put into a map, so nothing else asks them to load; both must be loaded
    // before they are searched.
    for (QmlLayer *layer : { kmlLayer, encLayer }) {
        layer->load();
        QTRY_COMPARE_WITH_TIMEOUT(layer->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    }
    QmlMapView *view = graphicsView(QByteArray());
    QVERIFY(view);
    QVERIFY(centredAt(view, light));
    const QPointF at = screenOf(view, light);

    // What each layer gives at DIPs east of the light, with a tolerance of 10 DIPs.
    const auto found = [view, at](QmlLayer *layer, double east, int maximum, bool *exceeded) {
        view->identifyLayerWithMaxResults(layer, at.x() + east, at.y(), 10, false, maximum);
        QStringList names;
        const auto result = identifiedLayerResult(view);
        // A failed run gives a list with a telling text instead of null, so the comparison at the
        // call fails and shows the reason.
        if (!result)
            return QStringList { QStringLiteral("no answer") };
        if (result->error())
            return QStringList { QStringLiteral("error") };
        *exceeded = result->transferLimitExceeded();
        const auto elements = result->geoElements();
        for (int i = 0; i < countOf(elements); ++i) {
            auto element = entry(elements, i);
            const QByteArray kind = element->metaObject()->className();
            // Chart features are told apart by their acronym, other elements by class and name.
            names << (kind == "QmlEncFeature"
                    ? element->property("acronym").toString()
                    : kind + QByteArray(":") + element->property("name").toString());
        }
        return names;
    };
    bool exceeded = false;
    // A chart circle 8 DIPs across reaches 4 from its centre, and 4 + 10 = 14: the light is found
    // 12 DIPs away, which the tolerance alone would not reach, and is missed at 16.
    QCOMPARE(found(encLayer, 0, 10, &exceeded), QStringList { "LIGHTS" });
    QCOMPARE(found(encLayer, 12, 10, &exceeded), QStringList { "LIGHTS" });
    QCOMPARE(found(encLayer, 16, 10, &exceeded), QStringList());
    // The order is that of the document reversed. near is found from 15 DIPs because its icon
    // reaches 12 of them, leaving 3; hidden lies exactly on the point and is still absent.
    QCOMPARE(found(kmlLayer, 0, 10, &exceeded),
        QStringList({ "QmlKmlPlacemark:near", "QmlKmlPlacemark:area", "QmlKmlPlacemark:line",
            "QmlKmlPlacemark:point" }));
    QVERIFY(!exceeded);
    // Two of the four hits are kept, the top ones, and the flag tells that there were more.
    QCOMPARE(
        found(kmlLayer, 0, 2, &exceeded), QStringList({ "QmlKmlPlacemark:near", "QmlKmlPlacemark:area" }));
    QVERIFY(exceeded);
    // near is 15 DIPs from here and its icon covers 12, leaving 3. The icon of point ends 18 DIPs
    // away and the area about 19, both beyond the tolerance.
    QCOMPARE(found(kmlLayer, 30, 10, &exceeded), QStringList { "QmlKmlPlacemark:near" });
    // 25 DIPs to near, less the 12 of its icon, leaves 13, just too far.
    QCOMPARE(found(kmlLayer, 40, 10, &exceeded), QStringList());

    // A hidden layer gives nothing.
    kmlLayer->setVisible(false);
    QCOMPARE(found(kmlLayer, 0, 10, &exceeded), QStringList());
}

// A feature collection layer answers through its feature layers: one sublayer result for each that has a
// hit, top-most first, and no elements of its own.
void tst_Identify::featureCollectionLayer()
{
    // The JSON is built from the inside out: geometry into feature, feature into table, tables
    // into the collection. Each arg() fills the lowest place marker left, so the finished features
    // go in last, as %3.
    const QByteArray table = R"({"title": "%1", "geometryType": %2, "spatialReference": {"wkid": 3857},
        "fields": [{"name": "name", "type": 7}], "features": [%3]})";
    const QByteArray feature = R"({"attributes": {"name": "%1"}, "geometry": %2})";
    const QByteArray square = R"({"type": "polygon", "spatialReference": {"wkid": 3857},
        "parts": [[[-5000, -5000], [-5000, 5000], [5000, 5000], [5000, -5000]]]})";
    const QByteArray point = R"({"type": "point", "x": %1, "y": 0, "spatialReference": {"wkid": 3857}})";
    const QString collection
        = QStringLiteral(R"({"type": "featureCollection", "tables": [%1, %2]})")
              .arg(QString::fromUtf8(table).arg("areas").arg(4).arg(
                       QString::fromUtf8(feature).arg("a", QString::fromUtf8(square))),
                  QString::fromUtf8(table).arg("places").arg(1).arg(
                      QString::fromUtf8(feature).arg("near", QString::fromUtf8(point).arg(3000)) + ", "
                      + QString::fromUtf8(feature).arg("far", QString::fromUtf8(point).arg(40000))));
    // The parentheses make QML read the JSON as an object expression; a bare brace after the colon
    // would start a block of statements.
    auto *layer = make<QmlLayer>(QStringLiteral("FeatureCollectionLayer { FeatureCollection { json: (%1) } }")
                                     .arg(collection)
                                     .toUtf8());
    QVERIFY(layer);
    layer->load();
    QTRY_COMPARE_WITH_TIMEOUT(layer->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QmlMapView *view = graphicsView(QByteArray());
    QVERIFY(view);

    // Per sublayer result, its layer's name and the names of what it found, at DIPs east of the centre.
    const auto found = [view](QmlLayer *searched, double east) {
        // graphicsView() has put the map's origin at the middle of the view, (200, 150), so east
        // counts DIPs from there.
        view->identifyLayer(searched, 200 + east, 150, 10, false);
        QStringList names;
        const auto result = identifiedLayerResult(view);
        if (!result)
            return QStringList { QStringLiteral("no answer") };
        // The layer's own result must have no elements; the hits are expected in the sublayer
        // results alone.
        if (result->error() || countOf(result->geoElements()) != 0)
            return QStringList { QStringLiteral("error or elements") };
        const auto sublayers = result->sublayerResults();
        for (int i = 0; i < countOf(sublayers); ++i) {
            auto sublayer = entry(sublayers, i);
            std::unique_ptr<QmlLayerContent> content(sublayer->layerContent());
            QString line = content ? content->name() : QStringLiteral("no layer");
            const auto elements = sublayer->geoElements();
            for (int j = 0; j < countOf(elements); ++j) {
                auto element = entry(elements, j);
                auto *hit = qobject_cast<QmlFeature *>(element.get());
                line += QLatin1Char(' ')
                    + (hit ? hit->rtFeatureImpl()
                                 ->attributes()
                                 ->attributeValue(QStringLiteral("name"))
                                 .toString()
                           : QStringLiteral("not a feature"));
            }
            names << line;
        }
        return names;
    };
    // At the centre the point near is 3 DIPs away and the square of 5 DIPs to each side lies under
    // it. places comes first as the later table, so it is the upper layer.
    QCOMPARE(found(layer, 0), QStringList({ "places near", "areas a" }));
    QCOMPARE(found(layer, 40), QStringList { "places far" });
    // The nearest thing here is the square's edge, 35 DIPs away; sublayers without hits are left
    // out, so the list is empty.
    QCOMPARE(found(layer, -40), QStringList());
}

void tst_Identify::oneAtATimeAndCancel()
{
    QmlMapView *view = featureView();
    QVERIFY(view);
    QmlLayer *places = view->map()->operationalLayers()->get(0);
    QSignalSpy status(view, &QmlGeoView::identifyLayerStatusChanged);
    QCOMPARE(view->identifyLayerResult(), nullptr);

    // With completions held, the first run stays in progress however fast the search is, so the
    // second call surely meets a running one.
    TestHooks::holdCompletions();
    const QString first = view->identifyLayer(places, 200, 150, 10, false);
    QVERIFY(first != invalidTaskId);
    QCOMPARE(status.count(), 1);
    {
        LogCapture log;
        QSignalSpy errorChanged(view, &QmlGeoView::errorChanged);
        // identifyLayer and identifyLayerWithMaxResults share one task: a second start is refused
        // whichever of the two is running, gives the invalid id, sets the view's error and leaves
        // the status alone. The message names the method just called, not the one in progress.
        QCOMPARE(view->identifyLayerWithMaxResults(places, 200, 150, 10, false, 2), invalidTaskId);
        QCOMPARE(errorChanged.count(), 1);
        QCOMPARE(view->error()->message(),
            QStringLiteral(
                "There is an identifyLayerWithMaxResults operation currently in progress.Please try "
                "again after the current operation completes."));
        QVERIFY(log.contains(QStringLiteral("QString QmlGeoView::identifyLayerTaskHelper(")));
        QCOMPARE(status.count(), 1);
    }
    // Another operation runs beside it.
    QVERIFY(view->identifyLayers(200, 150, 10, false) != invalidTaskId);
    TestHooks::releaseCompletions();
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayersStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    // Still just in progress and completed from the first run; the refused call added nothing.
    QCOMPARE(status.count(), 2);

    // The previous result stays while the next runs; each read is a new wrapper over it.
    TestHooks::holdCompletions();
    // The point (10, 10) is far from the places, so this run would find nothing; the three
    // elements read below can only be those of the first run.
    const QString second = view->identifyLayer(places, 10, 10, 10, false);
    std::unique_ptr<QmlIdentifyLayerResult> a(view->identifyLayerResult());
    std::unique_ptr<QmlIdentifyLayerResult> b(view->identifyLayerResult());
    QVERIFY(a && b && a != b);
    QCOMPARE(a->rtIdentifyLayerResultImplSP(), b->rtIdentifyLayerResultImplSP());
    QCOMPARE(countOf(a->geoElements()), 3);

    status.clear();
    QVERIFY(view->cancelTask(second));
    // Cancelling sets the status back to ready at once, without waiting for the task to stop.
    QCOMPARE(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusReady);
    QCOMPARE(status.count(), 1);
    // The id is no longer that of a running task, so a second cancel has nothing to do and says
    // so.
    QVERIFY(!view->cancelTask(second));
    TestHooks::releaseCompletions();
    // Delivers whatever the release has posted before checking that the cancelled run changes
    // neither the status nor the stored result.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusReady);
    std::unique_ptr<QmlIdentifyLayerResult> kept(view->identifyLayerResult());
    QCOMPARE(kept->rtIdentifyLayerResultImplSP(), a->rtIdentifyLayerResultImplSP());
}

void tst_Identify::lateCompletionLeavesTheRunningOneAlone()
{
    QmlMapView *view = featureView();
    QVERIFY(view);
    QmlLayer *places = view->map()->operationalLayers()->get(0);
    // A core that still delivers cancelled tasks: the old run's answer (3 places) and the new one's (none,
    // far from the places) come in either order, as the core's workers finish. Whichever comes first, the
    // run ends with its own answer: an old answer arriving while it runs is ignored.
    TestHooks::deliverCancelledCompletions(true);
    // Both runs are held, so that the old one is cancelled and the new one started before either
    // answer can arrive.
    TestHooks::holdCompletions();
    const QString old = view->identifyLayer(places, 200, 150, 10, false);
    QVERIFY(view->cancelTask(old));
    QVERIFY(view->identifyLayer(places, 10, 10, 10, false) != invalidTaskId);
    // -1 means that no run has ended yet and -2 that one ended without a result; otherwise it is
    // the number of elements in the first answer, 3 for the old run and 0 for the new.
    int firstAnswer = -1;
    connect(view, &QmlGeoView::identifyLayerStatusChanged, this, [&] {
        // Notes the first completed status alone; later changes must not overwrite it.
        if (firstAnswer >= 0 || view->identifyLayerStatus() != QmlEnums::TaskStatus::TaskStatusCompleted)
            return;
        std::unique_ptr<QmlIdentifyLayerResult> ended(view->identifyLayerResult());
        firstAnswer = ended ? countOf(ended->geoElements()) : -2;
    });
    TestHooks::releaseCompletions();
    QTRY_VERIFY_WITH_TIMEOUT(firstAnswer != -1, 10000);
    QCOMPARE(firstAnswer, 0);
    // Both answers have to be delivered before the next part starts, or one of them could end the
    // run started there.
    QTRY_COMPARE_WITH_TIMEOUT(TestHooks::heldCompletionCount(), 0, 10000);
    QCoreApplication::sendPostedEvents();
    // The handler refers to locals of this function, while the view lives on until cleanup().
    disconnect(view, &QmlGeoView::identifyLayerStatusChanged, this, nullptr);

    // With nothing else running, a late completion after a cancel still stores its answer.
    TestHooks::holdCompletions();
    const QString late = view->identifyLayer(places, 200, 150, 10, false);
    QVERIFY(view->cancelTask(late));
    TestHooks::releaseCompletions();
    // The delivery of cancelled tasks is still switched on from above, so the status goes from
    // ready to completed although the run was cancelled.
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayerStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    std::unique_ptr<QmlIdentifyLayerResult> result(view->identifyLayerResult());
    QCOMPARE(countOf(result->geoElements()), 3);
}

void tst_Identify::invalidWatcherErrors()
{
    QmlMapView *view = graphicsView(QByteArray());
    QVERIFY(view);
    QSignalSpy status(view, &QmlGeoView::identifyLayersStatusChanged);
    // Affects the next start only, which is why the second call below goes through.
    TestHooks::returnInvalidWatcherNext();
    QCOMPARE(view->identifyLayers(200, 150, 10, false), invalidTaskId);
    QCOMPARE(view->identifyLayersStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
    // The status goes straight to errored with a single change, never showing in progress.
    QCOMPARE(status.count(), 1);
    // Nothing stays in progress: the next call runs.
    QVERIFY(view->identifyLayers(200, 150, 10, false) != invalidTaskId);
    QTRY_COMPARE_WITH_TIMEOUT(view->identifyLayersStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    // The map has no layers, so a run that works gives an empty list.
    QCOMPARE(countOf(view->identifyLayersResults()), 0);
}

// The class with Q_OBJECT is defined in this source and not in a header, so the output of moc has
// to be included after it.
QTEST_MAIN(tst_Identify)
#include "tst_identify.moc"
