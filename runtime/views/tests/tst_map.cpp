#include "BasemapImpl.h"
#include "BasemapListImpl.h"
#include "DocumentServer.h"
#include "GeometryImpl.h"
#include "LegendInfoImpl.h"
#include "LocalItemImpl.h"
#include "LogCapture.h"
#include "MapFixtures.h"
#include "MapImpl.h"
#include "MapViewImpl.h"
#include "PointImpl.h"
#include "QmlBasemap.h"
#include "QmlBasemapListModel.h"
#include "QmlBookmarkListModel.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTable.h"
#include "QmlFeatureTableListModel.h"
#include "QmlItemResourceCache.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLayerViewState.h"
#include "QmlLegendInfoListModel.h"
#include "QmlLocalItem.h"
#include "QmlMap.h"
#include "QmlMapExportImage.h"
#include "QmlMapView.h"
#include "QmlMouseEvent.h"
#include "QmlPoint.h"
#include "QmlPolygon.h"
#include "QmlScene.h"
#include "QmlSpatialReference.h"
#include "QmlViewLabelProperties.h"
#include "QmlViewpointCenter.h"
#include "SignalReceivers.h"
#include "SpatialReferenceImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using QGVImpl::TestFactory;
using QGVImpl::TestHooks;

namespace {

const QByteArray header = "import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n";
// The land square and the places of the document map, in Web Mercator metres.
const QRectF land(-2000000, -2000000, 4000000, 4000000);
const QPointF inLand(-1500000, -1500000);
const QPointF onLand(1000000, 1000000);

int extendedType(QmlError *error)
{
    return error ? static_cast<int>(error->extendedErrorType()) : -99;
}

} // namespace

// Maps, basemaps and the map view's values and operations over real documents, GeoPackages and a local
// HTTP peer, in a real engine on the offscreen platform.
class tst_Map : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void basemapDeclaredLayersAndLateUrl();
    void namedBasemaps_data();
    void namedBasemaps();
    void namedBasemapRevisions();
    void declaredPrecedence_data();
    void declaredPrecedence();
    void spatialReferenceOnce();
    void saveRefusedWhileRunning();
    void documentMapLoadsAndConverts();
    void documentFailures_data();
    void documentFailures();
    void jsonRoundTripAndUnreadableJson();
    void jsonReplacesShownContent();
    void legendFollowsNewDocument_data();
    void legendFollowsNewDocument();
    void serviceLayersInDocuments();
    void deferredFeatureLayerInsertedOnce();
    void viewpointOperations();
    void relaysOutliveTheirReceivers();
    void fittingWithPadding();
    void layerViewStatesAndLabeling();
    void exportImage();
    void featuresProjectedToTheMap();
    void itemResourceCache();
    void thumbnailBytes();
    void basemapListModel();
    void exampleMapLoads();
    void mapTables();
    void declaredTables_data();
    void declaredTables();

private:
    template<typename T>
    T *make(const QByteArray &source);
    // A 400 x 300 map view over the document at url, its map loaded.
    QmlMapView *viewOf(const QUrl &url);

    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_objects;
    QTemporaryDir m_dir;
    QString m_geoPackage;
    QString m_document;
};

template<typename T>
T *tst_Map::make(const QByteArray &source)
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

void tst_Map::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The module reads its logging rules as its first engine starts; the map's debug lines are wanted.
    qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Map.debug=true");
    m_engine = TestQml::newEngine();
    QVERIFY(make<QObject>("QtObject {}"));
    m_geoPackage
        = MapFixtures::writeGeoPackage(m_dir.filePath(QStringLiteral("data.gpkg")), land, { onLand });
    QVERIFY2(QFileInfo::exists(m_geoPackage), qPrintable(m_geoPackage));
    m_document = m_dir.filePath(QStringLiteral("map.json"));
    QVERIFY(MapFixtures::writeFile(m_document, MapFixtures::mapDocument(QStringLiteral("data.gpkg"))));
}

void tst_Map::cleanup()
{
    m_objects.clear();
    TestHooks::reset();
}

QmlMapView *tst_Map::viewOf(const QUrl &url)
{
    auto *view = make<QmlMapView>(QStringLiteral("MapView { width: 400; height: 300; Map { initUrl: '%1' } }")
                                      .arg(url.toString())
                                      .toUtf8());
    if (!view || !view->map())
        return nullptr;
    QmlMap *map = view->map();
    if (!QTest::qWaitFor(
            [map] {
                return map->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoading
                    && map->loadStatus() != QmlEnums::LoadStatus::LoadStatusNotLoaded;
            },
            10000))
        return nullptr;
    return view;
}

void tst_Map::basemapDeclaredLayersAndLateUrl()
{
    LogCapture log;
    auto *declared = make<QmlBasemap>("Basemap { FeatureLayer { name: 'a' } FeatureLayer { name: 'b' } }");
    QVERIFY(declared);
    QVERIFY(log.contains(
        QStringLiteral("virtual void QmlBasemap::componentComplete() Adding 2 declared layer(s)")));
    QCOMPARE(declared->baseLayers()->rowCount(), 2);
    QCOMPARE(declared->baseLayers()->get(0)->name(), QStringLiteral("a"));
    QCOMPARE(declared->referenceLayers()->rowCount(), 0);

    // A basemap of a map document: loaded with its base layer, its url is fixed.
    auto *basemap = make<QmlBasemap>(
        QStringLiteral("Basemap { url: '%1' }").arg(QUrl::fromLocalFile(m_document).toString()).toUtf8());
    QVERIFY(basemap);
    QSignalSpy layersChanged(basemap, &QmlBasemap::baseLayersChanged);
    basemap->load();
    QTRY_COMPARE_WITH_TIMEOUT(basemap->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QCOMPARE(layersChanged.count(), 1);
    QCOMPARE(basemap->name(), QStringLiteral("Plain"));
    QCOMPARE(basemap->baseLayers()->rowCount(), 1);
    QSignalSpy urlChanged(basemap, &QmlBasemap::urlChanged);
    basemap->setUrl(QUrl(QStringLiteral("file:///elsewhere.json")));
    QCOMPARE(basemap->url(), QUrl::fromLocalFile(m_document));
    QVERIFY(basemap->error());
    QCOMPARE(basemap->error()->message(),
        QStringLiteral("Cannot set the url on a basemap after it's loaded with layers."));
    // Its current value changes nothing, not even on a loaded basemap.
    basemap->setUrl(QUrl::fromLocalFile(m_document));
    QCOMPARE(urlChanged.count(), 0);
}

void tst_Map::namedBasemaps_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("topographic") << QByteArray("BasemapTopographic") << QStringLiteral("Topographic");
    QTest::newRow("imagery with labels")
        << QByteArray("BasemapImageryWithLabels") << QStringLiteral("ImageryWithLabels");
    QTest::newRow("dark grey vector")
        << QByteArray("BasemapDarkGrayCanvasVector") << QStringLiteral("DarkGrayCanvasVector");
}

void tst_Map::namedBasemaps()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, name);
    auto *basemap = make<QmlBasemap>(type + " {}");
    QVERIFY(basemap);
    QCOMPARE(basemap->name(), name);
    basemap->load();
    QTRY_COMPARE_WITH_TIMEOUT(basemap->loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
    QCOMPARE(extendedType(basemap->loadError()), 0);
    // Its name is read-only.
    QString errors;
    QVERIFY(!TestQml::create(*m_engine, header + type + " { name: 'x' }", &errors));
    QVERIFY2(errors.contains(QStringLiteral("read-only")), qPrintable(errors));
}

void tst_Map::namedBasemapRevisions()
{
    QString errors;
    std::unique_ptr<QObject> old(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.0\nBasemapOpenStreetMap {}", &errors));
    QVERIFY(!old);
    std::unique_ptr<QObject> current(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.1\nBasemapOpenStreetMap {}", &errors));
    QVERIFY2(current, qPrintable(errors));
}

void tst_Map::declaredPrecedence_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("layers");

    QTest::newRow("item over everything")
        << true
        << QByteArray(
               "initUrl: 'file:///none.json'; Basemap {} SpatialReference { wkid: 3857 } FeatureLayer {}")
        << QStringList { QStringLiteral("Warning:  initUrl ignored.  Item takes precedence."),
               QStringLiteral("Warning:  Basemap ignored.  Item takes precedence."),
               QStringLiteral("Warning:  SpatialReference ignored.  Item takes precedence.") }
        << 0;
    QTest::newRow("initUrl over a basemap")
        << false << QByteArray("initUrl: 'file:///none.json'; Basemap {}")
        << QStringList { QStringLiteral("Warning:  Basemap ignored.  PortalItem takes precedence.") } << 0;
    QTest::newRow("a basemap over a spatial reference")
        << false << QByteArray("Basemap {} SpatialReference { wkid: 3857 } TerrikTiledLayer {}")
        << QStringList { QStringLiteral(
               "Warning:  SpatialReference ignored.  Basemap and/or operational layers takes precedence.") }
        << 1;
}

void tst_Map::declaredPrecedence()
{
    QFETCH(bool, withItem);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, warnings);
    QFETCH(int, layers);

    auto itemImpl = std::make_shared<QGVImpl::LocalItemImpl>();
    QmlLocalItem item(itemImpl, nullptr);
    m_engine->rootContext()->setContextProperty(QStringLiteral("testItem"), &item);
    LogCapture log;
    auto *map = make<QmlMap>("Map { " + QByteArray(withItem ? "item: testItem; " : "") + content + " }");
    QVERIFY(map);
    m_engine->rootContext()->setContextProperty(QStringLiteral("testItem"), nullptr);
    QStringList seen = log.matching(QStringLiteral("Warning:"));
    for (QString &line : seen)
        line = line.section(QLatin1Char('|'), 2);
    QCOMPARE(seen, warnings);
    if (withItem) {
        QVERIFY(map->initUrl().isEmpty());
        QVERIFY(map->rtMapImpl()->item() == itemImpl);
        QVERIFY(!map->basemap());
        // The declared layer waits for its table.
        QCOMPARE(map->operationalLayers()->rowCount(), 0);
    } else {
        QCOMPARE(map->operationalLayers()->rowCount(), layers);
    }
}

void tst_Map::spatialReferenceOnce()
{
    auto *map = make<QmlMap>("Map { SpatialReference { wkid: 3857 } }");
    QVERIFY(map);
    QCOMPARE(map->spatialReference()->wkid(), 3857);
    auto *other = make<QmlSpatialReference>("SpatialReference { wkid: 4326 }");
    QVERIFY(other);
    QSignalSpy objectChanged(map, &QmlObject::objectChanged);
    map->setSpatialReference(other);
    QCOMPARE(map->error()->message(),
        QStringLiteral("Cannot set the SpatialReference on the map after it's been set"));
    QCOMPARE(map->spatialReference()->wkid(), 3857);
    QCOMPARE(objectChanged.count(), 0);
}

void tst_Map::saveRefusedWhileRunning()
{
    auto *map = make<QmlMap>("Map {}");
    QVERIFY(map);
    QSignalSpy statusChanged(map, &QmlMap::saveStatusChanged);
    map->save(false);
    QCOMPARE(map->saveStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    map->save(false);
    QCOMPARE(map->error()->message(),
        QStringLiteral("There is a save operation currently in progress.Please try again after the current "
                       "operation completes."));
    QCOMPARE(map->saveStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
    QTRY_COMPARE_WITH_TIMEOUT(map->saveStatus(), QmlEnums::TaskStatus::TaskStatusErrored, 10000);
    // A map of no portal item has nowhere to save to.
    QCOMPARE(map->error()->message(),
        QStringLiteral("The map has no portal item to save to: save it as a new item."));
    QCOMPARE(statusChanged.count(), 2);
}

void tst_Map::documentMapLoadsAndConverts()
{
    QmlMapView *view = viewOf(QUrl::fromLocalFile(m_document));
    QVERIFY(view);
    QmlMap *map = view->map();
    QCOMPARE(map->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
    QCOMPARE(map->spatialReference()->wkid(), 3857);
    QCOMPARE(map->basemap()->baseLayers()->rowCount(), 1);
    QCOMPARE(map->operationalLayers()->rowCount(), 1);
    // Without an initial viewpoint the view fits the layers.
    QTRY_VERIFY_WITH_TIMEOUT(view->mapScale() > 0, 10000);

    // A point given in WGS 84 lands where PROJ's own tool puts it.
    const double lon = 5.5;
    const double lat = -7.25;
    QProcess cs2cs;
    cs2cs.start(QStringLiteral("cs2cs"),
        { QStringLiteral("-f"), QStringLiteral("%.6f"), QStringLiteral("EPSG:4326"),
            QStringLiteral("EPSG:3857") });
    cs2cs.write(QStringLiteral("%1 %2\n").arg(lat).arg(lon).toLatin1());
    cs2cs.closeWriteChannel();
    QVERIFY(cs2cs.waitForFinished(30000));
    const QStringList projected
        = QString::fromLatin1(cs2cs.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    QVERIFY(projected.size() >= 2);
    const double x = projected.at(0).toDouble();
    const double y = projected.at(1).toDouble();

    auto *point = make<QmlPoint>(
        QStringLiteral("Point { x: %1; y: %2; SpatialReference { wkid: 4326 } }").arg(lon).arg(lat).toUtf8());
    QVERIFY(point);
    const QPointF screen = view->locationToScreen(point);
    auto *center = view->currentViewpointCenter();
    QVERIFY(center);
    QmlPoint *centerPoint = center->center();
    QVERIFY(centerPoint);
    const double unitsPerDip = view->unitsPerDIP();
    QVERIFY(qAbs(unitsPerDip - view->mapScale() * 0.0254 / 96.0) < 1e-6 * unitsPerDip);
    QVERIFY(qAbs(screen.x() - (200 + (x - centerPoint->x()) / unitsPerDip)) < 0.5);
    QVERIFY(qAbs(screen.y() - (150 - (y - centerPoint->y()) / unitsPerDip)) < 0.5);
    std::unique_ptr<QmlPoint> back(view->screenToLocation(screen.x(), screen.y()));
    QVERIFY(back);
    QVERIFY(qAbs(back->x() - x) < 0.01 * unitsPerDip && qAbs(back->y() - y) < 0.01 * unitsPerDip);
    QCOMPARE(view->locationToScreen(nullptr), QPointF(0, 0));
}

void tst_Map::documentFailures_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("mapStatus");
    QTest::addColumn<int>("extendedErrorType");
    QTest::addColumn<QString>("layerError");

    const QString outside
        = QStringLiteral("../") + QFileInfo(m_dir.path()).fileName() + QStringLiteral("/data.gpkg");
    QTest::newRow("missing file") << QStringLiteral("file:missing.json") << QByteArray() << 2 << 1
                                  << QString();
    QTest::newRow("not a document") << QStringLiteral("file:bad.json") << QByteArray("{oops") << 2 << 1
                                    << QString();
    QTest::newRow("http 404") << QStringLiteral("http:/absent.json") << QByteArray() << 2 << 0 << QString();
    QTest::newRow("a path out of its folder")
        << QStringLiteral("file:sub/out.json") << MapFixtures::mapDocument(QStringLiteral("../data.gpkg"))
        << 0 << -99 << QStringLiteral("../data.gpkg leaves the map document's folder");
    QTest::newRow("an absolute path") << QStringLiteral("file:abs.json")
                                      << MapFixtures::mapDocument(m_dir.filePath(QStringLiteral("data.gpkg")))
                                      << 0 << -99 << QStringLiteral("leaves the map document's folder");
    QTest::newRow("a local file over http")
        << QStringLiteral("http:/remote.json") << MapFixtures::mapDocument(QStringLiteral("data.gpkg")) << 0
        << -99 << QStringLiteral("A map document read over HTTP names no local file: data.gpkg");
    QTest::newRow("an unknown layer type")
        << QStringLiteral("file:named.json")
        << QByteArray("{\"basemap\": {\"name\": \"x\"}, \"operationalLayers\": [{\"layerType\": \"Other\"}]}")
        << 0 << -99 << QString();
}

void tst_Map::documentFailures()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, document);
    QFETCH(int, mapStatus);
    QFETCH(int, extendedErrorType);
    QFETCH(QString, layerError);

    DocumentServer server;
    QUrl url;
    const QString name = where.section(QLatin1Char(':'), 1);
    if (where.startsWith(QLatin1String("http"))) {
        if (!document.isEmpty())
            server.serve(name, document);
        url = server.url(name);
    } else {
        QDir(m_dir.path()).mkpath(QStringLiteral("sub"));
        const QString path = m_dir.filePath(name);
        if (!document.isEmpty())
            QVERIFY(MapFixtures::writeFile(path, document));
        url = QUrl::fromLocalFile(path);
    }
    QmlMapView *view = viewOf(url);
    QVERIFY(view);
    QmlMap *map = view->map();
    QCOMPARE(static_cast<int>(map->loadStatus()), mapStatus);
    QCOMPARE(extendedType(map->loadError()), extendedErrorType);
    if (mapStatus == 2) {
        QVERIFY(map->loadError()->message().contains(url.isLocalFile() ? url.toLocalFile() : name));
        return;
    }
    QVERIFY(map->operationalLayers()->rowCount() >= 1);
    QmlLayer *layer = map->operationalLayers()->get(0);
    QTRY_VERIFY_WITH_TIMEOUT(layer->loadStatus() != QmlEnums::LoadStatus::LoadStatusLoading, 10000);
    if (layerError.isEmpty()) {
        QCOMPARE(layer->layerType(), QmlEnums::LayerType::LayerTypeUnsupportedLayer);
        return;
    }
    QCOMPARE(layer->loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
    QVERIFY2(layer->loadError()->message().contains(layerError), qPrintable(layer->loadError()->message()));
}

void tst_Map::jsonRoundTripAndUnreadableJson()
{
    auto *map = make<QmlMap>("Map {}");
    QVERIFY(map);
    const QJsonObject document
        = QJsonDocument::fromJson(MapFixtures::mapDocument(QStringLiteral("data.gpkg"),
                                      QStringLiteral(", \"kept\": {\"a\": 1}, \"minScale\": 50000")))
              .object();
    QSignalSpy objectChanged(map, &QmlObject::objectChanged);
    map->setJson(document);
    QCOMPARE(objectChanged.count(), 1);
    QCOMPARE(map->minScale(), 50000.0);
    QCOMPARE(map->unknownJson()
                 .toObject()
                 .value(QStringLiteral("kept"))
                 .toObject()
                 .value(QStringLiteral("a"))
                 .toInt(),
        1);
    const QJsonObject written = map->json().toObject();
    QCOMPARE(written.value(QStringLiteral("kept")), document.value(QStringLiteral("kept")));
    const QJsonObject layer = written.value(QStringLiteral("operationalLayers")).toArray().at(0).toObject();
    QCOMPARE(layer.value(QStringLiteral("geoPackage")).toString(), QStringLiteral("data.gpkg"));
    QCOMPARE(layer.value(QStringLiteral("renderer")).toObject().value(QStringLiteral("type")).toString(),
        QStringLiteral("simple"));

    // Text that is no document keeps the map as it was.
    map->setJson(QJsonValue(QStringLiteral("no map")));
    QCOMPARE(map->error()->message(), QStringLiteral("Not a map document"));
    QCOMPARE(map->json().toObject(), written);
    QCOMPARE(objectChanged.count(), 1);
    auto *basemap = make<QmlBasemap>("Basemap { name: 'kept' }");
    basemap->setJson(QJsonValue(3));
    QCOMPARE(basemap->error()->message(), QStringLiteral("Not a basemap document"));
    QCOMPARE(basemap->name(), QStringLiteral("kept"));
}

void tst_Map::jsonReplacesShownContent()
{
    // A shown map whose layers, tables and bookmarks were read before it is given documents, twice.
    auto *view = make<QmlMapView>(
        "MapView { width: 400; height: 300; property int layerCount: map.operationalLayers.count\n"
        " Map { TerrikTiledLayer { name: 'declared' }\n"
        "  ServiceFeatureTable { url: 'http://example.invalid/Features/0' } } }");
    QVERIFY(view && view->map());
    QmlMap *map = view->map();
    QmlLayerListModel *layers = map->operationalLayers();
    QmlFeatureTableListModel *tables = map->tables();
    QmlBookmarkListModel *bookmarks = map->bookmarks();
    QVERIFY(bookmarks);
    QCOMPARE(layers->rowCount(), 1);
    QCOMPARE(tables->rowCount(), 1);
    QCOMPARE(view->property("layerCount").toInt(), 1);

    const QJsonObject document
        = QJsonDocument::fromJson(MapFixtures::mapDocument(QStringLiteral("data.gpkg"))).object();
    QJsonObject second = document.value(QStringLiteral("operationalLayers")).toArray().at(0).toObject();
    second.insert(QStringLiteral("name"), QStringLiteral("second"));
    QJsonObject twoLayers = document;
    twoLayers.insert(QStringLiteral("operationalLayers"),
        QJsonArray { document.value(QStringLiteral("operationalLayers")).toArray().at(0), second });
    const QJsonObject extent { { QStringLiteral("type"), QStringLiteral("envelope") },
        { QStringLiteral("xMin"), -1000 }, { QStringLiteral("yMin"), -1000 },
        { QStringLiteral("xMax"), 1000 }, { QStringLiteral("yMax"), 1000 },
        { QStringLiteral("spatialReference"), QJsonObject { { QStringLiteral("wkid"), 3857 } } } };
    twoLayers.insert(QStringLiteral("bookmarks"),
        QJsonArray { QJsonObject { { QStringLiteral("name"), QStringLiteral("home") },
            { QStringLiteral("viewpoint"),
                QJsonObject { { QStringLiteral("viewpointType"), 1 },
                    { QStringLiteral("targetGeometry"), extent } } } } });

    const auto names = [layers] {
        QStringList result;
        for (int i = 0; i < layers->rowCount(); ++i)
            result << layers->get(i)->name();
        return result;
    };
    map->setJson(document);
    QCOMPARE(map->operationalLayers(), layers);
    QCOMPARE(names(), QStringList { QStringLiteral("places") });
    QCOMPARE(tables->rowCount(), 0);
    QCOMPARE(bookmarks->rowCount(), 0);
    QCOMPARE(view->rtMapViewImplSP()->map(), map->rtMapImplSP());
    QCOMPARE(view->map(), map);

    const auto first = map->rtMapImplSP();
    map->setJson(twoLayers);
    QCOMPARE(names(), (QStringList { QStringLiteral("places"), QStringLiteral("second") }));
    QCOMPARE(view->property("layerCount").toInt(), 2);
    QCOMPARE(map->rtMapImpl()->bookmarks()->size(), 1);
    QCOMPARE(bookmarks->rowCount(), 1);
    QCOMPARE(view->rtMapViewImplSP()->map(), map->rtMapImplSP());

    // Edits through the models read earlier reach the document shown, never the replaced one.
    auto *added = make<QmlLayer>("TerrikTiledLayer { name: 'added' }");
    QVERIFY(added);
    layers->append(added);
    QCOMPARE(map->rtMapImpl()->operationalLayers()->size(), 3);
    QCOMPARE(first->operationalLayers()->size(), 1);
    QCOMPARE(view->property("layerCount").toInt(), 3);
}

void tst_Map::legendFollowsNewDocument_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("setJson") << QStringLiteral("setJson");
    QTest::newRow("json written in QML") << QStringLiteral("json");
    QTest::newRow("late initUrl") << QStringLiteral("initUrl");
}

void tst_Map::legendFollowsNewDocument()
{
    QFETCH(QString, how);
    // A legend read and shown before the map is given another document.
    auto *holder = make<QObject>(
        "Item { property int legendCount: map.legendInfos.count\n"
        " Map { id: map; autoFetchLegendInfos: true; TerrikTiledLayer { name: 'declared' } }\n"
        " function useDocument(text) { map.json = JSON.parse(text) }\n"
        " function useUrl(url) { map.initUrl = url } }");
    QVERIFY(holder);
    auto *map = holder->findChild<QmlMap *>();
    QVERIFY(map);
    QmlLegendInfoListModel *legend = map->legendInfos();
    QVERIFY(legend);
    QAbstractItemModelTester tester(legend, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto layerNames = [legend] {
        QStringList names;
        for (int row = 0; row < legend->rowCount(); ++row)
            names << legend->index(row).data(QmlLegendInfoListModel::LayerNameRole).toString();
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(layerNames(), QStringList { QStringLiteral("declared") }, 10000);
    QCOMPARE(holder->property("legendCount").toInt(), 1);

    const auto replaced = map->rtMapImplSP();
    QSignalSpy resets(legend, &QAbstractItemModel::modelReset);
    if (how == QLatin1String("setJson")) {
        map->setJson(QJsonDocument::fromJson(MapFixtures::mapDocument(QStringLiteral("data.gpkg"))).object());
    } else if (how == QLatin1String("json")) {
        QVERIFY(QMetaObject::invokeMethod(holder, "useDocument",
            Q_ARG(QVariant, QString::fromUtf8(MapFixtures::mapDocument(QStringLiteral("data.gpkg"))))));
    } else {
        QVERIFY(QMetaObject::invokeMethod(
            holder, "useUrl", Q_ARG(QVariant, QUrl::fromLocalFile(m_document).toString())));
    }
    QVERIFY(map->rtMapImplSP() != replaced);
    QCOMPARE(map->legendInfos(), legend);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(legend->rtLegendInfoListImplSP(), map->rtMapImpl()->legendInfos());
    QVERIFY(map->autoFetchLegendInfos());
    if (how == QLatin1String("initUrl")) {
        map->load();
        QTRY_COMPARE_WITH_TIMEOUT(map->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    }
    // Fetched by itself for the new document's layers, and again on request: nothing of the old document.
    QTRY_COMPARE_WITH_TIMEOUT(layerNames(), QStringList { QStringLiteral("places") }, 10000);
    QCOMPARE(holder->property("legendCount").toInt(), 1);
    legend->fetchLegendInfos();
    QTRY_COMPARE_WITH_TIMEOUT(
        legend->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
    QCOMPARE(layerNames(), QStringList { QStringLiteral("places") });
    QCOMPARE(holder->property("legendCount").toInt(), 1);
    // The replaced document's legend no longer reaches the model: it resets for the shown document's own
    // fetches alone (a layer of that document that ends loading now starts one of them).
    const int resetsBefore = resets.count();
    QSignalSpy shownCleared(map->rtMapImpl()->legendInfos().get(), &QGVImpl::LegendInfoListImpl::cleared);
    QSignalSpy oldFetched(
        replaced->legendInfos().get(), &QGVImpl::LegendInfoListImpl::fetchLegendInfosCompleted);
    replaced->legendInfos()->fetchLegendInfos(true);
    QVERIFY(oldFetched.wait(10000));
    QCOMPARE(replaced->legendInfos()->size(), 1);
    QCOMPARE(resets.count() - resetsBefore, shownCleared.count());
    QCOMPARE(layerNames(), QStringList { QStringLiteral("places") });
}

void tst_Map::serviceLayersInDocuments()
{
    // Service layers keep their address, never its user information or query.
    auto *map = make<QmlMap>(
        "Map {\n"
        " TerrikTiledLayer { url: 'https://user:secret@example.invalid:8443/Tiles?token=abc' }\n"
        " TerrikVectorTiledLayer { url: 'http://example.invalid/Vector' }\n"
        " FeatureLayer { ServiceFeatureTable { url: 'http://example.invalid/Features/0' } } }");
    QVERIFY(map);
    QTRY_COMPARE(map->operationalLayers()->rowCount(), 3);
    const QJsonObject written = map->json().toObject();
    const QJsonArray layers = written.value(QStringLiteral("operationalLayers")).toArray();
    QCOMPARE(layers.size(), 3);
    const QStringList expected { "TiledLayer https://example.invalid:8443/Tiles",
        "VectorTiledLayer http://example.invalid/Vector", "FeatureLayer http://example.invalid/Features/0" };
    for (int i = 0; i < 3; ++i) {
        const QJsonObject entry = layers.at(i).toObject();
        QCOMPARE(entry.value(QStringLiteral("layerType")).toString() + QLatin1Char(' ')
                + entry.value(QStringLiteral("url")).toString(),
            expected.at(i));
        QVERIFY2(
            !entry.contains(QStringLiteral("geoPackage")), "a service table's cache is no document data");
    }
    QVERIFY(!QJsonDocument(written).toJson().contains("secret"));

    // Read back, they are the same kinds of layers over the same services.
    auto *again = make<QmlMap>("Map {}");
    QVERIFY(again);
    again->setJson(written);
    QCOMPARE(again->operationalLayers()->rowCount(), 3);
    const QList<QmlEnums::LayerType> types { QmlEnums::LayerType::LayerTypeTerrikTiledLayer,
        QmlEnums::LayerType::LayerTypeTerrikVectorTiledLayer, QmlEnums::LayerType::LayerTypeFeatureLayer };
    for (int i = 0; i < 3; ++i)
        QCOMPARE(again->operationalLayers()->get(i)->layerType(), types.at(i));
    QCOMPARE(again->json().toObject().value(QStringLiteral("operationalLayers")), QJsonValue(layers));

    // Only web addresses name a service.
    QJsonObject elsewhere = written;
    elsewhere.insert(QStringLiteral("operationalLayers"),
        QJsonArray { QJsonObject { { QStringLiteral("layerType"), QStringLiteral("FeatureLayer") },
            { QStringLiteral("url"), QStringLiteral("file:///etc/passwd") } } });
    auto *refused = make<QmlMap>("Map {}");
    QVERIFY(refused);
    refused->setJson(elsewhere);
    QCOMPARE(refused->operationalLayers()->rowCount(), 1);
    QCOMPARE(
        refused->operationalLayers()->get(0)->layerType(), QmlEnums::LayerType::LayerTypeUnsupportedLayer);
}

void tst_Map::deferredFeatureLayerInsertedOnce()
{
    auto *map
        = make<QmlMap>("Map { FeatureLayer { id: late; name: 'late' } TerrikTiledLayer { name: 'first' } "
                       "FeatureLayer { id: later; name: 'later' } TerrikTiledLayer { name: 'second' } "
                       "property var lateLayer: late; property var laterLayer: later }");
    QVERIFY(map);
    QCOMPARE(map->operationalLayers()->rowCount(), 2);
    auto *late = qobject_cast<QmlFeatureLayer *>(map->property("lateLayer").value<QObject *>());
    auto *later = qobject_cast<QmlFeatureLayer *>(map->property("laterLayer").value<QObject *>());
    QVERIFY(late && later);
    const auto table = [this] {
        return QmlFeatureTableFactory::create(
            TestFactory::openFeatureTable(m_geoPackage, QStringLiteral("places")));
    };
    // Declared third, its table comes first: index 2 is within the list.
    later->setFeatureTable(table());
    QCOMPARE(map->operationalLayers()->rowCount(), 3);
    QCOMPARE(map->operationalLayers()->get(2)->name(), QStringLiteral("later"));
    later->setFeatureTable(table());
    QCOMPARE(map->operationalLayers()->rowCount(), 3);
    late->setFeatureTable(table());
    QCOMPARE(map->operationalLayers()->rowCount(), 4);
    QCOMPARE(map->operationalLayers()->get(0)->name(), QStringLiteral("late"));
}

void tst_Map::viewpointOperations()
{
    QmlMapView *view = viewOf(QUrl::fromLocalFile(m_document));
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->mapScale() > 0, 10000);
    QSignalSpy completed(view, &QmlGeoView::setViewpointCompleted);
    QSignalSpy viewpointChanged(view, &QmlGeoView::viewpointChanged);

    // Nothing to go to.
    QCOMPARE(view->setViewpointCenter(nullptr), QmlCancelable::invalidTaskId());
    QCOMPARE(view->setViewpointWithAnimationCurve(nullptr, 1, QmlEnums::AnimationCurve::AnimationCurveLinear),
        QmlCancelable::invalidTaskId());
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);

    auto *target = make<QmlViewpointCenter>("ViewpointCenter { center: Point { x: 500000; y: 250000; "
                                            "SpatialReference { wkid: 3857 } } targetScale: 2000000 }");
    QVERIFY(target);
    QElapsedTimer clock;
    clock.start();
    const QString id = view->setViewpointWithAnimationCurve(
        target, 0.5f, QmlEnums::AnimationCurve::AnimationCurveEaseInOutQuad);
    QVERIFY(QRegularExpression(QStringLiteral("^\\{[0-9a-f-]{36}\\}$")).match(id).hasMatch());
    QVERIFY(id != QmlCancelable::invalidTaskId());
    QVERIFY(completed.wait(10000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
    QVERIFY(clock.elapsed() >= 450);
    QVERIFY(viewpointChanged.count() >= 3);
    QVERIFY(qAbs(view->mapScale() - 2000000) < 1);

    // A second operation stops the running one where it is.
    view->setViewpointWithAnimationCurve(target, 5.0f, QmlEnums::AnimationCurve::AnimationCurveLinear);
    view->setViewpointScale(5000);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);
    QVERIFY(completed.wait(10000));
    QCOMPARE(completed.takeFirst().at(0).toBool(), true);
    QVERIFY(qAbs(view->mapScale() - 5000) < 1e-6);

    // cancelTask stops a running animation too.
    const QString running
        = view->setViewpointWithAnimationCurve(target, 5.0f, QmlEnums::AnimationCurve::AnimationCurveLinear);
    QVERIFY(view->cancelTask(running));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.takeFirst().at(0).toBool(), false);

    // Scale and rotation signal on change only.
    QSignalSpy scaleChanged(view, &QmlMapView::mapScaleChanged);
    QSignalSpy rotationChanged(view, &QmlMapView::mapRotationChanged);
    view->setViewpointRotation(30);
    QVERIFY(completed.wait(10000));
    QCOMPARE(view->mapRotation(), 30.0);
    QCOMPARE(rotationChanged.count(), 1);
    QCOMPARE(scaleChanged.count(), 0);
}

void tst_Map::relaysOutliveTheirReceivers()
{
    QmlMapView *view = viewOf(QUrl::fromLocalFile(m_document));
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->mapScale() > 0, 10000);
    connectAndDestroyReceivers(view, &QmlMapView::mapScaleChanged);
    connectAndDestroyReceivers(view, &QmlMapView::mapRotationChanged);
    connectAndDestroyReceivers(view, &QmlGeoView::mousePositionChanged);
    // Nobody follows the mouse any more: hover events stop, and start again for a new receiver.
    QTRY_VERIFY(!view->acceptHoverEvents());
    QSignalSpy mouse(view, &QmlGeoView::mousePositionChanged);
    QVERIFY(view->acceptHoverEvents());

    // Scale and rotation still reach new receivers.
    QSignalSpy scaleChanged(view, &QmlMapView::mapScaleChanged);
    QSignalSpy rotationChanged(view, &QmlMapView::mapRotationChanged);
    QSignalSpy completed(view, &QmlGeoView::setViewpointCompleted);
    view->setViewpointRotation(30);
    QVERIFY(completed.wait(10000));
    QCOMPARE(rotationChanged.count(), 1);
    view->setViewpointScale(view->mapScale() / 2);
    QVERIFY(completed.wait(10000));
    QVERIFY(scaleChanged.count() >= 1);
}

void tst_Map::fittingWithPadding()
{
    QmlMapView *view = viewOf(QUrl::fromLocalFile(m_document));
    QVERIFY(view);
    QSignalSpy completed(view, &QmlGeoView::setViewpointCompleted);
    auto *envelope = make<QmlEnvelope>("Envelope { xMin: 100000; yMin: 200000; xMax: 900000; yMax: 400000; "
                                       "SpatialReference { wkid: 3857 } }");
    QVERIFY(envelope);
    view->setViewpointGeometryAndPadding(envelope, 20);
    QVERIFY(completed.wait(10000));
    QVERIFY(completed.at(0).at(0).toBool());
    const auto *area = view->visibleArea();
    QVERIFY(area);
    double xMin, yMin, xMax, yMax;
    QVERIFY(area->rtGeometryImplSP()->xyBox(&xMin, &yMin, &xMax, &yMax));
    QVERIFY(xMin <= 100000 && xMax >= 900000 && yMin <= 200000 && yMax >= 400000);
    // The wider side touches, the padding away from the view's edge.
    const double unitsPerDip = view->unitsPerDIP();
    QVERIFY(qAbs((100000 - xMin) / unitsPerDip - 20) < 0.5);
    QVERIFY(qAbs((xMax - 900000) / unitsPerDip - 20) < 0.5);
}

void tst_Map::layerViewStatesAndLabeling()
{
    QmlMapView *view = viewOf(QUrl::fromLocalFile(m_document));
    QVERIFY(view);
    QmlLayer *places = view->map()->operationalLayers()->get(0);
    QTRY_COMPARE_WITH_TIMEOUT(places->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QSignalSpy stateChanged(view, &QmlGeoView::layerViewStateChanged);
    const auto flags = [view, places] {
        std::unique_ptr<QmlLayerViewState> state(view->layerViewState(places));
        return state ? int(state->statusFlags()) : -1;
    };
    QCOMPARE(flags(), 1);
    places->setMinScale(view->mapScale() / 10);
    QTRY_COMPARE_WITH_TIMEOUT(flags(), 4, 10000);
    places->setMinScale(0);
    places->setVisible(false);
    QTRY_COMPARE_WITH_TIMEOUT(flags(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(stateChanged.count() >= 1, 10000);
    QVERIFY(!view->layerViewState(nullptr));

    // Label properties: both on at start; null changes nothing.
    QSignalSpy labelingChanged(view, &QmlMapView::labelingChanged);
    std::unique_ptr<QmlViewLabelProperties> labeling(view->labeling());
    QVERIFY(labeling->labelingEnabled() && labeling->animationEnabled());
    view->setLabeling(nullptr);
    QCOMPARE(labelingChanged.count(), 0);
}

void tst_Map::exportImage()
{
    QmlMapView *view = viewOf(QUrl::fromLocalFile(m_document));
    QVERIFY(view);
    QSignalSpy urlChanged(view, &QmlGeoView::exportImageUrlChanged);
    const QString first = view->exportImage();
    QVERIFY(first != QmlCancelable::invalidTaskId());
    QCOMPARE(view->exportImage(), QmlCancelable::invalidTaskId());
    QVERIFY(urlChanged.wait(10000));
    const QString url = view->exportImageUrl().toString();
    QVERIFY2(url.toLower().startsWith(QStringLiteral("image://terrikruntimeimageprovider/"))
            && url.endsWith(QStringLiteral("/exportImage")),
        qPrintable(url));
    QSize size;
    const QImage image
        = view->exportImageObject()->requestImage(QStringLiteral("exportImage"), &size, QSize());
    QCOMPARE(image.size(), QSize(view->widthInPixels(), view->heightInPixels()));

    // To a file.
    const QString path = m_dir.filePath(QStringLiteral("export.png"));
    QVERIFY(view->exportImage(QUrl::fromLocalFile(path)) != QmlCancelable::invalidTaskId());
    QVERIFY(urlChanged.wait(10000));
    QCOMPARE(view->exportImageUrl(), QUrl::fromLocalFile(path));
    QCOMPARE(QImage(path).size(), image.size());

    // A view that starts no export leaves nothing pending.
    TestHooks::returnInvalidWatcherNext();
    QCOMPARE(view->exportImage(), QmlCancelable::invalidTaskId());
    QVERIFY(view->exportImage() != QmlCancelable::invalidTaskId());
    QVERIFY(urlChanged.wait(10000));
    // Nor does a cancelled one.
    const QString cancelled = view->exportImage();
    QVERIFY(view->cancelTask(cancelled));
    QVERIFY(view->exportImage() != QmlCancelable::invalidTaskId());
}

void tst_Map::featuresProjectedToTheMap()
{
    // Tables in longitude and latitude on a Web Mercator map: drawn where the map's transform puts their
    // projected coordinates, not at their degrees taken as metres (all near the origin).
    QTemporaryDir dir;
    const QString geoPackage = MapFixtures::writeGeoPackage(
        dir.filePath(QStringLiteral("data.gpkg")), QRectF(-20, -20, 40, 40), { QPointF(10, 50) }, 4326);
    QVERIFY2(QFileInfo::exists(geoPackage), qPrintable(geoPackage));
    const QString document = dir.filePath(QStringLiteral("map.json"));
    QVERIFY(MapFixtures::writeFile(document, MapFixtures::mapDocument(QStringLiteral("data.gpkg"))));
    QmlMapView *view = viewOf(QUrl::fromLocalFile(document));
    QVERIFY(view);
    QCOMPARE(view->map()->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
    QCOMPARE(view->map()->spatialReference()->wkid(), 3857);
    QmlLayer *places = view->map()->operationalLayers()->get(0);
    QTRY_COMPARE_WITH_TIMEOUT(places->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);

    const auto wgs84 = QGVImpl::SpatialReferenceImpl::wgs84();
    QmlPoint place(std::make_shared<QGVImpl::PointImpl>(10.0, 50.0, wgs84), nullptr);
    QmlPoint inLand(std::make_shared<QGVImpl::PointImpl>(-15.0, -15.0, wgs84), nullptr);
    QmlPoint origin(std::make_shared<QGVImpl::PointImpl>(0.0, 0.0, wgs84), nullptr);
    const QPointF placeAt = view->locationToScreen(&place);
    const QPointF landAt = view->locationToScreen(&inLand);
    const QPointF originAt = view->locationToScreen(&origin);
    // cs2cs EPSG:4326 EPSG:3857: 10 50 -> 1113194.91 6446275.84; the view converts the same way.
    QmlPoint projected(std::make_shared<QGVImpl::PointImpl>(1113194.91, 6446275.84, nullptr), nullptr);
    const QPointF projectedAt = view->locationToScreen(&projected);
    QVERIFY(QLineF(placeAt, projectedAt).length() < 0.5);
    QVERIFY(QRectF(0, 0, view->width(), view->height()).contains(placeAt));

    const double ratio = double(view->widthInPixels()) / view->width();
    const auto pixelAt = [ratio](const QImage &image, const QPointF &at) {
        return image.pixel(int(at.x() * ratio), int(at.y() * ratio));
    };
    const auto near = [](QRgb colour, QRgb wanted) {
        return qAbs(qRed(colour) - qRed(wanted)) < 40 && qAbs(qGreen(colour) - qGreen(wanted)) < 40
            && qAbs(qBlue(colour) - qBlue(wanted)) < 40;
    };
    QSignalSpy urlChanged(view, &QmlGeoView::exportImageUrlChanged);
    QImage image;
    // The features are read after the layers load: export until they show.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (view->exportImage() == QmlCancelable::invalidTaskId() || !urlChanged.wait(10000))
                return false;
            QSize size;
            image = view->exportImageObject()->requestImage(QStringLiteral("exportImage"), &size, QSize());
            return near(pixelAt(image, placeAt), qRgb(255, 0, 0))
                && near(pixelAt(image, landAt), qRgb(0, 0, 255));
        },
        10000));
    // The place's degrees taken as metres lie within a pixel of the origin, inside the land: blue there.
    QVERIFY(near(pixelAt(image, originAt), qRgb(0, 0, 255)));
}

void tst_Map::itemResourceCache()
{
    QTemporaryDir folder;
    QVERIFY(MapFixtures::writeFile(folder.filePath(QStringLiteral("iteminfo.json")),
        "{\"title\": \"Styles\", \"tags\": [\"a\", \"b\"]}"));
    auto *cache = make<QmlItemResourceCache>(QStringLiteral("ItemResourceCache { path: '%1' }")
                                                 .arg(QUrl::fromLocalFile(folder.path()).toString())
                                                 .toUtf8());
    QVERIFY(cache);
    cache->load();
    QTRY_COMPARE_WITH_TIMEOUT(cache->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
    QmlLocalItem *item = cache->item();
    QVERIFY(item);
    QCOMPARE(item->title(), QStringLiteral("Styles"));
    QSignalSpy pathChanged(cache, &QmlItemResourceCache::pathChanged);
    cache->setPath(QUrl::fromLocalFile(m_dir.path()));
    QCOMPARE(cache->error()->message(),
        QStringLiteral("Cannot set path on a ItemResourceCache after it's loaded"));
    QCOMPARE(cache->path(), QUrl::fromLocalFile(folder.path()));
    QCOMPARE(pathChanged.count(), 0);

    auto *missing = make<QmlItemResourceCache>("ItemResourceCache { path: 'file:///no/such/folder' }");
    QVERIFY(missing);
    missing->load();
    QTRY_COMPARE_WITH_TIMEOUT(missing->loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
    QCOMPARE(extendedType(missing->loadError()), 1);
}

void tst_Map::thumbnailBytes()
{
    const QString path = m_dir.filePath(QStringLiteral("thumb.png"));
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(path));
    const QByteArray bytes = QmlMap::thumbnailBytes(QUrl::fromLocalFile(path));
    QVERIFY(bytes.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(bytes).size(), QSize(8, 6));
    QVERIFY(
        QmlMap::thumbnailBytes(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none.png")))).isEmpty());
    QVERIFY(QmlMap::thumbnailBytes(QUrl(QStringLiteral("qrc:/no/such.png"))).isEmpty());
}

void tst_Map::basemapListModel()
{
    auto list = std::make_shared<QGVImpl::BasemapListImpl>();
    QmlBasemapListModel model(list, nullptr);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto *held = make<QmlBasemap>("Basemap { name: 'held'; url: 'file:///held.json' }");
    QVERIFY(held);
    QSignalSpy added(&model, &QmlBasemapListModel::basemapAdded);
    model.append(held);
    list->append(QGVImpl::BasemapImpl::oceans());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(added.count(), 2);
    // The wrapper the app holds, and one wrapper for a basemap made elsewhere.
    QCOMPARE(model.get(0), held);
    QCOMPARE(model.get(1), model.get(1));
    QVERIFY(!model.get(2));
    QCOMPARE(model.data(model.index(0, 0), QmlBasemapListModel::UrlRole).toUrl(),
        QUrl(QStringLiteral("file:///held.json")));
    QCOMPARE(
        model.data(model.index(1, 0), QmlBasemapListModel::NameRole).toString(), QStringLiteral("Oceans"));
    QCOMPARE(model.data(model.index(1, 0), QmlBasemapListModel::TypeRole).toInt(), -1);
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("renamed"), QmlBasemapListModel::NameRole));
    QCOMPARE(held->name(), QStringLiteral("renamed"));
    QVERIFY(model.contains(held));
    model.remove(0);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.contains(held));
}

// The sample app's map: every layer of its document loads from the GeoPackage beside it.
void tst_Map::exampleMapLoads()
{
    QmlMapView *view
        = viewOf(QUrl::fromLocalFile(TestPaths::sourceDir() + QStringLiteral("/examples/map/map.json")));
    QVERIFY(view);
    QmlMap *map = view->map();
    QCOMPARE(map->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
    QCOMPARE(map->spatialReference()->wkid(), 3857);
    QList<QmlLayer *> layers { map->basemap()->baseLayers()->get(0) };
    for (int i = 0; i < map->operationalLayers()->rowCount(); ++i)
        layers.append(map->operationalLayers()->get(i));
    QCOMPARE(layers.size(), 3);
    for (QmlLayer *layer : qAsConst(layers)) {
        QTRY_COMPARE_WITH_TIMEOUT(layer->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QVERIFY(layer->fullExtent());
    }
    // Its initial viewpoint frames the island.
    QTRY_VERIFY_WITH_TIMEOUT(view->mapScale() > 100000 && view->mapScale() < 10000000, 10000);
}

// The map's own tables: the table's one wrapper, its roles once it has loaded.
void tst_Map::mapTables()
{
    auto *map = make<QmlMap>("Map {}");
    QVERIFY(map);
    QmlFeatureTableListModel *tables = map->tables();
    QCOMPARE(map->tables(), tables);
    QAbstractItemModelTester tester(tables, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QmlFeatureTable *table = QmlFeatureTableFactory::create(
        TestFactory::openFeatureTable(m_geoPackage, QStringLiteral("places")));
    tables->append(table);
    QCOMPARE(tables->get(0), table);
    QCOMPARE(tables->data(tables->index(0, 0), QmlFeatureTableListModel::LoadStatusRole).toInt(), 3);
    QSignalSpy dataChanged(tables, &QAbstractItemModel::dataChanged);
    table->load();
    QVERIFY(dataChanged.wait(10000));
    QCOMPARE(tables->data(tables->index(0, 0), QmlFeatureTableListModel::NameRole).toString(),
        QStringLiteral("places"));
    QCOMPARE(tables->data(tables->index(0, 0), QmlFeatureTableListModel::NumberOfFeaturesRole).toString(),
        QStringLiteral("1"));
    QCOMPARE(tables->data(tables->index(0, 0), QmlFeatureTableListModel::LoadErrorRole).toInt(), -1);
}

void tst_Map::declaredTables_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("map") << QByteArray("Map");
    QTest::newRow("scene") << QByteArray("Scene");
}

void tst_Map::declaredTables()
{
    QFETCH(QByteArray, document);
    LogCapture log;
    // A shapefile table is no document table: it only joins the declared objects.
    auto *object = make<QObject>(document
        + " { property var first: a; property var second: b\n"
          "  ServiceFeatureTable { id: a; url: 'http://127.0.0.1:1/FeatureServer/0' }\n"
          "  ShapefileFeatureTable {}\n"
          "  GeodatabaseFeatureTable { id: b } }");
    QVERIFY(object);
    QCOMPARE(log.matching(QStringLiteral("addInitTables")),
        QStringList { QStringLiteral("Qelvo.TerrikRuntime.Map|debug|void Qml%1::addInitTables() Adding 2 "
                                     "declared table(s)")
                          .arg(QString::fromLatin1(document)) });
    auto *tables = object->property("tables").value<QmlFeatureTableListModel *>();
    QVERIFY(tables);
    QCOMPARE(tables->rowCount(), 2);
    const auto implOf = [object](const char *name) {
        auto *table = qobject_cast<QmlFeatureTable *>(object->property(name).value<QObject *>());
        return table ? table->rtFeatureTableImplSP() : nullptr;
    };
    QVERIFY(implOf("first"));
    QVERIFY(tables->get(0)->rtFeatureTableImplSP() == implOf("first"));
    QVERIFY(tables->get(1)->rtFeatureTableImplSP() == implOf("second"));
}

QTEST_MAIN(tst_Map)
#include "tst_map.moc"
