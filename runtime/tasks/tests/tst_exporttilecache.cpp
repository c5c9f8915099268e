/*
 * Runs tile cache and vector tile exports against a local HTTP server and checks the files they
 * leave. Most tests act as a script would: make() builds a QML object, run() evaluates script text
 * on it, and the waiting macros let the jobs proceed. The expected tile bytes are computed here,
 * so a written cache can be compared tile by tile without stored samples. Engine, server and
 * temporary folder are shared by the tests, and exportsInMapDocument reads files that two earlier
 * tests left in that folder.
 */
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "ExportTileCacheTaskImpl.h"
#include "HttpTestServer.h"
#include "LayerContentImpl.h"
#include "LoadableImpl.h"
#include "MapDocument.h"
#include "QmlEstimateTileCacheSizeResult.h"
#include "TerrikTiledLayerImpl.h"
#include "TestQml.h"
#include "TileCacheImpl.h"
#include "VectorTileCacheImpl.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What tests/servers/tiledservice.py serves at a tile, or nothing for a tile it has not.
QByteArray etcServedTile(int level, int row, int column)
{
    // Level n has 2^n rows and as many columns, so level 2 accepts 0 to 3. An address outside
    // gives the same empty array as a tile the service lacks.
    if (level < 0 || level > 4 || row < 0 || column < 0 || row >= (1 << level) || column >= (1 << level))
        return {};
    // Holes that an export has to cope with. Inside the test area level 2 lacks row 2 column 2 (2
    // + 2 = 4), and level 3 lacks row 2 column 2 and row 3 column 1.
    if (level >= 2 && (row + column) % 5 == 4)
        return {};
    const QByteArray text = QStringLiteral("tile %1/%2/%3 ").arg(level).arg(row).arg(column).toUtf8();
    // Rows and columns weigh differently, so swapping them changes the size as well as the text:
    // 3/2/4 has 100 + 14 + 12 + 3 = 129 bytes, 3/4/2 has 100 + 28 + 6 + 3 = 137.
    const int size = 100 + 7 * row + 3 * column + level;
    // One repeat more than the division gives, then a cut. For 1/0/0 the text has 11 bytes and the
    // size is 101: 101 / 11 = 9, so 10 repeats make 110 bytes, cut to 101.
    return text.repeated(size / text.size() + 1).left(size);
}

// The area of the tests: longitudes -100 to 10, latitudes -30 to 50, away from every tile edge of
// levels 1 to 3. It meets 4, 6 and 12 tiles there, of which the service has 4, 5 and 10 (2323 bytes).
const QByteArray etcArea = "Envelope { xMin: -100; yMin: -30; xMax: 10; yMax: 50; "
                           "spatialReference: SpatialReference { wkid: 4326 } }";
// 4 + 5 + 10 tiles at levels 1 to 3; the area meets 4 + 6 + 12 = 22, and three of those are holes.
constexpr int etcTilesHad = 19;

// What tests/servers/vectortileservice.py serves at a tile, or nothing for a tile it has not.
QByteArray evtServedTile(int level, int row, int column)
{
    if (level < 0 || level > 3 || row < 0 || column < 0 || row >= (1 << level) || column >= (1 << level))
        return {};
    // Other holes than in etcServedTile(). Inside the area level 2 lacks 1/1 and 2/0, and level 3
    // lacks 2/3, 3/2, 4/1 and 4/4, which leaves 1, 4, 4 and 8 tiles at levels 0 to 3.
    if (level >= 2 && (row + column) % 3 == 2)
        return {};
    const QByteArray text = QStringLiteral("vtile %1/%2/%3 ").arg(level).arg(row).arg(column).toUtf8();
    const int size = 60 + 5 * row + 2 * column + level;
    return text.repeated(size / text.size() + 1).left(size);
}

// The rows and columns of 512-pixel tiles that the test area meets at levels 0 to 3.
const int evtRows[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 2, 4 } };
// First and last index, both included. At level 3 a tile is 45 degrees wide, so longitude -100
// falls at (-100 + 180) / 45 = 1.8 and longitude 10 at 190 / 45 = 4.2, which gives columns 1 to 4.
const int evtColumns[4][2] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 4 } };

// The style resources the service names, with their bytes.
const QList<QPair<QString, QByteArray>> evtResources {
    { QStringLiteral("resources/styles/root.json"),
        QByteArray(R"({"version": 8, "sources": {"esri": {"type": "vector"}}, "layers": []})") },
    { QStringLiteral("resources/sprites/sprite.json"),
        QByteArray(R"({"dot": {"x": 0, "y": 0, "width": 1, "height": 1, "pixelRatio": 1}})") },
    { QStringLiteral("resources/fonts/Sans/0-255.pbf"), QByteArray("glyphs 0-255") },
};

} // namespace

// Qt Test runs the slots in the order they are declared, and the order matters in two places:
// estimateAndExport counts requests from the start of the server, and exportsInMapDocument needs
// the files of estimateAndExport and vectorTilesExport.
class TestExportTileCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bareJobs_data();
    void bareJobs();
    void uncreatable();
    void restoreRefusals();
    void restoreKeepsCredentialOnItsOrigin();
    void estimateAndExport();
    void pauseAndRestore();
    void cancelLeavesNothing();
    void startedJobRefusals();
    void fileSizeAsInt_data();
    void fileSizeAsInt();
    void parameters();
    void vectorTilesExport();
    void vectorTilesPauseCancelRestore();
    void vectorTilesRefusals();
    void vectorTilesParameters();
    void exportsInMapDocument();

private:
    QObject *loadedVectorTask(const QString &service = QStringLiteral("/VectorTileServer"));
    // A failed QVERIFY or QCOMPARE in a helper returns from the helper only. The failure is
    // recorded, but the calling test goes on with its next line.
    void checkVectorCache(const QString &path, int maxLevel);
    void checkResources(const QString &folder);
    QObject *make(const QByteArray &body);
    QVariant run(QObject *scope, const QString &script);
    QObject *loadedTask();
    QObject *defaults(QObject *root);
    void checkPackage(const QString &path);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<HttpTestServer> m_server;
    // Each exported file and folder gets a name of its own in here, so that no test meets the
    // output of another by accident.
    QTemporaryDir m_dir;
};

void TestExportTileCache::initTestCase()
{
    // When initTestCase() fails, Qt Test does not run the other slots, so they can take the
    // folder, engine and server for granted.
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->start());
}

// Returns null after logging the QML errors, so callers have to check. A created object belongs to
// the engine and lives on after the test that made it.
QObject *TestExportTileCache::make(const QByteArray &body)
{
    QString errors;
    QObject *object
        = TestQml::create(*m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\n" + body, &errors);
    if (!object)
        qWarning() << errors;
    else
        object->setParent(m_engine.get());
    return object;
}

// Evaluates the script with the properties of scope in reach; scope must have been created by QML
// to have a context. A script that throws does not fail the test by itself: the error is logged
// and the result is an invalid QVariant, which converts to 0, false or an empty string.
QVariant TestExportTileCache::run(QObject *scope, const QString &script)
{
    QQmlExpression expression(qmlContext(scope), scope, script);
    const QVariant value = expression.evaluate();
    if (expression.hasError())
        qWarning() << expression.error().toString();
    return value;
}

// Builds the root object that the raster tests script against. Besides the task and the area it
// has empty properties in which scripts keep their parameters, jobs and notes between calls to
// run().
QObject *TestExportTileCache::loadedTask()
{
    QObject *root = make("QtObject { property var task: ExportTileCacheTask { url: \""
        + m_server->url(QStringLiteral("/TiledServer")).toEncoded() + "\" }\n property var area: " + etcArea
        + "\n property var parameters\n property var job\n property var second\n property var order: [] }");
    if (!root)
        return nullptr;
    run(root, QStringLiteral("task.load()"));
    // Status 0 is loaded. A timeout is only logged and the root is returned all the same, so the
    // checks of the calling test are what fails.
    if (!QTest::qWaitFor([&]() { return run(root, QStringLiteral("task.loadStatus")).toInt() == 0; }, 15000))
        qWarning() << "task did not load";
    return root;
}

// Returns the task's default parameters and leaves them in root.parameters for later scripts, or
// returns null if the operation has not reached status 2 within 15 seconds. For this service the
// two scales give levels 1 to 3, and checkPackage() relies on exactly those levels.
QObject *TestExportTileCache::defaults(QObject *root)
{
    run(root, QStringLiteral("task.createDefaultExportTileCacheParameters(area, 300000000, 70000000)"));
    if (!QTest::qWaitFor(
            [&]() {
                return run(root, QStringLiteral("task.createDefaultExportTileCacheParametersStatus")).toInt()
                    == 2;
            },
            15000))
        return nullptr;
    run(root, QStringLiteral("parameters = task.defaultExportTileCacheParameters"));
    return run(root, QStringLiteral("parameters")).value<QObject *>();
}

void TestExportTileCache::checkPackage(const QString &path)
{
    // Where unzip is installed, a second reader tests the archive and its checksums. Without it
    // the package is checked by the runtime's own reader alone.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), { QStringLiteral("-tq"), path });
        QVERIFY(unzip.waitForFinished(30000));
        QVERIFY2(unzip.exitCode() == 0, unzip.readAllStandardOutput().constData());
    }
    QGVImpl::TileCacheImpl cache(path);
    cache.load();
    QTRY_COMPARE_WITH_TIMEOUT(cache.loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded, 15000);
    // The package's extent is the export's area.
    QVERIFY(cache.fullExtent());
    // Longitude -100 in Web Mercator metres: -100 * 111319.4908 = -11131949.08. The tolerance of
    // one metre allows for rounding in the conversion.
    QVERIFY(qAbs(cache.fullExtent()->xMin() - -11131949.08) < 1.0);
    // Every tile of the exported levels: exactly those the service has inside the area.
    const int rows[4][2] = { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 2, 4 } };
    // Inclusive bounds like those in rows. The entries for level 0 only fill the table, so that
    // the level can be the index; the loop starts at 1.
    const int columns[4][2] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 4 } };
    int found = 0;
    for (int level = 1; level <= 3; ++level) {
        for (int row = 0; row < (1 << level); ++row) {
            for (int column = 0; column < (1 << level); ++column) {
                const bool inside = row >= rows[level][0] && row <= rows[level][1]
                    && column >= columns[level][0] && column <= columns[level][1];
                const QByteArray expected = inside ? etcServedTile(level, row, column) : QByteArray();
                const QByteArray tile = cache.readTile(level, row, column);
                // Tiles outside the area and holes inside it must both read as empty, so an export
                // that takes too much fails just like one that takes too little.
                QCOMPARE(tile.isEmpty() ? QByteArray() : tile, expected);
                found += tile.isEmpty() ? 0 : 1;
            }
        }
    }
    QCOMPARE(found, etcTilesHad);
    QVERIFY(cache.readTile(0, 0, 0).isEmpty());
    // Both working paths must be gone once the package is complete. While a job is paused the
    // .tiles folder does exist, as pauseAndRestore() checks.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".tiles")));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
}

void TestExportTileCache::bareJobs_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("jobType");
    QTest::newRow("export") << QByteArray("ExportTileCacheJob") << 2;
    QTest::newRow("estimate") << QByteArray("EstimateTileCacheSizeJob") << 3;
}

void TestExportTileCache::bareJobs()
{
    QFETCH(QByteArray, type);
    QFETCH(int, jobType);
    QObject *root = make("QtObject { property int completed: 0\n property var job: " + type
        + " { onComponentCompleted: completed++ } }");
    QVERIFY(root);
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 0);
    QCOMPARE(run(root, QStringLiteral("job.progress")).toInt(), -1);
    QCOMPARE(run(root, QStringLiteral("job.jobType")).toInt(), jobType);
    QCOMPARE(run(root, QStringLiteral("job.messages.length")).toInt(), 0);
    // A job that did not come from a task has nothing to run, so each call is refused. The
    // all-zero id from checkStatus() means that no operation was started, here and in the other
    // tests.
    QCOMPARE(run(root, QStringLiteral("job.start()")).toBool(), false);
    QCOMPARE(run(root, QStringLiteral("job.pause()")).toBool(), false);
    QCOMPARE(run(root, QStringLiteral("job.cancel()")).toBool(), false);
    QCOMPARE(run(root, QStringLiteral("job.result === null")).toBool(), true);
    QCOMPARE(run(root, QStringLiteral("job.checkStatus()")).toString(),
        QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(root->property("completed").toInt(), 1);
}

void TestExportTileCache::uncreatable()
{
    QString errors;
    QVERIFY(!TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\nEstimateTileCacheSizeResult {}", &errors));
    // The message is checked as well as the missing object, since a misspelt type name would also
    // give no object.
    QVERIFY2(errors.contains(QStringLiteral("The Terrik type EstimateTileCacheSizeResult is not creatable")),
        qPrintable(errors));
}

void TestExportTileCache::restoreRefusals()
{
    QObject *root = make("QtObject { property var job: ExportTileCacheJob {} }");
    QVERIFY(root);
    // The spies need a C++ pointer. SIGNAL() finds the signals by their text, so no header of the
    // job class is required.
    QObject *job = run(root, QStringLiteral("job")).value<QObject *>();
    QSignalSpy status(job, SIGNAL(jobStatusChanged()));
    QSignalSpy messages(job, SIGNAL(messagesChanged()));
    // Unreadable text, and a readable job of another kind.
    run(root, QStringLiteral("job.json = {\"jobType\": 2, \"url\": \"not a url\"}"));
    run(root,
        QStringLiteral("job.json = {\"jobType\": 4, \"status\": 0, \"toolUrl\": \"http://127.0.0.1:1/tool\", "
                       "\"inputs\": {}}"));
    // A refused restore must leave no trace: no signal, json still null, and the type still 2 and
    // not the 4 of the second text.
    QCOMPARE(status.count(), 0);
    QCOMPARE(messages.count(), 0);
    QCOMPARE(run(root, QStringLiteral("job.json")).isNull(), true);
    QCOMPARE(run(root, QStringLiteral("job.jobType")).toInt(), 2);
}

void TestExportTileCache::restoreKeepsCredentialOnItsOrigin()
{
    // A credential declared on a bare job goes to the job restored into it; a later restore of a job on
    // another origin does not take it along, one on the same origin does.
    QObject *root = make("QtObject { property var job: ExportTileCacheJob { Credential { username: \"u\"; "
                         "password: \"p\" } } }");
    QVERIFY(root);
    const QString saved = QStringLiteral(
        "{\"jobType\": 2, \"status\": 0, \"url\": \"%1\", \"nextTile\": 0, \"path\": \"/tmp/x.tpk\", "
        "\"parameters\": {\"areaOfInterest\": {\"type\": \"envelope\", \"xmin\": 0, \"ymin\": 0, \"xmax\": "
        "1, "
        "\"ymax\": 1}, \"levelIds\": [1]}}");
    const auto restore = [&](const QString &service) {
        run(root, QStringLiteral("job.json = ") + saved.arg(service));
        // Shows that the restore took place. A refused one would keep the old job with its
        // credential and let the checks for "u" pass.
        QCOMPARE(run(root, QStringLiteral("job.url.toString()")).toString(), service);
    };
    restore(QStringLiteral("http://127.0.0.1:7/TiledServer"));
    QCOMPARE(run(root, QStringLiteral("job.credential ? job.credential.username : ''")).toString(),
        QStringLiteral("u"));
    // Only the path differs, so scheme, host and port still make the same origin and the
    // credential stays. The restore after this one moves from port 7 to port 8, which is another
    // origin.
    restore(QStringLiteral("http://127.0.0.1:7/Other"));
    QCOMPARE(run(root, QStringLiteral("job.credential ? job.credential.username : ''")).toString(),
        QStringLiteral("u"));
    restore(QStringLiteral("http://127.0.0.1:8/TiledServer"));
    QCOMPARE(run(root, QStringLiteral("job.credential === null")).toBool(), true);
}

void TestExportTileCache::estimateAndExport()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    QObject *task = run(root, QStringLiteral("task")).value<QObject *>();
    QCOMPARE(
        run(root, QStringLiteral("task.mapServiceInfo.mapName")).toString(), QStringLiteral("Test tiles"));

    // One default operation at a time.
    QSignalSpy status(task, SIGNAL(createDefaultExportTileCacheParametersStatusChanged()));
    // No event loop runs between the two calls, so the first operation is still open when the
    // second comes. The second gets the all-zero id and an error, and the single status signal
    // belongs to the first.
    run(root, QStringLiteral("task.createDefaultExportTileCacheParameters(area, 300000000, 70000000)"));
    QCOMPARE(run(root, QStringLiteral("task.createDefaultExportTileCacheParameters(area, 0, 0)")).toString(),
        QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral(
            "There is a createDefaultExportTileCacheParameters operation currently in progress.Please "
            "try again after the current operation completes."));
    QCOMPARE(status.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultExportTileCacheParametersStatus")).toInt(), 2, 15000);
    run(root, QStringLiteral("parameters = task.defaultExportTileCacheParameters"));
    QCOMPARE(run(root, QStringLiteral("parameters.levelIds.join(',')")).toString(), QStringLiteral("1,2,3"));

    // The estimate asks for the tiles' sizes only.
    run(root, QStringLiteral("job = task.estimateTileCacheSize(parameters); job.start()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    // 22 tiles are asked for and 19 exist; the three holes add nothing to the count or to the
    // size.
    QCOMPARE(run(root, QStringLiteral("job.result.tileCount")).toInt(), etcTilesHad);
    QCOMPARE(run(root, QStringLiteral("job.result.fileSize")).toString(), QStringLiteral("2323"));
    QCOMPARE(run(root, QStringLiteral("job.progress")).toInt(), 100);
    // One HEAD request per tile the area meets, holes included. No starting count is subtracted,
    // so the figure holds only because no earlier test runs an estimate.
    int heads = 0;
    for (const QJsonObject &record : m_server->records())
        heads += record.value(QStringLiteral("method")).toString() == QLatin1String("HEAD") ? 1 : 0;
    QCOMPARE(heads, 22);

    // exportsInMapDocument() looks for this file by name.
    const QString path = m_dir.filePath(QStringLiteral("export.tpk"));
    run(root,
        QStringLiteral("job = task.exportTileCache(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(path).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    QVERIFY(run(root, QStringLiteral("job.result !== null")).toBool());
    checkPackage(path);
    // The task lists exports and estimates separately, one of each by now. The refused exports
    // below must leave the export list at one.
    QCOMPARE(run(root, QStringLiteral("task.exportTileCacheJobs.length")).toInt(), 1);
    QCOMPARE(run(root, QStringLiteral("task.estimateTileCacheSizeJobs.length")).toInt(), 1);

    // No job for an output that is not a writable local file.
    QCOMPARE(
        run(root, QStringLiteral("task.exportTileCache(parameters, \"http://127.0.0.1/x.tpk\") === null"))
            .toBool(),
        true);
    QCOMPARE(
        run(root,
            QStringLiteral("task.exportTileCache(parameters, \"file:///no/such/folder/x.tpk\") === null"))
            .toBool(),
        true);
    QVERIFY(run(root, QStringLiteral("task.error.message"))
                .toString()
                .contains(QStringLiteral("cannot be written")));
    QCOMPARE(run(root, QStringLiteral("task.exportTileCacheJobs.length")).toInt(), 1);

    // The URL is fixed once loaded.
    QSignalSpy url(task, SIGNAL(urlChanged()));
    run(root, QStringLiteral("task.url = \"http://127.0.0.1:1/Other\""));
    QCOMPARE(url.count(), 0);
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral("Cannot set url on ExportTileCacheTask since it is already loaded."));
}

void TestExportTileCache::pauseAndRestore()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    QVERIFY(defaults(root));

    // Paused before its first request: it stays paused until started again.
    const QString first = m_dir.filePath(QStringLiteral("paused.tpk"));
    run(root,
        QStringLiteral("job = task.exportTileCache(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(first).toString()));
    // Nothing has returned to the event loop since start(), so the pause comes before the job can
    // do any network work.
    QCOMPARE(run(root, QStringLiteral("job.pause()")).toBool(), true);
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 2);
    const int before = m_server->count();
    // A round trip to the server: whatever the job had queued has run by its end.
    run(root, QStringLiteral("second = task.estimateTileCacheSize(parameters); second.start()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("second.jobStatus")).toInt(), 3, 15000);
    QCOMPARE(run(root, QStringLiteral("job.jobStatus")).toInt(), 2);
    // One request besides the 22 tile sizes, all made by the estimate. A higher count would mean
    // that the paused job had gone on working.
    QCOMPARE(m_server->count() - before, 1 + 22);
    QCOMPARE(run(root, QStringLiteral("job.start()")).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    checkPackage(first);

    // Paused after some tiles, saved, restored into a new job and started: the whole package.
    const QString second = m_dir.filePath(QStringLiteral("restored.tpk"));
    // The handler pauses the job from within its own progress signal, when some tiles are stored
    // and others are still to come.
    run(root,
        QStringLiteral(
            "job = task.exportTileCache(parameters, \"%1\"); "
            "job.progressChanged.connect(function() { if (job.progress > 20) job.pause() }); job.start()")
            .arg(QUrl::fromLocalFile(second).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 2, 15000);
    // A position above 0 together with the staging folder shows that the pause came in the middle
    // of the work. Otherwise the restored job would simply be running a whole export from the
    // start.
    QVERIFY(run(root, QStringLiteral("job.json.nextTile")).toInt() > 0);
    QVERIFY(QFileInfo(second + QStringLiteral(".tiles")).isDir());
    QObject *restored = make("ExportTileCacheJob {}");
    QVERIFY(restored);
    // Puts the new job where scripts can reach it. The QML property second holds this job, while
    // the C++ variable second is the path of the package.
    root->setProperty("second", QVariant::fromValue(restored));
    // The handlers are connected before json is assigned, because both signals are expected during
    // the assignment: the order is compared right after it, with no wait.
    run(root,
        QStringLiteral("second.jobStatusChanged.connect(function() { order.push('status') }); "
                       "second.messagesChanged.connect(function() { order.push('messages') }); "
                       "second.json = job.json"));
    QCOMPARE(run(root, QStringLiteral("order.join(',')")).toString(), QStringLiteral("status,messages"));
    QCOMPARE(run(root, QStringLiteral("second.jobStatus")).toInt(), 2);
    QCOMPARE(run(root, QStringLiteral("second.start()")).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("second.jobStatus")).toInt(), 3, 15000);
    checkPackage(second);
}

void TestExportTileCache::cancelLeavesNothing()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    QVERIFY(defaults(root));
    // An earlier file at the path stays as it was.
    const QString path = m_dir.filePath(QStringLiteral("cancelled.tpk"));
    {
        // The inner scope closes the file, so its text is on disk before the job starts.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // The test for status 1 keeps the handler from calling cancel() again if progress is signalled
    // after the job has left the running state.
    run(root,
        QStringLiteral(
            "job = task.exportTileCache(parameters, \"%1\"); "
            "job.progressChanged.connect(function() { if (job.progress > 20 && job.jobStatus === 1) "
            "job.cancel() }); job.start()")
            .arg(QUrl::fromLocalFile(path).toString()));
    // A cancelled job ends as failed, status 4, with the cause in its error. It cannot be started
    // again, as the last line of the test checks.
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 4, 15000);
    QCOMPARE(run(root, QStringLiteral("job.error.message")).toString(), QStringLiteral("Job cancelled"));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".tiles")));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    QCOMPARE(run(root, QStringLiteral("job.start()")).toBool(), false);
}

void TestExportTileCache::startedJobRefusals()
{
    QObject *root = loadedTask();
    QVERIFY(root);
    QVERIFY(defaults(root));
    run(root,
        QStringLiteral("job = task.exportTileCache(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("refusals.tpk"))).toString()));
    QObject *job = run(root, QStringLiteral("job")).value<QObject *>();
    QVERIFY(job);
    // The refusal has to show in both spies: no credentialChanged, since the value stayed as it
    // was, and exactly one jobErrorChanged.
    QSignalSpy credential(job, SIGNAL(credentialChanged()));
    QSignalSpy error(job, SIGNAL(jobErrorChanged()));
    run(root,
        QStringLiteral("job.credential = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
                       "Credential { username: \"u\"; password: \"p\" }', job)"));
    QCOMPARE(credential.count(), 0);
    QCOMPARE(error.count(), 1);
    QCOMPARE(run(root, QStringLiteral("job.error.message")).toString(),
        QStringLiteral("Cannot set credential on a job after it's started"));

    // The first call gets a real id. The second comes before the event loop has run, finds the
    // first still open and gets the all-zero id with an error.
    const QString id = run(root, QStringLiteral("job.checkStatus()")).toString();
    QVERIFY(id != QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(run(root, QStringLiteral("job.checkStatus()")).toString(),
        QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(run(root, QStringLiteral("job.error.message")).toString(),
        QStringLiteral("There is a checkStatus operation currently in progress.Please try again after the "
                       "current operation completes."));
    // The work runs here, not on a server: the check ends without success.
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.checkStatusTaskStatus")).toInt(), 3, 15000);
    // The export itself must still succeed: neither the refused credential nor the unsuccessful
    // status check may disturb it.
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
}

void TestExportTileCache::fileSizeAsInt_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("error");
    // Larger than a 32-bit integer can hold (2147483647) but far below 2^53, so the double is
    // exact and no error is expected.
    QTest::newRow("five gigabytes") << qint64(5000000000) << 5000000000.0 << QString();
    // The first positive integer that a double cannot hold. It becomes 2^53, one less, and the
    // loss is reported in the error.
    QTest::newRow("2^53 + 1")
        << (qint64(1) << 53) + 1 << 9007199254740992.0
        << QStringLiteral("Overflow detected on property fileSizeAsInt: 9007199254740993 truncated to "
                          "9007199254740992");
}

void TestExportTileCache::fileSizeAsInt()
{
    QFETCH(qint64, size);
    QFETCH(double, number);
    QFETCH(QString, error);
    // Built directly in C++, because QML refuses to create this type. The tile count of 7 plays no
    // part in the checks.
    QmlEstimateTileCacheSizeResult result(
        std::make_shared<QGVImpl::EstimateTileCacheSizeResultImpl>(7, size), nullptr);
    QCOMPARE(result.property("fileSize").toString(), QString::number(size));
    QCOMPARE(result.property("fileSizeAsInt").toDouble(), number);
    // The error object is deleted by the test after use. In the row without an error the pointer
    // is null, which delete accepts.
    QObject *reported = result.property("error").value<QObject *>();
    QCOMPARE(reported ? reported->property("message").toString() : QString(), error);
    delete reported;
}

void TestExportTileCache::parameters()
{
    QObject *root = make("QtObject { property var parameters: ExportTileCacheParameters {}\n"
                         " property var a: EnvelopeBuilder { xMin: 0; yMin: 0; xMax: 1; yMax: 1 }\n"
                         " property var b: Envelope { xMin: 5; yMin: 5; xMax: 6; yMax: 6 } }");
    QVERIFY(root);
    QObject *parameters = run(root, QStringLiteral("parameters")).value<QObject *>();
    QSignalSpy quality(parameters, SIGNAL(compressionQualityChanged()));
    QSignalSpy levels(parameters, SIGNAL(levelIdsChanged()));
    QSignalSpy area(parameters, SIGNAL(areaOfInterestChanged()));
    // Assigning the value that is already set must stay silent, so two assignments give one
    // signal. The same holds for the level list in the next line, which is equal by content though
    // each array is a new one.
    run(root, QStringLiteral("parameters.compressionQuality = 80; parameters.compressionQuality = 80"));
    run(root, QStringLiteral("parameters.levelIds = [1, 2]; parameters.levelIds = [1, 2]"));
    QCOMPARE(quality.count(), 1);
    QCOMPARE(levels.count(), 1);
    // Only the geometry assigned last is followed.
    run(root, QStringLiteral("parameters.areaOfInterest = a.geometry; parameters.areaOfInterest = b"));
    // One signal for a.geometry and one for b. Setting null below adds the third.
    QCOMPARE(area.count(), 2);
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest.xMin")).toDouble(), 5.0);
    run(root, QStringLiteral("parameters.areaOfInterest = null"));
    QCOMPARE(area.count(), 3);
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest === null")).toBool(), true);
}

// The vector counterpart of loadedTask(). It also accepts a failed load, status 2, because
// vectorTilesRefusals() needs a service that does not load; a test that needs a loaded task has to
// check what it relies on.
QObject *TestExportTileCache::loadedVectorTask(const QString &service)
{
    QObject *root = make("QtObject { property var task: ExportVectorTilesTask { url: \""
        + m_server->url(service).toEncoded() + "\" }\n property var area: " + etcArea
        + "\n property var parameters\n property var job\n property var second\n property var order: [] }");
    if (!root)
        return nullptr;
    run(root, QStringLiteral("task.load()"));
    // Loaded, or failed to load.
    if (!QTest::qWaitFor(
            [&]() {
                const int status = run(root, QStringLiteral("task.loadStatus")).toInt();
                return status == 0 || status == 2;
            },
            15000))
        qWarning() << "vector tile task did not end loading";
    return root;
}

// Checks the cache at path against the tiles of the area from level 0 to maxLevel. It looks at
// levels 0 to 3 in each case, so with maxLevel 2 all 64 addresses of level 3 must be empty.
void TestExportTileCache::checkVectorCache(const QString &path, int maxLevel)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        QProcess sqlite;
        // The cache is an SQLite database, so the sqlite3 tool can read it independently of the
        // runtime. Each statement prints one line: the tile format, then "ok" from the integrity
        // check.
        sqlite.start(QStringLiteral("sqlite3"),
            { path,
                QStringLiteral(
                    "SELECT value FROM metadata WHERE name = 'format'; PRAGMA integrity_check;") });
        QVERIFY(sqlite.waitForFinished(30000));
        QCOMPARE(sqlite.readAllStandardOutput().trimmed(), QByteArray("pbf\nok"));
    }
    QGVImpl::VectorTileCacheImpl cache;
    cache.setPath(path);
    cache.load();
    QTRY_COMPARE_WITH_TIMEOUT(cache.loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded, 15000);
    // Every tile of the levels asked for, exactly those the service has inside the area; none deeper.
    for (int level = 0; level <= 3; ++level) {
        for (int row = 0; row < (1 << level); ++row) {
            for (int column = 0; column < (1 << level); ++column) {
                const bool inside = level <= maxLevel && row >= evtRows[level][0] && row <= evtRows[level][1]
                    && column >= evtColumns[level][0] && column <= evtColumns[level][1];
                const QByteArray expected = inside ? evtServedTile(level, row, column) : QByteArray();
                const QByteArray tile = cache.readTile(level, row, column);
                QCOMPARE(tile.isEmpty() ? QByteArray() : tile, expected);
            }
        }
    }
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
}

void TestExportTileCache::checkResources(const QString &folder)
{
    for (const auto &resource : evtResources) {
        // Each resource must lie at the relative path the service gave it, with its folders, and
        // match byte for byte.
        QFile file(folder + QLatin1Char('/') + resource.first);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QCOMPARE(file.readAll(), resource.second);
    }
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral(".part")));
}

void TestExportTileCache::vectorTilesExport()
{
    QObject *root = loadedVectorTask();
    QVERIFY(root);
    QObject *task = run(root, QStringLiteral("task")).value<QObject *>();
    QCOMPARE(run(root, QStringLiteral("task.hasStyleResources")).toBool(), true);
    QCOMPARE(
        run(root, QStringLiteral("task.sourceInfo.name")).toString(), QStringLiteral("Test vector tiles"));

    // One default operation at a time; the deepest level whose scale is at least the one asked for.
    QSignalSpy status(task, SIGNAL(createDefaultExportVectorTilesParametersStatusChanged()));
    run(root, QStringLiteral("task.createDefaultExportVectorTilesParameters(area, 40000000)"));
    QCOMPARE(run(root, QStringLiteral("task.createDefaultExportVectorTilesParameters(area, 0)")).toString(),
        QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral("There is a createDefaultExportVectorTilesParameters operation currently in progress."
                       "Please try again after the current operation completes."));
    QCOMPARE(status.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultExportVectorTilesParametersStatus")).toInt(), 2, 15000);
    run(root, QStringLiteral("parameters = task.defaultExportVectorTilesParameters"));
    // For this service the scale 40000000 gives level 2, and the check of the first cache below
    // expects tiles down to that level only.
    QCOMPARE(run(root, QStringLiteral("parameters.maxLevel")).toInt(), 2);
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest.xMin")).toDouble(), -100.0);

    // Tiles with their style resources: the cache file first, the folder second.
    const QString path = m_dir.filePath(QStringLiteral("export.vtpk"));
    const QString folder = m_dir.filePath(QStringLiteral("style"));
    // Both URLs go into one arg() call. With two chained calls a percent sign followed by a digit
    // in the first path could be taken for a marker by the second.
    run(root,
        QStringLiteral(
            "job = task.exportVectorTilesWithStyleResources(parameters, \"%1\", \"%2\"); job.start()")
            .arg(QUrl::fromLocalFile(path).toString(), QUrl::fromLocalFile(folder).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    QCOMPARE(run(root, QStringLiteral("job.jobType")).toInt(), 6);
    checkVectorCache(path, 2);
    checkResources(folder);
    QCOMPARE(run(root, QStringLiteral("job.result.vectorTileCache.path.toString()")).toString(),
        QUrl::fromLocalFile(path).toString());
    QCOMPARE(run(root, QStringLiteral("job.result.itemResourceCache.path.toString()")).toString(),
        QUrl::fromLocalFile(folder).toString());

    // Every level, tiles only: no resources, and the result says so.
    const QString all = m_dir.filePath(QStringLiteral("all.vtpk"));
    run(root,
        QStringLiteral(
            "parameters.maxLevel = 3; job = task.exportVectorTiles(parameters, \"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(all).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    checkVectorCache(all, 3);
    QCOMPARE(run(root, QStringLiteral("job.result.itemResourceCache === null")).toBool(), true);

    // Style resources only: no area, no tiles asked for.
    const QString only = m_dir.filePath(QStringLiteral("style-only"));
    const int before = m_server->count();
    run(root,
        QStringLiteral("job = task.exportStyleResourceCache(\"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(only).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    checkResources(only);
    // One request besides the three style resources, so no tile was fetched.
    QCOMPARE(m_server->count() - before, 1 + 3);
    QCOMPARE(run(root, QStringLiteral("job.result.vectorTileCache === null")).toBool(), true);
    // The list keeps finished jobs in the order they were made, so index 2 is the style-only job.
    QCOMPARE(run(root, QStringLiteral("task.exportVectorTilesJobs.length")).toInt(), 3);
    QCOMPARE(run(root, QStringLiteral("task.exportVectorTilesJobs[2].jobStatus")).toInt(), 3);

    // The URL is fixed once loaded.
    QSignalSpy url(task, SIGNAL(urlChanged()));
    run(root, QStringLiteral("task.url = \"http://127.0.0.1:1/Other?token=secret\""));
    QCOMPARE(url.count(), 0);
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral("Cannot set url on ExportVectorTilesTask since it is already loaded."));
}

void TestExportTileCache::vectorTilesPauseCancelRestore()
{
    QObject *root = loadedVectorTask();
    QVERIFY(root);
    // The parameters are made by script, since the default operation is not under test here. With
    // maxLevel 3 the area meets 1 + 4 + 6 + 12 = 23 tiles, so work is left when progress passes
    // 20.
    run(root,
        QStringLiteral(
            "parameters = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
            "ExportVectorTilesParameters { maxLevel: 3 }', task); parameters.areaOfInterest = area"));

    // Paused after some tiles, saved, restored into a new job and started: the whole file and folder.
    const QString path = m_dir.filePath(QStringLiteral("restored.vtpk"));
    const QString folder = m_dir.filePath(QStringLiteral("restored-style"));
    run(root,
        QStringLiteral("job = task.exportVectorTilesWithStyleResources(parameters, \"%1\", \"%2\"); "
                       "job.progressChanged.connect(function() { if (job.progress > 20) job.pause() }); "
                       "job.start()")
            .arg(QUrl::fromLocalFile(path).toString(), QUrl::fromLocalFile(folder).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 2, 15000);
    QVERIFY(run(root, QStringLiteral("job.json.nextTile")).toInt() > 0);
    // The unfinished vector cache is a single .part file, where the raster export keeps a .tiles
    // folder.
    QVERIFY(QFileInfo(path + QStringLiteral(".part")).isFile());
    QObject *restored = make("ExportVectorTilesJob {}");
    QVERIFY(restored);
    root->setProperty("second", QVariant::fromValue(restored));
    run(root, QStringLiteral("second.json = job.json"));
    QCOMPARE(run(root, QStringLiteral("second.jobStatus")).toInt(), 2);
    QCOMPARE(run(root, QStringLiteral("second.start()")).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("second.jobStatus")).toInt(), 3, 15000);
    checkVectorCache(path, 3);
    checkResources(folder);

    // A tile job's JSON is not a vector tile job's.
    QObject *other = make("ExportTileCacheJob {}");
    QVERIFY(other);
    root->setProperty("second", QVariant::fromValue(other));
    run(root, QStringLiteral("second.json = job.json"));
    QCOMPARE(run(root, QStringLiteral("second.json")).isNull(), true);

    // Cancelled: no staging left, an earlier file as it was.
    const QString cancelled = m_dir.filePath(QStringLiteral("cancelled.vtpk"));
    {
        // Closed at the end of this scope, before the export to the same path starts.
        QFile earlier(cancelled);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    run(root,
        QStringLiteral(
            "job = task.exportVectorTilesWithStyleResources(parameters, \"%1\", \"%2\"); "
            "job.progressChanged.connect(function() { if (job.progress > 20 && job.jobStatus === 1) "
            "job.cancel() }); job.start()")
            .arg(QUrl::fromLocalFile(cancelled).toString(),
                QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("cancelled-style"))).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 4, 15000);
    QCOMPARE(run(root, QStringLiteral("job.error.message")).toString(), QStringLiteral("Job cancelled"));
    // Three things must be missing: the partial cache, the partial style folder and the finished
    // style folder. The path of the cache itself still holds the earlier file, checked below.
    QVERIFY(!QFileInfo::exists(cancelled + QStringLiteral(".part")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("cancelled-style.part"))));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("cancelled-style"))));
    QFile earlier(cancelled);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
}

void TestExportTileCache::vectorTilesRefusals()
{
    QObject *root = loadedVectorTask();
    QVERIFY(root);
    run(root,
        QStringLiteral(
            "parameters = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
            "ExportVectorTilesParameters { maxLevel: 1 }', task); parameters.areaOfInterest = area"));
    // No job for an output that is not a writable local path; the list keeps only jobs made.
    QCOMPARE(
        run(root, QStringLiteral("task.exportVectorTiles(parameters, \"http://127.0.0.1/x.vtpk\") === null"))
            .toBool(),
        true);
    QVERIFY(!run(root, QStringLiteral("task.error.message")).toString().isEmpty());
    QCOMPARE(
        run(root, QStringLiteral("task.exportStyleResourceCache(\"file:///no/such/folder/style\") === null"))
            .toBool(),
        true);
    QVERIFY(run(root, QStringLiteral("task.error.message"))
                .toString()
                .contains(QStringLiteral("cannot be written")));
    QCOMPARE(run(root,
                 QStringLiteral("task.exportVectorTiles(null, \"%1\") === null")
                     .arg(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none.vtpk"))).toString()))
                 .toBool(),
        true);
    // A web URL, a missing folder and null parameters were each refused, and none of them may
    // appear in the list.
    QCOMPARE(run(root, QStringLiteral("task.exportVectorTilesJobs.length")).toInt(), 0);

    // A service naming a resource outside its folder fails the job and writes nothing there.
    QObject *bad = loadedVectorTask(QStringLiteral("/VectorTileServerBadStyle"));
    QVERIFY(bad);
    // Loading already fails on the resource name, with the same "plain relative" text that the job
    // reports further down.
    QCOMPARE(run(bad, QStringLiteral("task.loadStatus")).toInt(), 2);
    QVERIFY(run(bad, QStringLiteral("task.loadError.message"))
                .toString()
                .contains(QStringLiteral("plain relative")));
    // The folder lies one level down, so a resource path that climbs out of it would end in bad,
    // still inside the temporary folder, where the check for outside.json looks.
    const QString folder = m_dir.filePath(QStringLiteral("bad/style"));
    QVERIFY(QDir().mkpath(folder));
    run(bad,
        QStringLiteral("job = task.exportStyleResourceCache(\"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(folder).toString()));
    // The failed load does not keep the task from making the job; the job itself ends as failed,
    // and the folder that was there before stays empty.
    QTRY_COMPARE_WITH_TIMEOUT(run(bad, QStringLiteral("job.jobStatus")).toInt(), 4, 15000);
    QVERIFY(
        run(bad, QStringLiteral("job.error.message")).toString().contains(QStringLiteral("plain relative")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("bad/outside.json"))));
    QVERIFY(QDir(folder).isEmpty());

    // Without style resources the service still exports its tiles.
    QObject *plain = loadedVectorTask(QStringLiteral("/VectorTileServerNoStyle"));
    QVERIFY(plain);
    QCOMPARE(run(plain, QStringLiteral("task.hasStyleResources")).toBool(), false);
}

void TestExportTileCache::vectorTilesParameters()
{
    QObject *root
        = make("QtObject { property var parameters: ExportVectorTilesParameters { maxLevel: 4 }\n"
               " property var first: Point { x: 1; y: 2 }\n property var second: Point { x: 3; y: 4 } }");
    QVERIFY(root);
    QObject *parameters = run(root, QStringLiteral("parameters")).value<QObject *>();
    QSignalSpy level(parameters, SIGNAL(maxLevelChanged()));
    QSignalSpy area(parameters, SIGNAL(areaOfInterestChanged()));
    // 4 is the value from the declaration, so assigning it again emits nothing.
    run(root, QStringLiteral("parameters.maxLevel = 4"));
    QCOMPARE(level.count(), 0);
    run(root, QStringLiteral("parameters.maxLevel = 5"));
    QCOMPARE(level.count(), 1);
    // Only the geometry assigned last is followed (a new core geometry arrives as objectChanged); null ends
    // the watch.
    QObject *first = run(root, QStringLiteral("first")).value<QObject *>();
    QObject *second = run(root, QStringLiteral("second")).value<QObject *>();
    run(root, QStringLiteral("parameters.areaOfInterest = first; parameters.areaOfInterest = second"));
    QCOMPARE(area.count(), 2);
    // objectChanged is emitted by name to act as a change of the core geometry. The first point is
    // no longer followed, so the count stays at 2; the second one raises it to 3, null to 4, and
    // after that the second is ignored too.
    QMetaObject::invokeMethod(first, "objectChanged");
    QCOMPARE(area.count(), 2);
    QMetaObject::invokeMethod(second, "objectChanged");
    QCOMPARE(area.count(), 3);
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest.x")).toDouble(), 3.0);
    run(root, QStringLiteral("parameters.areaOfInterest = null"));
    QCOMPARE(area.count(), 4);
    QMetaObject::invokeMethod(second, "objectChanged");
    QCOMPARE(area.count(), 4);
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest === null")).toBool(), true);
    // The result is not made by scripts.
    QString errors;
    QVERIFY(!TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\nExportVectorTilesResult {}", &errors));
    QVERIFY2(errors.contains(QStringLiteral("The Terrik type ExportVectorTilesResult is not creatable")),
        qPrintable(errors));
}

// An offline map names the caches the exports wrote beside it, and reads them back as local layers.
void TestExportTileCache::exportsInMapDocument()
{
    const QString tiles = m_dir.filePath(QStringLiteral("export.tpk"));
    const QString vectorTiles = m_dir.filePath(QStringLiteral("all.vtpk"));
    // Skips the test and does not fail it when it is run alone or the earlier exports did not
    // finish.
    if (!QFileInfo::exists(tiles) || !QFileInfo::exists(vectorTiles))
        QSKIP("Needs the caches of estimateAndExport and vectorTilesExport.");
    QTemporaryDir folder;
    // Copies go into a folder of their own, which acts as the folder of the map document. Entries
    // are resolved against it, so "../export.tpk" points outside.
    QVERIFY(QFile::copy(tiles, folder.filePath(QStringLiteral("tiles.tpk"))));
    QVERIFY(QFile::copy(vectorTiles, folder.filePath(QStringLiteral("streets.vtpk"))));
    const QJsonArray entries = QJsonDocument::fromJson(R"([
        {"layerType": "TiledLayer", "name": "Tiles", "tileCache": "tiles.tpk", "opacity": 0.5},
        {"layerType": "VectorTiledLayer", "name": "Streets", "vectorTilePackage": "streets.vtpk"},
        {"layerType": "TiledLayer", "name": "Outside", "tileCache": "../export.tpk"},
        {"layerType": "VectorTiledLayer", "name": "Missing", "vectorTilePackage": "none.vtpk"}
    ])")
                                   .array();
    QGVImpl::MapDocument::Origin origin;
    origin.kind = QGVImpl::MapDocument::Origin::Kind::LocalFolder;
    origin.folder = folder.path();
    const auto layers = QGVImpl::MapDocument::readLayers(entries, origin);
    QCOMPARE(layers.size(), 4);
    // A list of layer pointers does not convert to a list of base pointers, so it is rebuilt
    // element by element. Both lists share the same layers, whose load status is read afterwards.
    QList<std::shared_ptr<QGVImpl::LoadableImpl>> loadables(layers.cbegin(), layers.cend());
    bool ended = false;
    QObject context;
    QGVImpl::LoadableImpl::loadAll(&context, loadables, [&ended] { ended = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, 15000);
    using Qelvo::TerrikRuntime::LayerType;
    using Qelvo::TerrikRuntime::LoadStatus;
    QCOMPARE(layers[0]->layerType(), LayerType::LayerTypeTerrikTiledLayer);
    QCOMPARE(layers[0]->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(layers[0]->opacity(), 0.5f);
    QCOMPARE(layers[1]->layerType(), LayerType::LayerTypeTerrikVectorTiledLayer);
    QCOMPARE(layers[1]->loadStatus(), LoadStatus::LoadStatusLoaded);
    // A path out of the folder, or to no file, is a layer that fails naming it.
    for (int i = 2; i < 4; ++i) {
        // The two bad entries still give layers, in their places in the list, and do not keep the
        // other two from loading.
        QCOMPARE(layers[i]->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        QVERIFY(layers[i]->loadError());
    }
    QVERIFY2(layers[2]->loadError()->message().contains(QStringLiteral("leaves the map document's folder")),
        qPrintable(layers[2]->loadError()->message()));
    QVERIFY2(layers[3]->loadError()->message().contains(QStringLiteral("none.vtpk")),
        qPrintable(layers[3]->loadError()->message()));

    // Written back, the entries keep their paths relative to the document.
    const QJsonArray written = QGVImpl::MapDocument::writeLayers(layers);
    QCOMPARE(written.size(), 4);
    QCOMPARE(
        written[0].toObject().value(QStringLiteral("tileCache")).toString(), QStringLiteral("tiles.tpk"));
    QCOMPARE(
        written[0].toObject().value(QStringLiteral("layerType")).toString(), QStringLiteral("TiledLayer"));
    QCOMPARE(written[1].toObject().value(QStringLiteral("vectorTilePackage")).toString(),
        QStringLiteral("streets.vtpk"));
    // The entry that could not be loaded comes back exactly as it was read, so saving the map does
    // not lose or alter it.
    QCOMPARE(written[2].toObject(), entries[2].toObject());

    // A layer made over a cache (not read from a document) is written with the cache's path.
    auto made = std::make_shared<QGVImpl::TerrikTiledLayerImpl>();
    // This layer has no document folder to be relative to, so the full path is expected in its
    // entry.
    made->setTileCache(std::make_shared<QGVImpl::TileCacheImpl>(tiles));
    const QJsonObject entry = QGVImpl::MapDocument::writeLayer(made);
    QCOMPARE(entry.value(QStringLiteral("layerType")).toString(), QStringLiteral("TiledLayer"));
    QCOMPARE(entry.value(QStringLiteral("tileCache")).toString(), tiles);
}

// Supplies main() with the application object that the engine and the waiting macros need. The
// .moc include after it is required because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestExportTileCache)
#include "tst_exporttilecache.moc"
