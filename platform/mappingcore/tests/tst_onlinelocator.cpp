/*
 * Runs a LocatorTaskImpl over real HTTP against a local test server and checks both ends: the
 * signals and results the task hands out, and the requests the server recorded. One server serves
 * the whole run, and its record is emptied before every test function and data row, so counts and
 * positions in it belong to the running test alone. Operations are asynchronous: a test loads the
 * task, attaches its spies or slots, starts an operation and then lets the event loop run until a
 * signal or status arrives, for at most 20 seconds.
 */
#include "CoreScheduler.h"
#include "CredentialImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeocodeParametersImpl.h"
#include "GeocodeResultImpl.h"
#include "HttpTestServer.h"
#include "LocatorAttributeImpl.h"
#include "LocatorInfoImpl.h"
#include "LocatorTaskImpl.h"
#include "PointImpl.h"
#include "RequestConfigurationImpl.h"
#include "ReverseGeocodeParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "SuggestParametersImpl.h"
#include "SuggestResultImpl.h"
#include "TaskWatcherImpl.h"
#include "TestPaths.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cmath>
#include <memory>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::LoadStatus;

// The locator task against a locator service on 127.0.0.1 (tests/servers/locatorservice.py).
class TestOnlineLocator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadsDescription();
    void geocodePostsTextAndParameters();
    void otherOperations();
    // Qt Test pairs this slot with failedAnswers() by its _data suffix and runs that test once per
    // row; renaming one without the other breaks the link. The same holds for failsToLoad_data().
    void failedAnswers_data();
    void failedAnswers();
    void failsToLoad_data();
    void failsToLoad();
    void cancelDropsAnswer();
    void cancelledLoadRetries();

private:
    // Returns a task whose load has ended in success or in failure, so the caller has to check
    // loadStatus() itself.
    std::shared_ptr<LocatorTaskImpl> loaded(const QUrl &url);
    // The JSON bodies of the POSTs the service received, in order.
    QList<QJsonObject> posted();

    // Created in initTestCase() and shared by all tests; init() clears its records but leaves it
    // running, so its port stays the same.
    std::unique_ptr<HttpTestServer> m_server;
};

void TestOnlineLocator::initTestCase()
{
    m_server = std::make_unique<HttpTestServer>(QString(), QString(), QString(), QString(),
        TestPaths::testData() + QStringLiteral("/locatorservice.json"));
    // A failure here makes Qt Test skip all test functions, so none of them has to check that the
    // server is up.
    QVERIFY(m_server->start());
}

void TestOnlineLocator::init()
{
    // Without this, the single GET expected by loadsDescription() and the four POSTs expected by
    // otherOperations() would be counted together with requests of earlier tests.
    m_server->clear();
}

std::shared_ptr<LocatorTaskImpl> TestOnlineLocator::loaded(const QUrl &url)
{
    auto task = std::make_shared<LocatorTaskImpl>(url);
    task->load();
    // Waits for the status to leave Loading rather than to reach Loaded, so that failsToLoad() can
    // use this helper too. A timeout only warns, because QVERIFY expands to a return without a
    // value and does not compile in a function with a result; the caller's status check then
    // fails.
    if (!QTest::qWaitFor([&]() { return task->loadStatus() != LoadStatus::LoadStatusLoading; }, 20000))
        qWarning("The locator did not end loading");
    return task;
}

QList<QJsonObject> TestOnlineLocator::posted()
{
    QList<QJsonObject> bodies;
    for (const QJsonObject &record : m_server->records()) {
        // Loading the description is a GET, so this filter leaves only the operations, and index 0
        // is the first operation of the test. A body that is not a JSON object still adds an empty
        // object, which keeps the later positions right.
        if (record.value(QStringLiteral("method")).toString() == QLatin1String("POST"))
            bodies.append(QJsonDocument::fromJson(HttpTestServer::body(record)).object());
    }
    return bodies;
}

void TestOnlineLocator::loadsDescription()
{
    auto task = loaded(m_server->url(QStringLiteral("/locator/")));
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusLoaded);
    const auto info = task->locatorInfo();
    QVERIFY(info);
    QCOMPARE(info->name(), QStringLiteral("Coast service"));
    QCOMPARE(info->description(), QStringLiteral("Made-up addresses over HTTP"));
    QCOMPARE(info->version(), QStringLiteral("2.0"));
    QVERIFY(info->spatialReference());
    QCOMPARE(info->spatialReference()->wkid(), 4326);
    QCOMPARE(info->properties().value(QStringLiteral("region")).toString(), QStringLiteral("Coastal"));
    QVERIFY(info->isSupportsAddresses());
    QVERIFY(info->isSupportsSuggestions());
    QVERIFY(!info->isSupportsPoi());
    QVERIFY(!info->isSupportsIntersections());

    QCOMPARE(info->searchAttributes().size(), 2);
    const auto street = info->searchAttributes().at(0);
    QCOMPARE(street->name(), QStringLiteral("street"));
    QCOMPARE(street->displayName(), QStringLiteral("Street"));
    QCOMPARE(street->type(), 10);
    QVERIFY(street->isRequired());
    const auto house = info->searchAttributes().at(1);
    QCOMPARE(house->displayName(), QStringLiteral("house")); // the name when there is no display name
    QCOMPARE(house->type(), 2);
    QVERIFY(!house->isRequired());
    // Entries without a name are not attributes.
    QCOMPARE(info->resultAttributes().size(), 2);
    QCOMPARE(info->resultAttributes().at(0)->type(), 6);
    QCOMPARE(info->resultAttributes().at(1)->type(), 1);

    const auto records = m_server->records();
    // Loading takes exactly one request, and the path arrives with its trailing slash as given.
    // The other tests use the address without the slash.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    QCOMPARE(records.first().value(QStringLiteral("path")).toString(), QStringLiteral("/locator/"));
}

void TestOnlineLocator::geocodePostsTextAndParameters()
{
    // Built by hand because loaded() starts loading at once and leaves no moment to set a
    // credential first.
    auto task = std::make_shared<LocatorTaskImpl>(m_server->url(QStringLiteral("/locator")));
    auto credential = std::make_shared<CredentialImpl>();
    credential->setUsername(QStringLiteral("ana"));
    credential->setPassword(QStringLiteral("s3cret"));
    QVERIFY(task->setCredential(credential));
    task->load();
    QTRY_COMPARE_WITH_TIMEOUT(task->loadStatus(), LoadStatus::LoadStatusLoaded, 20000);

    auto parameters = std::make_shared<GeocodeParametersImpl>();
    parameters->setCountryCode(QStringLiteral("GB"));
    // JSON has no NaN, so this value has to leave as null; the sent body is checked for that
    // below.
    parameters->setMinScore(std::nan(""));
    parameters->setCategories({ QStringLiteral("Museum") });
    parameters->setPreferredSearchLocation(
        std::make_shared<PointImpl>(-9.5, 53.8, SpatialReferenceImpl::wgs84()));
    parameters->setOutputSpatialReference(SpatialReferenceImpl::webMercator());

    // Both spies are attached before the operation starts, so no signal can be missed.
    QSignalSpy errors(task.get(), &LocatorTaskImpl::errorOccurred);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::geocodeCompleted);
    auto watcher = task->geocodeWithParameters(QStringLiteral("Harbour Road"), parameters);
    QVERIFY(watcher->isValid());
    // QSignalSpy::wait() counts only signals that arrive while it waits, so this also fails if the
    // task completes inside the geocode call itself.
    QVERIFY(completed.wait(20000));
    QCOMPARE(errors.count(), 0);
    // The first signal argument is the id of the operation, which ties this completion to the
    // watcher returned above.
    QCOMPARE(completed.first().at(0).toUuid(), watcher->taskId());
    const auto results = completed.first().at(1).value<LocatorTaskImpl::GeocodeResults>();
    // The answer's order; an entry that is no object is skipped, members of the wrong kind are left empty.
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0)->label(), QStringLiteral("Harbour Road"));
    QCOMPARE(results.at(0)->score(), 100.0);
    QCOMPARE(results.at(0)->displayLocation()->x(), -9.521);
    // The request asks for 3857, yet the point has 4326 with x in degrees: the requested output
    // reference is not simply stamped on the results.
    QCOMPARE(results.at(0)->displayLocation()->spatialReference()->wkid(), 4326);
    QCOMPARE(
        results.at(0)->attributes().value(QStringLiteral("city")).toString(), QStringLiteral("Westport"));
    QVERIFY(!results.at(0)->routeLocation());
    QCOMPARE(results.at(1)->score(), 66.67);
    QCOMPARE(results.at(1)->routeLocation()->y(), 53.8001);
    QVERIFY(results.at(1)->extent());
    QCOMPARE(results.at(1)->extent()->xMax(), -9.51);
    QCOMPARE(results.at(2)->label(), QStringLiteral("Harbour View"));
    QCOMPARE(results.at(2)->score(), 0.0);
    QVERIFY(!results.at(2)->displayLocation());

    const auto records = m_server->records();
    // The description request came earlier, so the last record is the geocode POST. Its path shows
    // that the operation name is appended to the locator's address.
    const QJsonObject post = records.last();
    QCOMPARE(post.value(QStringLiteral("path")).toString(), QStringLiteral("/locator/geocode"));
    QCOMPARE(
        HttpTestServer::header(post, QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    // The credential goes to the locator's own host as Basic authentication.
    QCOMPARE(HttpTestServer::header(post, QStringLiteral("Authorization")),
        QStringLiteral("Basic ") + QStringLiteral("ana:s3cret").toUtf8().toBase64());
    const QJsonObject body = QJsonDocument::fromJson(HttpTestServer::body(post)).object();
    QCOMPARE(body.value(QStringLiteral("text")).toString(), QStringLiteral("Harbour Road"));
    const QJsonObject sent = body.value(QStringLiteral("parameters")).toObject();
    QCOMPARE(sent.value(QStringLiteral("countryCode")).toString(), QStringLiteral("GB"));
    // Not set above, so 10 is the default of GeocodeParametersImpl.
    QCOMPARE(sent.value(QStringLiteral("maxResults")).toInt(), 10);
    // A missing key would read as undefined, for which isNull() is false, so the key must be
    // present with an explicit null. The same goes for searchArea below.
    QVERIFY(sent.value(QStringLiteral("minScore")).isNull());
    QCOMPARE(sent.value(QStringLiteral("categories")).toArray(), QJsonArray { QStringLiteral("Museum") });
    // The fallback is true on purpose: a missing key would then give true and fail, so the key
    // must be sent as false.
    QCOMPARE(sent.value(QStringLiteral("forStorage")).toBool(true), false);
    QCOMPARE(sent.value(QStringLiteral("preferredSearchLocation"))
                 .toObject()
                 .value(QStringLiteral("x"))
                 .toDouble(),
        -9.5);
    QCOMPARE(
        sent.value(QStringLiteral("outputSpatialReference")).toObject().value(QStringLiteral("wkid")).toInt(),
        3857);
    QVERIFY(sent.value(QStringLiteral("searchArea")).isNull());

    // The service cuts its list to maxResults: the parameters reach it.
    parameters->setMaxResults(1);
    // The spy keeps old signals, and first() below must be the answer to the second request.
    completed.clear();
    // The returned watcher is dropped here and the completion still arrives, so a caller does not
    // have to hold it.
    task->geocodeWithParameters(QStringLiteral("Harbour Road"), parameters);
    QVERIFY(completed.wait(20000));
    QCOMPARE(completed.first().at(1).value<LocatorTaskImpl::GeocodeResults>().size(), 1);
}

void TestOnlineLocator::otherOperations()
{
    auto task = loaded(m_server->url(QStringLiteral("/locator")));
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusLoaded);
    QSignalSpy errors(task.get(), &LocatorTaskImpl::errorOccurred);
    QSignalSpy geocoded(task.get(), &LocatorTaskImpl::geocodeCompleted);
    QSignalSpy reversed(task.get(), &LocatorTaskImpl::reverseGeocodeCompleted);
    QSignalSpy suggested(task.get(), &LocatorTaskImpl::suggestCompleted);

    // The number 12 is passed as an int but goes out as the string "12", as the check of the first
    // body shows.
    task->geocodeWithSearchValues(
        { { QStringLiteral("street"), QStringLiteral("Harbour Road") }, { QStringLiteral("city"), 12 } });
    QVERIFY(geocoded.wait(20000));
    // No fixture entry for these values: an empty answer, not an error.
    QVERIFY(geocoded.first().at(1).value<LocatorTaskImpl::GeocodeResults>().isEmpty());

    auto reverse = std::make_shared<ReverseGeocodeParametersImpl>();
    reverse->setMaxDistance(250);
    reverse->setFeatureTypes({ QStringLiteral("Museum") });
    task->reverseGeocodeWithParameters(
        std::make_shared<PointImpl>(-9.5205, 53.8002, SpatialReferenceImpl::wgs84()), reverse);
    QVERIFY(reversed.wait(20000));
    const auto places = reversed.first().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QCOMPARE(places.size(), 1);
    QCOMPARE(places.first()->inputLocation()->x(), -9.5205);
    QCOMPARE(places.first()->attributes().value(QStringLiteral("distance")).toDouble(), 38.2);

    // Null parameters are accepted and stand for the defaults: the sent body has a maxResults of
    // 5.
    task->suggest(QStringLiteral("muse"), nullptr);
    QVERIFY(suggested.wait(20000));
    const auto suggestions = suggested.first().at(1).value<LocatorTaskImpl::SuggestResults>();
    QCOMPARE(suggestions.size(), 2); // one without a label is dropped
    QCOMPARE(suggestions.at(0)->label(), QStringLiteral("Museum"));
    QVERIFY(suggestions.at(0)->isCollection());
    QCOMPARE(suggestions.at(1)->key(), QStringLiteral("museum-key"));
    QVERIFY(!suggestions.at(1)->isCollection());

    // The spy still holds the empty answer to the search values, which first() would otherwise
    // return.
    geocoded.clear();
    // The suggestion's key is what identifies it to the service: "museum-key" goes out as the
    // member "suggestion" in the last body.
    task->geocodeWithSuggestResult(suggestions.at(1));
    QVERIFY(geocoded.wait(20000));
    const auto museum = geocoded.first().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QCOMPARE(museum.size(), 1);
    QCOMPARE(museum.first()->label(), QStringLiteral("Westport Museum"));
    QCOMPARE(errors.count(), 0);

    // Each operation was awaited before the next began, so the order is fixed: 0 is the search
    // values, 1 the reverse geocode, 2 the suggest and 3 the geocode from a suggestion.
    const auto bodies = posted();
    QCOMPARE(bodies.size(), 4);
    QCOMPARE(bodies.at(0).value(QStringLiteral("values")).toObject(),
        (QJsonObject { { QStringLiteral("street"), QStringLiteral("Harbour Road") },
            { QStringLiteral("city"), QStringLiteral("12") } }));
    const QJsonObject reverseSent = bodies.at(1);
    QCOMPARE(reverseSent.value(QStringLiteral("location")).toObject().value(QStringLiteral("y")).toDouble(),
        53.8002);
    const QJsonObject reverseParameters = reverseSent.value(QStringLiteral("parameters")).toObject();
    QCOMPARE(reverseParameters.value(QStringLiteral("maxDistance")).toDouble(), 250.0);
    // Only maxDistance and featureTypes were set, so 1 is the reverse geocode default, unlike the
    // 10 of a plain geocode.
    QCOMPARE(reverseParameters.value(QStringLiteral("maxResults")).toInt(), 1);
    QCOMPARE(reverseParameters.value(QStringLiteral("featureTypes")).toArray(),
        QJsonArray { QStringLiteral("Museum") });
    QCOMPARE(bodies.at(2).value(QStringLiteral("text")).toString(), QStringLiteral("muse"));
    QCOMPARE(bodies.at(2)
                 .value(QStringLiteral("parameters"))
                 .toObject()
                 .value(QStringLiteral("maxResults"))
                 .toInt(),
        5);
    QCOMPARE(bodies.at(3).value(QStringLiteral("suggestion")).toString(), QStringLiteral("museum-key"));
}

void TestOnlineLocator::failedAnswers_data()
{
    // The search text doubles as an instruction to the service: "status:500" makes it answer with
    // that status. The column "named" is a fragment that the error message must contain.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("status 500") << QStringLiteral("status:500") << QStringLiteral("HTTP 500");
    QTest::newRow("status 404") << QStringLiteral("status:404") << QStringLiteral("HTTP 404");
    QTest::newRow("invalid JSON") << QStringLiteral("badjson") << QStringLiteral("not valid JSON");
}

void TestOnlineLocator::failedAnswers()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    auto task = loaded(m_server->url(QStringLiteral("/locator")));
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusLoaded);
    // The error first, then the empty completion of the same operation.
    QStringList order;
    QString message;
    // All three slots append to the one list, which shows the order across different signals;
    // separate spies would give only a count for each.
    connect(task.get(), &LocatorTaskImpl::errorOccurred, this, [&](const std::shared_ptr<ErrorImpl> &error) {
        order << QStringLiteral("error");
        message = error->message();
    });
    connect(task.get(), &LocatorTaskImpl::geocodeCompleted, this,
        [&](const QUuid &, const LocatorTaskImpl::GeocodeResults &results) {
            order << (results.isEmpty() ? QStringLiteral("empty") : QStringLiteral("results"));
        });
    connect(task.get(), &LocatorTaskImpl::suggestCompleted, this,
        [&](const QUuid &, const LocatorTaskImpl::SuggestResults &results) {
            order << (results.isEmpty() ? QStringLiteral("empty") : QStringLiteral("suggestions"));
        });
    task->geocode(text);
    // Waits for two entries, since the operation is over only when the completion has followed the
    // error.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 20000);
    QCOMPARE(order, (QStringList { QStringLiteral("error"), QStringLiteral("empty") }));
    QVERIFY2(message.contains(named), qPrintable(message));
    // A failed operation leaves the task loaded, which the suggest call below relies on.
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusLoaded);

    // Emptied so that the suggest call has to produce its own pair of error and empty completion.
    order.clear();
    task->suggest(text, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 20000);
    QCOMPARE(order, (QStringList { QStringLiteral("error"), QStringLiteral("empty") }));
}

void TestOnlineLocator::failsToLoad_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named");
    QTest::newRow("status 500") << QStringLiteral("/status/500") << QStringLiteral("HTTP 500");
    QTest::newRow("invalid JSON") << QStringLiteral("/badjson") << QStringLiteral("not valid JSON");
    // The request itself succeeds with a body of zero bytes; the load fails because that is not a
    // JSON document.
    QTest::newRow("empty answer") << QStringLiteral("/large?size=0") << QStringLiteral("not valid JSON");
    // The empty path selects the branch in failsToLoad() that builds an address with no listener.
    QTest::newRow("unreachable") << QString() << QStringLiteral("failed");
}

void TestOnlineLocator::failsToLoad()
{
    QFETCH(QString, path);
    QFETCH(QString, named);
    QUrl url;
    if (path.isEmpty()) {
        // A port nothing listens on any more.
        QTcpServer closed;
        // With no port given, the system picks a free one. The port has to be read while the
        // server listens; the server is destroyed at the end of this block, before the load
        // begins, so the connection finds nobody there.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/locator").arg(closed.serverPort()));
    } else {
        url = m_server->url(path);
    }
    auto task = loaded(url);
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    QVERIFY(task->loadError());
    QVERIFY2(task->loadError()->message().contains(named), qPrintable(task->loadError()->message()));
    // A failed load leaves no half-filled description behind.
    QVERIFY(!task->locatorInfo());
}

void TestOnlineLocator::cancelDropsAnswer()
{
    auto task = loaded(m_server->url(QStringLiteral("/locator")));
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusLoaded);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::geocodeCompleted);
    auto watcher = task->geocode(QStringLiteral("Harbour Road"));
    // No event loop runs between the geocode call and the cancel, so the answer cannot have been
    // handled yet when the task is cancelled.
    QSignalSpy ended(watcher.get(), &TaskWatcherImpl::taskCompleted);
    QVERIFY(task->cancelTask(watcher->taskId()));
    // Checked without waiting: cancelTask() makes the watcher emit taskCompleted before it
    // returns.
    QCOMPARE(ended.count(), 1);
    // The id is no longer known after the first cancel, so a second one reports false.
    QVERIFY(!task->cancelTask(watcher->taskId()));
    // A later operation completes; the cancelled one never does.
    auto later = task->geocode(QStringLiteral("Harbour Road Westport"));
    QVERIFY(completed.wait(20000));
    // Delivers events that are still queued, so that a late completion of the cancelled operation
    // would show up in the count below.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().at(0).toUuid(), later->taskId());
}

void TestOnlineLocator::cancelledLoadRetries()
{
    // A cancelled load ends FailedToLoad; the task then takes a new URL and loads again.
    auto task = std::make_shared<LocatorTaskImpl>(m_server->url(QStringLiteral("/status/503")));
    task->load();
    task->cancelLoad();
    QTRY_COMPARE_WITH_TIMEOUT(task->loadStatus(), LoadStatus::LoadStatusFailedToLoad, 20000);
    // A new address is accepted while the load has failed, but refused once the task is loaded, as
    // the last check shows.
    QVERIFY(task->setUrl(m_server->url(QStringLiteral("/locator"))));
    // The retry uses the new address: the name checked below comes from the description at
    // /locator.
    task->retryLoad();
    QTRY_COMPARE_WITH_TIMEOUT(task->loadStatus(), LoadStatus::LoadStatusLoaded, 20000);
    QCOMPARE(task->locatorInfo()->name(), QStringLiteral("Coast service"));
    QVERIFY(!task->setUrl(m_server->url(QStringLiteral("/other"))));
}

// Supplies a main() with a QCoreApplication, whose event loop the waits need, and no GUI. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOnlineLocator)
#include "tst_onlinelocator.moc"
