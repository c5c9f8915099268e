// The cloud build client against a service this test runs on 127.0.0.1: the item status query, the
// builds in progress, an empty answer, a dropped connection and the repeat while builds run.
#include "CloudService.h"
#include "PallbuildTypes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// Every test runs its own local service and creates its own liaison object, while the QML engine
// is shared. Requests are therefore counted per service and start from zero in each test.
class tst_CloudMake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statusQuery();
    void noBuilds();
    void droppedConnection();
    void requeryWhileBuildsRun();
    void storedServiceUrlWins_data();
    void storedServiceUrlWins();

private:
    QObject *liaison(CloudService &service, bool autoRequery = false);
    QQmlEngine m_engine;
};

// One build with two platforms, of which only android is still running. A correct client reports a
// single entry for it and leaves the finished ios out.
static const char runningAnswer[] = R"([{"appBuildId": 42, "statusInfo": {
    "android": {"status": "started", "progress": 0.3, "estimatedTimeRemaining": 90000},
    "ios": {"status": "success", "progress": 1}}}])";

// The types have to be known to the QML engine before the first component that imports them is
// created.
void tst_CloudMake::initTestCase()
{
    registerPallbuildTypes();
}

// Creates the client from the tool's resources and points it at the service, or returns null after
// printing the QML errors. The service must listen first, since its port goes into the base URL.
QObject *tst_CloudMake::liaison(CloudService &service, bool autoRequery)
{
    if (!service.isListening())
        service.listen(QHostAddress::LocalHost);
    QQmlComponent component(&m_engine, QUrl("qrc:/qml/CloudMakeApiLiaison.qml"));
    QObject *object = component.create();
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    object->setParent(this);
    // The liaison reads only the token of its portal.
    object->setProperty("portal", QVariantMap { { "token", "to&ken" } });
    object->setProperty("baseUrl", QString("http://127.0.0.1:%1/3.0/api").arg(service.serverPort()));
    object->setProperty("autoRequery", autoRequery);
    // Repeats come after 50 ms, so the tests with several queries end quickly.
    object->setProperty("autoRequeryInterval", 50);
    return object;
}

void tst_CloudMake::statusQuery()
{
    CloudService service;
    service.answers << runningAnswer;
    QObject *object = liaison(service);
    QVERIFY(object);
    // The signal is declared in QML and has no C++ member to point to, hence the string form. The
    // spy has to exist before the call, or an early signal would be missed.
    QSignalSpy builds(object, SIGNAL(buildsInProgress(QVariant)));
    QMetaObject::invokeMethod(object, "getBuildStatusByItemId", Q_ARG(QVariant, "item 1"));
    // The flag must be set by the call itself, before the event loop has handled any answer.
    QVERIFY(object->property("busy").toBool());
    QVERIFY(builds.wait(10000));
    QCOMPARE(object->property("busy").toBool(), false);

    QCOMPARE(service.requests.size(), 1);
    QCOMPARE(service.requests.first().method, QString("GET"));
    const QUrl url = service.requests.first().url;
    QCOMPARE(url.path(), QString("/3.0/api/status"));
    const QUrlQuery query(url);
    // The token holds an ampersand on purpose: sent unescaped, it would end the value early and
    // the service would read just "to".
    QCOMPARE(query.queryItemValue("token", QUrl::FullyDecoded), QString("to&ken"));
    QCOMPARE(query.queryItemValue("itemId", QUrl::FullyDecoded), QString("item 1"));
    QCOMPARE(query.queryItemValue("f"), QString("pjson"));

    QVariant list = builds.first().first();
    // An array made in JavaScript can arrive wrapped in a QJSValue, from which toList() would give
    // an empty list, so it is unwrapped first.
    if (list.userType() == qMetaTypeId<QJSValue>())
        list = list.value<QJSValue>().toVariant();
    const QVariantList running = list.toList();
    QCOMPARE(running.size(), 1);
    QCOMPARE(running.first().toMap().value("platform").toString(), QString("android"));
    QCOMPARE(running.first().toMap().value("buildId").toInt(), 42);
}

void tst_CloudMake::noBuilds()
{
    CloudService service;
    service.answers << "[]";
    // Repeating is switched on here to show that an empty answer ends it: no further query may be
    // pending once the signal has come.
    QObject *object = liaison(service, true);
    QVERIFY(object);
    QSignalSpy none(object, SIGNAL(noBuildsInProgress()));
    QSignalSpy builds(object, SIGNAL(buildsInProgress(QVariant)));
    QMetaObject::invokeMethod(object, "getBuildStatusByItemId", Q_ARG(QVariant, "item"));
    QVERIFY(none.wait(10000));
    QCOMPARE(builds.count(), 0);
    QCOMPARE(object->property("requerying").toBool(), false);
}

void tst_CloudMake::droppedConnection()
{
    CloudService service;
    service.answers << "drop";
    QObject *object = liaison(service, true);
    QVERIFY(object);
    QSignalSpy errors(object, SIGNAL(requestError(QVariant)));
    QMetaObject::invokeMethod(object, "getBuildStatusByItemId", Q_ARG(QVariant, "item"));
    QVERIFY(errors.wait(10000));
    QVariant error = errors.first().first();
    if (error.userType() == qMetaTypeId<QJSValue>())
        error = error.value<QJSValue>().toVariant();
    // The exact code and text depend on the network layer, so the test asks just for a code other
    // than 0 and some message.
    QVERIFY(error.toMap().value("errorCode").toInt() != 0);
    QVERIFY(!error.toMap().value("errorMessage").toString().isEmpty());
    QCOMPARE(object->property("requerying").toBool(), false);
    QVERIFY(object->property("busy").toBool());
}

void tst_CloudMake::requeryWhileBuildsRun()
{
    CloudService service;
    // Three answers for three queries: the first two report a running build and cause a repeat,
    // the empty third stops it. That makes two buildsInProgress signals and three requests.
    service.answers << runningAnswer << runningAnswer << "[]";
    QObject *object = liaison(service, true);
    QVERIFY(object);
    QSignalSpy none(object, SIGNAL(noBuildsInProgress()));
    QSignalSpy builds(object, SIGNAL(buildsInProgress(QVariant)));
    QMetaObject::invokeMethod(object, "getBuildStatusByItemId", Q_ARG(QVariant, "item"));
    QVERIFY(none.wait(10000));
    QCOMPARE(builds.count(), 2);
    QCOMPARE(service.requests.size(), 3);
    QCOMPARE(object->property("requerying").toBool(), false);
}

// The stored service URL reaches the service whether or not the window hands in a base, and wins over
// one it does.
void tst_CloudMake::storedServiceUrlWins_data()
{
    QTest::addColumn<bool>("baseGiven");
    QTest::newRow("no base handed in") << false;
    QTest::newRow("another base handed in") << true;
}

// Two services listen at once and both could answer, so a query sent to the wrong base shows up as
// a request there.
void tst_CloudMake::storedServiceUrlWins()
{
    QFETCH(bool, baseGiven);
    CloudService stored;
    stored.answers << "[]";
    QVERIFY(stored.listen(QHostAddress::LocalHost));
    CloudService given;
    given.answers << "[]";
    QObject *object = liaison(given);
    QVERIFY(object);
    if (!baseGiven)
        object->setProperty("baseUrl", QString());
    // The setting is written through the tool's own QML settings object, so it lands in the store
    // that the client reads.
    QQmlComponent settings(&m_engine);
    settings.setData(
        "import QtQml 2.15\nimport Terrik.Corvala 1.0\nQtObject {\n"
        "function store(url) { if (url) Corvala.settings.setValue(\"CloudMake/serviceUrl\", url);"
        " else Corvala.settings.remove(\"CloudMake/serviceUrl\") } }",
        QUrl("qrc:/qml/Store.qml"));
    QScopedPointer<QObject> store(settings.create());
    QVERIFY2(store, qPrintable(settings.errorString()));
    QMetaObject::invokeMethod(store.data(), "store", Q_ARG(QVariant, stored.baseUrl()));
    QSignalSpy none(object, SIGNAL(noBuildsInProgress()));
    QMetaObject::invokeMethod(object, "getBuildStatusByItemId", Q_ARG(QVariant, "item 2"));
    // The result is kept and the setting removed before any check, because a failing QVERIFY
    // leaves the function at once and the stored URL would then reach the next row.
    const bool answered = none.wait(10000);
    QMetaObject::invokeMethod(store.data(), "store", Q_ARG(QVariant, QString()));
    QVERIFY(answered);
    QCOMPARE(stored.requests.size(), 1);
    // The path has no "3.0", which the base set by liaison() would have added.
    QCOMPARE(stored.requests.first().url.path(), QString("/api/status"));
    QCOMPARE(given.requests.size(), 0);
}

QTEST_MAIN(tst_CloudMake)
#include "tst_cloudmake.moc"
