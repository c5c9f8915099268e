/*
 * Exercises geodatabases backed by SQLite files, both through their QML wrappers and through the
 * implementation objects under them. The tests that need a file build one in a temporary directory
 * with the store's own writer plus the sqlite3 program, then set its path on a wrapper and run the
 * event loop until the load succeeds or fails. Results are checked from two sides: through the
 * wrapper's properties, signals and errors, and by reading the file again from outside. One QML
 * engine is made before the first test and shared by those that declare objects in QML, while the
 * test hooks are reset before every test function. Without sqlite3 on the path the file tests are
 * skipped.
 */
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureServiceJson.h"
#include "GeodatabaseFeatureTableImpl.h"
#include "GeodatabaseImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlFeatureTable.h"
#include "QmlGeodatabase.h"
#include "QmlGeodatabaseFeatureTable.h"
#include "QmlTransportationNetworkDataset.h"
#include "TaskWatcherImpl.h"
#include "TerrikStore.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Runs the SQL in a separate sqlite3 process and returns its trimmed output. Failure comes back in
// the same string, as text starting with "sqlite3 failed: ", so a caller has to compare the answer
// or look for that prefix. Being another process, it sees committed data only.
QString sqlite(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    // False here covers both a timeout and a program that could not be started; the exit code then
    // catches SQL errors.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The fixture and the checks on stored rows both depend on the command line program, so tests
// using a file ask this first and skip.
bool haveSqlite()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

// The geodatabase fixture: tables "parcels" (layer 0, made by the store itself), "zones" (layer 1) and
// "roads" (also layer 1), in that order in qgv_layers; zones relate to their parcels by zone_id; sync is off;
// two network datasets. extra is run last (to break the file on purpose).
QString writeGeodatabase(const QTemporaryDir &dir, const QString &extra = QString())
{
    const QString path = dir.filePath(QStringLiteral("city.geodatabase"));
    QFile file(TestPaths::testData() + QStringLiteral("/featureservice.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no fixture");
    // Takes the second entry of "layers" and, within it, the "description" object, which is what
    // the layer reader is given.
    const QJsonObject zones = QJsonDocument::fromJson(file.readAll())
                                  .object()
                                  .value(QStringLiteral("layers"))
                                  .toArray()
                                  .at(1)
                                  .toObject()
                                  .value(QStringLiteral("description"))
                                  .toObject();
    QGVImpl::FeatureServiceJson::Layer layer;
    QString error;
    if (!QGVImpl::FeatureServiceJson::readLayer(QJsonDocument(zones).toJson(), &layer, &error))
        return error;
    // Relationships described in the JSON are dropped, so that the "zone parcels" row inserted
    // below is the one the tests count on.
    layer.relationships.clear();
    if (!QGVImpl::TerrikStore::create(path, QStringLiteral("parcels"), layer, &error))
        return error;
    // The order of statements matters. The UPDATE has no WHERE and must run while parcels is the
    // sole layer row; after the two later inserts it would turn layer id 1 of zones and roads into
    // 0 as well. The extra SQL comes last because it may drop or empty tables made here.
    const QString answer = sqlite(path,
        QStringLiteral(
            "UPDATE qgv_layers SET service_layer_id = 0;"
            "INSERT INTO parcels VALUES (1, 10, 'North'), (2, 20, 'South'), (3, 10, 'East');"
            "CREATE TABLE zones (objectid INTEGER PRIMARY KEY, zone_id INTEGER, label TEXT);"
            "CREATE TABLE roads (objectid INTEGER PRIMARY KEY, zone_id INTEGER, label TEXT);"
            "INSERT INTO gpkg_contents(table_name, data_type, identifier, srs_id) VALUES "
            "('zones', 'features', 'zones', -1), ('roads', 'features', 'roads', -1);"
            "INSERT INTO zones VALUES (1, 10, 'Residential'), (2, 20, 'Commercial');"
            "INSERT INTO roads VALUES (1, 10, 'Main');"
            "INSERT INTO qgv_layers VALUES ('zones', 1, 'objectid', '', '', '', 0, '');"
            "INSERT INTO qgv_layers VALUES ('roads', 1, 'objectid', '', '', '', 0, '');"
            "INSERT INTO qgv_relationships VALUES (4, 'zone parcels', 'zones', 'parcels', 'zone_id', "
            "'zone_id', 'oneToMany', 0);"
            "CREATE TABLE qgv_geodatabase (service_url TEXT, sync_model INTEGER, sync_enabled INTEGER, "
            "sync_id TEXT, generate_extent TEXT);"
            "INSERT INTO qgv_geodatabase VALUES ('http://127.0.0.1:1/FeatureServer', 1, 0, "
            "'{6f1c5a52-8a7e-4a5e-9d1b-2f0e6b7c9a11}', '{\"type\":\"envelope\",\"xMin\":1,\"yMin\":2,"
            "\"xMax\":3,\"yMax\":4,\"spatialReference\":{\"wkid\":4326}}');"
            "CREATE TABLE qgv_network_datasets (name TEXT, alias TEXT);"
            "INSERT INTO qgv_network_datasets VALUES ('streets_nd', 'Streets'), ('paths_nd', 'Paths');")
            + extra);
    // The statements print nothing on success, so any answer is an error text and is returned in
    // place of the path. Callers therefore check that the returned path exists and show the string
    // when it does not.
    return answer.isEmpty() ? path : answer;
}

// The whole database as SQL text, schema and rows. Two dumps can be compared for equal content
// even if the pages of the file were rearranged in between.
QString dump(const QString &path)
{
    return sqlite(path, QStringLiteral(".dump"));
}

// Runs the event loop until the load has ended either way, for at most 10 seconds. Stopping on
// failure too saves waiting out the timeout, and the second check turns a failed load into false.
bool waitLoaded(QmlGeodatabase *geodatabase)
{
    return QTest::qWaitFor(
               [geodatabase]() {
                   return geodatabase->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded
                       || geodatabase->loadStatus() == QmlEnums::LoadStatus::LoadStatusFailedToLoad;
               },
               10000)
        && geodatabase->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded;
}

// Loads a table and tells whether it succeeded. The status is read before waiting because the
// spy's wait() counts only signals that arrive during the wait, so a table already loaded would
// otherwise cost the full timeout. The last check rejects a load that finished with an error.
bool loadTable(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table)
{
    QSignalSpy done(table.get(), &QGVImpl::LoadableImpl::doneLoading);
    table->load();
    return (table->loadStatus() == LoadStatus::LoadStatusLoaded || done.wait(10000))
        && table->loadStatus() == LoadStatus::LoadStatusLoaded;
}

// Adds one parcel; the edit's success.
bool addParcel(const std::shared_ptr<QGVImpl::FeatureTableImpl> &table, const QString &name)
{
    // Zone 30 matches no zone in the fixture, and no objectid is given, so the table has to assign
    // one.
    auto feature = table->createFeature(
        { { QStringLiteral("zone_id"), 30 }, { QStringLiteral("label"), name } }, nullptr);
    QSignalSpy done(table.get(), &QGVImpl::FeatureTableImpl::addFeatureCompleted);
    table->addFeature(feature);
    // The signal's second argument is the success flag. Since wait() needs a signal during the
    // wait, the completion must come through the event loop; none within 10 seconds counts as
    // failure.
    return done.wait(10000) && done.first().at(1).toBool();
}

} // namespace

// Holds the test functions, which Qt Test runs as private slots; a slot named with the suffix
// _data supplies the rows for the slot of the same name.
class tst_Geodatabase : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase() and released in cleanupTestCase(), so objects declared from it must
    // not outlive their test.
    std::unique_ptr<QQmlEngine> m_engine;

    // A geodatabase declared in QML with the given members, or null (with why in errors).
    std::unique_ptr<QmlGeodatabase> declare(const QString &members, QString *errors)
    {
        // The members are pasted unchanged into the object's body, one property binding per line.
        // The caller owns the result.
        const QByteArray source
            = "import Qelvo.TerrikRuntime 100.4\nGeodatabase {\n" + members.toUtf8() + "\n}";
        return std::unique_ptr<QmlGeodatabase>(
            qobject_cast<QmlGeodatabase *>(TestQml::create(*m_engine, source, errors)));
    }

    static QString pathMember(const QString &path)
    {
        return QStringLiteral("path: \"%1\"").arg(QUrl::fromLocalFile(path).toString());
    }

private slots:
    void initTestCase()
    {
        m_engine = TestQml::newEngine();
        // Creating a trivial object proves that the import resolves. If it does not, Qt Test runs
        // none of the tests, instead of letting each fail with a less clear message.
        QVERIFY(std::unique_ptr<QObject>(
            TestQml::create(*m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}")));
    }

    void cleanupTestCase() { m_engine.reset(); }

    // Qt Test calls this before each test function and each data row, so hooks set by one cannot
    // affect the next.
    void init() { QGVImpl::TestHooks::reset(); }

    // An empty error means that the object must be created; otherwise creation must fail with a
    // message containing that text.
    void registration_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("TransportationNetworkDataset")
            << "import Qelvo.TerrikRuntime 100.4\nTransportationNetworkDataset {}"
            << "The Terrik type TransportationNetworkDataset is not creatable";
        // Together with the next row this pins the version at which the type becomes creatable:
        // refused under import 100.0, accepted under 100.1.
        QTest::newRow("GeodatabaseFeatureTable 100.0")
            << "import Qelvo.TerrikRuntime 100.0\nGeodatabaseFeatureTable {}"
            << "The Terrik type GeodatabaseFeatureTable is not creatable";
        QTest::newRow("GeodatabaseFeatureTable 100.1")
            << "import Qelvo.TerrikRuntime 100.1\nGeodatabaseFeatureTable {}" << QString();
        QTest::newRow("Geodatabase 100.0") << "import Qelvo.TerrikRuntime 100.0\nGeodatabase {}" << QString();
    }

    void registration()
    {
        QFETCH(QString, source);
        QFETCH(QString, error);
        QString errors;
        std::unique_ptr<QObject> object(TestQml::create(*m_engine, source.toUtf8(), &errors));
        // The two outcomes exclude each other: a creatable type must give an object, and a refused
        // one must give none and name the reason.
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(errors));
            return;
        }
        QVERIFY(!object);
        QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    // Declared with its path it loads at completion; the maps come before the status; the values read as
    // stored; refused writes; the same wrappers after close().
    void declaredGeodatabaseLoads()
    {
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        const QString path = writeGeodatabase(dir);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QString errors;
        auto geodatabase = declare(pathMember(path), &errors);
        QVERIFY2(geodatabase, qPrintable(errors));
        // The handlers are connected before the event loop runs again, so they see the load finish
        // even though the declaration has already started it.
        QStringList order;
        connect(geodatabase.get(), &QmlGeodatabase::geodatabaseFeatureTablesByTableNameChanged,
            [&order]() { order << "byName"; });
        connect(geodatabase.get(), &QmlGeodatabase::geodatabaseFeatureTablesByLayerIdChanged,
            [&order]() { order << "byLayer"; });
        connect(geodatabase.get(), &QmlGeodatabase::loadStatusChanged,
            [&order, g = geodatabase.get()]() { order << QString::number(int(g->loadStatus())); });
        QVERIFY(waitLoaded(geodatabase.get()));
        // Status changes before the first map signal are cut off. What remains must be the two
        // maps and then 0, the number of the loaded status, so a handler waiting for the loaded
        // status finds both maps filled.
        QCOMPARE(order.mid(order.indexOf("byName")), QStringList({ "byName", "byLayer", "0" }));

        auto tables = geodatabase->geodatabaseFeatureTables();
        QCOMPARE(tables.count(&tables), 3);
        // Kept as raw pointers so that later steps can prove that the very same wrappers are
        // returned, even after close().
        QmlGeodatabaseFeatureTable *first[3] = {};
        for (int i = 0; i < 3; ++i)
            first[i] = tables.at(&tables, i);
        QCOMPARE(first[0]->tableName(), QStringLiteral("parcels"));
        QCOMPARE(first[1]->tableName(), QStringLiteral("zones"));
        QCOMPARE(first[2]->tableName(), QStringLiteral("roads"));
        // An index outside 0 to 2 gives null rather than a wrapper.
        QVERIFY(!tables.at(&tables, -1));
        QVERIFY(!tables.at(&tables, 3));
        QCOMPARE(first[0]->featureTableType(),
            QmlEnums::FeatureTableType::FeatureTableTypeGeodatabaseFeatureTable);
        QCOMPARE(first[1]->geodatabase(), geodatabase.get());
        // The map wrappers are the list's, kept alive by the geodatabase.
        const QVariantMap byName = geodatabase->geodatabaseFeatureTablesByTableName();
        const QVariantMap byLayer = geodatabase->geodatabaseFeatureTablesByLayerId();
        // A QVariantMap sorts its keys, hence the alphabetical order here against the qgv_layers
        // order in the list above.
        QCOMPARE(byName.keys(), QStringList({ "parcels", "roads", "zones" }));
        // Three tables give two keys because zones and roads share layer id 1.
        QCOMPARE(byLayer.keys(), QStringList({ "0", "1" }));
        // With a shared layer id the later table in the list wins, so "1" leads to roads, not
        // zones. Zones can still be found by name.
        QCOMPARE(byLayer.value("1").value<QmlGeodatabaseFeatureTable *>(), first[2]);
        QCOMPARE(byName.value("zones").value<QmlGeodatabaseFeatureTable *>(), first[1]);
        // A parent together with C++ ownership keeps the JavaScript collector from deleting a
        // wrapper that the maps still point to.
        QCOMPARE(first[1]->parent(), geodatabase.get());
        QCOMPARE(QQmlEngine::objectOwnership(first[1]), QQmlEngine::CppOwnership);
        // The table factory's geodatabase row gives the same wrapper.
        QCOMPARE(QmlFeatureTableFactory::create(first[0]->rtFeatureTableImplSP()), first[0]);

        QCOMPARE(geodatabase->serviceUrl(), QUrl("http://127.0.0.1:1/FeatureServer"));
        QCOMPARE(geodatabase->syncModel(), QmlEnums::SyncModel::SyncModelGeodatabase);
        QVERIFY(!geodatabase->syncEnabled());
        QCOMPARE(geodatabase->syncId(), QStringLiteral("{6f1c5a52-8a7e-4a5e-9d1b-2f0e6b7c9a11}"));
        // The fixture's rows were written by plain SQL and do not count as local edits.
        QVERIFY(!geodatabase->hasLocalEdits());
        // Each call makes a new object that the caller must delete, hence the two owners and the
        // check that the pointers differ.
        std::unique_ptr<QmlEnvelope> extent1(geodatabase->generateGeodatabaseExtent());
        std::unique_ptr<QmlEnvelope> extent2(geodatabase->generateGeodatabaseExtent());
        QVERIFY(extent1 && extent2 && extent1 != extent2);
        // Comes from "xMax":3 in the generate_extent JSON of the fixture.
        QCOMPARE(extent1->xMax(), 3.0);

        QSignalSpy autoLoadSpy(geodatabase.get(), &QmlGeodatabase::autoLoadChanged);
        // A refused write has three visible effects to check: the old value stays, no change
        // signal is sent, and the reason is left in the object's error.
        geodatabase->setAutoLoad(false);
        QVERIFY(geodatabase->autoLoad());
        QCOMPARE(autoLoadSpy.count(), 0);
        QCOMPARE(errorText(geodatabase.get()),
            QStringLiteral("Cannot set autoLoad on a geodatabase after it is instantiated"));
        QSignalSpy pathSpy(geodatabase.get(), &QmlGeodatabase::pathChanged);
        // Once loaded, the geodatabase keeps its path, because its tables already belong to the
        // file that is open.
        geodatabase->setPath(QUrl::fromLocalFile(dir.filePath("other.geodatabase")));
        QCOMPARE(geodatabase->path(), QUrl::fromLocalFile(path));
        QCOMPARE(pathSpy.count(), 0);
        QCOMPARE(errorText(geodatabase.get()),
            QStringLiteral("Cannot set path on a geodatabase after it's loaded"));

        QSignalSpy anySignal(geodatabase.get(), &QmlGeodatabase::geodatabaseFeatureTablesChanged);
        // Closing must leave the table list and the maps as they are, since QML may still hold
        // these wrappers; the spy set up just before proves that no change is announced.
        geodatabase->close();
        auto again = geodatabase->geodatabaseFeatureTables();
        QCOMPARE(again.count(&again), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(again.at(&again, i), first[i]);
        QCOMPARE(geodatabase->geodatabaseFeatureTablesByLayerId(), byLayer);
        QCOMPARE(anySignal.count(), 0);
        // Work on a table of the closed geodatabase fails clearly.
        auto parcels = std::static_pointer_cast<QGVImpl::FeatureTableImpl>(
            first[0]->rtGeodatabaseFeatureTableImplSP());
        QSignalSpy failed(parcels.get(), &QGVImpl::ObjectImpl::errorOccurred);
        parcels->load();
        // The parcels table was never loaded while the geodatabase was open, so this load has to
        // reach the closed store and fail there.
        QTRY_COMPARE_WITH_TIMEOUT(parcels->loadStatus(), LoadStatus::LoadStatusFailedToLoad, 10000);
        QCOMPARE(parcels->loadError()->message(), QStringLiteral("The geodatabase is closed"));
    }

    // A wrapper handed out to JavaScript before the maps were built is adopted, so the collector cannot take
    // it while the maps hold it.
    void earlierWrapperAdopted()
    {
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        const QString path = writeGeodatabase(dir);
        // The implementation is made by hand so that the test can connect to it before any wrapper
        // exists.
        auto impl = std::make_shared<QGVImpl::GeodatabaseImpl>();
        impl->setPath(path);
        QmlGeodatabaseFeatureTable *early = nullptr;
        // Connected before the geodatabase's wrapper, so it runs before the maps are built.
        connect(
            impl.get(), &QGVImpl::LoadableImpl::loadStatusChanged, this, [&early, impl](LoadStatus status) {
                // Index 1 is zones. Asking for its wrapper here creates it before the geodatabase
                // has made its own.
                if (status == LoadStatus::LoadStatusLoaded)
                    early = CreateModeOneToOne::wrapperFor<QmlGeodatabaseFeatureTable>(
                        impl->geodatabaseFeatureTables().at(1));
            });
        auto geodatabase = std::make_unique<QmlGeodatabase>(impl, nullptr);
        geodatabase->load();
        QVERIFY(waitLoaded(geodatabase.get()));
        QVERIFY(early);
        // The map must hold the wrapper made earlier, not a second one for the same table.
        QCOMPARE(geodatabase->geodatabaseFeatureTablesByTableName()
                     .value("zones")
                     .value<QmlGeodatabaseFeatureTable *>(),
            early);
        // The early wrapper was created without the geodatabase, so this parent and the ownership
        // below can only come from its adoption.
        QCOMPARE(early->parent(), geodatabase.get());
        QCOMPARE(QQmlEngine::objectOwnership(early), QQmlEngine::CppOwnership);
    }

    void autoLoadFalseWaitsForLoad()
    {
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        const QString path = writeGeodatabase(dir);
        QString errors;
        auto geodatabase = declare(QStringLiteral("autoLoad: false\n") + pathMember(path), &errors);
        QVERIFY2(geodatabase, qPrintable(errors));
        QVERIFY(!geodatabase->autoLoad());
        // Running pending events twice gives a load queued at completion the chance to start, so
        // an unchanged status shows that none was queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(geodatabase->loadStatus(), QmlEnums::LoadStatus::LoadStatusNotLoaded);
        // A new path before loading is taken, and without autoLoad still does not load.
        QSignalSpy pathSpy(geodatabase.get(), &QmlGeodatabase::pathChanged);
        // The path equals the one already set, so no change is signalled and nothing starts to
        // load; the explicit load() below is still needed.
        geodatabase->setPath(QUrl::fromLocalFile(path));
        QCOMPARE(pathSpy.count(), 0);
        geodatabase->load();
        QVERIFY(waitLoaded(geodatabase.get()));
    }

    // A row damages the fixture in one of two ways: extra SQL run at the end of the script, or
    // bytes that replace the whole file.
    void foreignFilesFail_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QByteArray>("garbage");
        QTest::addColumn<QString>("error");
        // Errors are compared by their beginning, so this text would also accept a message that
        // goes on after it; the next row spells out the longer form.
        QTest::newRow("no qgv_geodatabase")
            << "DROP TABLE qgv_geodatabase;" << QByteArray() << "The file is not a geodatabase";
        QTest::newRow("empty qgv_geodatabase")
            << "DELETE FROM qgv_geodatabase;" << QByteArray()
            << "The file is not a geodatabase: it describes no geodatabase";
        QTest::newRow("no layer list")
            << "DROP TABLE qgv_layers;" << QByteArray() << "The geodatabase has no readable layer list";
        QTest::newRow("not SQLite") << QString() << QByteArray("not a database at all, just text\n")
                                    << "The file is not a geodatabase";
    }

    // A foreign or damaged file fails to load with a clear error and is never written.
    void foreignFilesFail()
    {
        QFETCH(QString, extra);
        QFETCH(QByteArray, garbage);
        QFETCH(QString, error);
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        QString path = writeGeodatabase(dir, extra);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        if (!garbage.isEmpty()) {
            // The valid file is built first and then overwritten, so all rows share the same steps
            // and differ only in content.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(garbage);
        }
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        // Read before the geodatabase touches the file, to be compared byte by byte after the
        // failed load.
        const QByteArray bytes = before.readAll();
        before.close();
        QmlGeodatabase geodatabase;
        geodatabase.setPath(QUrl::fromLocalFile(path));
        // The spy is created after setPath() and must still count one signal, so the failure has
        // to be reported later, from the event loop.
        QSignalSpy errorSpy(&geodatabase, &QmlGeodatabase::loadErrorChanged);
        QTRY_COMPARE_WITH_TIMEOUT(
            geodatabase.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
        QCOMPARE(errorSpy.count(), 1);
        std::unique_ptr<QmlError> loadError(geodatabase.loadError());
        QVERIFY2(loadError && loadError->message().startsWith(error),
            qPrintable(loadError ? loadError->message() : "none"));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        // A failed geodatabase takes a new path and, with autoLoad, loads it.
        QTemporaryDir other;
        const QString good = writeGeodatabase(other);
        QSignalSpy pathSpy(&geodatabase, &QmlGeodatabase::pathChanged);
        // Unlike a loaded geodatabase, a failed one accepts the change. No load() follows, so the
        // new path alone must start the second load.
        geodatabase.setPath(QUrl::fromLocalFile(good));
        QCOMPARE(pathSpy.count(), 1);
        QVERIFY(waitLoaded(&geodatabase));
    }

    // A rollback undoes the edits and their log entries: the file reads as before; a commit keeps both.
    void transactions()
    {
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        const QString path = writeGeodatabase(dir);
        QmlGeodatabase geodatabase;
        geodatabase.setPath(QUrl::fromLocalFile(path));
        QVERIFY(waitLoaded(&geodatabase));
        auto impl = geodatabase.rtGeodatabaseImplSP();
        std::shared_ptr<QGVImpl::FeatureTableImpl> parcels = impl->geodatabaseFeatureTables().at(0);
        QVERIFY(loadTable(parcels));
        QVERIFY(parcels->editable());
        // The reference for the rollback. It covers the edit log as well as the parcels, since the
        // dump holds all tables.
        const QString before = dump(path);
        QVERIFY(!before.startsWith("sqlite3 failed"));

        QSignalSpy transaction(&geodatabase, &QmlGeodatabase::inTransactionChanged);
        geodatabase.beginTransaction();
        QVERIFY(geodatabase.inTransaction());
        QCOMPARE(transaction.count(), 1);
        QVERIFY(addParcel(parcels, QStringLiteral("West")));
        // Three fixture rows plus the new one: an edit is visible inside its own transaction
        // before any commit.
        QCOMPARE(parcels->numberOfFeatures(), 4);
        QVERIFY(impl->hasLocalEdits());
        geodatabase.rollbackTransaction();
        QVERIFY(!geodatabase.inTransaction());
        // The signal comes once at the start and once at the end of a transaction: 1 and 2 for the
        // one rolled back, 3 and 4 for the one committed below.
        QCOMPARE(transaction.count(), 2);
        QCOMPARE(parcels->numberOfFeatures(), 3);
        QCOMPARE(dump(path), before);
        QVERIFY(!impl->hasLocalEdits());

        // Set five seconds back so that the edit below surely counts as later, whatever rounding
        // its recorded time has.
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-5);
        geodatabase.beginTransaction();
        QVERIFY(addParcel(parcels, QStringLiteral("West")));
        geodatabase.commitTransaction();
        QCOMPARE(transaction.count(), 4);
        // Id 4 follows the fixture's 1 to 3 and is free again, because the rollback removed the
        // row that had it. Reading through another process proves that the commit reached the
        // file.
        QCOMPARE(sqlite(path, "SELECT label FROM parcels WHERE objectid = 4"), QStringLiteral("West"));
        // The sqlite3 program separates columns with a bar. A single line also shows that the
        // rolled back edit left no log entry behind.
        QCOMPARE(sqlite(path, "SELECT table_name, feature_id, operation FROM qgv_edits"),
            QStringLiteral("parcels|4|add"));
        QVERIFY(impl->hasLocalEdits());
        auto parcelsWrapper
            = qobject_cast<QmlGeodatabaseFeatureTable *>(QmlFeatureTableFactory::create(parcels));
        QVERIFY(parcelsWrapper->hasLocalEditsSince(start));
        // The counterpart of the check above: no edit can be later than tomorrow, so the time must
        // really be compared.
        QVERIFY(!parcelsWrapper->hasLocalEditsSince(QDateTime::currentDateTimeUtc().addDays(1)));

        // Refusals reach the object's error; the state stays.
        geodatabase.commitTransaction();
        QCOMPARE(errorText(&geodatabase), QStringLiteral("No transaction is running on the geodatabase"));
        geodatabase.beginTransaction();
        // The second call is refused, but the transaction opened by the first stays open and is
        // used for the next edit.
        geodatabase.beginTransaction();
        QCOMPARE(
            errorText(&geodatabase), QStringLiteral("A transaction is already running on the geodatabase"));
        QVERIFY(geodatabase.inTransaction());
        // Closing in a transaction drops its edits and ends it.
        QVERIFY(addParcel(parcels, QStringLiteral("Gone")));
        geodatabase.close();
        QVERIFY(!geodatabase.inTransaction());
        // The fixture's three parcels and the committed one; "Gone" was added in the open
        // transaction and went with it.
        QCOMPARE(sqlite(path, "SELECT COUNT(*) FROM parcels"), QStringLiteral("4"));
        // The table object outlives close(), but its edits must now fail.
        QVERIFY(!addParcel(parcels, QStringLiteral("Late")));
        geodatabase.beginTransaction();
        QCOMPARE(errorText(&geodatabase), QStringLiteral("The geodatabase is closed"));
    }

    // Related tables are the geodatabase's own; the related table loads when a query needs it.
    void relatedTables()
    {
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        const QString path = writeGeodatabase(dir);
        QmlGeodatabase geodatabase;
        geodatabase.setPath(QUrl::fromLocalFile(path));
        QVERIFY(waitLoaded(&geodatabase));
        // Index 1 is zones, the origin side of the fixture's one relationship, which leads to
        // parcels through zone_id.
        auto zones = geodatabase.rtGeodatabaseImplSP()->geodatabaseFeatureTables().at(1);
        QVERIFY(loadTable(zones));
        const auto related = zones->relatedTables();
        QCOMPARE(related.size(), 1);
        QCOMPARE(related.first()->tableName(), QStringLiteral("parcels"));
        // Loading zones must not load parcels along with it.
        QCOMPARE(related.first()->loadStatus(), LoadStatus::LoadStatusNotLoaded);
    }

    // A table declared in QML takes a child table and relationship info as its related table and
    // relationship.
    void declaredTableTakesItsRelatedTable()
    {
        QString errors;
        // Needs no file: the child is written straight into the table's body without naming a
        // property, so it must arrive through the type's default property.
        std::unique_ptr<QObject> object(TestQml::create(*m_engine,
            "import Qelvo.TerrikRuntime 100.1\nGeodatabaseFeatureTable { GeodatabaseFeatureTable { "
            "objectName: "
            "\"child\" } }",
            &errors));
        auto *table = qobject_cast<QmlGeodatabaseFeatureTable *>(object.get());
        QVERIFY2(table, qPrintable(errors));
        QVERIFY(table->initRelatedTable());
        QCOMPARE(table->initRelatedTable()->objectName(), QStringLiteral("child"));
        // The table was not taken from a geodatabase and no relationship info was declared, so
        // both are null.
        QVERIFY(!table->geodatabase());
        QVERIFY(!table->relationshipInfo());
    }

    // The networks (C++): a new wrapper at every read, over the one geodatabase wrapper.
    void networkDatasets()
    {
        if (!haveSqlite())
            QSKIP("sqlite3 is not installed");
        QTemporaryDir dir;
        const QString path = writeGeodatabase(dir);
        QmlGeodatabase geodatabase;
        geodatabase.setPath(QUrl::fromLocalFile(path));
        QVERIFY(waitLoaded(&geodatabase));
        // The list property below keeps a pointer to this local, which must therefore live as long
        // as the property is used.
        auto networks = geodatabase.rtGeodatabaseImplSP()->transportationNetworkDatasets();
        QQmlListProperty<QmlTransportationNetworkDataset> list(nullptr, &networks,
            &QmlTransportationNetworkDataset::listCount, &QmlTransportationNetworkDataset::listAt);
        QCOMPARE(list.count(&list), 2);
        // Each read returns a new wrapper that the caller owns, so the same index read twice gives
        // two objects with equal values.
        std::unique_ptr<QmlTransportationNetworkDataset> a(list.at(&list, 0));
        std::unique_ptr<QmlTransportationNetworkDataset> b(list.at(&list, 0));
        QVERIFY(a && b && a != b);
        QCOMPARE(a->name(), QStringLiteral("streets_nd"));
        QCOMPARE(a->alias(), QStringLiteral("Streets"));
        QCOMPARE(b->name(), a->name());
        QCOMPARE(a->geodatabaseDatasetType(),
            QmlEnums::GeodatabaseDatasetType::GeodatabaseDatasetTypeTransportationNetworkDataset);
        // Separate dataset wrappers still lead back to the one geodatabase wrapper made above, not
        // to a new one.
        QCOMPARE(a->geodatabase(), &geodatabase);
        QCOMPARE(b->geodatabase(), &geodatabase);
        // As with the table list, an index outside the range, here 0 to 1, gives null.
        QVERIFY(!list.at(&list, -1));
        QVERIFY(!list.at(&list, 2));
        std::unique_ptr<QmlTransportationNetworkDataset> paths(list.at(&list, 1));
        QCOMPARE(paths->alias(), QStringLiteral("Paths"));
    }
};

// Supplies main() with an application object, which the event loops above need. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(tst_Geodatabase)
#include "tst_geodatabase.moc"
