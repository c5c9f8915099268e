/*
 * Checks the plugin from the QML side: each test writes a short QML text, lets a QQmlEngine build
 * it and reads the outcome back through properties looked up by name. The local server and the
 * package fixtures are made once and shared, while each test gets a new cache folder and a new
 * engine. Attaching the provider and filling the list of map types may take turns of the event
 * loop, so the tests poll with a timeout before they compare. Captured log lines show why an entry
 * was refused, which the list of types alone cannot tell.
 */
#include "GeoServicesTestHooks.h"

#include "GeoFixtures.h"
#include "GeoQml.h"
#include "GeoTestServer.h"
#include "LogCapture.h"
#include "TestPaths.h"
#include "Utility.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The provider as applications meet it: Qt Location loads "Pallora" from the plugin path, and QML maps,
// geocode and route models work through it. Maps here have no size, so they fetch nothing.
class TestGeoPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void provider();
    void builtInMapTypes();
    void filterMode_data();
    void filterMode();
    void sortAndRefusals();
    void packageZoomRange();
    void geocodeAndRoute();

private:
    std::unique_ptr<QObject> map(const QVariantMap &parameters);
    static QList<QObject *> mapTypes(QObject *map);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QTemporaryDir> m_cacheHome;
    std::unique_ptr<GeoTestServer> m_server;
    GeoFixtures m_fixtures;
};

void TestGeoPlugin::initTestCase()
{
    // The server and the fixtures serve the whole run. When either cannot be made, the failed
    // check here keeps the tests from running, and the script's own error text is shown for the
    // fixtures.
    m_server = std::make_unique<GeoTestServer>(
        TestPaths::sourceDir() + QStringLiteral("/plugins/geoservices/tests/geoserver.py"));
    QVERIFY(m_server->start());
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));
}

void TestGeoPlugin::init()
{
    // Every test starts from empty tile folders of its own.
    m_cacheHome = std::make_unique<QTemporaryDir>();
    // Set before a test builds its first map, because the provider's tile folder lies below this
    // path; builtInMapTypes() reads the id registry from there.
    qputenv("XDG_CACHE_HOME", m_cacheHome->path().toLocal8Bit());
    m_engine = std::make_unique<QQmlEngine>();
    m_server->clear();
}

void TestGeoPlugin::cleanup()
{
    // The objects a test built are its locals and are gone by now, so the engine can go too. It
    // goes before the hooks are reset, so nothing built by the test outlives the settings it was
    // built with.
    m_engine.reset();
    GeoServicesTestHooks::reset();
}

// Nests the Plugin text as the value of the map's "plugin" property. The result is null when the
// QML does not build, so callers check it before use.
std::unique_ptr<QObject> TestGeoPlugin::map(const QVariantMap &parameters)
{
    return GeoQml::create(*m_engine,
        GeoQml::imports() + QStringLiteral("Map { width: 0; height: 0\n") + QStringLiteral("plugin: ")
            + GeoQml::plugin("Pallora", parameters) + QStringLiteral("}\n"));
}

// Reads the list property by name at the moment of the call. The list can still be empty while the
// provider is attaching, which is why callers poll this method until the expected count is
// reached.
QList<QObject *> TestGeoPlugin::mapTypes(QObject *map)
{
    QList<QObject *> result;
    QQmlListReference list(map, "supportedMapTypes");
    for (int i = 0; i < list.count(); ++i)
        result.append(list.at(i));
    return result;
}

void TestGeoPlugin::provider()
{
    // Created before the item, so that lines logged while the provider loads are there for the
    // last check.
    LogCapture log;
    const auto item = GeoQml::create(*m_engine, GeoQml::imports() + R"(
Item {
    property var providers: pallora.availableServiceProviders
    property bool attached: pallora.isAttached
    property bool mapping: attached && pallora.supportsMapping(Plugin.OnlineMappingFeature | Plugin.OfflineMappingFeature)
    property bool geocoding: attached
        && pallora.supportsGeocoding(Plugin.OnlineGeocodingFeature | Plugin.ReverseGeocodingFeature)
    property bool routing: attached && pallora.supportsRouting(Plugin.OnlineRoutingFeature)
    property bool places: attached && pallora.supportsPlaces(Plugin.OnlinePlacesFeature)
    Plugin { id: pallora; name: "Pallora" }
    Map { plugin: pallora; width: 0; height: 0 }
})");
    QVERIFY(item);
    QVERIFY(item->property("providers").toStringList().contains(QStringLiteral("Pallora")));
    // Until this is true the "attached &&" in the bindings keeps the feature properties false.
    // Waiting first makes the false of "places" an answer of the provider and not a mere lack of
    // attachment.
    QTRY_VERIFY_WITH_TIMEOUT(item->property("attached").toBool(), 10000);
    QVERIFY(item->property("mapping").toBool());
    QVERIFY(item->property("geocoding").toBool());
    QVERIFY(item->property("routing").toBool());
    QVERIFY(!item->property("places").toBool());
    QVERIFY(log.contains(QStringLiteral("|info|Plugin: Pallora Type: geoservices Version: 3.2.79")));
}

void TestGeoPlugin::builtInMapTypes()
{
    const QString cacheInfo
        = m_cacheHome->filePath(QStringLiteral("QtLocation/5.8/tiles/Terrik/cacheinfo.json"));
    // Both runs use the same cache folder, so the second one finds the registry the first one
    // wrote. It has to end with the same 15 ids; handing out new ones would push the last id past
    // 10014.
    for (int run = 0; run < 2; ++run) {
        const auto item = map({});
        QVERIFY(item);
        QTRY_COMPARE_WITH_TIMEOUT(mapTypes(item.get()).size(), 15, 10000);
        QList<int> styles;
        int night = 0;
        for (QObject *object : mapTypes(item.get())) {
            styles.append(object->property("style").toInt());
            // A bool adds 0 or 1, so this counts the night maps.
            night += object->property("night").toBool();
        }
        // Compared as a list, so a change in the order of the built-in maps fails here as well as
        // a change in their number.
        QCOMPARE(styles, (QList<int> { 1, 2, 4, 7, 7, 100, 100, 100, 100, 100, 100, 100, 1, 1, 10 }));
        QCOMPARE(night, 1);

        const QJsonObject info = QJsonDocument::fromJson(Utility::readFile(cacheInfo)).object();
        QCOMPARE(info.value("version").toInt(), 1);
        QList<int> ids;
        for (const QJsonValue &id : info.value("mapIds").toObject())
            ids.append(id.toInt());
        // The registry is an object keyed by URL, so its values come in the order of the keys and
        // not of the ids. After sorting, the ends show the range: 15 ids from 10000 to 10014.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids.size(), 15);
        QCOMPARE(ids.first(), 10000);
        QCOMPARE(ids.last(), 10014);
        QCOMPARE(
            mapTypes(item.get()).first()->property("name").toString(), QStringLiteral("World Street Map"));
    }
}

// No entries are added here, so the counts speak of the built-in maps alone: all 15 when the mode
// names online sources, none otherwise. "Online, offline" shows that a list of modes works and
// that a capital letter does not matter.
void TestGeoPlugin::filterMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("count");

    QTest::newRow("OFFLINE") << "OFFLINE" << 0;
    QTest::newRow("none") << "none" << 0;
    QTest::newRow("online") << "online" << 15;
    QTest::newRow("Online and offline") << "Online, offline" << 15;
}

void TestGeoPlugin::filterMode()
{
    QFETCH(QString, mode);
    QFETCH(int, count);

    const auto item = map({ { "Terrik.mapping.mapTypes.filter.mode", mode } });
    QVERIFY(item);
    // The list is empty before attachment, so a row that expects 0 would pass at once without this
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(QQmlProperty::read(item.get(), "plugin.isAttached").toBool(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(mapTypes(item.get()).size(), count, 10000);
}

void TestGeoPlugin::sortAndRefusals()
{
    LogCapture log;
    // The "%1" is still in the text after url() has put in the port, so each entry below fills in
    // its own letter: url.arg("b") gives a path that starts with "/t/b/".
    const QString url = m_server->url(QStringLiteral("/t/%1/${z}/${x}/${y}.png"));
    {
        // Four entries give three types: the one without a URL is left out with a message. The
        // names come out sorted and not in the order b, a, c in which they were entered.
        const auto item
            = map({ { "Terrik.mapping.mapTypes.append", false }, { "Terrik.mapping.mapTypes.sort", true },
                { "Terrik.mapping.mapTypes.mapSources",
                    QVariantList { QVariantMap { { "url", url.arg("b") }, { "name", "beta" } },
                        QVariantMap { { "url", url.arg("a") }, { "name", "Alpha" } },
                        QVariantMap { { "name", "no address" } },
                        QVariantMap { { "url", url.arg("c") }, { "name", "alpha2" } } } } });
        QVERIFY(item);
        QTRY_COMPARE_WITH_TIMEOUT(mapTypes(item.get()).size(), 3, 10000);
        QStringList names;
        for (QObject *type : mapTypes(item.get()))
            names.append(type->property("name").toString());
        QCOMPARE(names, (QStringList { "Alpha", "alpha2", "beta" }));
        QVERIFY(log.contains(QStringLiteral("No url:")));
    }

    // With the built-in catalogue, a URL that repeats a built-in one up to case is refused.
    log.clear();
    const auto item = map({ { "Terrik.mapping.mapTypes.mapSources",
        QVariantList { QVariantMap { { "url", "HTTPS://TILE.OPENSTREETMAP.ORG/${z}/${x}/${y}.png" } } } } });
    QVERIFY(item);
    // The built-in maps stay because nothing switches them off here, and the refused entry adds
    // none: 15 and not 16.
    QTRY_COMPARE_WITH_TIMEOUT(mapTypes(item.get()).size(), 15, 10000);
    QVERIFY(log.contains(QStringLiteral("Duplicate source:")));
}

void TestGeoPlugin::packageZoomRange()
{
    LogCapture log;
    // Of the three entries the geographic package is refused for its spatial reference, so index 0
    // is the harbour package and index 1 the online source. The range of the first, up to 13,
    // comes from the package; the 17 of the second comes from its entry.
    const auto item = map({ { "Terrik.mapping.mapTypes.append", false },
        { "Terrik.mapping.mapTypes.mapSources",
            QVariantList {
                QVariantMap { { "url", QUrl::fromLocalFile(m_fixtures.package("harbour.tpk")).toString() } },
                QVariantMap { { "url", m_server->url("/t/${z}/${x}/${y}.png") }, { "maximumZoomLevel", 17 } },
                QVariantMap {
                    { "url", QUrl::fromLocalFile(m_fixtures.package("geographic.tpk")).toString() } } } } });
    QVERIFY(item);
    QTRY_COMPARE_WITH_TIMEOUT(mapTypes(item.get()).size(), 2, 10000);
    QVERIFY(log.contains(QStringLiteral("Wkid not supported:")));
    const QList<QObject *> types = mapTypes(item.get());
    QCOMPARE(types.at(0)->property("name").toString(), QStringLiteral("Harbour"));

    // The range follows the active type at once, also after switching away and back.
    for (const int index : { 0, 1, 0, 1, 0 }) {
        // The maximum is read straight after the write, with no event loop in between, so a range
        // that is updated later would fail here.
        QVERIFY(QQmlProperty::write(item.get(), "activeMapType", QVariant::fromValue(types.at(index))));
        QCOMPARE(item->property("maximumZoomLevel").toDouble(), index == 0 ? 13.0 : 17.0);
    }
}

void TestGeoPlugin::geocodeAndRoute()
{
    // Set before the QML is built, so the route request goes to the local server; cleanup() takes
    // the setting back.
    GeoServicesTestHooks::setSolveUrl(QUrl(m_server->url(QString())));
    const auto item = GeoQml::create(*m_engine,
        GeoQml::imports() + QStringLiteral("Item {\n")
            + GeoQml::plugin(
                "Pallora", { { "Terrik.geocoding.serviceurl", m_server->url("/geo") } }, "pallora")
            + R"(
    property alias geocode: geocodeModel
    property alias route: routeModel
    GeocodeModel { id: geocodeModel; plugin: pallora; autoUpdate: false; query: "380 New York St" }
    RouteQuery { id: routeQuery
        waypoints: [ QtPositioning.coordinate(10, 20), QtPositioning.coordinate(11.5, 21) ] }
    RouteModel { id: routeModel; plugin: pallora; autoUpdate: false; query: routeQuery }
})");
    QVERIFY(item);
    // The models sit inside the item and are reached through its alias properties.
    QObject *geocode = item->property("geocode").value<QObject *>();
    QObject *route = item->property("route").value<QObject *>();
    // With autoUpdate off, nothing is requested until the two update() calls, which have to come
    // after the provider is attached.
    QTRY_VERIFY_WITH_TIMEOUT(QQmlProperty::read(item.get(), "geocode.plugin.isAttached").toBool(), 10000);
    QVERIFY(QMetaObject::invokeMethod(geocode, "update"));
    QVERIFY(QMetaObject::invokeMethod(route, "update"));
    // Ready is 1 for both models.
    QTRY_COMPARE_WITH_TIMEOUT(geocode->property("status").toInt(), 1, 10000);
    // The server's answer holds two locations. The route model becomes ready as well but with a
    // count of 0, because the provider makes no routes out of a successful answer.
    QCOMPARE(geocode->property("count").toInt(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(route->property("status").toInt(), 1, 10000);
    QCOMPARE(route->property("count").toInt(), 0);

    // value(0) gives an empty object when no request came in, so the checks fail instead of
    // reading past the list. The stops name the latitude first: coordinate(10, 20) becomes
    // "10,20".
    const QJsonObject solve = m_server->records(QStringLiteral("/terrik/")).value(0);
    QCOMPARE(GeoTestServer::items(solve).value(0).second, QStringLiteral("10,20; 11.5,21"));
    QCOMPARE(solve.value("userAgent").toString(), QStringLiteral("Pallora/3.2.79"));
}

int main(int argc, char **argv)
{
    QTemporaryDir cacheHome;
    // Keeps anything written outside the tests' own folders away from the user's cache. It is set
    // before the application object exists, and the folder, declared first, is removed after that
    // object is gone.
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    QGuiApplication application(argc, argv);
    TestGeoPlugin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_geoplugin.moc"
