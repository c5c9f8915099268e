/*
 * Tests the preplanned map area types from QML down to their core objects, along with the offline
 * map task, its jobs and their parameters. One start-up slot writes JSON fixtures to a temporary
 * folder, serves them over a local HTTP server and makes one QML engine, which the tests share.
 * Most tests then declare QML objects through make(), drive them with scripts through run() and
 * wait on a status property, since loading and operations finish asynchronously. Others build core
 * objects directly and wrap them. Fixtures are only added at start-up, so tests share them without
 * depending on one another.
 */
#include "DownloadPreplannedOfflineMapImpl.h"
#include "HttpTestServer.h"
#include "ItemImpl.h"
#include "LogCapture.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"
#include "OfflineMapTaskImpl.h"
#include "PortalItemImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "QmlDownloadPreplannedOfflineMapJob.h"
#include "QmlDownloadPreplannedOfflineMapResult.h"
#include "QmlErrorText.h"
#include "QmlGenerateOfflineMapJob.h"
#include "QmlImmutablePortalItemListModel.h"
#include "QmlMap.h"
#include "QmlMobileMapPackage.h"
#include "QmlOfflineMapItemInfo.h"
#include "QmlPreplannedMapArea.h"
#include "QmlPreplannedMapAreaListModel.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What an operation call returns, as text, when it is refused because one of its kind is still
// running. Tests compare returned ids with it to tell a started operation from a refused one.
const char *const ppaInvalidId = "{00000000-0000-0000-0000-000000000000}";

} // namespace

// Preplanned map areas of the mapping portal of tests/servers/httpserver.py, with fixtures the test writes:
// map-area items whose data names their package items.
class TestPreplannedArea : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the tests, then the other slots in declared order. A slot
    // ending in _data is no test: it supplies the rows for the slot whose name it extends, which
    // runs once for each row.
    void initTestCase();
    void contentItems();
    void failures_data();
    void failures();
    void areaListModel();
    void vectorTilesFromPortalItem();
    void download_data();
    void download();
    void downloadParameters();
    void downloadFromJson_data();
    void downloadFromJson();
    void offlineMapTaskAreas();
    void offlineMapTaskOperations();
    void generateOfflineMap_data();
    void generateOfflineMap();
    void generateFromJson_data();
    void generateFromJson();
    void parameterOverrides();
    void generationParameters();
    void offlineItemInfo();
    void uncreatable_data();
    void uncreatable();

private:
    // These helpers are not slots, so Qt Test does not run them as tests.
    void write(const QString &name, const QByteArray &bytes);
    QObject *make(const QByteArray &body);
    QVariant run(QObject *scope, const QString &script);
    QObject *area(const QString &itemId);
    std::shared_ptr<QGVImpl::PreplannedMapAreaImpl> loadedArea(const QString &itemId);

    // Objects built by make() become children of this engine, so the root of a finished test stays
    // alive until the engine goes.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<HttpTestServer> m_server;
    // The folder the server is given for its fixtures. The vector tile test also exports below it,
    // under "out", apart from the items, data and related folders.
    QTemporaryDir m_dir;
};

void TestPreplannedArea::write(const QString &name, const QByteArray &bytes)
{
    // Names may carry a folder, as "items/area1.json" does, and opening a file for writing does
    // not create missing folders.
    QDir().mkpath(QFileInfo(m_dir.filePath(name)).absolutePath());
    QFile file(m_dir.filePath(name));
    // A failed QVERIFY returns from this helper only. The caller goes on, although the test is
    // already marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestPreplannedArea::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("self.json"), R"({"name": "Test portal"})");
    // The item's extent starts at x = -10 while the area of interest in data/area1 starts at -8.
    // The two differ so that a test can tell which one an area reports.
    write(QStringLiteral("items/area1.json"),
        R"({"id": "area1", "title": "Harbour", "type": "Map Area", "description": "The harbour",
            "thumbnailUrl": "http://127.0.0.1:1/harbour.png", "extent": [[-10, 40], [0, 50]]})");
    write(QStringLiteral("items/area2.json"), R"({"id": "area2", "title": "Nothing", "type": "Map Area"})");
    write(QStringLiteral("items/area3.json"), R"({"id": "area3", "title": "Broken", "type": "Map Area"})");
    write(QStringLiteral("items/pkg1.json"),
        R"({"id": "pkg1", "title": "Harbour tiles", "type": "Tile Package"})");
    write(QStringLiteral("items/pkg2.json"),
        R"({"id": "pkg2", "title": "Harbour data", "type": "SQLite Geodatabase"})");
    // The area of interest from the data; area2 takes none and has no extent either.
    write(QStringLiteral("data/area1"),
        R"({"packages": ["pkg1", "pkg2"], "areaOfInterest": {"type": "envelope", "xMin": -8, "yMin": 41,
            "xMax": -2, "yMax": 49, "spatialReference": {"wkid": 4326}}})");
    write(QStringLiteral("data/area2"), R"({"packages": []})");
    // Neither entry can serve as an item id: one is a relative path, the other a number. An area
    // with this data must fail to load.
    write(QStringLiteral("data/area3"), R"({"packages": ["../pkg1", 5]})");
    // area4's second package has no data.
    write(QStringLiteral("items/area4.json"), R"({"id": "area4", "title": "Half", "type": "Map Area"})");
    // The package without data stands between two good ones, so a download has already written
    // pkg1 when it fails and still has pkg2 to go if it may continue.
    write(QStringLiteral("data/area4"), R"({"packages": ["pkg1", "pkg3", "pkg2"]})");
    write(QStringLiteral("items/pkg3.json"), R"({"id": "pkg3", "title": "Lost", "type": "Tile Package"})");
    // A web map whose item relates two map areas.
    write(QStringLiteral("items/webmap.json"),
        R"({"id": "webmap", "title": "Harbour map", "type": "Web Map", "snippet": "Quays", "tags": ["port"]})");
    write(QStringLiteral("data/webmap"), R"({"version": "1", "operationalLayers": []})");
    // No item file is written for the id "missing", so of these three relations only two can
    // become areas.
    write(QStringLiteral("related/webmap.json"), R"({"Map2Area": ["area1", "area4", "missing"]})");
    // 20 bytes repeated 100 times give 2000 bytes, which the download test later compares in full
    // with the file it finds on disk.
    write(QStringLiteral("data/pkg1"), QByteArray("tiles of the harbour").repeated(100));
    write(QStringLiteral("data/pkg2"), QByteArray("features of the harbour"));
    m_server = std::make_unique<HttpTestServer>(QString(), QString(), m_dir.path());
    QVERIFY(m_server->start());
    // This fixture holds the server's own URL, which can only be asked for once the server has
    // started, so it is the one item written after start().
    write(QStringLiteral("items/vt.json"),
        QStringLiteral(R"({"id": "vt", "title": "Streets", "type": "Vector Tile Service", "url": "%1"})")
            .arg(m_server->url(QStringLiteral("/VectorTileServer")).toString())
            .toUtf8());
    m_engine = TestQml::newEngine();
}

QObject *TestPreplannedArea::make(const QByteArray &body)
{
    QString errors;
    // The body is pasted in as members of a QtObject, next to a testPortal property that points at
    // the test server. Bodies can therefore name testPortal directly, and a bare "property var x"
    // gives later scripts a place to keep a value between run() calls.
    QObject *object = TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nQtObject { property var testPortal: Portal { "
        "url: \""
            + m_server->url(QStringLiteral("/portal")).toEncoded() + "\" }\n" + body + " }",
        &errors);
    // QML that does not compile gives null and a logged error. Otherwise the engine takes
    // ownership, so callers neither delete the root nor keep it beyond the engine.
    if (!object)
        qWarning() << errors;
    else
        object->setParent(m_engine.get());
    return object;
}

QVariant TestPreplannedArea::run(QObject *scope, const QString &script)
{
    // The script runs in the context the root was created in, with the root as scope. It can use
    // the root's properties by bare name as well as ids declared in the body, such as "declared"
    // or "quays". Of several statements, the value of the last one is returned.
    QQmlExpression expression(qmlContext(scope), scope, script);
    const QVariant value = expression.evaluate();
    // A script error is only logged. The test fails from it only when a later comparison notices
    // the missing value, so look for this warning when a comparison gives an odd 0, false or empty
    // text.
    if (expression.hasError())
        qWarning() << expression.error().toString();
    return value;
}

QObject *TestPreplannedArea::area(const QString &itemId)
{
    // The extra "model" and "first" properties start undefined and are there for scripts to fill.
    QObject *root = make(
        "property var area: PreplannedMapArea { portalItem: PortalItem { portal: testPortal; itemId: \""
        + itemId.toUtf8() + "\" } }\n property var model\n property var first");
    if (!root)
        return nullptr;
    run(root, QStringLiteral("area.load()"));
    // The wait runs the event loop, which the load needs to make progress. It ends at 0, loaded,
    // or at 2, failed, because the failure tests need areas that do not load.
    if (!QTest::qWaitFor(
            [&]() {
                const int status = run(root, QStringLiteral("area.loadStatus")).toInt();
                return status == 0 || status == 2;
            },
            15000))
        qWarning() << "the area did not end loading";
    // The root is returned even when the load failed or ran out of time, so callers that need a
    // loaded area check loadStatus themselves.
    return root;
}

void TestPreplannedArea::contentItems()
{
    QObject *root = area(QStringLiteral("area1"));
    QVERIFY(root);
    // Statuses are compared as numbers throughout. For loading, 0 is loaded and 2 is failed; for
    // operations, 1 is running, 2 is completed and 3 is errored; for jobs, 3 is succeeded and 4 is
    // failed.
    QCOMPARE(run(root, QStringLiteral("area.loadStatus")).toInt(), 0);
    // -8 comes from the area's data. The extent of its item would have given -10.
    QCOMPARE(run(root, QStringLiteral("area.areaOfInterest.xMin")).toDouble(), -8.0);
    QCOMPARE(run(root, QStringLiteral("area.portalItem.title")).toString(), QStringLiteral("Harbour"));

    // The model before any result is empty, and stays the one object.
    run(root, QStringLiteral("model = area.contentItemsResult"));
    QCOMPARE(run(root, QStringLiteral("model.count")).toInt(), 0);
    QCOMPARE(run(root, QStringLiteral("model.get(0) === null")).toBool(), true);
    QObject *areaObject = run(root, QStringLiteral("area")).value<QObject *>();
    // The spy must exist before the operation starts, because the change to running is told during
    // the call itself.
    QSignalSpy status(areaObject, SIGNAL(contentItemsStatusChanged()));
    const QString id = run(root, QStringLiteral("area.contentItems()")).toString();
    QVERIFY(id != QLatin1String(ppaInvalidId));
    // The event loop has not run since the first call, so that operation is certain to be still in
    // progress and this call must be refused.
    QCOMPARE(run(root, QStringLiteral("area.contentItems()")).toString(), QLatin1String(ppaInvalidId));
    QCOMPARE(run(root, QStringLiteral("area.error.message")).toString(),
        QStringLiteral("There is a contentItems operation currently in progress.Please try again after the "
                       "current operation completes."));
    // One change only, from ready to running. The refused call reports its error without touching
    // the status of the running operation.
    QCOMPARE(status.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("area.contentItemsStatus")).toInt(), 2, 15000);
    // The model is filled in place and not replaced, so a view bound to it before the operation
    // gets the rows without binding again.
    QCOMPARE(run(root, QStringLiteral("area.contentItemsResult === model")).toBool(), true);
    QCOMPARE(run(root, QStringLiteral("model.count")).toInt(), 2);
    QCOMPARE(run(root, QStringLiteral("model.get(0).title")).toString(), QStringLiteral("Harbour tiles"));
    QCOMPARE(run(root, QStringLiteral("model.get(1).itemId")).toString(), QStringLiteral("pkg2"));
    // Unlike the area list model, which makes a wrapper per call, this model returns the same
    // object for a row each time.
    QCOMPARE(run(root, QStringLiteral("model.get(1) === model.get(1)")).toBool(), true);
    QCOMPARE(run(root, QStringLiteral("model.contains(model.get(1))")).toBool(), true);
    QCOMPARE(run(root, QStringLiteral("model.contains(area.portalItem)")).toBool(), false);
    QCOMPARE(run(root, QStringLiteral("model.get(2) === null")).toBool(), true);

    // A second completion replaces the rows of the same model.
    QAbstractItemModelTester tester(run(root, QStringLiteral("model")).value<QAbstractItemModel *>());
    QSignalSpy reset(run(root, QStringLiteral("model")).value<QObject *>(), SIGNAL(modelReset()));
    run(root, QStringLiteral("area.contentItems()"));
    // The status was already 2 from the first run. The wait is still sound because starting sets
    // the status before the call returns, as the count of 1 above shows, so the old 2 cannot
    // satisfy it.
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("area.contentItemsStatus")).toInt(), 2, 15000);
    // One reset for the whole list, not one per row, and none when the operation starts.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(
        run(root, QStringLiteral("area.contentItemsResult === model && model.count === 2")).toBool(), true);

    // The portal item is fixed once loaded.
    QSignalSpy item(areaObject, SIGNAL(portalItemChanged()));
    // The refused write shows in two ways: no change signal, and an error on the area. Nothing is
    // thrown into the script.
    run(root,
        QStringLiteral("area.portalItem = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
                       "PortalItem {}', area)"));
    QCOMPARE(item.count(), 0);
    QCOMPARE(run(root, QStringLiteral("area.error.message")).toString(),
        QStringLiteral("Cannot set portalItem on PreplannedMapArea after it's loaded"));

    // Wrappers of one core area keep their own statuses and models.
    auto *other = new QmlPreplannedMapArea(
        qobject_cast<QmlPreplannedMapArea *>(areaObject)->rtPreplannedMapAreaImplSP(), this);
    QCOMPARE(other->contentItemsStatus(), QmlEnums::TaskStatus::TaskStatusReady);
    QVERIFY(static_cast<QObject *>(other->contentItemsResult())
        != run(root, QStringLiteral("model")).value<QObject *>());
    // The wrapper has this long-lived test object as parent, so without the delete it would stay
    // until the whole run ends.
    delete other;
}

void TestPreplannedArea::failures_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<int>("loadStatus");
    // An empty message means that the load succeeds and there is no load error to check.
    QTest::addColumn<QString>("message");
    // An area without packages loads, but its content is no content: the operation ends errored.
    QTest::newRow("no packages") << QStringLiteral("area2") << 0 << QString();
    QTest::newRow("unreadable data") << QStringLiteral("area3") << 2 << QStringLiteral("without an item id");
    // This id has no fixture at all, unlike area3, whose item exists but whose data cannot be
    // used.
    QTest::newRow("no such item") << QStringLiteral("missing") << 2 << QStringLiteral("does not exist");
}

void TestPreplannedArea::failures()
{
    QFETCH(QString, itemId);
    QFETCH(int, loadStatus);
    QFETCH(QString, message);
    QObject *root = area(itemId);
    QVERIFY(root);
    QCOMPARE(run(root, QStringLiteral("area.loadStatus")).toInt(), loadStatus);
    if (!message.isEmpty())
        QVERIFY2(run(root, QStringLiteral("area.loadError.message")).toString().contains(message),
            qPrintable(run(root, QStringLiteral("area.loadError.message")).toString()));
    // Null in each row for one of two reasons: area2 loads but has neither an extent nor an area
    // of interest, and the other two do not load.
    QCOMPARE(run(root, QStringLiteral("area.areaOfInterest === null")).toBool(), true);
    // Not loaded, or nothing to list: errored, the model empty.
    QVERIFY(run(root, QStringLiteral("area.contentItems()")).toString() != QLatin1String(ppaInvalidId));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("area.contentItemsStatus")).toInt(), 3, 15000);
    QCOMPARE(run(root, QStringLiteral("area.contentItemsResult.count")).toInt(), 0);
    // The area without packages also ends errored but is loaded, so this text does not apply to
    // it.
    if (loadStatus != 0)
        QCOMPARE(run(root, QStringLiteral("area.error.message")).toString(),
            QStringLiteral("The preplanned map area is not loaded"));
}

std::shared_ptr<QGVImpl::PreplannedMapAreaImpl> TestPreplannedArea::loadedArea(const QString &itemId)
{
    // The name promises more than the code checks: the core is returned whatever the load status,
    // so pass ids whose fixtures can load. The shared pointer keeps the core alive independently
    // of the QML wrapper it came from.
    QObject *root = area(itemId);
    if (!root)
        return nullptr;
    auto *wrapper
        = qobject_cast<QmlPreplannedMapArea *>(run(root, QStringLiteral("area")).value<QObject *>());
    return wrapper ? wrapper->rtPreplannedMapAreaImplSP() : nullptr;
}

void TestPreplannedArea::areaListModel()
{
    const auto harbour = loadedArea(QStringLiteral("area1"));
    const auto nothing = loadedArea(QStringLiteral("area2"));
    QVERIFY(harbour && nothing);
    // An area with no portal item, to show how the model treats a row that has nothing to display.
    const auto bare = std::make_shared<QGVImpl::PreplannedMapAreaImpl>();
    QmlPreplannedMapAreaListModel model(this);
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.count(), 0);
    // Both spies are set up before the first update so that the totals at the end cover all three
    // updates.
    QSignalSpy count(&model, &QmlListModel::countChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> areas { harbour, nothing, bare };
    model.updateAreas(areas);
    QCOMPARE(model.count(), 3);
    // This index is good only until the next updateAreas(), since a model reset invalidates
    // indexes. It is used only for the checks before that.
    const QModelIndex first = model.index(0);
    QCOMPARE(model.roleNames().value(QmlPreplannedMapAreaListModel::ItemTitleRole), QByteArray("itemTitle"));
    QCOMPARE(model.data(first, QmlPreplannedMapAreaListModel::ItemTitleRole).toString(),
        QStringLiteral("Harbour"));
    QCOMPARE(
        model.data(first, QmlPreplannedMapAreaListModel::ItemIdRole).toString(), QStringLiteral("area1"));
    QCOMPARE(model.data(first, QmlPreplannedMapAreaListModel::ItemDescriptionRole).toString(),
        QStringLiteral("The harbour"));
    QCOMPARE(model.data(first, QmlPreplannedMapAreaListModel::ItemThumbnailUrlRole).toUrl(),
        QUrl(QStringLiteral("http://127.0.0.1:1/harbour.png")));
    // An area without a portal item has no values; no row can be written, though it says editable.
    QVERIFY(!model.data(model.index(2), QmlPreplannedMapAreaListModel::ItemTitleRole).isValid());
    QVERIFY(model.flags(first) & Qt::ItemIsEditable);
    QVERIFY(!model.setData(first, QStringLiteral("x"), QmlPreplannedMapAreaListModel::ItemTitleRole));

    // Each get() makes a new wrapper that the caller owns, hence the unique_ptr. Two calls for row
    // 0 give two objects.
    std::unique_ptr<QmlPreplannedMapArea> a(model.get(0));
    std::unique_ptr<QmlPreplannedMapArea> b(model.get(0));
    QVERIFY(a && b && a.get() != b.get());
    // Membership goes by the core area and not by the wrapper: b was made after the update and is
    // still found.
    QVERIFY(model.contains(b.get()));
    QVERIFY(!model.contains(nullptr));
    QmlPreplannedMapArea stranger(this);
    // The stranger has no portal item, just like the bare area in row 2, yet is not found. Being
    // equally empty does not make two areas the same.
    QVERIFY(!model.contains(&stranger));
    // Three rows give the valid positions 0 to 2, so 3 is the first one past the end and gives
    // null.
    QVERIFY(!model.get(3));

    // The same list again still resets and tells its count.
    model.updateAreas(areas);
    // Two updates so far, each with one reset and one countChanged, although the count stayed at 3
    // the second time. Clearing the list then makes it three count signals.
    QCOMPARE(reset.count(), 2);
    QCOMPARE(count.count(), 2);
    model.updateAreas({});
    QCOMPARE(model.count(), 0);
    QCOMPARE(count.count(), 3);
}

void TestPreplannedArea::vectorTilesFromPortalItem()
{
    // A portal item declared inside the task is its source: the service its "url" names.
    QObject *root = make(
        "property var task: ExportVectorTilesTask { PortalItem { portal: testPortal; itemId: \"vt\" } }\n"
        " property var job");
    QVERIFY(root);
    QCOMPARE(run(root, QStringLiteral("task.portalItem.itemId")).toString(), QStringLiteral("vt"));
    run(root, QStringLiteral("task.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.loadStatus")).toInt(), 0, 15000);
    // The name comes from the service and not from the item, whose title is "Streets", so the load
    // has followed the item's URL.
    QCOMPARE(
        run(root, QStringLiteral("task.sourceInfo.name")).toString(), QStringLiteral("Test vector tiles"));
    // The service URL is taken from the item for loading only; the task's own url property stays
    // empty.
    QCOMPARE(run(root, QStringLiteral("task.url.toString()")).toString(), QString());
    const QString folder = m_dir.filePath(QStringLiteral("out/style"));
    // Only the parent folder "out" is made here. The export folder "style" itself is left to the
    // job.
    QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
    // The path goes into the script as a file URL, and the job is kept in a root property so that
    // the later calls can reach it.
    run(root,
        QStringLiteral("job = task.exportStyleResourceCache(\"%1\"); job.start()")
            .arg(QUrl::fromLocalFile(folder).toString()));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("job.jobStatus")).toInt(), 3, 15000);
    QVERIFY(QFileInfo(folder + QStringLiteral("/resources/styles/root.json")).isFile());
    // The item is fixed once loaded.
    run(root,
        QStringLiteral("task.portalItem = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
                       "PortalItem {}', task)"));
    QCOMPARE(run(root, QStringLiteral("task.error.message")).toString(),
        QStringLiteral("Cannot set portalItem on ExportVectorTilesTask after it's loaded"));
    QCOMPARE(run(root, QStringLiteral("task.portalItem.itemId")).toString(), QStringLiteral("vt"));
}

void TestPreplannedArea::downloadFromJson_data()
{
    QTest::addColumn<QString>("change");
    // QJsonValue lets one column hold text, numbers and arrays, so each row can put a value of the
    // wrong type or content into the saved JSON.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("restored");
    // An empty change leaves the JSON untouched. This row proves that the other rows fail because
    // of their change and not because saving is broken.
    QTest::newRow("as saved") << QString() << QJsonValue() << true;
    // Saved JSON is outside input: it may name no other folder, scheme or item path.
    QTest::newRow("file portal") << QStringLiteral("portalUrl") << QJsonValue("file:///etc") << false;
    QTest::newRow("item path") << QStringLiteral("preplannedMapArea") << QJsonValue("../area1") << false;
    QTest::newRow("written outside") << QStringLiteral("written") << QJsonValue(QJsonArray { "../../x" })
                                     << false;
    QTest::newRow("no folder") << QStringLiteral("downloadDirectoryPath") << QJsonValue("") << false;
    // area1 has two packages, so a position of one billion can match no progress that a job could
    // have saved.
    QTest::newRow("next too far") << QStringLiteral("nextPackage") << QJsonValue(1e9) << false;
    QTest::newRow("map no object") << QStringLiteral("onlineMap") << QJsonValue(5) << false;
}

void TestPreplannedArea::downloadFromJson()
{
    QFETCH(QString, change);
    QFETCH(QJsonValue, value);
    QFETCH(bool, restored);
    const auto area = loadedArea(QStringLiteral("area1"));
    QVERIFY(area);
    auto parameters = std::make_shared<QGVImpl::DownloadPreplannedOfflineMapParametersImpl>();
    parameters->setPreplannedMapArea(area);
    // Declared before the job, so it is destroyed after it: the folder is removed only once the
    // wrapper that writes to it is gone.
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    // This job is never started. It only supplies well-formed JSON for a job with nothing
    // downloaded yet.
    auto saved = std::make_shared<QGVImpl::DownloadPreplannedOfflineMapJobImpl>(parameters, target, nullptr);
    QJsonObject json = QJsonDocument::fromJson(saved->toJson().toUtf8()).object();
    // Saved jobs may be kept on disk, so the JSON must not carry a credential.
    QVERIFY(!json.contains(QStringLiteral("credential")));
    if (!change.isEmpty())
        json.insert(change, value);
    QmlDownloadPreplannedOfflineMapJob job(this);
    job.setJson(json);
    // Bad JSON leaves the wrapper without a core job. That missing core is the only sign of
    // refusal checked here.
    QCOMPARE(job.rtDownloadPreplannedOfflineMapJobImplSP() != nullptr, restored);
    if (!restored)
        return;
    // The restored job finds its area again through the portal and downloads all of it.
    QCOMPARE(job.downloadDirectoryPath(), QUrl::fromLocalFile(target));
    QSignalSpy result(&job, SIGNAL(resultChanged()));
    QVERIFY(job.start());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(job.jobStatus()), 3, 15000);
    QCOMPARE(result.count(), 1);
    // entryList() sorts by name, so the two JSON files come before the packages. The exact list
    // also shows that no partial files are left behind.
    QCOMPARE(
        QDir(target).entryList(QDir::Files), (QStringList { "map.json", "package.json", "pkg1", "pkg2" }));
}

void TestPreplannedArea::offlineMapTaskAreas()
{
    // The task gets its source from the portal item alone; no map is declared.
    QObject *root = make("property var task: OfflineMapTask { portalItem: PortalItem { portal: testPortal; "
                         "itemId: \"webmap\" } }\n property var before");
    QVERIFY(root);
    // The list exists before any answer and is the one the answer fills.
    run(root, QStringLiteral("before = task.preplannedMapAreaList"));
    QCOMPARE(run(root, QStringLiteral("before.count")).toInt(), 0);
    // The areas can be asked for before the task is loaded. The load comes only further down.
    const QString id = run(root, QStringLiteral("task.preplannedMapAreas()")).toString();
    QVERIFY(id != QLatin1String(ppaInvalidId));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.preplannedMapAreasStatus")).toInt(), 2, 15000);
    QCOMPARE(run(root, QStringLiteral("task.preplannedMapAreaList === before")).toBool(), true);
    // The web map relates three areas, but "missing" has no item. It is left out without making
    // the operation fail.
    QCOMPARE(run(root, QStringLiteral("before.count")).toInt(), 2);
    // A finished operation is no longer cancelable.
    QCOMPARE(run(root, QStringLiteral("task.cancelTask('%1')").arg(id)).toBool(), false);
    // The task loads the web map from the item; the source is fixed from then on.
    run(root, QStringLiteral("task.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.loadStatus")).toInt(), 0, 15000);
    QCOMPARE(run(root, QStringLiteral("task.onlineMap !== null")).toBool(), true);
    auto *task = run(root, QStringLiteral("task")).value<QmlObject *>();
    QSignalSpy portalItem(task, SIGNAL(portalItemChanged()));
    // Even writing back the current value is refused with an error once the task is loaded, so the
    // check does not depend on whether the value would change.
    run(root, QStringLiteral("task.portalItem = task.portalItem"));
    QCOMPARE(portalItem.count(), 0);
    QCOMPARE(errorText(task), QStringLiteral("Cannot set portalItem on OfflineMapTask after it's loaded"));
    // Writing the URL does nothing.
    QSignalSpy url(task, SIGNAL(urlChanged()));
    run(root, QStringLiteral("task.url = 'http://127.0.0.1:1/x'"));
    // Unlike the portal item, the URL ignores the write: the value stays empty and no change is
    // told.
    QCOMPARE(url.count(), 0);
    QCOMPARE(run(root, QStringLiteral("task.url.toString()")).toString(), QString());
}

void TestPreplannedArea::offlineMapTaskOperations()
{
    // The id "declared" is visible to the scripts below because run() evaluates them in the
    // context of this component.
    QObject *root = make("property var task: OfflineMapTask { Map { id: declared } }\n"
                         " property var area: Envelope { xMin: 0; yMin: 0; xMax: 10; yMax: 10 }\n"
                         " property var first\n property var second");
    QVERIFY(root);
    // A declared map is the online map and one of the objects.
    QCOMPARE(
        run(root, QStringLiteral("task.onlineMap !== null && task.objects.length === 1")).toBool(), true);
    auto *task = run(root, QStringLiteral("task")).value<QmlObject *>();
    run(root, QStringLiteral("task.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.loadStatus")).toInt(), 0, 15000);
    // One at a time, and the two default-parameter calls share one status.
    QVERIFY(run(root, QStringLiteral("task.createDefaultGenerateOfflineMapParameters(area)")).toString()
        != QLatin1String(ppaInvalidId));
    QCOMPARE(
        run(root, QStringLiteral("task.createDefaultGenerateOfflineMapParametersWithScale(area, 1e6, 1e3)"))
            .toString(),
        QString::fromLatin1(ppaInvalidId));
    // The refusal names the operation without "WithScale" even though the call with scales caused
    // it, because both calls share one operation and one status.
    QVERIFY(errorText(task).startsWith(QStringLiteral(
        "There is a createDefaultGenerateOfflineMapParameters operation currently in progress.")));
    run(root, QStringLiteral("task.offlineMapCapabilities(null)"));
    QCOMPARE(run(root, QStringLiteral("task.offlineMapCapabilities(null)")).toString(),
        QString::fromLatin1(ppaInvalidId));
    QCOMPARE(errorText(task),
        QStringLiteral(
            "There is an offlineMapCapabilities operation currently in progress.Please try again after "
            "the current operation completes."));
    // Running at the same time as the default-parameter operation, so the limit of one applies to
    // each kind of operation and not to the task as a whole.
    QCOMPARE(run(root, QStringLiteral("task.offlineMapCapabilitiesStatus")).toInt(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createDefaultGenerateOfflineMapParametersStatus")).toInt(), 2, 15000);
    // No parameters: the capabilities end without a result.
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.offlineMapCapabilitiesStatus")).toInt(), 3, 15000);
    QCOMPARE(run(root, QStringLiteral("task.offlineMapCapabilitiesResult === null")).toBool(), true);
    // Every read is a new wrapper over the one result; edits show through all.
    run(root,
        QStringLiteral(
            "first = task.createDefaultGenerateOfflineMapParametersResult; "
            "second = task.createDefaultGenerateOfflineMapParametersResult; first.maxScale = 5000"));
    QCOMPARE(run(root, QStringLiteral("first !== second && second.maxScale === 5000")).toBool(), true);
    // The created parameters carry the area that was passed to the call, whose xMax is 10.
    QCOMPARE(run(root, QStringLiteral("first.areaOfInterest.xMax")).toDouble(), 10.0);
    QCOMPARE(run(root, QStringLiteral("task.offlineMapCapabilities(first) !== ''")).toBool(), true);
    // The previous run left the status at 3, so reaching 2 can only come from this run.
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.offlineMapCapabilitiesStatus")).toInt(), 2, 15000);
    // The map has no layers or tables, so a successful result has two empty lists and no errors.
    QCOMPARE(run(root,
                 QStringLiteral("var c = task.offlineMapCapabilitiesResult; !c.hasErrors && "
                                "c.layerCapabilities.length === 0 && c.tableCapabilities.length === 0"))
                 .toBool(),
        true);
    // Refused after loading: the map stays, the error says why.
    QSignalSpy map(task, SIGNAL(onlineMapChanged()));
    // Two writes in one script, null and then the current map. Both must be refused, so the spy
    // counts nothing.
    run(root, QStringLiteral("task.onlineMap = null; task.onlineMap = declared"));
    QCOMPARE(map.count(), 0);
    QCOMPARE(errorText(task), QStringLiteral("Cannot set onlineMap on OfflineMapTask after it's loaded"));
    QSignalSpy credential(task, SIGNAL(credentialChanged()));
    run(root,
        QStringLiteral("task.credential = Qt.createQmlObject('import Qelvo.TerrikRuntime 100.3; "
                       "Credential {}', task)"));
    QCOMPARE(credential.count(), 0);
    QCOMPARE(errorText(task), QStringLiteral("Cannot set credential on OfflineMapTask after it's loaded"));
    // An id that belongs to no operation gives false.
    QCOMPARE(run(root, QStringLiteral("task.cancelTask('{00000000-0000-0000-0000-000000000001}')")).toBool(),
        false);
}

void TestPreplannedArea::generateOfflineMap_data()
{
    QTest::addColumn<bool>("serviceLayer");
    QTest::addColumn<bool>("continueOnErrors");
    QTest::addColumn<bool>("localFolder");
    QTest::addColumn<int>("jobStatus");
    // The rows cover three outcomes: a clean success, a success with a layer left out, and a
    // failure. The same service layer leads to the second or the third depending only on
    // continueOnErrors.
    QTest::newRow("local map") << false << false << true << 3;
    QTest::newRow("service layer skipped") << true << true << true << 3;
    QTest::newRow("service layer stops") << true << false << true << 4;
    // A network URL is no folder: the job gets an empty path and fails when it starts.
    QTest::newRow("network folder") << false << false << false << 4;
}

void TestPreplannedArea::generateOfflineMap()
{
    QFETCH(bool, serviceLayer);
    QFETCH(bool, continueOnErrors);
    QFETCH(bool, localFolder);
    QFETCH(int, jobStatus);
    QTemporaryDir directory;
    // The target folder does not exist yet in the local rows, so the job has to create it.
    const QUrl target = localFolder ? QUrl::fromLocalFile(directory.filePath(QStringLiteral("offline")))
                                    : m_server->url("/x");
    // The QML is put together from the row: a feature layer of a service that cannot be taken
    // offline is added only when asked for. The item info is a plain child of the parameters and
    // becomes their itemInfo.
    QObject *root = make(QByteArray("property var task: OfflineMapTask { onlineMap: Map { ")
        + (serviceLayer ? "FeatureLayer { name: \"Quays\"; ServiceFeatureTable { url: "
                          "\"http://127.0.0.1:1/FeatureServer/0\" } }"
                        : "")
        + " } }\n property var parameters: GenerateOfflineMapParameters { continueOnErrors: "
        + (continueOnErrors ? "true" : "false")
        + "; OfflineMapItemInfo { title: \"Quays offline\" } }\n property var job\n property var first");
    QVERIFY(root);
    // The job is returned at once, without loading the task first. The work begins only with
    // start().
    run(root, QStringLiteral("job = task.generateOfflineMap(parameters, '%1')").arg(target.toString()));
    auto *job = run(root, QStringLiteral("job")).value<QmlGenerateOfflineMapJob *>();
    QVERIFY(job);
    // For a network URL the path is already empty here, before anything runs.
    QCOMPARE(job->downloadDirectoryPath(), localFolder ? target.toLocalFile() : QString());
    QSignalSpy result(job, SIGNAL(resultChanged()));
    // start() gives true even for the job with the empty path. That failure shows only in the
    // status afterwards.
    QVERIFY(job->start());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(job->jobStatus()), jobStatus, 15000);
    // resultChanged is told once for failures too, so a handler must be ready for a null result.
    QCOMPARE(result.count(), 1);
    if (jobStatus != 3) {
        QCOMPARE(run(root, QStringLiteral("job.result === null")).toBool(), true);
        // In the network row toLocalFile() is empty, and QDir takes an empty path as the working
        // directory. The check then makes sure that no package was written there.
        QVERIFY(!QFileInfo::exists(QDir(target.toLocalFile()).filePath(QStringLiteral("package.json"))));
        return;
    }
    // The folder is a package described by the item info; its map is the result's, read after read.
    QCOMPARE(run(root,
                 QStringLiteral("first = job.result; first !== job.result && first.offlineMap !== null && "
                                "first.offlineMap === job.result.offlineMap && "
                                "first.mobileMapPackage.item.title === 'Quays offline'"))
                 .toBool(),
        true);
    // A skipped layer leaves the job successful but marks the result, so success alone does not
    // mean that the whole map was taken.
    QCOMPARE(run(root, QStringLiteral("first.hasErrors")).toBool(), serviceLayer);
    QCOMPARE(run(root, QStringLiteral("first.layerErrors.length")).toInt(), serviceLayer ? 1 : 0);
    QCOMPARE(run(root, QStringLiteral("first.tableErrors.length")).toInt(), 0);
    if (serviceLayer) {
        // The pair shows the map's own layer; each read of the error is a new object.
        QCOMPARE(
            run(root,
                QStringLiteral("var a = first.layerErrors[0], b = first.layerErrors[0]; a !== b && "
                               "a.layer === b.layer && a.layer === task.onlineMap.operationalLayers.get(0) "
                               "&& a.error !== b.error"))
                .toBool(),
            true);
        QVERIFY(run(root, QStringLiteral("first.layerErrors[0].error.message")).toString().contains("Quays"));
    }
}

void TestPreplannedArea::generateFromJson_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("restored");
    QTest::newRow("as saved") << QString() << QJsonValue() << true;
    // The saved path was absolute. A relative one would depend on the working directory of
    // whichever process restores the job.
    QTest::newRow("relative folder") << QStringLiteral("downloadDirectoryPath") << QJsonValue("offline")
                                     << false;
    // An undefined value stands for a missing key: the test removes the key for this row instead
    // of inserting something.
    QTest::newRow("no map") << QStringLiteral("onlineMap") << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("map no object") << QStringLiteral("onlineMap") << QJsonValue(5) << false;
    QTest::newRow("negative scale") << QStringLiteral("minScale") << QJsonValue(-1) << false;
    QTest::newRow("unknown attachment option")
        << QStringLiteral("returnLayerAttachmentOption") << QJsonValue(9) << false;
    // Item info is checked down to its elements: one tag that is not text refuses the whole job.
    QTest::newRow("tag no text") << QStringLiteral("itemInfo")
                                 << QJsonValue(QJsonObject { { "tags", QJsonArray { 5 } } }) << false;
}

// A saved generation restores and generates again; what its map names is only copied when it is layer data.
void TestPreplannedArea::generateFromJson()
{
    QFETCH(QString, change);
    QFETCH(QJsonValue, value);
    QFETCH(bool, restored);
    QTemporaryDir directory;
    // An ordinary text file that the map below claims is a GeoPackage. The job must not carry its
    // content into the package.
    const QString secret = directory.filePath(QStringLiteral("secret.txt"));
    QFile text(secret);
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not layer data") > 0);
    // Closing writes out the buffered text, so the job finds the complete file when it looks.
    text.close();
    const QJsonObject document { { "operationalLayers",
        QJsonArray { QJsonObject { { "layerType", "FeatureLayer" }, { "name", "Notes" },
            { "geoPackage", secret }, { "table", "notes" } } } } };
    // The map is built from JSON because that is the plain way to give a layer an arbitrary
    // geoPackage path.
    const auto map = QGVImpl::MapImpl::fromJson(QString::fromUtf8(QJsonDocument(document).toJson()));
    QVERIFY(map);
    auto parameters = std::make_shared<QGVImpl::GenerateOfflineMapParametersImpl>();
    auto info = std::make_shared<QGVImpl::OfflineMapItemInfoImpl>();
    info->setTitle(QStringLiteral("Notes offline"));
    info->setTags({ QStringLiteral("harbour") });
    parameters->setItemInfo(info);
    // Neither this scale nor the tag above is the subject of a row. They are set so that the test
    // can see them survive saving and restoring.
    parameters->setMaxScale(5000);
    const QString target = directory.filePath(QStringLiteral("offline"));
    auto saved = std::make_shared<QGVImpl::GenerateOfflineMapJobImpl>(parameters, target, map, nullptr);
    QJsonObject json = QJsonDocument::fromJson(saved->toJson().toUtf8()).object();
    QVERIFY(!json.contains(QStringLiteral("credential")));
    // QJsonObject removes a key when an undefined value is inserted, but the intent is clearer
    // with an explicit remove().
    if (!change.isEmpty() && value.isUndefined())
        json.remove(change);
    else if (!change.isEmpty())
        json.insert(change, value);
    QmlGenerateOfflineMapJob job(this);
    job.setJson(json);
    QCOMPARE(job.rtGenerateOfflineMapJobImplSP() != nullptr, restored);
    if (!restored)
        return;
    // The core is taken from the wrapper because the checks below read the restored parameters and
    // the result straight from the core objects.
    const auto core = job.rtGenerateOfflineMapJobImplSP();
    QCOMPARE(core->parameters()->maxScale(), 5000.0);
    QCOMPARE(core->parameters()->itemInfo()->tags(), QStringList { QStringLiteral("harbour") });
    QVERIFY(job.start());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(job.jobStatus()), 3, 15000);
    // The title went from the item info into JSON, back into the restored job and finally into the
    // package it wrote.
    QCOMPARE(core->result()->mobileMapPackage()->item()->title(), QStringLiteral("Notes offline"));
    // The text file is no GeoPackage: it stays where it is.
    QCOMPARE(QDir(target).entryList(QDir::Files), (QStringList { "map.json", "package.json" }));
}

void TestPreplannedArea::parameterOverrides()
{
    // Two feature layers use sublayers 0 and 1 of one service, so the overrides have a case where
    // two layers map to a single entry. The first layer has an id so that the key below can be
    // made from it.
    QObject *root
        = make("property var task: OfflineMapTask { onlineMap: Map { FeatureLayer { id: quays; "
               "ServiceFeatureTable { url: \"http://127.0.0.1:1/FeatureServer/0\" } } "
               "FeatureLayer { ServiceFeatureTable { url: \"http://127.0.0.1:1/FeatureServer/1\" } } } }\n"
               " property var parameters: GenerateOfflineMapParameters {}\n"
               " property var key: OfflineMapParametersKey { initLayer: quays }\n"
               " property var other: OfflineMapParametersKey {}\n"
               " property var fresh: GenerateGeodatabaseParameters {}\n"
               " property var overrides\n property var dictionary\n property var again");
    QVERIFY(root);
    run(root, QStringLiteral("task.load()"));
    QTRY_COMPARE_WITH_TIMEOUT(run(root, QStringLiteral("task.loadStatus")).toInt(), 0, 15000);
    run(root, QStringLiteral("task.createGenerateOfflineMapParameterOverrides(parameters)"));
    QTRY_COMPARE_WITH_TIMEOUT(
        run(root, QStringLiteral("task.createGenerateOfflineMapParameterOverridesStatus")).toInt(), 2, 15000);
    run(root,
        QStringLiteral("overrides = task.createGenerateOfflineMapParameterOverridesResult; "
                       "dictionary = overrides.generateGeodatabaseParameters"));
    // Both layers of one feature service share its entry.
    QCOMPARE(
        run(root, QStringLiteral("dictionary === overrides.generateGeodatabaseParameters")).toBool(), true);
    // Two layers, one service, one entry. The tile cache dictionary is empty because the map has
    // no tile layer.
    QCOMPARE(run(root, QStringLiteral("dictionary.count")).toInt(), 1);
    QCOMPARE(run(root, QStringLiteral("overrides.exportTileCacheParameters.count")).toInt(), 0);
    // With a count of 1 only position 0 is valid, and both neighbours give null instead of an
    // error.
    QCOMPARE(
        run(root, QStringLiteral("dictionary.keyAt(-1) === null && dictionary.keyAt(1) === null")).toBool(),
        true);
    // The key made by the task names the service without the sublayer number, and it has no
    // initLayer since it was not made from a layer in QML.
    QCOMPARE(run(root,
                 QStringLiteral("var k = dictionary.keyAt(0); k.initLayer === null && k.type === 0 && "
                                "k.serviceUrl.toString() === 'http://127.0.0.1:1/FeatureServer'"))
                 .toBool(),
        true);
    // A key made in QML finds the entry by what it names; the value is the entry's own parameters.
    QCOMPARE(run(root, QStringLiteral("key.initLayer === quays && dictionary.contains(key)")).toBool(), true);
    // value() gives access to the stored parameters and not to a detached copy, so the edit is
    // still there on the next read.
    run(root, QStringLiteral("dictionary.value(key).returnAttachments = false"));
    QCOMPARE(run(root, QStringLiteral("dictionary.value(key).returnAttachments")).toBool(), false);
    // A key of nothing is empty with an error, and keeps its layer.
    auto *other = run(root, QStringLiteral("other")).value<QObject *>();
    QSignalSpy keyError(other, SIGNAL(keyErrorChanged()));
    QSignalSpy initLayer(other, SIGNAL(initLayerChanged()));
    run(root, QStringLiteral("other.initLayer = null"));
    // Trying to make a key from null sets keyError but does not count as a change of initLayer,
    // which was null before.
    QCOMPARE(keyError.count(), 1);
    QCOMPARE(initLayer.count(), 0);
    QCOMPARE(run(root, QStringLiteral("other.keyError !== null && other.initLayer === null")).toBool(), true);
    // A key that names nothing is accepted by both calls and simply matches no entry.
    QCOMPARE(
        run(root, QStringLiteral("dictionary.contains(other) || dictionary.remove(other)")).toBool(), false);
    // Edits write the whole map back and tell; a second overrides object sees the entries but keeps its
    // count.
    auto *dictionary = run(root, QStringLiteral("dictionary")).value<QObject *>();
    QSignalSpy count(dictionary, SIGNAL(countChanged()));
    // "again" comes from a second read of the result and is a separate dictionary object. Its
    // count is read before the remove, so it has seen the one entry.
    run(root,
        QStringLiteral(
            "again = task.createGenerateOfflineMapParameterOverridesResult.generateGeodatabaseParameters; "
            "again.count; dictionary.remove(key)"));
    QCOMPARE(count.count(), 1);
    // After the remove the first dictionary has 0 entries. The second still says 1, yet no longer
    // finds the key, which gives "0:1:false".
    QCOMPARE(run(root, QStringLiteral("dictionary.count + ':' + again.count + ':' + again.contains(key)"))
                 .toString(),
        QStringLiteral("0:1:false"));
    run(root, QStringLiteral("dictionary.insert(key, fresh); dictionary.insert(key, fresh)"));
    // One signal from the remove and one from each insert make 3. The second insert only replaces
    // the entry, so the signal comes even though the count stays at 1.
    QCOMPARE(count.count(), 3);
    QCOMPARE(run(root, QStringLiteral("dictionary.count + ':' + again.contains(key) + ':' + again.count"))
                 .toString(),
        QStringLiteral("1:true:1"));
    QCOMPARE(run(root, QStringLiteral("again.value(key) !== null")).toBool(), true);
}

void TestPreplannedArea::generationParameters()
{
    // Children without a property name are sorted by type: the envelope becomes the area of
    // interest and the OfflineMapItemInfo becomes the itemInfo.
    QObject *root = make("property var parameters: GenerateOfflineMapParameters { "
                         "Envelope { xMin: 0; yMin: 0; xMax: 3; yMax: 3 } "
                         "OfflineMapItemInfo { title: \"Kept\" } }\n"
                         " property var a: Envelope { xMin: 0; yMin: 0; xMax: 1; yMax: 1 }\n"
                         " property var b: Envelope { xMin: 0; yMin: 0; xMax: 2; yMax: 2 }");
    QVERIFY(root);
    // The && yields the title only when the area is set. Otherwise the text would be "false" and
    // the comparison would fail.
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest !== null && parameters.itemInfo.title"))
                 .toString(),
        QStringLiteral("Kept"));
    auto *parameters = run(root, QStringLiteral("parameters")).value<QObject *>();
    QSignalSpy basemap(parameters, SIGNAL(includeBasemapChanged()));
    QSignalSpy minScale(parameters, SIGNAL(minScaleChanged()));
    QSignalSpy area(parameters, SIGNAL(areaOfInterestChanged()));
    QSignalSpy itemInfo(parameters, SIGNAL(itemInfoChanged()));
    // The setters differ. Writing the same flag is silent, while NaN tells on both writes because
    // NaN does not equal itself. The area tells on both writes although the object is the same,
    // and the item info tells once for being cleared.
    run(root,
        QStringLiteral(
            "parameters.includeBasemap = parameters.includeBasemap; parameters.minScale = NaN; "
            "parameters.minScale = NaN; parameters.areaOfInterest = a; parameters.areaOfInterest = a; "
            "parameters.itemInfo = null"));
    QCOMPARE(basemap.count(), 0);
    QCOMPARE(minScale.count(), 2);
    QCOMPARE(area.count(), 2);
    QCOMPARE(itemInfo.count(), 1);
    QCOMPARE(run(root, QStringLiteral("parameters.itemInfo === null")).toBool(), true);
    // Each read of the area is a new object. This also proves that it is set, since null !== null
    // would be false.
    QCOMPARE(
        run(root, QStringLiteral("parameters.areaOfInterest !== parameters.areaOfInterest")).toBool(), true);
    // Two more writes bring the area's count from 2 to 4, and clearing it counts like any other
    // write.
    run(root, QStringLiteral("parameters.areaOfInterest = b; parameters.areaOfInterest = null"));
    QCOMPARE(area.count(), 4);
    QCOMPARE(run(root, QStringLiteral("parameters.areaOfInterest === null")).toBool(), true);
}

void TestPreplannedArea::offlineItemInfo()
{
    // A binding on the image URL reads it without telling of a change, so it does not loop.
    LogCapture log;
    QObject *root
        = make("property var info: OfflineMapItemInfo { title: \"Harbour\"; tags: [\"a\", \"b\"] }\n"
               " property var other: OfflineMapItemInfo {}\n property url shown: info.thumbnailImage");
    QVERIFY(root);
    QVERIFY2(!log.contains(QStringLiteral("Binding loop")), qPrintable(log.lines().join(QLatin1Char('\n'))));
    auto *info = run(root, QStringLiteral("info")).value<QmlOfflineMapItemInfo *>();
    QVERIFY(info);
    QSignalSpy title(info, SIGNAL(titleChanged()));
    QSignalSpy tags(info, SIGNAL(tagsChanged()));
    QSignalSpy image(info, SIGNAL(thumbnailImageChanged()));
    QSignalSpy path(info, SIGNAL(thumbnailUrlChanged()));
    // The same title tells nothing, while the same tags in another order count as a change, so the
    // order of tags matters.
    run(root, QStringLiteral("info.title = 'Harbour'; info.tags = ['b', 'a']"));
    QCOMPARE(title.count(), 0);
    QCOMPARE(tags.count(), 1);
    // Without a thumbnail the URL is still the provider's, the same on every read; reads tell nothing.
    const QUrl url = info->thumbnailImage();
    QCOMPARE(url.scheme(), QStringLiteral("image"));
    QCOMPARE(info->thumbnailImage(), url);
    QCOMPARE(run(root, QStringLiteral("shown")).toUrl(), url);
    QCOMPARE(image.count(), 0);
    // Each item info has a URL of its own, so two of them shown side by side do not get each
    // other's picture.
    QVERIFY(run(root, QStringLiteral("other.thumbnailImage.toString()")).toString() != url.toString());
    // A new picture file is told once and served under the same URL.
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("thumb.png"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // PNG keeps colours exactly, so the pixel read back later can be compared with pure red.
    QVERIFY(picture.save(file));
    // The path property and the image property each tell once. As the URL stays the same, the
    // signal is what lets a view know that the picture is new.
    info->setThumbnailUrl(QUrl::fromLocalFile(file));
    QCOMPARE(path.count(), 1);
    QCOMPARE(image.count(), 1);
    QCOMPARE(info->thumbnailImage(), url);
    QSize size;
    // The helper that serves the picture is a child object of the item info, which is how the test
    // reaches it without a getter.
    auto *helper = info->findChild<QmlOfflineMapItemInfoThumbnailHelper *>();
    QVERIFY(helper);
    // No size is asked for, so the picture comes in its own size of 8 by 6, which is also reported
    // through the size argument.
    QCOMPARE(
        helper->requestImage(QStringLiteral("thumbnail"), &size, QSize()).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(size, QSize(8, 6));
    // The helper answers only to the name "thumbnail". Another name gives a null image.
    QVERIFY(helper->requestImage(QStringLiteral("other"), &size, QSize()).isNull());
}

void TestPreplannedArea::uncreatable_data()
{
    QTest::addColumn<QByteArray>("type");
    // Each value is the exact QML name of a type that only the library hands out. The name is used
    // twice, to declare the object and to build the expected message.
    QTest::newRow("area list") << QByteArray("PreplannedMapAreaListModel");
    QTest::newRow("portal items") << QByteArray("ImmutablePortalItemListModel");
    QTest::newRow("download result") << QByteArray("DownloadPreplannedOfflineMapResult");
    QTest::newRow("layer error") << QByteArray("LayerErrorPair");
    QTest::newRow("table error") << QByteArray("FeatureTableErrorPair");
    QTest::newRow("layer capability") << QByteArray("LayerOfflineCapabilityPair");
    QTest::newRow("table capability") << QByteArray("FeatureTableOfflineCapabilityPair");
    QTest::newRow("capability") << QByteArray("OfflineCapability");
    QTest::newRow("generation result") << QByteArray("GenerateOfflineMapResult");
    QTest::newRow("capabilities") << QByteArray("OfflineMapCapabilities");
    QTest::newRow("sync result") << QByteArray("OfflineMapSyncResult");
    QTest::newRow("sync layer result") << QByteArray("OfflineMapSyncLayerResult");
    QTest::newRow("sync layer pair") << QByteArray("FeatureLayerOfflineMapSyncLayerResultPair");
}

void TestPreplannedArea::uncreatable()
{
    QFETCH(QByteArray, type);
    QString errors;
    // Creation would also fail for a type that is not registered at all, so the message is checked
    // as well to tell the two cases apart.
    QVERIFY(!TestQml::create(
        *m_engine, "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.3\n" + type + " {}", &errors));
    QVERIFY2(
        errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(QString::fromUtf8(type))),
        qPrintable(errors));
}

void TestPreplannedArea::download_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<bool>("continueOnErrors");
    QTest::addColumn<int>("jobStatus");
    QTest::addColumn<QStringList>("files");
    // The files listed are only the packages. The two JSON files that a finished job adds are put
    // in by the test itself.
    QTest::newRow("whole") << QStringLiteral("area1") << false << 3 << QStringList { "pkg1", "pkg2" };
    // area4 lists pkg1, pkg3 and pkg2. pkg3 has no data and is passed over, so pkg2 is still
    // fetched after it.
    QTest::newRow("past a failure") << QStringLiteral("area4") << true << 3 << QStringList { "pkg1", "pkg2" };
    // What was written before the failure goes again.
    QTest::newRow("stopped by a failure") << QStringLiteral("area4") << false << 4 << QStringList();
}

void TestPreplannedArea::download()
{
    QFETCH(QString, itemId);
    QFETCH(bool, continueOnErrors);
    QFETCH(int, jobStatus);
    QFETCH(QStringList, files);
    const auto area = loadedArea(itemId);
    QVERIFY(area);
    auto parameters = std::make_shared<QGVImpl::DownloadPreplannedOfflineMapParametersImpl>();
    parameters->setPreplannedMapArea(area);
    parameters->setContinueOnErrors(continueOnErrors);
    // The parameters say what to include and the job says what to exclude, so false here reads as
    // true from excludeBasemap() below.
    parameters->setIncludeBasemap(false);
    QTemporaryDir directory;
    const QString target = directory.filePath(QStringLiteral("offline"));
    auto core = std::make_shared<QGVImpl::DownloadPreplannedOfflineMapJobImpl>(parameters, target, nullptr);
    // The wrapper is built around an existing core job, and the test keeps its own pointer to that
    // core for the checks at the end.
    QmlDownloadPreplannedOfflineMapJob job(core, this);
    QCOMPARE(job.jobType(), QmlEnums::JobType::JobTypeDownloadPreplannedOfflineMapJob);
    QCOMPARE(job.downloadDirectoryPath(), QUrl::fromLocalFile(target));
    QVERIFY(job.excludeBasemap());
    QSignalSpy result(&job, SIGNAL(resultChanged()));
    QVERIFY(job.start());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(job.jobStatus()), jobStatus, 15000);
    // The result is told once whether the job succeeds or fails.
    QCOMPARE(result.count(), 1);
    // For a folder that does not exist the list is simply empty, so the stopped row passes whether
    // the job removes only its files or the folder too.
    QStringList found = QDir(target).entryList(QDir::Files);
    if (jobStatus == 3)
        files << QStringLiteral("map.json") << QStringLiteral("package.json");
    // The expected names are put in the order in which entryList() gives them, by name.
    files.sort();
    QCOMPARE(found, files);
    if (jobStatus != 3)
        return;
    // The folder is the offline map's package, described by the area's item.
    std::unique_ptr<QmlDownloadPreplannedOfflineMapResult> firstResult(job.result());
    std::unique_ptr<QmlDownloadPreplannedOfflineMapResult> secondResult(job.result());
    QVERIFY(firstResult && firstResult != secondResult);
    std::unique_ptr<QmlMobileMapPackage> package(firstResult->mobileMapPackage());
    QVERIFY(package);
    // The package arrives already loaded, so callers can use its map without waiting.
    QCOMPARE(package->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
    QCOMPARE(package->rtMobileMapPackageImplSP()->item()->title(),
        itemId == QLatin1String("area1") ? QStringLiteral("Harbour") : QStringLiteral("Half"));
    QVERIFY(firstResult->offlineMap());
    QCOMPARE(firstResult->offlineMap(), secondResult->offlineMap());
    // This holds for the row with the skipped package too. The skip appears among the job's
    // messages and not as an error of the result.
    QVERIFY(!firstResult->hasErrors());
    // Packages are no layers: the error lists stay empty and end in null.
    auto layerErrors = firstResult->layerErrors();
    // The list property is asked through its own function pointers, as QML would do it. With a
    // count of 0, position 0 is already past the end.
    QCOMPARE(layerErrors.count(&layerErrors), 0);
    QVERIFY(!layerErrors.at(&layerErrors, 0));
    auto tableErrors = secondResult->tableErrors();
    QCOMPARE(tableErrors.count(&tableErrors), 0);
    // With the two JSON names taken out again, 2 names are left, the number the result's file list
    // must have: it counts packages only.
    files.removeOne(QStringLiteral("map.json"));
    files.removeOne(QStringLiteral("package.json"));
    QFile first(QDir(target).filePath(QStringLiteral("pkg1")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("tiles of the harbour").repeated(100));
    QCOMPARE(core->result()->files().size(), files.size());
    // A skipped package is a warning of the job's.
    QCOMPARE(core->messages().size(), continueOnErrors ? 1 : 0);
    if (continueOnErrors)
        QVERIFY(core->messages().first()->message().contains(QStringLiteral("pkg3")));
    // A skipped package counts towards progress as well, so the job reaches 100 either way.
    QCOMPARE(job.progress(), 100);
}

void TestPreplannedArea::downloadParameters()
{
    // Both objects are declared with as little as possible: an area without an item, and a job
    // with no parameters at all.
    QObject *root
        = make("property var parameters: DownloadPreplannedOfflineMapParameters { PreplannedMapArea {} }\n"
               " property var job: DownloadPreplannedOfflineMapJob {}");
    QVERIFY(root);
    // A declared area becomes the parameters' area; each read is a new wrapper over it.
    QCOMPARE(run(root, QStringLiteral("parameters.preplannedMapArea !== null")).toBool(), true);
    QCOMPARE(
        run(root, QStringLiteral("parameters.preplannedMapArea !== parameters.preplannedMapArea")).toBool(),
        true);
    QObject *parameters = run(root, QStringLiteral("parameters")).value<QObject *>();
    QSignalSpy basemap(parameters, SIGNAL(includeBasemapChanged()));
    QSignalSpy errors(parameters, SIGNAL(continueOnErrorsChanged()));
    QSignalSpy area(parameters, SIGNAL(preplannedMapAreaChanged()));
    // Writing the current flag is silent, and flipping the other one tells once.
    run(root,
        QStringLiteral("parameters.includeBasemap = parameters.includeBasemap; "
                       "parameters.continueOnErrors = !parameters.continueOnErrors"));
    QCOMPARE(basemap.count(), 0);
    QCOMPARE(errors.count(), 1);
    run(root,
        QStringLiteral("var a = parameters.preplannedMapArea; parameters.preplannedMapArea = a; "
                       "parameters.preplannedMapArea = a"));
    // Setting the same wrapper twice tells twice, since the setter does not compare the new area
    // with the old one. Clearing it then makes three.
    QCOMPARE(area.count(), 2);
    run(root, QStringLiteral("parameters.preplannedMapArea = null"));
    QCOMPARE(area.count(), 3);
    QCOMPARE(run(root, QStringLiteral("parameters.preplannedMapArea === null")).toBool(), true);
    // A bare job has no inputs and starts nothing.
    QCOMPARE(run(root, QStringLiteral("job.jobType")).toInt(), 8);
    QCOMPARE(run(root,
                 QStringLiteral("job.result === null && job.onlineMap === null && "
                                "job.preplannedMapArea === null && !job.excludeBasemap"))
                 .toBool(),
        true);
    QCOMPARE(run(root, QStringLiteral("job.downloadDirectoryPath.toString()")).toString(), QString());
    // With no core job behind it, start() gives false at once, unlike a job with bad inputs, which
    // starts and then fails.
    QCOMPARE(run(root, QStringLiteral("job.start()")).toBool(), false);
}

// The macro supplies main() with an application object, which the event loop waits above need. The
// moc file is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(TestPreplannedArea)
#include "tst_preplannedarea.moc"
