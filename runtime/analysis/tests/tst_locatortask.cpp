#include "QmlEnums.h"
#include "QmlGeocodeParameters.h"
#include "QmlPoint.h"
#include "TestQml.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using TaskStatus = QmlEnums::TaskStatus;

namespace {

// A locator file made with the sqlite3 program; the error text of the program, empty on success.
QString makeLocator(const QString &path)
{
    QProcess process;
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
                " 'W1', 'GB', NULL, -9.515, 53.799);") });
    if (!process.waitForFinished(30000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(process.readAllStandardError()).trimmed();
}

} // namespace

class TestLocatorTask : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void notCreatable();
    void geocodesOneAtATime();
    void reverseGeocodes();
    void refusesUrlAfterLoading();
    void failedOperationEndsErrored();
    void parameters();

private:
    QObject *loadedTask(QQmlEngine &engine);

    QTemporaryDir m_folder;
    QString m_path;
};

void TestLocatorTask::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_path = m_folder.filePath(QStringLiteral("westport.sqlite"));
    QCOMPARE(makeLocator(m_path), QString());
}

QObject *TestLocatorTask::loadedTask(QQmlEngine &engine)
{
    QString errors;
    QObject *task = TestQml::create(engine,
        QByteArrayLiteral("import Qelvo.TerrikRuntime 100.0\nLocatorTask { url: \"")
            + QUrl::fromLocalFile(m_path).toEncoded() + QByteArrayLiteral("\" }"),
        &errors);
    if (!task) {
        qWarning() << errors;
        return nullptr;
    }
    QMetaObject::invokeMethod(task, "load");
    if (!QTest::qWaitFor([task]() { return task->property("loadStatus").toInt() == 0; }, 10000))
        qWarning() << "not loaded";
    return task;
}

void TestLocatorTask::notCreatable()
{
    auto engine = TestQml::newEngine();
    QString errors;
    QObject *object = TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.0\nGeocodeResult {}", &errors);
    QVERIFY(!object);
    QVERIFY2(
        errors.contains(QLatin1String("The Terrik type GeocodeResult is not creatable")), qPrintable(errors));
}

void TestLocatorTask::geocodesOneAtATime()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> task(loadedTask(*engine));
    QVERIFY(task);
    QSignalSpy status(task.get(), SIGNAL(geocodeStatusChanged()));
    QString first;
    QVERIFY(QMetaObject::invokeMethod(
        task.get(), "geocode", Q_RETURN_ARG(QString, first), Q_ARG(QString, "Harbour Road")));
    QVERIFY(!QUuid(first).isNull());
    QCOMPARE(task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusInProgress));
    QCOMPARE(status.count(), 1);

    // A second one in the same turn is refused and changes nothing.
    QString second;
    QMetaObject::invokeMethod(task.get(), "geocode", Q_RETURN_ARG(QString, second), Q_ARG(QString, "Mill"));
    QCOMPARE(second, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QObject *error = task->property("error").value<QObject *>();
    QVERIFY(error);
    QCOMPARE(error->property("message").toString(),
        QStringLiteral(
            "There is a geocode operation currently in progress.Please try again after the current "
            "operation completes."));
    QCOMPARE(status.count(), 1);
    QString reverse;
    QMetaObject::invokeMethod(task.get(), "reverseGeocode", Q_RETURN_ARG(QString, reverse),
        Q_ARG(QmlPoint *, static_cast<QmlPoint *>(nullptr)));
    QCOMPARE(reverse, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));

    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    const QVariantList results = task->property("geocodeResults").toList();
    QCOMPARE(results.size(), 2);
    QObject *best = results.first().value<QObject *>();
    QCOMPARE(best->property("label").toString(), QStringLiteral("Harbour Road"));
    QCOMPARE(best->property("score").toDouble(), 100.0);
    QCOMPARE(qRound(results.at(1).value<QObject *>()->property("score").toDouble() * 100), 6667);

    // Cancelling the running one: ready again, the previous results kept; an unknown id is no task.
    QString third;
    QMetaObject::invokeMethod(task.get(), "geocode", Q_RETURN_ARG(QString, third), Q_ARG(QString, "Mill"));
    bool cancelled = false;
    QMetaObject::invokeMethod(task.get(), "cancelTask", Q_RETURN_ARG(bool, cancelled), Q_ARG(QString, third));
    QVERIFY(cancelled);
    QCOMPARE(task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusReady));
    QCOMPARE(task->property("geocodeResults").toList().size(), 2);
    QMetaObject::invokeMethod(task.get(), "cancelTask", Q_RETURN_ARG(bool, cancelled),
        Q_ARG(QString, QUuid::createUuid().toString()));
    QVERIFY(!cancelled);
}

void TestLocatorTask::reverseGeocodes()
{
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> root(TestQml::create(*engine,
        QByteArrayLiteral("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {\n"
                          " property var task: LocatorTask { url: \"")
            + QUrl::fromLocalFile(m_path).toEncoded()
            + QByteArrayLiteral(
                "\" }\n property var status: task.reverseGeocodeStatus\n"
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
    QVERIFY(QMetaObject::invokeMethod(root.get(), "go", Q_RETURN_ARG(QVariant, id)));
    QVERIFY(!QUuid(id.toString()).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("reverseGeocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    const QVariantList results = task->property("geocodeResults").toList();
    QCOMPARE(results.size(), 1);
    QObject *result = results.first().value<QObject *>();
    QCOMPARE(result->property("label").toString(), QStringLiteral("4 Mill Street Westport"));
    QVERIFY(result->property("inputLocation").value<QObject *>());
    QVERIFY(result->property("attributes").toMap().value(QStringLiteral("distance")).toDouble() > 0);
}

void TestLocatorTask::refusesUrlAfterLoading()
{
    auto engine = TestQml::newEngine();
    std::unique_ptr<QObject> task(loadedTask(*engine));
    QVERIFY(task);
    QObject *info = task->property("locatorInfo").value<QObject *>();
    QVERIFY(info);
    QCOMPARE(info->property("name").toString(), QStringLiteral("westport"));
    bool street = false;
    for (const QVariant &attribute : info->property("searchAttributes").toList()) {
        QObject *object = attribute.value<QObject *>();
        street = street
            || (object->property("name").toString() == QLatin1String("street")
                && object->property("type").toInt() == 10);
    }
    QVERIFY(street);
    QSignalSpy urlChanged(task.get(), SIGNAL(urlChanged()));
    task->setProperty("url", QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("other.sqlite"))));
    QCOMPARE(urlChanged.count(), 0);
    QCOMPARE(task->property("url").toUrl(), QUrl::fromLocalFile(m_path));
    QObject *error = task->property("error").value<QObject *>();
    QVERIFY(error);
    QCOMPARE(error->property("message").toString(),
        QStringLiteral("Cannot change the geocoding url after the task is loaded"));
}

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
    QMetaObject::invokeMethod(
        loaded.get(), "geocode", Q_RETURN_ARG(QString, id), Q_ARG(QString, "nowhere at all"));
    QTRY_COMPARE_WITH_TIMEOUT(
        loaded->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QVERIFY(loaded->property("geocodeResults").toList().isEmpty());
}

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
    QVERIFY(task->property("geocodeResults").toList().isEmpty());
    parameters->setProperty("categories", QStringList());
    QMetaObject::invokeMethod(task, "geocodeWithParameters", Q_RETURN_ARG(QString, errors),
        Q_ARG(QString, QStringLiteral("Harbour Road")),
        Q_ARG(QmlGeocodeParameters *, qobject_cast<QmlGeocodeParameters *>(parameters)));
    QTRY_COMPARE_WITH_TIMEOUT(
        task->property("geocodeStatus").toInt(), int(TaskStatus::TaskStatusCompleted), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(task->property("geocodeResults").toList().size(), 1, 10000);
}

QTEST_MAIN(TestLocatorTask)
#include "tst_locatortask.moc"
