/*
 * Drives the geocoding, routing and mapping engines from C++, without QML. A test builds an engine
 * from a map of parameters, starts a request and looks at both ends: the record the local server
 * gives of it, and the state and signals of the reply. Server and fixtures are shared by all
 * tests, while the folder and the record list are new for each. Words such as "broken" or "hang",
 * sent as search text, token or part of a path, choose the server's answer. Answers arrive through
 * the event loop, so tests wait on a spy or poll.
 */
#include "GeoServicesTestHooks.h"
#include "MapSource.h"
#include "TerrikGeoCodeReply.h"
#include "TerrikGeoCodingManagerEngine.h"
#include "TerrikGeoRouteReply.h"
#include "TerrikGeoRoutingManagerEngine.h"
#include "TerrikGeoTileFetcher.h"
#include "TerrikGeoTiledMap.h"
#include "TerrikGeoTiledMappingManagerEngine.h"
#include "Utility.h"

#include "GeoFixtures.h"
#include "GeoTestServer.h"
#include "LogCapture.h"
#include "TestPaths.h"

#include <QtLocation/private/qabstractgeotilecache_p.h>
#include <QtLocation/private/qgeocameradata_p.h>
#include <QtLocation/private/qgeotilespec_p.h>

#include <QDir>
#include <QFile>
#include <QGeoAddress>
#include <QGeoCircle>
#include <QGeoPath>
#include <QGeoRectangle>
#include <QGeoRouteRequest>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// QSignalSpy stores signal arguments as QVariant, which needs these two enums declared as
// metatypes here and registered by name in initTestCase().
Q_DECLARE_METATYPE(QGeoCodeReply::Error)
Q_DECLARE_METATYPE(QGeoRouteReply::Error)

using Items = QList<QPair<QString, QString>>;

// The engines themselves, against the local peer: what they send, what they make of the answers, and the
// catalogue the mapping engine builds from entries, portal item files, folders and its map id registry.
class TestGeoServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void geocodeRequest_data();
    void geocodeRequest();
    void geocodeAnswers();
    void geocodeFailures();
    void reverseGeocode();
    void route_data();
    void route();
    void routeAnswers_data();
    void routeAnswers();
    void abortReleasesOnce();
    void compressedAnswers_data();
    void compressedAnswers();

    void tileRequests();
    void unknownMapId();
    void mapIds();
    void cacheInfoVersion();
    void portalItems();
    void folders();
    void clearing();
    void debugHidesSecrets();
    void zoomRange_data();
    void zoomRange();
    void filterExtent_data();
    void filterExtent();
    void mapCopyrightsAndZoom();

private:
    std::unique_ptr<TerrikGeoTiledMappingManagerEngine> mappingEngine(QVariantMap parameters);
    QString writeItem(const QString &name, const QJsonObject &item);
    QJsonObject waitForRecord(const QString &prefix, int count = 1);

    std::unique_ptr<GeoTestServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    GeoFixtures m_fixtures;
};

void TestGeoServices::initTestCase()
{
    // Registered before any spy is made: QSignalSpy and queued connections look argument types up
    // by name at run time, and an unknown one could not be recorded.
    qRegisterMetaType<QGeoTileSpec>();
    qRegisterMetaType<QGeoCodeReply::Error>();
    qRegisterMetaType<QGeoRouteReply::Error>();
    m_server = std::make_unique<GeoTestServer>(
        TestPaths::sourceDir() + QStringLiteral("/plugins/geoservices/tests/geoserver.py"));
    QVERIFY(m_server->start());
    QVERIFY2(m_fixtures.make(), qPrintable(m_fixtures.error));
}

void TestGeoServices::init()
{
    // Replacing the pointer deletes the previous folder, so neither a tile cache nor an id
    // registry carries over. This runs for each data row too, so rows cannot influence one
    // another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_server->clear();
}

void TestGeoServices::cleanup()
{
    // The solve URL is set globally by the routing tests; without this reset it would still point
    // to the local server in later tests.
    GeoServicesTestHooks::reset();
}

// Builds a mapping engine with two defaults that a test can override: the cache lies in the test's
// own folder, and the built-in maps are left out, so supportedMapTypes() holds just what the test
// entered. Two engines made in one test share the cache folder, and with it the id registry,
// unless a path is given. mapIds() relies on that sharing; other tests pass "cache2" to avoid it.
std::unique_ptr<TerrikGeoTiledMappingManagerEngine> TestGeoServices::mappingEngine(QVariantMap parameters)
{
    if (!parameters.contains(QStringLiteral("Terrik.mapping.cache.path")))
        parameters.insert(
            QStringLiteral("Terrik.mapping.cache.path"), m_dir->filePath(QStringLiteral("cache")));
    if (!parameters.contains(QStringLiteral("Terrik.mapping.mapTypes.append")))
        parameters.insert(QStringLiteral("Terrik.mapping.mapTypes.append"), false);
    // Both outputs start with values that mean failure. An engine that forgets to write them is
    // then reported just like one that fails.
    QGeoServiceProvider::Error error = QGeoServiceProvider::UnknownParameterError;
    QString errorString = QStringLiteral("unset");
    auto engine = std::make_unique<TerrikGeoTiledMappingManagerEngine>(parameters, &error, &errorString);
    if (error != QGeoServiceProvider::NoError || !errorString.isEmpty())
        qWarning() << "engine reported" << error << errorString;
    return engine;
}

QString TestGeoServices::writeItem(const QString &name, const QJsonObject &item)
{
    const QString path = m_dir->filePath(name);
    // The name may contain folders, as in "items/lower.pitem", and these have to exist before the
    // file can be opened for writing.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(item).toJson());
    return path;
}

// Polls for up to ten seconds until `count` records match the prefix, running the event loop
// meanwhile so that the engine can send and the server's lines can arrive. Returns the record at
// place `count`, counted from 1. On a timeout it returns an empty object, so the caller's
// comparison fails with a readable difference.
QJsonObject TestGeoServices::waitForRecord(const QString &prefix, int count)
{
    QList<QJsonObject> found;
    (void)QTest::qWaitFor([&] { return (found = m_server->records(prefix)).size() >= count; }, 10000);
    return found.value(count - 1);
}

void TestGeoServices::geocodeRequest_data()
{
    QTest::addColumn<QVariant>("bounds");
    QTest::addColumn<int>("limit");
    QTest::addColumn<Items>("expected");

    // These three items open each request and the optional ones follow. The lists are compared in
    // order, so a row also fixes the order in which the engine adds its items.
    const Items base = { { "singleLine", "380 New York St" }, { "f", "json" }, { "outFields", "*" } };
    QTest::newRow("no bounds, no limit") << QVariant::fromValue(QGeoShape()) << -1 << base;
    // The extent is written longitude first, from the top left to the bottom right corner: (10,
    // 20) and (5, 25) become "20,10,25,5".
    QTest::newRow("rectangle, limit 5")
        << QVariant::fromValue(QGeoShape(QGeoRectangle(QGeoCoordinate(10, 20), QGeoCoordinate(5, 25)))) << 5
        << (base + Items { { "searchExtent", "20,10,25,5" }, { "maxLocations", "5" } });
    // Equal corners enclose nothing, so no searchExtent is sent. The limit of 0 is sent all the
    // same; only the -1 of the other rows means that there is no limit to send.
    QTest::newRow("rectangle of no area")
        << QVariant::fromValue(QGeoShape(QGeoRectangle(QGeoCoordinate(10, 20), QGeoCoordinate(10, 20)))) << 0
        << (base + Items { { "maxLocations", "0" } });
    // A circle sends its bounding rectangle and its centre; every digit of the centre survives.
    const QGeoCircle circle(QGeoCoordinate(34.0567891, -117.1956473), 1000);
    // Qt computes the expected box from the same circle, so the row checks how the engine writes
    // the numbers and not the geometry.
    const QGeoRectangle box = circle.boundingGeoRectangle();
    // Gives the shortest text that reads back as the same number. The default of six digits would
    // turn -117.1956473 into -117.196 and move the place.
    const auto text = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    QTest::newRow("circle")
        << QVariant::fromValue(QGeoShape(circle)) << -1
        << (base
               + Items { { "searchExtent",
                             QStringList { text(box.topLeft().longitude()), text(box.topLeft().latitude()),
                                 text(box.bottomRight().longitude()), text(box.bottomRight().latitude()) }
                                 .join(',') },
                   { "location", "-117.1956473,34.0567891" } });
}

void TestGeoServices::geocodeRequest()
{
    QFETCH(QVariant, bounds);
    QFETCH(int, limit);
    QFETCH(Items, expected);

    TerrikGeoCodingManagerEngine engine(
        { { "Terrik.geocoding.serviceurl", m_server->url("/geo/GeocodeServer") } }, nullptr, nullptr);
    // The offset of 7 has no counterpart in the expected items, so the exact comparison below also
    // shows that it is not sent. The reply is held until the end of the test, because the request
    // must stay alive until the server has recorded it.
    std::unique_ptr<QGeoCodeReply> reply(
        engine.geocode(QStringLiteral("380 New York St"), limit, 7, bounds.value<QGeoShape>()));
    const QJsonObject record = waitForRecord(QStringLiteral("/geo/"));
    QCOMPARE(record.value("path").toString(), QStringLiteral("/geo/GeocodeServer/findAddressCandidates"));
    QCOMPARE(GeoTestServer::items(record), expected);
    QCOMPARE(record.value("userAgent").toString(), QStringLiteral("Pallora/3.2.79"));
}

void TestGeoServices::geocodeAnswers()
{
    TerrikGeoCodingManagerEngine engine(
        { { "Terrik.geocoding.serviceurl", m_server->url("/geo") }, { "useragent", "demo/1" } }, nullptr,
        nullptr);
    // The engine repeats the signals of its replies. Spying on both ends shows that a finished
    // reply is announced once on each and not twice.
    QSignalSpy engineFinished(&engine, &QGeoCodingManagerEngine::finished);

    // A structured address keeps the places of its empty parts and asks for one location.
    QGeoAddress address;
    address.setCity(QStringLiteral("Redlands"));
    std::unique_ptr<QGeoCodeReply> reply(engine.geocode(address, QGeoShape()));
    // The spy can be made after the call, because the answer can only come in once the event loop
    // runs.
    QSignalSpy finished(reply.get(), &QGeoCodeReply::finished);
    QVERIFY(finished.wait(10000));
    // Delivers events still in the queue, so that a second finished signal posted late would be
    // counted by the checks that follow.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(engineFinished.count(), 1);
    const QJsonObject record = m_server->records(QStringLiteral("/geo")).value(0);
    // Five parts are joined by ", " with the city in third place, so four separators appear
    // although only one part has text: ", , Redlands, , ".
    QCOMPARE(GeoTestServer::items(record).value(0).second, QStringLiteral(", , Redlands, , "));
    QCOMPARE(
        GeoTestServer::items(record).last(), qMakePair(QStringLiteral("maxLocations"), QStringLiteral("1")));
    QCOMPARE(record.value("userAgent").toString(), QStringLiteral("demo/1"));

    // The number in the candidate list is skipped; the two objects become locations in order.
    QCOMPARE(reply->error(), QGeoCodeReply::NoError);
    const QList<QGeoLocation> locations = reply->locations();
    QCOMPARE(locations.size(), 2);
    QCOMPARE(locations.at(0).address().city(), QStringLiteral("Redlands"));
    QCOMPARE(locations.at(0).address().state(), QStringLiteral("California"));
    QCOMPARE(locations.at(0).address().street(), QStringLiteral("380 New York St"));
    QCOMPARE(locations.at(0).address().country(), QStringLiteral("USA"));
    QCOMPARE(locations.at(0).address().countryCode(), QStringLiteral("USA"));
    QCOMPARE(locations.at(0).address().county(), QStringLiteral("San Bernardino County"));
    QCOMPARE(
        locations.at(0).address().text(), QStringLiteral("380 New York St, Redlands, California, 92373"));
    QCOMPARE(locations.at(0).coordinate(), QGeoCoordinate(34.0564761, -117.1956473));
    QCOMPARE(locations.at(0).boundingBox(),
        QGeoRectangle(QGeoCoordinate(34.06, -117.2), QGeoCoordinate(34.05, -117.19)));
    // The second candidate shows that a location needs no bounding box: its box stays invalid
    // while its coordinate is still taken over.
    QVERIFY(!locations.at(1).boundingBox().isValid());
    QCOMPARE(locations.at(1).coordinate(), QGeoCoordinate(34.05, -117.18));
}

void TestGeoServices::geocodeFailures()
{
    TerrikGeoCodingManagerEngine engine(
        { { "Terrik.geocoding.serviceurl", m_server->url("/geo") } }, nullptr, nullptr);
    QSignalSpy engineError(&engine, &QGeoCodingManagerEngine::error);

    {
        LogCapture log;
        std::unique_ptr<QGeoCodeReply> reply(engine.geocode(QStringLiteral("broken"), -1, 0, QGeoShape()));
        QSignalSpy finished(reply.get(), &QGeoCodeReply::finished);
        // error is the name of both a getter and a signal, so the overload has to be chosen by its
        // arguments.
        QSignalSpy error(
            reply.get(), QOverload<QGeoCodeReply::Error, const QString &>::of(&QGeoCodeReply::error));
        QVERIFY(finished.wait(10000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(error.count(), 1);
        QCOMPARE(reply->error(), QGeoCodeReply::ParseError);
        // The plain number is fixed as well as the name, because QML code sees the value as an
        // integer.
        QCOMPARE(int(reply->error()), 3);
        QCOMPARE(reply->errorString(), QStringLiteral("Error"));
        QCOMPARE(engineError.count(), 1);
        // The reply carries only the short text "Error"; the reason is found in the log.
        QVERIFY(log.contains(QStringLiteral("Unknown document")));
    }

    // Nobody listens on the port of a closed server: a communication error with the network's text.
    TerrikGeoCodingManagerEngine closed(
        { { "Terrik.geocoding.serviceurl", QStringLiteral("http://127.0.0.1:1/geo") } }, nullptr, nullptr);
    std::unique_ptr<QGeoCodeReply> reply(closed.geocode(QStringLiteral("x"), -1, 0, QGeoShape()));
    QSignalSpy finished(reply.get(), &QGeoCodeReply::finished);
    QVERIFY(finished.wait(10000));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(reply->error(), QGeoCodeReply::CommunicationError);
    // The wording comes from the network layer and can differ between systems, so only its
    // presence is checked.
    QVERIFY(!reply->errorString().isEmpty());
}

void TestGeoServices::reverseGeocode()
{
    TerrikGeoCodingManagerEngine engine(
        { { "Terrik.geocoding.serviceurl", m_server->url("/geo") } }, nullptr, nullptr);
    // Set before the request is made, since the langCode item is taken from it: German in Germany
    // gives "de", the language without the country.
    engine.setLocale(QLocale(QLocale::German, QLocale::Germany));
    std::unique_ptr<QGeoCodeReply> reply(engine.reverseGeocode(QGeoCoordinate(34.0564761, -117.1956473),
        QGeoRectangle(QGeoCoordinate(10, 20), QGeoCoordinate(5, 25))));
    QSignalSpy finished(reply.get(), &QGeoCodeReply::finished);
    QVERIFY(finished.wait(10000));

    const QJsonObject record = m_server->records(QStringLiteral("/geo")).value(0);
    QCOMPARE(record.value("path").toString(), QStringLiteral("/geo/reverseGeocode"));
    // The bounds passed to the call have no item here, so the exact comparison shows that they are
    // not sent. The location is longitude first, the reverse of the stops in a route request.
    const Items expected
        = { { "f", "json" }, { "langCode", "de" }, { "location", "-117.1956473,34.0564761" } };
    QCOMPARE(GeoTestServer::items(record), expected);

    QCOMPARE(reply->error(), QGeoCodeReply::NoError);
    QCOMPARE(reply->locations().size(), 1);
    const QGeoLocation location = reply->locations().constFirst();
    QCOMPARE(location.address().text(), QStringLiteral("380 New York St, Redlands, California, 92373"));
    QCOMPARE(location.address().district(), QStringLiteral("North"));
    QCOMPARE(location.address().street(), QStringLiteral("380 New York St"));
    QCOMPARE(location.coordinate(), QGeoCoordinate(34.0564761, -117.1956473));
    // This answer yields one location without a valid bounding box, although bounds were passed
    // in: they are not copied into the result.
    QVERIFY(!location.boundingBox().isValid());
}

void TestGeoServices::route_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QList<QGeoCoordinate>>("waypoints");
    QTest::addColumn<QString>("stops");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("userAgent");

    // Stops are written latitude first and parted by "; ", so these two become "10,20; 11.5,21". A
    // whole number gets no decimal point.
    const QList<QGeoCoordinate> two = { QGeoCoordinate(10, 20), QGeoCoordinate(11.5, 21) };
    // Without a token the item is still sent, with an empty value; route() compares the full list
    // and would notice if it were missing.
    QTest::newRow("defaults") << QVariantMap() << two << "10,20; 11.5,21"
                              << ""
                              << "Pallora/3.2.79";
    QTest::newRow("token and agent") << QVariantMap { { "token", "abc" }, { "useragent", "demo/1" } } << two
                                     << "10,20; 11.5,21"
                                     << "abc"
                                     << "demo/1";
    // Routing reads "token" only. "Terrik.token" belongs to the mapping side, where tileRequests()
    // uses it.
    QTest::newRow("mapping token has no effect")
        << QVariantMap { { "Terrik.token", "tok" } } << two << "10,20; 11.5,21"
        << ""
        << "Pallora/3.2.79";
    // With the default six digits 34.0567891 would shrink to 34.0568. The row also covers negative
    // latitudes and the point 0,0, which is a valid stop and not treated as unset.
    QTest::newRow("all digits") << QVariantMap()
                                << QList<QGeoCoordinate> { QGeoCoordinate(34.0567891, -117.1956473),
                                       QGeoCoordinate(-33.8688197, 151.2092955), QGeoCoordinate(0, 0) }
                                << "34.0567891,-117.1956473; -33.8688197,151.2092955; 0,0"
                                << ""
                                << "Pallora/3.2.79";
    QTest::newRow("one waypoint is sent as it is")
        << QVariantMap() << QList<QGeoCoordinate> { QGeoCoordinate(1, 2) } << "1,2"
        << ""
        << "Pallora/3.2.79";
}

void TestGeoServices::route()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(QList<QGeoCoordinate>, waypoints);
    QFETCH(QString, stops);
    QFETCH(QString, token);
    QFETCH(QString, userAgent);

    // url() with an empty path gives only scheme, host and port, so the long path checked below is
    // added by the engine.
    GeoServicesTestHooks::setSolveUrl(QUrl(m_server->url(QString())));
    TerrikGeoRoutingManagerEngine engine(parameters, nullptr, nullptr);
    QGeoRouteRequest request(waypoints);
    // Nothing but the waypoints is sent.
    request.setTravelModes(QGeoRouteRequest::PedestrianTravel);
    // Travel mode and optimization differ from the defaults on purpose; if the engine passed them
    // on, the comparison of the full item list would fail.
    request.setRouteOptimization(QGeoRouteRequest::ShortestRoute);
    std::unique_ptr<QGeoRouteReply> reply(engine.calculateRoute(request));

    const QJsonObject record = waitForRecord(QStringLiteral("/terrik/"));
    QCOMPARE(record.value("path").toString(),
        QStringLiteral("/terrik/rest/services/World/Route/NAServer/Route_World/solve"));
    // The order is part of the expectation: stops, token, then format.
    const Items expected = { { "stops", stops }, { "token", token }, { "f", "json" } };
    QCOMPARE(GeoTestServer::items(record), expected);
    QCOMPARE(record.value("userAgent").toString(), userAgent);
}

// The token doubles as the command to the server and selects the body it answers with. The array
// row matters because its body is valid JSON: parsing succeeds, yet the reply must still be a
// parse error, since an object is required.
void TestGeoServices::routeAnswers_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("errorString");

    QTest::newRow("object") << "object" << int(QGeoRouteReply::NoError) << "";
    QTest::newRow("invalid JSON") << "broken" << int(QGeoRouteReply::ParseError) << "Error";
    QTest::newRow("array") << "array" << int(QGeoRouteReply::ParseError) << "Error";
}

void TestGeoServices::routeAnswers()
{
    QFETCH(QString, token);
    QFETCH(int, error);
    QFETCH(QString, errorString);

    GeoServicesTestHooks::setSolveUrl(QUrl(m_server->url(QString())));
    // The token is the only difference between the rows; the two waypoints stay the same.
    TerrikGeoRoutingManagerEngine engine({ { "token", token } }, nullptr, nullptr);
    QSignalSpy engineFinished(&engine, &QGeoRoutingManagerEngine::finished);
    QSignalSpy engineError(&engine, &QGeoRoutingManagerEngine::error);
    std::unique_ptr<QGeoRouteReply> reply(
        engine.calculateRoute(QGeoRouteRequest(QGeoCoordinate(10, 20), QGeoCoordinate(11.5, 21))));
    QSignalSpy finished(reply.get(), &QGeoRouteReply::finished);
    QVERIFY(finished.wait(10000));
    // Lets a repeated signal arrive before the counts are taken, so that exactly one is really
    // one.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(engineFinished.count(), 1);
    QCOMPARE(int(reply->error()), error);
    QCOMPARE(reply->errorString(), errorString);
    // A failure raises the engine's error signal once in addition to finished; a success raises
    // finished alone.
    QCOMPARE(engineError.count(), error ? 1 : 0);
    QVERIFY(reply->routes().isEmpty());
    // After the end the reply no longer refers to its network reply, whether the answer was good
    // or bad. The routes are empty even on success, as the engine reads none from the answer.
    QVERIFY(!static_cast<TerrikGeoRouteReply *>(reply.get())->networkReply());
}

void TestGeoServices::abortReleasesOnce()
{
    GeoServicesTestHooks::setSolveUrl(QUrl(m_server->url(QString())));
    // The word "hang" makes the server hold back its answer, so both requests are still open when
    // they are aborted.
    TerrikGeoRoutingManagerEngine routing({ { "token", "hang" } }, nullptr, nullptr);
    TerrikGeoCodingManagerEngine geocoding(
        { { "Terrik.geocoding.serviceurl", m_server->url("/geo") } }, nullptr, nullptr);

    std::unique_ptr<QGeoRouteReply> route(
        routing.calculateRoute(QGeoRouteRequest(QGeoCoordinate(10, 20), QGeoCoordinate(11.5, 21))));
    std::unique_ptr<QGeoCodeReply> geocode(geocoding.geocode(QStringLiteral("hang"), -1, 0, QGeoShape()));
    // Waits until the server has seen both requests. An abort before that could hit a request that
    // was never sent and would prove nothing about a running one.
    waitForRecord(QStringLiteral("/terrik/"));
    waitForRecord(QStringLiteral("/geo/"));

    // A QPointer turns null when its object is deleted, so it can tell a reply that was merely let
    // go from one that has really been destroyed.
    QPointer<QNetworkReply> routeNetwork = static_cast<TerrikGeoRouteReply *>(route.get())->networkReply();
    QPointer<QNetworkReply> geocodeNetwork = static_cast<TerrikGeoCodeReply *>(geocode.get())->networkReply();
    QVERIFY(routeNetwork && geocodeNetwork);
    // Made before the first abort, because abort() can emit finished within the call.
    QSignalSpy routeFinished(route.get(), &QGeoRouteReply::finished);
    QSignalSpy geocodeFinished(geocode.get(), &QGeoCodeReply::finished);

    route->abort();
    geocode->abort();
    QVERIFY(!static_cast<TerrikGeoRouteReply *>(route.get())->networkReply());
    QVERIFY(!static_cast<TerrikGeoCodeReply *>(geocode.get())->networkReply());
    // Released, not deleted at once; a second abort touches nothing.
    route->abort();
    geocode->abort();
    // Deletion is left to the event loop, which this macro runs while it polls; checking right
    // after abort() would be too early.
    QTRY_VERIFY_WITH_TIMEOUT(!routeNetwork && !geocodeNetwork, 5000);
    // Two aborts on each reply, yet finished is counted once.
    QCOMPARE(routeFinished.count(), 1);
    QCOMPARE(geocodeFinished.count(), 1);
}

// Every engine asks for compressed answers itself and inflates them as they arrive, bounded: a tile at
// 32 MiB, a geocoding or route answer at 16 MiB, whatever the wire carries.
void TestGeoServices::compressedAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("errorString");

    // The expected texts contain the limit in bytes: 16 * 1024 * 1024 is 16777216 and 32 * 1024 *
    // 1024 is 33554432. An empty text in a row means that the answer must be accepted.
    const QString answerRefused = QStringLiteral("Response larger than %1 bytes").arg(16 * 1024 * 1024);
    const QString tileRefused = QStringLiteral("Response larger than %1 bytes").arg(32 * 1024 * 1024);
    QTest::newRow("geocoding, gzip") << "geocode"
                                     << "gzip" << QString();
    QTest::newRow("geocoding, gzip bomb") << "geocode"
                                          << "gzip-bomb" << answerRefused;
    QTest::newRow("route, deflate") << "route"
                                    << "deflate" << QString();
    QTest::newRow("route, deflate bomb") << "route"
                                         << "deflate-bomb" << answerRefused;
    QTest::newRow("tile, gzip") << "tile"
                                << "gzip" << QString();
    QTest::newRow("tile, gzip bomb") << "tile"
                                     << "gzip-bomb" << tileRefused;
}

// Sends the same word by three routes: as search text for geocoding, as token for a route and as
// the first part of the path for a tile. Each branch stores its error text in `error`, and the
// comparison at the end serves all three.
void TestGeoServices::compressedAnswers()
{
    QFETCH(QString, kind);
    QFETCH(QString, word);
    QFETCH(QString, errorString);

    QString error;
    if (kind == QLatin1String("geocode")) {
        TerrikGeoCodingManagerEngine engine(
            { { "Terrik.geocoding.serviceurl", m_server->url("/geo") } }, nullptr, nullptr);
        std::unique_ptr<QGeoCodeReply> reply(engine.geocode(word, -1, 0, QGeoShape()));
        QSignalSpy finished(reply.get(), &QGeoCodeReply::finished);
        QVERIFY(finished.wait(30000));
        // Copied here because the reply ends with this block, while the text is compared after it.
        error = reply->errorString();
        if (errorString.isEmpty()) {
            QCOMPARE(reply->error(), QGeoCodeReply::NoError);
            // Two locations show that the inflated body was complete and could be parsed, and not
            // just that no error was raised.
            QCOMPARE(reply->locations().size(), 2);
        } else {
            // Going over the limit is a communication error and not a parse error: the body is
            // refused before it is read as JSON.
            QCOMPARE(reply->error(), QGeoCodeReply::CommunicationError);
        }
    } else if (kind == QLatin1String("route")) {
        GeoServicesTestHooks::setSolveUrl(QUrl(m_server->url(QString())));
        TerrikGeoRoutingManagerEngine engine({ { "token", word } }, nullptr, nullptr);
        // As with geocoding, the reply is held by the block, so its text is copied out before the
        // block ends.
        std::unique_ptr<QGeoRouteReply> reply(
            engine.calculateRoute(QGeoRouteRequest(QGeoCoordinate(10, 20), QGeoCoordinate(11.5, 21))));
        QSignalSpy finished(reply.get(), &QGeoRouteReply::finished);
        QVERIFY(finished.wait(30000));
        error = reply->errorString();
        QCOMPARE(reply->error(),
            errorString.isEmpty() ? QGeoRouteReply::NoError : QGeoRouteReply::CommunicationError);
    } else {
        auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources",
            QVariantList {
                QVariantMap { { "url", m_server->url("/" + word + "/${z}/${x}/${y}.png") } } } } });
        const int mapId = engine->supportedMapTypes().at(0).mapId();
        QSignalSpy finished(engine->tileFetcher(), &QGeoTileFetcher::tileFinished);
        QSignalSpy failed(engine->tileFetcher(), &QGeoTileFetcher::tileError);
        engine->tileFetcher()->updateTileRequests({ QGeoTileSpec("Pallora", mapId, 3, 2, 1) }, {});
        // A tile ends in one of two signals, so their sum is awaited. Waiting for the expected one
        // alone would use up the full timeout before a wrong outcome showed.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count() + failed.count(), 1, 30000);
        if (errorString.isEmpty()) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("png"));
            // Argument 1 holds the tile's bytes and argument 2 its format. Decoding a pixel proves
            // that the bytes were inflated, since compressed data would not load as an image.
            QCOMPARE(
                QImage::fromData(finished.at(0).at(1).toByteArray()).pixelColor(5, 5), QColor(128, 128, 128));
        } else {
            QCOMPARE(failed.count(), 1);
            // In tileError the text is argument 1, after the tile itself.
            error = failed.at(0).at(1).toString();
        }
    }
    if (!errorString.isEmpty())
        QCOMPARE(error, errorString);
}

void TestGeoServices::tileRequests()
{
    // The second URL asks for a token and the first does not, so both ways of filling a template
    // are covered in one request.
    const QVariantList sources = {
        QVariantMap { { "url", m_server->url("/t/${z}/${x}/${y}.png") }, { "name", "plain" } },
        QVariantMap {
            { "url", m_server->url("/t/k/${z}/${x}/${y}.png?token=${token}") }, { "name", "token" } },
    };
    // The first pass runs with the defaults, the second with its own agent and token. The second
    // pass also gets its own cache folder, so it does not start from what the first engine stored.
    for (const bool custom : { false, true }) {
        m_server->clear();
        QVariantMap parameters { { "Terrik.mapping.mapTypes.mapSources", sources } };
        if (custom) {
            parameters.insert("useragent", "demo/1");
            parameters.insert("Terrik.token", "tok");
            parameters.insert("Terrik.mapping.cache.path", m_dir->filePath("cache2"));
        }
        auto engine = mappingEngine(parameters);
        QCOMPARE(engine->supportedMapTypes().size(), 2);
        const int plain = engine->supportedMapTypes().at(0).mapId();
        const int token = engine->supportedMapTypes().at(1).mapId();
        QSignalSpy finished(engine->tileFetcher(), &QGeoTileFetcher::tileFinished);
        // A tile is given as zoom level, column and row, so 3, 2, 1 fills ${z}/${x}/${y} as
        // "3/2/1".
        engine->tileFetcher()->updateTileRequests(
            { QGeoTileSpec("Pallora", plain, 3, 2, 1), QGeoTileSpec("Pallora", token, 4, 5, 6) }, {});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("png"));

        QList<QJsonObject> records = m_server->records(QStringLiteral("/t/"));
        QCOMPARE(records.size(), 2);
        // The two requests can reach the server in either order. Sorted by path, "/t/3/2/1.png"
        // comes before "/t/k/4/5/6.png", because digits sort before letters.
        std::sort(records.begin(), records.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("path").toString() < b.value("path").toString();
        });
        QCOMPARE(records.at(0).value("path").toString(), QStringLiteral("/t/3/2/1.png"));
        QCOMPARE(records.at(1).value("path").toString(), QStringLiteral("/t/k/4/5/6.png"));
        // Without a token the placeholder is replaced by nothing, which leaves "token=" in the
        // query; the raw "${token}" must not reach the server.
        QCOMPARE(records.at(1).value("query").toString(),
            custom ? QStringLiteral("token=tok") : QStringLiteral("token="));
        for (const QJsonObject &record : qAsConst(records))
            QCOMPARE(record.value("userAgent").toString(),
                custom ? QStringLiteral("demo/1") : QStringLiteral("Pallora/3.2.79"));
    }
}

void TestGeoServices::unknownMapId()
{
    auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources",
        QVariantList { QVariantMap { { "url", m_server->url("/t/${z}/${x}/${y}.png") } } } } });
    QSignalSpy error(engine->tileFetcher(), &QGeoTileFetcher::tileError);
    // No source has the id 4242: the only entry gets its id from the registry, which starts at
    // 10000.
    engine->tileFetcher()->updateTileRequests({ QGeoTileSpec("Pallora", 4242, 1, 0, 0) }, {});
    QTRY_COMPARE_WITH_TIMEOUT(error.count(), 1, 10000);
    // Only the end of the text is compared, so that something may stand before it.
    QVERIFY2(error.at(0).at(1).toString().endsWith(QStringLiteral("Unknown mapId 4242")),
        qPrintable(error.at(0).at(1).toString()));
    // The fetcher reports the error without asking the server; a single record would mean that it
    // had built a URL for a map it does not know.
    QCOMPARE(m_server->records().size(), 0);
}

void TestGeoServices::mapIds()
{
    // An id of 0 stands for "not given": the entry then has no mapId key and the engine chooses
    // the id.
    const auto entry = [this](const QString &path, int mapId = 0) {
        QVariantMap map { { "url", m_server->url(path) } };
        if (mapId)
            map.insert("mapId", mapId);
        return QVariant(map);
    };
    const auto ids = [](TerrikGeoTiledMappingManagerEngine *engine) {
        QList<int> result;
        for (const QGeoMapType &type : engine->supportedMapTypes())
            result.append(type.mapId());
        return result;
    };

    {
        auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources",
            QVariantList { entry("/a/${z}/${x}/${y}.png"), entry("/b/${z}/${x}/${y}.png"),
                entry("/c/${z}/${x}/${y}.png", 5) } } });
        // Ids follow the order of the entries from 10000 on. The id 5 given by the third entry is
        // used as it is, and it is stored in the registry along with the others.
        QCOMPARE(ids(engine.get()), (QList<int> { 10000, 10001, 5 }));
    }
    // A second run keeps the ids of known URLs; a new URL takes the next free one after the registry's size.
    {
        auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources",
            QVariantList { entry("/d/${z}/${x}/${y}.png"), entry("/b/${z}/${x}/${y}.png"),
                entry("/a/${z}/${x}/${y}.png") } } });
        // The registry holds three URLs from the first run, so the new one gets 10000 + 3 = 10003.
        // The other two keep their ids although they now come in reverse order.
        QCOMPARE(ids(engine.get()), (QList<int> { 10003, 10001, 10000 }));
    }
    const QJsonObject info
        = QJsonDocument::fromJson(Utility::readFile(m_dir->filePath("cache/cacheinfo.json"))).object();
    QCOMPARE(info.value("version").toInt(), 1);
    // The second run did not mention this URL, yet its id is still on file. An entry that is
    // removed and later put back thus finds its old tiles: four URLs in all, three old and one
    // new.
    QCOMPARE(info.value("mapIds").toObject().value(m_server->url("/c/${z}/${x}/${y}.png")).toInt(), 5);
    QCOMPARE(info.value("mapIds").toObject().size(), 4);
}

void TestGeoServices::cacheInfoVersion()
{
    QDir().mkpath(m_dir->filePath("cache"));
    QFile file(m_dir->filePath("cache/cacheinfo.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A registry of another version with two ids in it. Were it taken over, the new URL would get
    // 10002; the expected 10000 shows that the whole content was dropped.
    file.write(R"({"version": 2, "mapIds": {"x": 10000, "y": 10001}, "other": true})");
    // Closed before the engine is built, so that the text has left the buffer when the engine
    // reads the file.
    file.close();
    auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources",
        QVariantList { QVariantMap { { "url", m_server->url("/t/${z}/${x}/${y}.png") } } } } });
    QCOMPARE(engine->supportedMapTypes().value(0).mapId(), 10000);
    // The engine has written the file anew: its own version, the one URL in use, and nothing of
    // the unknown key.
    const QJsonObject info = Utility::readJsonObject(m_dir->filePath("cache/cacheinfo.json"));
    QCOMPARE(info.value("version").toInt(), 1);
    QVERIFY(!info.contains("other"));
    QCOMPARE(info.value("mapIds").toObject().size(), 1);
}

void TestGeoServices::portalItems()
{
    const QString service = m_server->url("/item/rest/services/Harbour/MapServer");
    // Without a title the name comes from the file, up to the first dot: "harbour.north.pitem"
    // gives "harbour". The extent lists the lower left and the upper right corner, longitude
    // first, whereas QGeoRectangle takes top left and bottom right, latitude first: [-10, 40] and
    // [5, 50] become (50, -10) and (40, 5).
    const QString publicItem = writeItem("items/harbour.north.pitem",
        { { "type", "Map Service" }, { "url", service }, { "access", "public" },
            { "extent", QJsonArray { QJsonArray { -10, 40 }, QJsonArray { 5, 50 } } } });
    // Two ways of needing a token follow: an item that is not public, and one that is public but
    // carries the keyword for a subscription.
    const QString privateItem = writeItem("items/private.pitem",
        { { "type", "Map Service" }, { "url", m_server->url("/item/rest/services/Private/MapServer") },
            { "access", "org" }, { "title", "Private" } });
    const QString subscription = writeItem("items/subscription.pitem",
        { { "type", "Map Service" }, { "url", m_server->url("/item/rest/services/Sub/MapServer") },
            { "access", "public" }, { "typeKeywords", QJsonArray { "Requires Subscription" } } });
    // The type is compared with its case, so "map service" is refused, though the URL is that of
    // an accepted item.
    const QString lowerCase
        = writeItem("items/lower.pitem", { { "type", "map service" }, { "url", service } });
    // This template has other placeholders. The engine turns {level}, {row} and {col} into ${z},
    // ${y} and ${x}, and puts the name of the tile matrix set from the query before the level.
    const QString wmts = writeItem("items/wmts.pitem",
        { { "type", "WMTS" },
            { "url",
                m_server->url("/wmts/tile/1.0.0/Layer/default/{level}/{row}/"
                              "{col}.png?service=WMTS&TileMatrixSet=WebMercatorSet") } });
    const auto entries = [&](const QStringList &paths) {
        QVariantList list;
        for (const QString &path : paths)
            list.append(QVariantMap { { "url", QUrl::fromLocalFile(path).toString() } });
        return list;
    };

    {
        LogCapture log;
        auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources",
            entries({ publicItem, privateItem, subscription, lowerCase, wmts, publicItem }) } });
        // Six entries leave two sources: two need a token, one has the wrong type and one repeats
        // the first. The log lines checked below tell these reasons apart.
        QCOMPARE(engine->mapSources().size(), 2);
        MapSource *harbour = engine->mapSources().at(0);
        QCOMPARE(harbour->m_Name, QStringLiteral("harbour"));
        QCOMPARE(harbour->m_Url, service);
        QCOMPARE(harbour->m_Extent, QGeoRectangle(QGeoCoordinate(50, -10), QGeoCoordinate(40, 5)));
        QCOMPARE(engine->mapSources().at(1)->m_Url,
            m_server->url("/wmts/tile/1.0.0/Layer/default/WebMercatorSet:${z}/${y}/"
                          "${x}.png?service=WMTS&TileMatrixSet=WebMercatorSet"));
        QCOMPARE(log.matching("Service requires token:").size(), 2);
        QVERIFY(log.contains("Unsupport type:"));
        QVERIFY(log.contains("Duplicate source:"));

        QSignalSpy finished(engine->tileFetcher(), &QGeoTileFetcher::tileFinished);
        // The tile path of a map service names the row before the column, so column 2, row 1 at
        // level 3 is asked for as "tile/3/1/2".
        engine->tileFetcher()->updateTileRequests({ QGeoTileSpec("Pallora", harbour->m_MapId, 3, 2, 1) }, {});
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(waitForRecord("/item/").value("path").toString(),
            QStringLiteral("/item/rest/services/Harbour/MapServer/tile/3/1/2"));
    }

    // Drops the records of the first engine, because the next wait uses the same prefix and would
    // return the older request.
    m_server->clear();
    // With a token the two items refused before are accepted. The token is then added to the tile
    // request, though the URL in the item has no placeholder for it.
    auto engine = mappingEngine(
        { { "Terrik.token", "tok" }, { "Terrik.mapping.cache.path", m_dir->filePath("cache2") },
            { "Terrik.mapping.mapTypes.mapSources", entries({ privateItem, subscription }) } });
    QCOMPARE(engine->mapSources().size(), 2);
    QCOMPARE(engine->mapSources().at(0)->m_Name, QStringLiteral("Private"));
    QSignalSpy finished(engine->tileFetcher(), &QGeoTileFetcher::tileFinished);
    engine->tileFetcher()->updateTileRequests(
        { QGeoTileSpec("Pallora", engine->mapSources().at(0)->m_MapId, 3, 2, 1) }, {});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    const QJsonObject record = waitForRecord("/item/");
    QCOMPARE(
        record.value("path").toString(), QStringLiteral("/item/rest/services/Private/MapServer/tile/3/1/2"));
    QCOMPARE(record.value("query").toString(), QStringLiteral("token=tok"));
}

void TestGeoServices::folders()
{
    // A folder with a sub-folder. It holds two usable packages, one package that is refused, one
    // portal item, and a text file with the content of an item; the last must be ignored because
    // of its suffix.
    const QString root = m_dir->filePath("maps");
    QDir().mkpath(root + "/sub");
    QVERIFY(QFile::copy(m_fixtures.package("harbour.tpk"), root + "/sub/a.tpk"));
    QVERIFY(QFile::copy(m_fixtures.package("harbour.tpk"), root + "/z.tpk"));
    QVERIFY(QFile::copy(m_fixtures.package("geographic.tpk"), root + "/geo.tpk"));
    writeItem("maps/m.pitem",
        { { "type", "Map Service" }, { "url", m_server->url("/item/M/MapServer") }, { "title", "M" } });
    writeItem("maps/notes.txt", { { "type", "Map Service" } });

    LogCapture log;
    // The first entry is a file URL and recursive. The second names the same folder as a bare
    // path, without a scheme, and must not add a source.
    const QVariantList entries = {
        QVariantMap { { "url", QUrl::fromLocalFile(root).toString() }, { "recursive", true } },
        QVariantMap { { "url", root } },
    };
    auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources", entries } });
    // Own packages and items by name first (geo.tpk refused), then the sub-folder's.
    QCOMPARE(engine->mapSources().size(), 3);
    // Sorted by name the folder gives geo.tpk, m.pitem and z.tpk; with the first refused, the item
    // leads. The package "sub/a.tpk" comes last although its name would sort first, since
    // sub-folders follow the folder's own files.
    QCOMPARE(QUrl(engine->mapSources().at(0)->m_Url).path(), QStringLiteral("/item/M/MapServer"));
    QVERIFY(engine->mapSources().at(1)->m_Url.endsWith(QStringLiteral("/z.tpk")));
    QVERIFY(engine->mapSources().at(2)->m_Url.endsWith(QStringLiteral("/sub/a.tpk")));
    // No entry gave a zoom range, so the 13 comes from the package itself.
    QCOMPARE(engine->mapSources().at(1)->m_MaximumZoomLevel, 13.0);
    QVERIFY(log.contains("Wkid not supported:"));
    QVERIFY(log.contains("Not a folder:"));

    // With online sources only, a package entry is no package: it ends as a folder that is none.
    log.clear();
    // A cache folder of its own keeps this engine apart from the one above, which is still alive.
    auto online = mappingEngine({ { "Terrik.mapping.mapTypes.filter.mode", "online" },
        { "Terrik.mapping.cache.path", m_dir->filePath("cache2") },
        { "Terrik.mapping.mapTypes.mapSources",
            QVariantList { QVariantMap { { "url", QUrl::fromLocalFile(root + "/z.tpk").toString() } } } } });
    QCOMPARE(online->mapSources().size(), 0);
    QVERIFY(log.contains("Not a folder:"));
}

void TestGeoServices::clearing()
{
    // This folder lies below the cache path that main() sets, so the files made and cleared here
    // are the test's own. It ends in a separator, which is why names are appended directly.
    const QString base = QAbstractGeoTileCache::baseLocationCacheDirectory();
    QDir().mkpath(base + "Keep");
    // True only when the byte was written, so a test file that could not be made fails here and is
    // not mistaken later for one that was cleared.
    const auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    QVERIFY(touch(base + "direct.bin"));
    QVERIFY(touch(base + "Keep/inner.bin"));

    const QString cache = m_dir->filePath("cache");
    QDir().mkpath(cache);
    // Two tile names of this provider, one with an extra number at the end, and the cache's own
    // "cacheinfo.json" and "queue1" are to go. The text file and the tile of another provider are
    // to stay.
    for (const char *name : { "notes.txt", "Pallora-10000-3-2-1.png", "Pallora-10000-3-2-1-7.jpg",
             "cacheinfo.json", "osm-100-l-8-3-3-3.png", "queue1" })
        QVERIFY(touch(cache + "/" + QLatin1String(name)));

    LogCapture log;
    // Two separate requests: clearAll empties the common base folder but spares its sub-folders,
    // and clear works on this engine's cache folder.
    auto engine = mappingEngine(
        { { "Terrik.mapping.cache.clearAll", true }, { "Terrik.mapping.cache.clear", true } });
    QVERIFY(!QFile::exists(base + "direct.bin"));
    QVERIFY(QFile::exists(base + "Keep/inner.bin"));
    QVERIFY(log.contains("Clearing all tile caches:"));
    QVERIFY(log.contains("Clearing tile cache:"));
    // Only what the cache wrote for this provider goes; the rest stays, with a warning naming the folder.
    const QStringList left = QDir(cache).entryList(QDir::Files, QDir::Name);
    // Compared with the full list, so this fails when too little is deleted as well as when too
    // much is.
    QCOMPARE(left, (QStringList { "notes.txt", "osm-100-l-8-3-3-3.png" }));
    QVERIFY(!log.matching(cache).filter("|warning|").isEmpty());
}

void TestGeoServices::debugHidesSecrets()
{
    LogCapture log;
    // Both secrets contain "sekrit", so the one search below covers the two of them. The geocoding
    // engine gets the mapping token as well, since it logs all its parameters and not just those
    // it uses.
    auto engine
        = mappingEngine({ { "Terrik.debug", true }, { "Terrik.token", "sekrit" }, { "token", "sekrit2" } });
    TerrikGeoCodingManagerEngine geocoding(
        { { "Terrik.debug", true }, { "Terrik.token", "sekrit" }, { "token", "sekrit2" } }, nullptr, nullptr);
    // One line from each engine. Without this count the test could pass simply because nothing was
    // logged.
    QCOMPARE(log.matching("parameters:").size(), 2);
    QVERIFY(!log.contains("sekrit"));
    QVERIFY(log.contains("<hidden>"));
}

void TestGeoServices::zoomRange_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");

    // The addresses are not contacted, because the test only reads the range. The ranges 2 to 9
    // and 3 to 14 overlap, which gives the whole catalogue the lowest minimum, 2, and the highest
    // maximum, 14.
    const QVariantList sources = {
        QVariantMap { { "url", "http://127.0.0.1:1/a/${z}/${x}/${y}.png" }, { "minimumZoomLevel", 2 },
            { "maximumZoomLevel", 9 } },
        QVariantMap { { "url", "http://127.0.0.1:1/b/${z}/${x}/${y}.png" }, { "minimumZoomLevel", 3 },
            { "maximumZoomLevel", 14 } },
    };
    QTest::newRow("catalogue") << QVariantMap { { "Terrik.mapping.mapTypes.mapSources", sources } } << 2.0
                               << 14.0;
    QTest::newRow("empty catalogue") << QVariantMap() << 9999.0 << 9999.0;
    // Of two limits that cross, the minimum wins: with 7 and 5 the maximum is raised to 7, so the
    // range is never upside down.
    QTest::newRow("minimum above maximum")
        << QVariantMap { { "Terrik.mapping.minimumZoomLevel", 7 }, { "Terrik.mapping.maximumZoomLevel", 5 } }
        << 7.0 << 7.0;
    // The given -4 takes the place of the catalogue's 2 and is then raised to 0, while the maximum
    // still comes from the catalogue.
    QTest::newRow("negative minimum") << QVariantMap { { "Terrik.mapping.mapTypes.mapSources", sources },
        { "Terrik.mapping.minimumZoomLevel", -4 } }
                                      << 0.0 << 14.0;
}

void TestGeoServices::zoomRange()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(double, minimum);
    QFETCH(double, maximum);

    auto engine = mappingEngine(parameters);
    QCOMPARE(engine->cameraCapabilities().minimumZoomLevel(), minimum);
    QCOMPARE(engine->cameraCapabilities().maximumZoomLevel(), maximum);
}

void TestGeoServices::filterExtent_data()
{
    QTest::addColumn<QVariant>("extent");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");

    // Latitudes 4 to 8 and longitudes 2 to 6 lie inside A, which spans 0 to 10 both ways, and far
    // from B at longitudes 50 to 60. C has no extent and passes in each row.
    QTest::newRow("rectangle") << QVariant::fromValue(
        QGeoRectangle(QGeoCoordinate(8, 2), QGeoCoordinate(4, 6)))
                               << QStringList { "A", "C" } << "Doesn't intersect filter:";
    // 111120 m give a square of one degree around the centre.
    QTest::newRow("circle") << QVariant::fromValue(QGeoCircle(QGeoCoordinate(40.4, 55), 111120))
                            << QStringList { "B", "C" } << "Doesn't intersect filter:";
    // The square reaches half a degree each way. Around 40.4 it covers latitudes 39.9 to 40.9 and
    // touches B, which starts at 40; around 39.4 it ends at 39.9 and misses B by a tenth of a
    // degree.
    QTest::newRow("circle just off") << QVariant::fromValue(QGeoCircle(QGeoCoordinate(39.4, 55), 111120))
                                     << QStringList { "C" } << "Doesn't intersect filter:";
    // A path is a shape the filter does not handle: it warns and lets everything through. The row
    // after this one holds no shape at all and has the same result, with no message expected.
    QTest::newRow("other shape") << QVariant::fromValue(
        QGeoPath({ QGeoCoordinate(1, 1), QGeoCoordinate(2, 2) }))
                                 << QStringList { "A", "B", "C" } << "Unknown filter extent type:";
    QTest::newRow("no shape") << QVariant(QStringLiteral("everywhere")) << QStringList { "A", "B", "C" }
                              << "";
}

void TestGeoServices::filterExtent()
{
    QFETCH(QVariant, extent);
    QFETCH(QStringList, names);
    QFETCH(QString, message);

    const auto entry = [this](const QString &name, const QVariantMap &extent) {
        QVariantMap map { { "url", m_server->url("/t/" + name + "/${z}/${x}/${y}.png") }, { "name", name } };
        // An empty extent is left out of the entry, so the engine sees a missing key and not an
        // empty one.
        if (!extent.isEmpty())
            map.insert("extent", extent);
        return QVariant(map);
    };
    LogCapture log;
    auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.filter.extent", extent },
        { "Terrik.mapping.mapTypes.mapSources",
            QVariantList { entry("A", { { "xmin", 0 }, { "ymin", 0 }, { "xmax", 10 }, { "ymax", 10 } }),
                entry("B", { { "xmin", 50 }, { "ymin", 40 }, { "xmax", 60 }, { "ymax", 50 } }),
                // A corner missing: no extent, so no filter holds it back.
                entry("C", { { "xmin", 100 }, { "ymin", 80 } }) } } });
    QStringList found;
    for (const QGeoMapType &type : engine->supportedMapTypes())
        found.append(type.name());
    // Names are compared in catalogue order, so filtering must not reorder the sources that
    // remain.
    QCOMPARE(found, names);
    if (!message.isEmpty())
        QVERIFY(log.contains(message));
}

namespace {

// The camera is Qt Location's to move; the test moves it as the QML map does.
class MovableMap : public TerrikGeoTiledMap
{
public:
    using QGeoMap::setCameraData;
    using TerrikGeoTiledMap::TerrikGeoTiledMap;
};

} // namespace

void TestGeoServices::mapCopyrightsAndZoom()
{
    const QVariantList sources = {
        QVariantMap { { "url", m_server->url("/t/a/${z}/${x}/${y}.png") }, { "copyrightText", "Data A" },
            { "maximumZoomLevel", 9 } },
        QVariantMap { { "url", m_server->url("/t/b/${z}/${x}/${y}.png") }, { "copyrightText", "Data B" },
            { "copyrightImage", m_dir->filePath("missing.png") }, { "minimumZoomLevel", 2 },
            { "maximumZoomLevel", 14 } },
    };
    auto engine = mappingEngine({ { "Terrik.mapping.mapTypes.mapSources", sources } });
    const QList<QGeoMapType> types = engine->supportedMapTypes();
    QCOMPARE(types.size(), 2);

    // Declared after the engine, so it is destroyed first and does not outlive the engine it was
    // built on.
    MovableMap map(engine.get());
    // The signal has one overload for an image and one for a text; only the text is counted here.
    QSignalSpy copyrights(&map, QOverload<const QString &>::of(&QGeoMap::copyrightsChanged));
    map.setCopyrightVisible(true);
    map.setActiveMapType(types.at(0));
    // The map needs a size and a camera before it has tiles in view, and the notice is given for
    // the map in view.
    map.setViewportSize(QSize(256, 256));
    QGeoCameraData camera;
    camera.setCenter(QGeoCoordinate(10, 10));
    camera.setZoomLevel(3);
    map.setCameraData(camera);
    // With a map active, the engine reports that map's own limit of 9 and not the 14 that the
    // catalogue as a whole would allow.
    QCOMPARE(engine->cameraCapabilities().maximumZoomLevel(), 9.0);
    QCOMPARE(map.cameraCapabilities().maximumZoomLevel(), 9.0);

    // Once per map in view: panning over the same map says nothing new.
    camera.setCenter(QGeoCoordinate(-30, 60));
    map.setCameraData(camera);
    // Two camera positions, one signal: the text depends on the map and not on the place.
    QCOMPARE(copyrights.count(), 1);
    QCOMPARE(copyrights.at(0).at(0).toString(), QStringLiteral("Data A"));

    // The image cannot be loaded: the text stands in for it.
    map.setActiveMapType(types.at(1));
    camera.setCenter(QGeoCoordinate(0, 0));
    map.setCameraData(camera);
    QCOMPARE(copyrights.count(), 2);
    QCOMPARE(copyrights.at(1).at(0).toString(), QStringLiteral("Data B"));
    // Switching the type moves both ends of the range to the second map, for the engine as well as
    // for the map object.
    QCOMPARE(engine->cameraCapabilities().minimumZoomLevel(), 2.0);
    QCOMPARE(map.cameraCapabilities().maximumZoomLevel(), 14.0);
}

int main(int argc, char **argv)
{
    // Qt Location's tile folders, which the engine clears on request, must be the test's own.
    QTemporaryDir cacheHome;
    // Set before the application and the engines exist, so that none of them works out a cache
    // path from the user's own setting. The folder is declared first and is therefore removed
    // last.
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    QGuiApplication application(argc, argv);
    TestGeoServices test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_geoservices.moc"
