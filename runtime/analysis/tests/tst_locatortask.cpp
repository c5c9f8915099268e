/*
 * Tests the QML LocatorTask: geocoding, reverse geocoding, suggestions, parameters, and which
 * settings may still change after loading. initTestCase builds a small SQLite locator in a
 * temporary folder, and the tests that need a local locator read that one file, each through a new
 * QML engine. loadedTask gives a task that has been asked to load; tests that need more QML around
 * the task declare it themselves. Operations finish through the event loop, so a test starts one,
 * checks the immediate state, then polls a status property or waits on a signal spy before it
 * reads results. The online case talks to a local HTTP server instead.
 */
#include "HttpTestServer.h"
#include "QmlEnums.h"
#include "QmlGeocodeParameters.h"
#include "QmlPoint.h"
#include "QmlSuggestResult.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using TaskStatus = QmlEnums::TaskStatus;

namespace {

// A locator file made with the sqlite3 program; the error text of the program, empty on success.
QString makeLocator(const QString &path)
{
    // Later tests count on the contents of the five rows. Rows 1, 2 and 5 hold the word Harbour,
    // so a search for Harbour Road gives three results, with row 2, whose label is the exact text,
    // in front. Rows 4 and 5 have the category Museum and the others have none. Changing a label,
    // a category or an id here changes the expected orders and counts below.
    QProcess process;
    // The path and the SQL go as separate arguments, without a shell, so the quotes inside the SQL
    // need no further escaping. With -bail the program stops at the first statement that fails.
    process.start(QStringLiteral("sqlite3"),
        { QStringLiteral("-bail"), path,
            QStringLiteral(
                "CREATE TABLE addresses(id INTEGER PRIMARY KEY, label TEXT NOT NULL, house TEXT, street TEXT,"
                " city TEXT, region TEXT, postal TEXT, country TEXT, category TEXT, x REAL NOT NULL, y REAL "
                "NOT NULL);"
                "INSERT INTO addresses VALUES (1, '12 Harbour Road Westport', '12', 'Harbour Road', "
                "'Westport', 'C',"
                " 'W1', 'GB', NULL, -9.52, 53.8), (2, 'Harbour Road', NULL, 'Harbour Road', 'Westport', 'C', "
                "'W1',"
                " 'GB', NULL, -9.521, 53.801), (3, '4 Mill Street Westport', '4', 'Mill Street', 'Westport', "
                "'C',"
                " 'W1', 'GB', NULL, -9.515, 53.799), (4, 'Westport Museum', '1', 'Quay Lane', 'Westport', "
                "'C',"
                " 'W1', 'GB', 'Museum', -9.53, 53.802), (5, 'Harbour Museum', '2', 'Quay Lane', 'Westport',"
                " 'C', 'W1', 'GB', 'Museum', -9.531, 53.803);") });
    // waitForFinished also returns false when the program could not be started. A machine without
    // sqlite3 therefore gets this text, and not an empty one that would read as success.
    if (!process.waitForFinished(30000))
        return QStringLiteral("sqlite3 did not finish");
    // The statements print nothing when they succeed, so the text left on standard error is the
    // reason of a failure. Trimming lets the caller compare it with an empty string.
    return QString::fromUtf8(process.readAllStandardError()).trimmed();
}

// The elements of a list property, as QML reads them.
QList<QObject *> listed(QObject *object, const char *property)
{
    // An object that is null, or a property that is no list, gives an invalid reference whose
    // count is 0, so the result is then an empty list and not a crash.
    QList<QObject *> elements;
    QQmlListReference list(object, property);
    // Elements are fetched one by one through the property's own accessor. For geocodeResults this
    // makes new wrapper objects on each call, so pointers from two calls must not be compared to
    // tell whether the results are the same.
    for (int i = 0; i < list.count(); ++i)
        elements.append(list.at(i));
    return elements;
}

} // namespace

// QTest runs the private slots in the order of their declaration, with initTestCase before the
// tests. A slot whose name ends in _data fills the table of rows for the slot of the same name
// without the ending. loadedTask is no slot, so it is not run as a test.
class TestLocatorTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void notCreatable_data();
    void notCreatable();
    void requestConfigurationFrom1001();
    void geocodesOneAtATime();
    void reverseGeocodes();
    void refusesUrlAfterLoading();
    void failedOperationEndsErrored();
    void parameters();
    void parameterGeometries();
    void credentialAndRequestConfiguration();
    void suggestions();
    void onlineLocator();

private:
    QObject *loadedTask(QQmlEngine &engine);

    // Removes the folder and the files in it when the test object is destroyed, so the locator
    // exists for the whole run.
    QTemporaryDir m_folder;
    // The file name matters: refusesUrlAfterLoading expects the locator's name to be "westport",
    // the base name of this file.
    QString m_path;
};

// A failed check here makes QTest leave out the test functions, so they can take the file for
// granted. Comparing with an empty QString, and not just testing for emptiness, makes a failure
// print the text from sqlite3.
void TestLocatorTask::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_path = m_folder.filePath(QStringLiteral("westport.sqlite"));
    QCOMPARE(makeLocator(m_path), QString());
}

// Makes a task over the shared file, asks it to load and runs the event loop until loadStatus is 0
// or ten seconds have passed. The caller owns the object returned. Null means that the QML could
// not be created; a task that did not load in time is still returned, with a warning, and the
// caller's first check on results then fails.
QObject *TestLocatorTask::loadedTask(QQmlEngine &engine)
{
    QString errors;
    QObject *task = TestQml::create(engine,
        QByteArrayLiteral("import Qelvo.TerrikRuntime 100.0\nLocatorTask { url: \"")
            + QUrl::fromLocalFile(m_path).toEncoded() + QByteArrayLiteral("\" }"),
        &errors);
    // The QML errors are printed here because the caller sees no more than a null pointer.
    if (!task) {
        qWarning() << errors;
        return nullptr;
    }
    QMetaObject::invokeMethod(task, "load");
    // qWaitFor keeps processing events while it polls the condition. A plain sleep would block the
    // thread, and an answer delivered through the event loop could not arrive.
    if (!QTest::qWaitFor([task]() { return task->property("loadStatus").toInt() == 0; }, 10000))
        qWarning() << "not loaded";
    return task;
}

// One row per type name, so that each type passes or fails under its own name.
void TestLocatorTask::notCreatable_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type :
        { "GeocodeResult", "SuggestResult", "LocatorInfo", "LocatorAttribute", "SuggestListModel" })
        QTest::newRow(type) << QString::fromLatin1(type);
}

// These types have names in QML but refuse to be declared there. Creation must give null, and the
// error must be the text that names the type: any other QML error, such as a misspelt import,
// would also give null.
void TestLocatorTask::notCreatable()
{
    QFETCH(QString, type);
    auto engine = TestQml::newEngine();
    QString errors;
    QObject *object
        = TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.0\n" + type.toLatin1() + " {}", &errors);
    QVERIFY(!object);
    QVERIFY2(
        errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(type)), qPrintable(errors));
}

// The same body is tried under two import versions. Under 100.0 the property is unknown, and the
// error must name it; under 100.1 the object is created, with null as an accepted value.
void TestLocatorTask::requestConfigurationFrom1001()
{
    auto engine = TestQml::newEngine();
    QString errors;
    const QByteArray body = "LocatorTask { requestConfiguration: null }";
    QVERIFY(!TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.0\n" + body, &errors));
    QVERIFY2(errors.contains(QLatin1String("requestConfiguration")), qPrintable(errors));
    std::unique_ptr<QObject> task(
        TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.1\n" + body, &errors));
    QVERIFY2(task, qPrintable(errors));
}

// Follows one task through a start, a refused second start, a completion and a cancellation. The
// status spy lives through the whole sequence, so its counts add up: 1 after the start, still 1
// after the refusal, 2 after the completion, 3 after the next start and 4 after the cancellation.
void TestLocatorTask::geocodesOneAtATime()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> task(loadedTask(*engine));
    QVERIFY(task);
    QSignalSpy status(task.get(), SIGNAL(geocodeStatusChanged()));
    QString first;
    // The call runs directly and returns the id of the new operation. No events have been
    // processed when the next checks run, so they prove that the status turns to InProgress within
    // the call itself.
    QVERIFY(QMetaObject::invokeMethod(
        task.get(), "geocode", Q_RETURN_ARG(QString, first), Q_ARG(QString, "Harbour Road")));
    QVERIFY(!QUuid(first).isNull());
    QCOMPARE(task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusInProgress));
    QCOMPARE(status.count(), 1);

    // A second one in the same turn is refused and changes nothing.
    QString second;
    QMetaObject::invokeMethod(task.get(), "geocode", Q_RETURN_ARG(QString, second), Q_ARG(QString, "Mill"));
    // The null UUID in its text form is the answer of a call that started nothing. Callers tell a
    // refusal by this id, and the reason is in the error property.
    QCOMPARE(second, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QObject *error = task->property("error").value<QObject *>();
    QVERIFY(error);
    QCOMPARE(error->property("message").toString(),
        QStringLiteral(
            "There is a geocode operation currently in progress.Please try again after the current "
            "operation completes."));
    QCOMPARE(status.count(), 1);
    QString reverse;
    // Here too nothing may start: there is no point to look for, and a geocode is still running.
    // The null id shows it.
    QMetaObject::invokeMethod(task.get(), "reverseGeocode", Q_RETURN_ARG(QString, reverse),
        Q_ARG(QmlPoint *, static_cast<QmlPoint *>(nullptr)));
    QCOMPARE(reverse, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));

    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    const QList<QObject *> results = listed(task.get(), "geocodeResults");
    // Rows 2, 1 and 5 share at least one word with the text. Rows 3 and 4 share none and are left
    // out.
    QCOMPARE(results.size(), 3);
    QObject *best = results.first();
    QCOMPARE(best->property("label").toString(), QStringLiteral("Harbour Road"));
    QCOMPARE(best->property("score").toDouble(), 100.0);
    // The score is turned into a whole number of hundredths, 66.67 into 6667, so the comparison
    // does not depend on the further digits of a repeating fraction.
    QCOMPARE(qRound(results.at(1)->property("score").toDouble() * 100), 6667);
    // A new wrapper on every element read, over the same result.
    QVERIFY(listed(task.get(), "geocodeResults").first() != best);
    QCOMPARE(listed(task.get(), "geocodeResults").first()->property("label"), best->property("label"));
    QQmlListReference resultList(task.get(), "geocodeResults");
    // With three elements the valid indexes are 0 to 2. One past either end must answer null, as
    // QML code may ask for such an index.
    QVERIFY(!resultList.at(3));
    QVERIFY(!resultList.at(-1));
    // The list is read-only to QML: a script can neither add results nor clear them.
    QVERIFY(!resultList.canAppend());
    QVERIFY(!resultList.canClear());

    // Cancelling the running one: ready again, the previous results kept; an unknown id is no task.
    QString third;
    QMetaObject::invokeMethod(task.get(), "geocode", Q_RETURN_ARG(QString, third), Q_ARG(QString, "Mill"));
    bool cancelled = false;
    // The cancellation comes in the same turn as the start, before any event is processed, so the
    // operation cannot have completed first. The status is Ready as soon as the call returns.
    QMetaObject::invokeMethod(task.get(), "cancelTask", Q_RETURN_ARG(bool, cancelled), Q_ARG(QString, third));
    QVERIFY(cancelled);
    QCOMPARE(task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusReady));
    QCOMPARE(status.count(), 4); // started, completed, started, cancelled
    QCOMPARE(listed(task.get(), "geocodeResults").size(), 3);
    QMetaObject::invokeMethod(task.get(), "cancelTask", Q_RETURN_ARG(bool, cancelled),
        Q_ARG(QString, QUuid::createUuid().toString()));
    QVERIFY(!cancelled);
}

// The point has to be made with a spatial reference, so the QML text carries a function that
// builds it and starts the operation. The x of -1059193.82 m is longitude -9.5149 (divide by
// 111319.49), one ten-thousandth of a degree from row 3 at -9.515, so that row must be the answer,
// at a distance that is small but not zero.
void TestLocatorTask::reverseGeocodes()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {\n"
                          " property var task: LocatorTask { url: \"")
            + QUrl::fromLocalFile(m_path).toEncoded()
            + QByteArrayLiteral(
                "\" }\n property var status: task.geocodeStatus\n"
                " function go() { return task.reverseGeocode(TerrikRuntimeEnvironment.createObject("
                "\"Point\", {x: -1059193.82, y: 7132161.98, spatialReference: "
                "TerrikRuntimeEnvironment.createObject(\"SpatialReference\", {wkid: 3857})})); }\n"
                "}"),
        &errors));
    QVERIFY2(root, qPrintable(errors));
    QObject *task = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(task, "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 10000);
    QVariant id;
    // A QML function without declared types takes and returns QVariant when it is called from C++,
    // so the id arrives as one and is turned to text afterwards.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "go", Q_RETURN_ARG(QVariant, id)));
    QVERIFY(!QUuid(id.toString()).isNull());
    // Reverse geocoding shares the one geocode status.
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    const QList<QObject *> results = listed(task, "geocodeResults");
    QCOMPARE(results.size(), 1);
    QObject *result = results.first();
    QCOMPARE(result->property("label").toString(), QStringLiteral("4 Mill Street Westport"));
    // The result keeps the point that was asked about beside the address found, and the attributes
    // carry the distance between them.
    QVERIFY(result->property("inputLocation").value<QObject *>());
    QVERIFY(result->property("attributes").toMap().value(QStringLiteral("distance")).toDouble() > 0);
}

// Before the refusal is tried, the description of the loaded locator is read, which shows that the
// load took effect. The refused write must leave three traces: no signal, the old url, and an
// error on the task.
void TestLocatorTask::refusesUrlAfterLoading()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> task(loadedTask(*engine));
    QVERIFY(task);
    QObject *info = task->property("locatorInfo").value<QObject *>();
    QVERIFY(info);
    QCOMPARE(info->property("name").toString(), QStringLiteral("westport"));
    bool street = false;
    for (QObject *object : listed(info, "searchAttributes")) {
        // Once a match is found the flag stays true, so the place of the attribute in the list
        // does not matter. Name and type have to match on the same attribute.
        street = street
            || (object->property("name").toString() == QLatin1String("street")
                && object->property("type").toInt() == 10);
    }
    QVERIFY(street);
    QSignalSpy urlChanged(task.get(), SIGNAL(urlChanged()));
    // setProperty gives no sign of the refusal. It shows in the signal count, the url read back
    // and the error.
    task->setProperty("url", QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("other.sqlite"))));
    QCOMPARE(urlChanged.count(), 0);
    QCOMPARE(task->property("url").toUrl(), QUrl::fromLocalFile(m_path));
    QObject *error = task->property("error").value<QObject *>();
    QVERIFY(error);
    QCOMPARE(error->property("message").toString(),
        QStringLiteral("Cannot change the geocoding url after the task is loaded"));
}

// Two operations that both end with no results but differ in status. A task without a url fails
// and must end Errored; a loaded task that merely finds nothing must end Completed. Code that
// looks at the result list alone could not tell them apart.
void TestLocatorTask::failedOperationEndsErrored()
{
    // Not loaded: the core reports the failure, then completes empty; that is no success.
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> task(
        TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.0\nLocatorTask {}"));
    QVERIFY(task);
    QString id;
    QMetaObject::invokeMethod(task.get(), "geocode", Q_RETURN_ARG(QString, id), Q_ARG(QString, "Harbour"));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusErrored), 10000);
    QVERIFY(task->property("error").value<QObject *>());

    // Loaded, an empty result without an error stays Completed.
    std::unique_ptr<QObject> loaded(loadedTask(*engine));
    QVERIFY(loaded);
    // None of the words of this text occurs in a label, so the search succeeds with nothing to
    // show.
    QMetaObject::invokeMethod(
        loaded.get(), "geocode", Q_RETURN_ARG(QString, id), Q_ARG(QString, "nowhere at all"));
    QTRY_COMPARE_WITH_TIMEOUT(
        loaded->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QVERIFY(listed(loaded.get(), "geocodeResults").isEmpty());
}

// Counts signals inside QML, then runs the changed parameters. In the function change, minScore is
// set to NaN twice and then to 50. NaN never equals itself, so each write counts as a change and
// the total is 3. The country code and the category list are each written twice with equal values
// and give one signal each.
void TestLocatorTask::parameters()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {\n"
                          " property int minScoreSignals: 0\n property int countrySignals: 0\n"
                          " property int categorySignals: 0\n"
                          " property var parameters: GeocodeParameters {\n"
                          "  onMinScoreChanged: minScoreSignals++\n  onCountryCodeChanged: countrySignals++\n"
                          "  onCategoriesChanged: categorySignals++\n }\n"
                          " property var task: LocatorTask { url: \"")
            + QUrl::fromLocalFile(m_path).toEncoded()
            + QByteArrayLiteral("\" }\n"
                                " function change() {\n"
                                "  parameters.minScore = NaN; parameters.minScore = NaN;\n"
                                "  parameters.countryCode = 'GB'; parameters.countryCode = 'GB';\n"
                                "  parameters.categories = ['a', 'b']; parameters.categories = ['a', 'b'];\n"
                                "  parameters.minScore = 50; parameters.maxResults = 1;\n"
                                "  return task.geocodeWithParameters('Harbour Road', parameters);\n }\n}"),
        &errors));
    QVERIFY2(root, qPrintable(errors));
    QObject *parameters = root->property("parameters").value<QObject *>();
    // The core's defaults.
    QCOMPARE(parameters->property("maxResults").toInt(), 10);
    // The defaults must be read before change is called, because that function overwrites minScore
    // with 50 and maxResults with 1.
    QCOMPARE(parameters->property("minScore").toDouble(), 0.0);
    QObject *task = root->property("task").value<QObject *>();
    QMetaObject::invokeMethod(task, "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 10000);
    QVariant id;
    QVERIFY(QMetaObject::invokeMethod(root.get(), "change", Q_RETURN_ARG(QVariant, id)));
    QCOMPARE(root->property("minScoreSignals").toInt(), 3);
    QCOMPARE(root->property("countrySignals").toInt(), 1);
    QCOMPARE(root->property("categorySignals").toInt(), 1);
    // Categories "a", "b" match no row: the filter applies.
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QVERIFY(listed(task, "geocodeResults").isEmpty());
    // With the filter emptied the same text finds rows again. It matches three rows in
    // geocodesOneAtATime; here maxResults, still 1 from the function change, leaves one.
    parameters->setProperty("categories", QStringList());
    // The id of the operation is of no interest, so the string that held the QML errors takes it.
    // The pointer is cast because the type named in Q_ARG has to match the parameter type of the
    // method.
    QMetaObject::invokeMethod(task, "geocodeWithParameters", Q_RETURN_ARG(QString, errors),
        Q_ARG(QString, QStringLiteral("Harbour Road")),
        Q_ARG(QmlGeocodeParameters *, qobject_cast<QmlGeocodeParameters *>(parameters)));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(listed(task, "geocodeResults").size(), 1, 10000);
}

// Children declared without a property name go to the property that suits their type: an Envelope
// becomes the search area, a Point the preferred location and a SpatialReference the output
// reference. Three parameter types are checked for this, along with the defaults of two of them.
void TestLocatorTask::parameterGeometries()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {\n"
        " property int pointSignals: 0\n property int areaSignals: 0\n"
        " property var declared: GeocodeParameters {\n"
        "  Envelope { xMin: -10; yMin: 53; xMax: -9; yMax: 54 }\n"
        "  Point { x: -9.5; y: 53.8 }\n"
        "  SpatialReference { wkid: 3857 }\n }\n"
        " property var assigned: GeocodeParameters {\n"
        "  onPreferredSearchLocationChanged: pointSignals++\n  onSearchAreaChanged: areaSignals++\n }\n"
        " property var reverse: ReverseGeocodeParameters { SpatialReference { wkid: 3857 } }\n"
        " property var suggest: SuggestParameters { Point { x: 1; y: 2 } Envelope { xMin: 0; yMin: 0; xMax: "
        "1; "
        "yMax: 1 } }\n"
        " property var point: Point { x: 1; y: 2 }\n"
        " function assign() { assigned.preferredSearchLocation = point; assigned.preferredSearchLocation = "
        "point;"
        " assigned.searchArea = null; }\n"
        "}",
        &errors));
    QVERIFY2(root, qPrintable(errors));
    QObject *declared = root->property("declared").value<QObject *>();
    QObject *area = declared->property("searchArea").value<QObject *>();
    QVERIFY(area);
    // The search area can hold more than one kind of geometry, so the object is asked for its type
    // before its xMax is trusted as an envelope's.
    QCOMPARE(area->property("objectType").toString(), QStringLiteral("Envelope"));
    QCOMPARE(area->property("xMax").toDouble(), -9.0);
    QObject *preferred = declared->property("preferredSearchLocation").value<QObject *>();
    QVERIFY(preferred);
    QCOMPARE(preferred->property("y").toDouble(), 53.8);
    // A new point on every read.
    QVERIFY(declared->property("preferredSearchLocation").value<QObject *>() != preferred);
    QObject *output = declared->property("outputSpatialReference").value<QObject *>();
    QVERIFY(output);
    QCOMPARE(output->property("wkid").toInt(), 3857);
    QObject *reverse = root->property("reverse").value<QObject *>();
    QCOMPARE(reverse->property("outputSpatialReference").value<QObject *>()->property("wkid").toInt(), 3857);
    QCOMPARE(reverse->property("maxResults").toInt(), 1);
    QObject *suggest = root->property("suggest").value<QObject *>();
    QCOMPARE(suggest->property("preferredSearchLocation").value<QObject *>()->property("x").toDouble(), 1.0);
    QCOMPARE(suggest->property("searchArea").value<QObject *>()->property("objectType").toString(),
        QStringLiteral("Envelope"));
    QCOMPARE(suggest->property("maxResults").toInt(), 5);

    // The same point twice emits twice; moving it afterwards updates the parameters and emits again; null
    // empties the area and emits.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "assign"));
    QCOMPARE(root->property("pointSignals").toInt(), 2);
    QCOMPARE(root->property("areaSignals").toInt(), 1);
    auto *assigned = qobject_cast<QmlGeocodeParameters *>(root->property("assigned").value<QObject *>());
    QVERIFY(!assigned->property("searchArea").value<QObject *>());
    // A point still being built changes after it was assigned: the parameters follow it.
    QmlPoint point;
    // Between classBegin and componentComplete a QML object counts as under construction. Calling
    // these by hand puts a plain C++ point into the state it would have inside a QML document that
    // is still loading.
    point.classBegin();
    point.setX(1);
    point.setY(2);
    assigned->setPreferredSearchLocation(&point);
    point.setX(7);
    // Two signals came from the function assign, the third from setting this point and the fourth
    // from moving its x from 1 to 7.
    QCOMPARE(root->property("pointSignals").toInt(), 4);
    QCOMPARE(assigned->property("preferredSearchLocation").value<QObject *>()->property("x").toDouble(), 7.0);
    point.componentComplete();
}

// Sets the credential, url and request configuration before and after loading. Before it the
// setters accept changes; afterwards the credential is refused with an error while the request
// configuration is still accepted.
void TestLocatorTask::credentialAndRequestConfiguration()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.1\nQtObject {\n"
                          " property var declared: LocatorTask { Credential { username: \"ana\" } }\n"
                          " property var credential: Credential { username: \"bo\"; password: \"pw\" }\n"
                          " property var configuration: RequestConfiguration { timeoutInterval: 7 }\n"
                          " property var task: LocatorTask { url: \"")
            + QUrl::fromLocalFile(m_path).toEncoded() + QByteArrayLiteral("\" }\n}"),
        &errors));
    QVERIFY2(root, qPrintable(errors));
    QObject *declared = root->property("declared").value<QObject *>();
    QCOMPARE(declared->property("credential").value<QObject *>()->property("username").toString(),
        QStringLiteral("ana"));

    QObject *task = root->property("task").value<QObject *>();
    QSignalSpy credentialChanged(task, SIGNAL(credentialChanged()));
    QSignalSpy urlChanged(task, SIGNAL(urlChanged()));
    const QVariant credential = root->property("credential");
    task->setProperty("credential", credential);
    task->setProperty("credential", credential);
    // An object-valued write emits even when the same object is set again, so two writes count 2.
    // The url is compared first: writing the same other url twice below counts 1.
    QCOMPARE(credentialChanged.count(), 2);
    // One wrapper per credential object.
    QCOMPARE(task->property("credential").value<QObject *>(), credential.value<QObject *>());
    const QUrl other = QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("other.sqlite")));
    task->setProperty("url", other);
    task->setProperty("url", other);
    QCOMPARE(urlChanged.count(), 1);
    // The url has to point back to the real locator before load is called, as the other file was
    // never made.
    task->setProperty("url", QUrl::fromLocalFile(m_path));
    QVERIFY(!task->property("requestConfiguration").value<QObject *>());

    QMetaObject::invokeMethod(task, "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 10000);
    task->setProperty("credential", QVariant::fromValue<QObject *>(nullptr));
    // The count is still the 2 from before loading, so the refused write emitted nothing, and the
    // credential set earlier is still there.
    QCOMPARE(credentialChanged.count(), 2);
    QCOMPARE(task->property("error").value<QObject *>()->property("message").toString(),
        QStringLiteral("Cannot change credential after the task is loaded"));
    QVERIFY(task->property("credential").value<QObject *>());
    // The request configuration is still taken.
    QSignalSpy configurationChanged(task, SIGNAL(requestConfigurationChanged()));
    task->setProperty("requestConfiguration", root->property("configuration"));
    QCOMPARE(configurationChanged.count(), 1);
    QCOMPARE(
        task->property("requestConfiguration").value<QObject *>()->property("timeoutInterval").toInt(), 7);
}

// Drives the suggestion model by writing its searchText and reading its rows. The three searches
// depend on each other: the second runs with the maxResults of 2 that was set after the first.
void TestLocatorTask::suggestions()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> task(loadedTask(*engine));
    QVERIFY(task);
    QObject *model = task->property("suggestions").value<QObject *>();
    QVERIFY(model);
    QCOMPARE(task->property("suggestions").value<QObject *>(), model);
    // The tester listens to the model's signals and checks after each change that rows, indexes
    // and parents stay consistent. It is declared after the task, so it is destroyed before the
    // model it watches.
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(model));
    model->setProperty("suggestTimerThreshold", 0);
    QSignalSpy completed(model, SIGNAL(suggestCompleted()));
    QSignalSpy searchText(model, SIGNAL(searchTextChanged()));
    QSignalSpy inProgress(model, SIGNAL(suggestInProgressChanged()));

    // Collects the labels in row order and marks collections with " *", so that one comparison of
    // string lists checks the order, the number and the kind of the rows.
    const auto labels = [model]() {
        QStringList found;
        for (int i = 0; i < model->property("count").toInt(); ++i) {
            QmlSuggestResult *result = nullptr;
            QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QmlSuggestResult *, result), Q_ARG(int, i));
            found << result->property("label").toString()
                    + (result->property("isCollection").toBool() ? QStringLiteral(" *") : QString());
        }
        return found;
    };
    model->setProperty("searchText", QStringLiteral("harb"));
    QCOMPARE(searchText.count(), 1);
    // wait returns true for a signal that arrives after it was called. It passes here because the
    // completion comes through the event loop, even with the threshold at 0.
    QVERIFY(completed.wait(10000));
    // Labels holding the text's last token as a prefix, best first, then by id.
    QCOMPARE(labels(),
        (QStringList { QStringLiteral("Harbour Road"), QStringLiteral("Harbour Museum"),
            QStringLiteral("12 Harbour Road Westport") }));
    // One change when the search began and one when it ended.
    QCOMPARE(inProgress.count(), 2);
    QCOMPARE(model->property("suggestInProgress").toBool(), false);
    const QModelIndex first = qobject_cast<QAbstractItemModel *>(model)->index(0, 0);
    // Views read the label through the first custom role, so the role number is checked as well as
    // the get method.
    QCOMPARE(first.data(Qt::UserRole + 1).toString(), QStringLiteral("Harbour Road"));
    QVERIFY(!(first.flags() & Qt::ItemIsEditable));

    // The suggested label gives that row with score 100.
    QmlSuggestResult *suggestion = nullptr;
    QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QmlSuggestResult *, suggestion), Q_ARG(int, 0));
    QVERIFY(suggestion);
    QString id;
    QVERIFY(QMetaObject::invokeMethod(task.get(), "geocodeWithSuggestResult", Q_RETURN_ARG(QString, id),
        Q_ARG(QmlSuggestResult *, suggestion)));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    const QList<QObject *> results = listed(task.get(), "geocodeResults");
    // The plain text Harbour Road finds three rows. A suggestion stands for one row, so just that
    // row comes back.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first()->property("label").toString(), QStringLiteral("Harbour Road"));
    QCOMPARE(results.first()->property("score").toDouble(), 100.0);

    // The task's own parameters, changed through the model's object.
    QObject *parameters = model->property("suggestParameters").value<QObject *>();
    QVERIFY(parameters);
    parameters->setProperty("maxResults", 2);
    QCOMPARE(model->property("suggestParameters").value<QObject *>()->property("maxResults").toInt(), 2);

    // A category the last token starts comes first, as a collection.
    completed.clear();
    model->setProperty("searchText", QStringLiteral("muse"));
    QVERIFY(completed.wait(10000));
    // Three entries fit the text: the category itself and the labels of rows 4 and 5. The
    // collection takes one of the two places that maxResults allows, so Westport Museum still fits
    // and Harbour Museum is cut off.
    QCOMPARE(labels(), (QStringList { QStringLiteral("Museum *"), QStringLiteral("Westport Museum") }));

    // An empty text completes at once with no rows.
    completed.clear();
    model->setProperty("searchText", QString());
    // No wait here: the signal must already have been emitted when setProperty returns, unlike in
    // the searches above.
    QCOMPARE(completed.count(), 1);
    QCOMPARE(model->property("count").toInt(), 0);
}

// Runs the task against a local HTTP server that is given a JSON file of service data. The same
// properties are read as for a file, which shows that a script need not know where the locator
// lives. The waits are twice as long as those for a local file.
void TestLocatorTask::onlineLocator()
{
    HttpTestServer server(QString(), QString(), QString(), QString(),
        TestPaths::sourceDir() + QStringLiteral("/platform/mappingcore/tests/data/locatorservice.json"));
    QVERIFY(server.start());
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> task(TestQml::create(*engine,
        "import Qelvo.TerrikRuntime 100.0\nLocatorTask { url: \""
            + server.url(QStringLiteral("/locator")).toEncoded() + "\" }",
        &errors));
    QVERIFY2(task, qPrintable(errors));
    QMetaObject::invokeMethod(task.get(), "load");
    QTRY_COMPARE_WITH_TIMEOUT(task->property("loadStatus").toInt(), 0, 20000);
    QObject *info = task->property("locatorInfo").value<QObject *>();
    QCOMPARE(info->property("name").toString(), QStringLiteral("Coast service"));
    const QList<QObject *> search = listed(info, "searchAttributes");
    QCOMPARE(search.size(), 2);
    QCOMPARE(search.at(1)->property("type").toInt(), 2);
    // One past the last of the two attributes must answer null, as in the list of geocode results.
    QVERIFY(!QQmlListReference(info, "searchAttributes").at(2));
    QVERIFY(listed(info, "intersectionResultAttributes").isEmpty());

    QString id;
    QMetaObject::invokeMethod(
        task.get(), "geocode", Q_RETURN_ARG(QString, id), Q_ARG(QString, "Harbour Road"));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 20000);
    const QList<QObject *> results = listed(task.get(), "geocodeResults");
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(1)->property("label").toString(), QStringLiteral("12 Harbour Road Westport"));
    // The extent is optional for each result: the second answer has one and the first has not, in
    // which case the property is null.
    QVERIFY(results.at(1)->property("extent").value<QObject *>());
    QVERIFY(!results.at(0)->property("extent").value<QObject *>());

    // A failed answer: the error is set and the operation ends Errored, not Completed.
    for (const char *text : { "status:500", "badjson" }) {
        // The search text chooses the failure: an HTTP error status for the first and an
        // unreadable body for the second. On the second pass the status is already Errored from
        // the first, so the wait below depends on the call turning it to InProgress at once.
        QMetaObject::invokeMethod(task.get(), "geocode", Q_RETURN_ARG(QString, id), Q_ARG(QString, text));
        QTRY_COMPARE_WITH_TIMEOUT(
            task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusErrored), 20000);
        QVERIFY(task->property("error").value<QObject *>());
        // A failure empties the results of the earlier search. A cancellation, by contrast, keeps
        // them (see geocodesOneAtATime).
        QVERIFY(listed(task.get(), "geocodeResults").isEmpty());
    }
}

// Generates the main function, which creates an application object and runs the tests of the
// class.
QTEST_MAIN(TestLocatorTask)
#include "tst_locatortask.moc"
