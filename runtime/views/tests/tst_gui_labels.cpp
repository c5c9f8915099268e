/*
 * Checks label drawing by reading pixels from a real 400 x 300 window. Each test has openMap write
 * a GeoPackage and a map document, load them into a QML map view and wait for the first place's
 * red marker. It then changes the layer, the overlay or the renderer through the implementation
 * objects and looks for text in window grabs: aboveOf gives the area over a place, inkIn finds a
 * colour in it. drawnGrab waits for drawing to finish, for checks that nothing was drawn. A test
 * has to keep the window openMap returns, since m_window and m_view point into it.
 */
#include "AttributeListImpl.h"
#include "DictionaryRendererImpl.h"
#include "FeatureLayerImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LabelDefinitionImpl.h"
#include "MapFixtures.h"
#include "MapViewImpl.h"
#include "PointImpl.h"
#include "QmlFeatureLayer.h"
#include "QmlGraphicsOverlay.h"
#include "QmlGraphicsOverlayListModel.h"
#include "QmlLayerListModel.h"
#include "QmlMap.h"
#include "QmlMapView.h"
#include "QmlPoint.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "SymbolStyleImpl.h"
#include "TestQml.h"
#include "ViewLabelPropertiesImpl.h"

#include <QCoreApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

const QRectF land(-2000000, -2000000, 4000000, 4000000);
// Map units per DIP at the scale the window opens at (50,000,000).
const double resolution = 50000000.0 * 0.0254 / 96.0;
// Two places far apart (fid 1 and 2), and a third 8 DIPs right of the first (fid 3).
const QPointF first(600000, 400000);
// With (0, 0) in the middle of the window, at (200, 150), the first place shows near (245, 120)
// and this one near (132, 241), so their label areas do not meet.
const QPointF second(-900000, -1200000);
const QPointF beside(first.x() + 8 * resolution, first.y());

// Magenta differs by 255 in blue from the red markers and by 255 in red from the blue land, far
// beyond the tolerance of inkIn, so a match has to be text.
const QRgb magenta = qRgb(255, 0, 255);
const QRgb green = qRgb(0, 170, 0);

// The members are bare JSON members without braces, and at least one is needed because a comma
// follows them. The colour is written alpha first: "#ff00aa00" is the opaque green (0, 170, 0).
QString definition(const QString &members, const QString &colour = QStringLiteral("#ffff00ff"))
{
    // One arg call with both strings replaces %1 and %2 in a single pass, so a per cent sign
    // followed by a digit inside the members would stay as it is.
    return QStringLiteral(
        "{%1, \"labelPlacement\": \"esriServerPointLabelPlacementAboveCenter\", \"symbol\": "
        "{\"type\": \"textSymbol\", \"color\": \"%2\", \"size\": 16, \"fontWeight\": 0}}")
        .arg(members, colour);
}

// The pixels near a colour in a rectangle of the image (device pixels) and the box they fill.
QRect inkIn(const QImage &image, const QRect &area, QRgb colour, int *count = nullptr)
{
    // A default QRect is invalid, and uniting it with a pixel's 1 x 1 box gives just that box. So
    // isValid() on the result tells whether any pixel matched.
    QRect box;
    int found = 0;
    // Keeps pixel() inside the image when an area hangs over the edge. For a null image the
    // intersection is empty and nothing is read, so a failed grab looks the same as one without
    // ink.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Each channel may be off by up to 49, which takes in some of the blended edge of the
            // text. Against magenta (255, 0, 255), (210, 45, 210) counts and (205, 0, 255) does
            // not.
            if (qAbs(qRed(pixel) - qRed(colour)) < 50 && qAbs(qGreen(pixel) - qGreen(colour)) < 50
                && qAbs(qBlue(pixel) - qBlue(colour)) < 50) {
                box |= QRect(x, y, 1, 1);
                ++found;
            }
        }
    }
    if (count)
        *count = found;
    return box;
}

} // namespace

// Labels drawn in a real window: text above each labelled element, none where labelling is off or out of
// range, one label where two would overlap.
class tst_GuiLabels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the function ending in _data first, then runs the test of the same name once
    // for each row it added.
    void featureLabelsDrawNearEachFeature_data();
    void featureLabelsDrawNearEachFeature();
    void overlappingLabelsDrawOnce();
    void whereChoosesTheDefinition();
    void graphicsLabelsDraw();
    void dictionaryTextDraws_data();
    void dictionaryTextDraws();

private:
    // A 400 x 300 window whose map view shows the land and the places at scale 50,000,000, loaded.
    std::unique_ptr<QQuickWindow> openMap(const QVector<QPointF> &places);
    // Where a map point shows, in device pixels, and the text area above it.
    QPoint pixelAt(const QPointF &map) const;
    QRect aboveOf(const QPointF &map) const;
    // Waits until what was changed has been drawn, and grabs it.
    QImage drawnGrab();

    // Lives as long as the test object, so files written for one row are still there for the next.
    QTemporaryDir m_dir;
    // Made by the first openMap and shared by later windows. Each test's window goes when the test
    // returns, before the engine does.
    std::unique_ptr<QQmlEngine> m_engine;
    // This and m_view own nothing: both point into the window handed to the caller and dangle once
    // it is destroyed.
    QQuickWindow *m_window = nullptr;
    QmlMapView *m_view = nullptr;
    std::shared_ptr<FeatureLayerImpl> m_places;
};

// Returns null at the first step that fails, so callers check the window before using anything
// else. The list must hold at least one place, as the first one's marker tells that the layer has
// been drawn.
std::unique_ptr<QQuickWindow> tst_GuiLabels::openMap(const QVector<QPointF> &places)
{
    m_view = nullptr;
    // A new number gives each call its own GeoPackage and document, so a test with other places
    // does not overwrite or reread the files of an earlier window.
    static int serial = 0;
    const QString name = QStringLiteral("data%1.gpkg").arg(++serial);
    const QString geoPackage = MapFixtures::writeGeoPackage(m_dir.filePath(name), land, places);
    const QString document = m_dir.filePath(QStringLiteral("map%1.json").arg(serial));
    if (!QFileInfo::exists(geoPackage)
        || !MapFixtures::writeFile(document,
            MapFixtures::mapDocument(name,
                QStringLiteral(
                    ", \"initialViewpoint\": {\"viewpointType\": 0, \"targetGeometry\": {\"type\": "
                    "\"point\", \"x\": 0, \"y\": 0, \"spatialReference\": {\"wkid\": 3857}}, "
                    "\"targetScale\": 50000000}"))))
        return nullptr;
    if (!m_engine)
        m_engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(TestQml::create(*m_engine,
        QStringLiteral("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
                       "Window { width: 400; height: 300; visible: true; property alias view: view\n"
                       "MapView { id: view; anchors.fill: parent; attributionTextVisible: false\n"
                       "GraphicsOverlay {}\n"
                       "Map { initUrl: '%1' } } }")
            .arg(QUrl::fromLocalFile(document).toString())
            .toUtf8(),
        &errors)));
    if (!window) {
        qWarning() << errors;
        return nullptr;
    }
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    // Set before the wait for the marker below, because pixelAt needs both the window and the
    // view.
    m_window = window.get();
    m_view = qobject_cast<QmlMapView *>(window->property("view").value<QObject *>());
    QmlMap *map = m_view ? m_view->map() : nullptr;
    if (!map
        || !QTest::qWaitFor(
            [&] {
                // The map's status comes first: && stops there until the document has been read,
                // so the layer list is not asked for its first entry too early.
                return map->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded
                    && map->operationalLayers()->get(0)->loadStatus()
                    == QmlEnums::LoadStatus::LoadStatusLoaded;
            },
            10000))
        return nullptr;
    auto *layer = qobject_cast<QmlFeatureLayer *>(map->operationalLayers()->get(0));
    m_places = layer ? layer->rtFeatureLayerImplSP() : nullptr;
    // The places' red markers drawn.
    if (!m_places
        || !QTest::qWaitFor(
            [&] {
                const QImage grab = window->grabWindow();
                return inkIn(grab, QRect(pixelAt(places.first()), QSize(1, 1)), qRgb(255, 0, 0)).isValid();
            },
            10000))
        return nullptr;
    return window;
}

QPoint tst_GuiLabels::pixelAt(const QPointF &map) const
{
    QmlPoint point(std::make_shared<PointImpl>(map.x(), map.y(), nullptr), nullptr);
    // locationToScreen answers in DIPs and a grab is in device pixels. At ratio 2 a place at
    // (245.4, 119.8) is looked up at (491, 240).
    return (m_view->locationToScreen(&point) * m_window->effectiveDevicePixelRatio()).toPoint();
}

QRect tst_GuiLabels::aboveOf(const QPointF &map) const
{
    // The 14-DIP marker, then text 16 DIPs high centred above it.
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    const QPoint at = pixelAt(map);
    // The area runs from 30 to 8 DIPs above the place and 60 to either side. Its lower edge stays
    // a DIP clear of the marker, which reaches 7 DIPs up.
    return QRect(at.x() - int(60 * ratio), at.y() - int(30 * ratio), int(120 * ratio), int(22 * ratio));
}

QImage tst_GuiLabels::drawnGrab()
{
    // The change's frame is published once queued work has run; it is drawn when the status completes.
    QCoreApplication::sendPostedEvents();
    // qWaitFor tests its condition before it waits, so without the call above a Completed status
    // left from the previous frame could end the wait at once. A timeout gives a null image, which
    // callers that look for missing ink must rule out.
    if (!QTest::qWaitFor(
            [&] { return m_view->drawStatus() == QmlEnums::DrawStatus::DrawStatusCompleted; }, 10000))
        return QImage();
    return m_window->grabWindow();
}

void tst_GuiLabels::featureLabelsDrawNearEachFeature_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("layerLabels");
    QTest::addColumn<bool>("viewLabels");
    QTest::addColumn<bool>("shown");
    const QString script
        = definition(QStringLiteral("\"labelExpressionInfo\": {\"expression\": \"$feature.name + '!'\"}"));
    QTest::newRow("script expression") << script << true << true << true;
    // Once C++ and JSON have taken off their escapes, the expression reads [name] CONCAT "!".
    QTest::newRow("classic expression")
        << definition(QStringLiteral("\"labelExpression\": \"[name] CONCAT \\\"!\\\"\"")) << true << true
        << true;
    // minScale is the larger number, the farthest out at which labels show. The window's
    // 50,000,000 lies between 100,000,000 and 1,000.
    QTest::newRow("in scale range") << definition(
        QStringLiteral("\"labelExpression\": \"[name]\", \"minScale\": 100000000, \"maxScale\": 1000"))
                                    << true << true << true;
    // 50,000,000 is farther out than 1,000,000, so nothing is labelled.
    QTest::newRow("zoomed out beyond minScale")
        << definition(QStringLiteral("\"labelExpression\": \"[name]\", \"minScale\": 1000000")) << true
        << true << false;
    // 50,000,000 is closer in than 100,000,000, so nothing is labelled.
    QTest::newRow("zoomed in beyond maxScale")
        << definition(QStringLiteral("\"labelExpression\": \"[name]\", \"maxScale\": 100000000")) << true
        << true << false;
    QTest::newRow("labelsEnabled false") << script << false << true << false;
    QTest::newRow("view labelling off") << script << true << false << false;
    // An expression that cannot be read must leave the features without text rather than show
    // something made up.
    QTest::newRow("expression form not read")
        << definition(QStringLiteral("\"labelExpressionInfo\": {\"expression\": \"Upper($feature.name)\"}"))
        << true << true << false;
}

void tst_GuiLabels::featureLabelsDrawNearEachFeature()
{
    QFETCH(QString, json);
    QFETCH(bool, layerLabels);
    QFETCH(bool, viewLabels);
    QFETCH(bool, shown);
    const auto window = openMap({ first, second });
    QVERIFY(window);
    m_view->rtMapViewImpl()->labeling()->setLabelingEnabled(viewLabels);
    m_places->labelDefinitions()->append(LabelDefinitionImpl::fromJson(json));
    m_places->setLabelsEnabled(layerLabels);
    if (shown) {
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage grab = m_window->grabWindow();
                int above = 0;
                int aboveSecond = 0;
                inkIn(grab, aboveOf(first), magenta, &above);
                inkIn(grab, aboveOf(second), magenta, &aboveSecond);
                // More than 20 pixels asks for real text, not a stray match, and both places must
                // have it in the same grab.
                return above > 20 && aboveSecond > 20;
            },
            10000));
        // Nowhere else: not on the marker, not below it.
        const QImage grab = m_window->grabWindow();
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        // Moved down by 40 DIPs, the area covers 10 to 32 DIPs below the place.
        QVERIFY(!inkIn(grab, aboveOf(first).translated(0, int(40 * ratio)), magenta).isValid());
    } else {
        const QImage grab = drawnGrab();
        QVERIFY(!grab.isNull());
        // The whole window is searched, so a label drawn in the wrong spot fails as well.
        QVERIFY(!inkIn(grab, grab.rect(), magenta).isValid());
    }
}

void tst_GuiLabels::overlappingLabelsDrawOnce()
{
    // The first and a place 8 DIPs beside it: their labels would overlap. The second stands alone.
    const auto window = openMap({ first, second, beside });
    QVERIFY(window);
    m_places->labelDefinitions()->append(
        LabelDefinitionImpl::fromJson(definition(QStringLiteral("\"labelExpression\": \"[name]\""))));
    m_places->setLabelsEnabled(true);
    // The second place's label has no rival, so it shows that labelling has run without presuming
    // which label of the pair wins.
    QVERIFY(QTest::qWaitFor(
        [&] { return inkIn(m_window->grabWindow(), aboveOf(second), magenta).isValid(); }, 10000));
    const QImage grab = drawnGrab();
    const QRect alone = inkIn(grab, aboveOf(second), magenta);
    // The union is 128 DIPs wide and holds the label of either place, so two labels side by side
    // would show up as a wider box.
    const QRect pair = inkIn(grab, aboveOf(first).united(aboveOf(beside)), magenta);
    QVERIFY(alone.isValid() && pair.isValid());
    // One text "place" drawn for the pair: as wide as the lone one, not 8 DIPs wider.
    QVERIFY2(qAbs(pair.width() - alone.width()) <= 1,
        qPrintable(QStringLiteral("%1 against %2").arg(pair.width()).arg(alone.width())));
}

void tst_GuiLabels::whereChoosesTheDefinition()
{
    const auto window = openMap({ first, second });
    QVERIFY(window);
    // The two clauses split the places: fid 1, the first, gets magenta and fid 2, the second, gets
    // green.
    m_places->labelDefinitions()->append(LabelDefinitionImpl::fromJson(
        definition(QStringLiteral("\"labelExpression\": \"[name]\", \"where\": \"fid = 1\""))));
    m_places->labelDefinitions()->append(LabelDefinitionImpl::fromJson(
        definition(QStringLiteral("\"labelExpression\": \"[name]\", \"where\": \"fid <> 1\""),
            QStringLiteral("#ff00aa00"))));
    m_places->setLabelsEnabled(true);
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage grab = m_window->grabWindow();
            return inkIn(grab, aboveOf(first), magenta).isValid()
                && inkIn(grab, aboveOf(second), green).isValid();
        },
        10000));
    const QImage grab = m_window->grabWindow();
    // A definition that ignored its clause could still pass the wait above, so each place is also
    // checked for the other one's colour.
    QVERIFY(!inkIn(grab, aboveOf(first), green).isValid());
    QVERIFY(!inkIn(grab, aboveOf(second), magenta).isValid());
}

void tst_GuiLabels::graphicsLabelsDraw()
{
    const auto window = openMap({ first });
    QVERIFY(window);
    const auto overlay = m_view->graphicsOverlays()->get(0)->rtGraphicsOverlayImplSP();
    auto symbol = std::make_shared<SimpleMarkerSymbolImpl>();
    symbol->setColor(Qt::blue);
    symbol->setSize(14);
    auto graphic = std::make_shared<GraphicImpl>();
    // This map's GeoPackage holds just the first place, so a label over the second can come from
    // the overlay alone.
    graphic->setGeometry(
        std::make_shared<PointImpl>(second.x(), second.y(), SpatialReferenceImpl::webMercator()));
    graphic->setSymbol(symbol);
    // Read as $feature.title by one definition below and as [title] by the other.
    graphic->attributes()->insertAttribute(QStringLiteral("title"), QStringLiteral("Here"));
    overlay->graphics()->append(graphic);
    overlay->labelDefinitions()->append(LabelDefinitionImpl::fromJson(
        definition(QStringLiteral("\"labelExpressionInfo\": {\"expression\": \"$feature.title\"}"))));
    // A where clause cannot be read against graphics: that definition labels none rather than all.
    overlay->labelDefinitions()->append(LabelDefinitionImpl::fromJson(
        definition(QStringLiteral("\"labelExpression\": \"[title]\", \"where\": \"1 = 1\""),
            QStringLiteral("#ff00aa00"))));
    // Off until enabled.
    QImage grab = drawnGrab();
    QVERIFY(!grab.isNull());
    QVERIFY(inkIn(grab, QRect(pixelAt(second), QSize(1, 1)), qRgb(0, 0, 255)).isValid());
    QVERIFY(!inkIn(grab, grab.rect(), magenta).isValid());
    overlay->setLabelsEnabled(true);
    QVERIFY(QTest::qWaitFor(
        [&] { return inkIn(m_window->grabWindow(), aboveOf(second), magenta).isValid(); }, 10000));
    QVERIFY(!inkIn(m_window->grabWindow(), m_window->grabWindow().rect(), green).isValid());
}

void tst_GuiLabels::dictionaryTextDraws_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("minScale");
    QTest::addColumn<bool>("shown");
    // A minScale of 0 sets no limit: the text is expected at 50,000,000, where 1,000,000 hides it.
    QTest::newRow("text visible") << true << 0.0 << true;
    QTest::newRow("text hidden") << false << 0.0 << false;
    QTest::newRow("zoomed out beyond the text's range") << true << 1000000.0 << false;
}

void tst_GuiLabels::dictionaryTextDraws()
{
    QFETCH(bool, visible);
    QFETCH(double, minScale);
    QFETCH(bool, shown);
    // A style whose rule draws every "place" with a yellow marker and whose text field is the name; written
    // by sqlite3.
    const QString stylePath = m_dir.filePath(QStringLiteral("places.stylx"));
    // The first row makes the file and later rows reuse it. Running the script again would fail,
    // since its tables would already exist.
    if (!QFileInfo::exists(stylePath)) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { stylePath });
        QVERIFY(sqlite.waitForStarted());
        // The rule gives features whose name is 'place' the symbol keyed 'pin', and textFields
        // names the field drawn as text, so no label definition is needed here.
        sqlite.write(
            "CREATE TABLE symbols(key TEXT PRIMARY KEY, name TEXT, category TEXT, symbol_class TEXT, "
            "tags TEXT, json TEXT);"
            "INSERT INTO symbols VALUES ('pin', 'Pin', 'Markers', 'point', '', "
            "'{\"type\":\"simpleMarkerSymbol\",\"color\":\"#ffffff00\",\"size\":12,\"style\":0}');"
            "CREATE TABLE dictionary(name TEXT PRIMARY KEY, value TEXT);"
            "INSERT INTO dictionary VALUES ('specificationType', 'places'), ('textFields', 'name');"
            "CREATE TABLE rules(position INTEGER PRIMARY KEY, field TEXT, value TEXT, key TEXT);"
            "INSERT INTO rules VALUES (1, 'name', 'place', 'pin');");
        // sqlite3 reads statements until its input ends, so it would not exit while this channel
        // stayed open.
        sqlite.closeWriteChannel();
        QVERIFY(sqlite.waitForFinished() && sqlite.exitCode() == 0);
    }
    const auto window = openMap({ first });
    QVERIFY(window);
    auto style = std::make_shared<DictionarySymbolStyleImpl>();
    style->setStyleLocation(stylePath);
    style->load();
    QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded, 10000);
    auto renderer = std::make_shared<DictionaryRendererImpl>();
    renderer->setDictionarySymbolStyle(style);
    renderer->setTextVisible(visible);
    renderer->setTextVisibilityMinScale(minScale);
    m_places->setRenderer(renderer);
    // The style's yellow marker, then the name in black right of it.
    const QPoint at = pixelAt(first);
    const qreal ratio = m_window->effectiveDevicePixelRatio();
    // Starts 2 DIPs beyond the edge of the 12-DIP marker and runs 60 DIPs to the right, 10 above
    // and 10 below the place.
    const QRect right(at.x() + int(8 * ratio), at.y() - int(10 * ratio), int(60 * ratio), int(20 * ratio));
    // Yellow in place of the layer's first red marker shows that the new renderer has been drawn.
    // Without this wait, missing text could just mean the old picture.
    QVERIFY(QTest::qWaitFor(
        [&] { return inkIn(m_window->grabWindow(), QRect(at, QSize(1, 1)), qRgb(255, 255, 0)).isValid(); },
        10000));
    if (shown) {
        QVERIFY(QTest::qWaitFor(
            [&] {
                int dark = 0;
                inkIn(m_window->grabWindow(), right, qRgb(0, 0, 0), &dark);
                return dark > 20;
            },
            10000));
    } else {
        const QImage grab = drawnGrab();
        QVERIFY(!grab.isNull());
        QVERIFY(!inkIn(grab, right, qRgb(0, 0, 0)).isValid());
    }
}

// The test class is declared in a source file, so the output of moc has to be included after it.
QTEST_MAIN(tst_GuiLabels)
#include "tst_gui_labels.moc"
