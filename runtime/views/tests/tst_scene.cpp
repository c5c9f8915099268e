/*
 * Checks how a scene built from QML behaves: which of several declared content sources wins, how
 * its base surface fills up, what its setters do before and after loading, how it reads a JSON
 * document, and how the layer list and legend follow changes. The QML engine, the temporary folder
 * and the data files are set up once and shared by the tests. Each test builds its objects from
 * QML text through one helper, which keeps them until the cleanup that follows the test. Loads,
 * elevation queries and legend fetches finish later, so the tests wait with the event loop running
 * before they read results.
 */
#include "ElevationSourceListImpl.h"
#include "LocalItemImpl.h"
#include "LogCapture.h"
#include "MapFixtures.h"
#include "PointImpl.h"
#include "QmlBasemap.h"
#include "QmlElevationSource.h"
#include "QmlElevationSourceListModel.h"
#include "QmlError.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTable.h"
#include "QmlFeatureTableListModel.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLegendInfoListModel.h"
#include "QmlLocalItem.h"
#include "QmlPoint.h"
#include "QmlScene.h"
#include "QmlSceneViewUtility.h"
#include "QmlSurface.h"
#include "SceneImpl.h"
#include "SceneViewImpl.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonDocument>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using QGVImpl::TestFactory;
using QGVImpl::TestHooks;
using LoadStatus = QmlEnums::LoadStatus;

namespace {

// Goes into the .prj file next to the ASCII grid, because the grid's own header has no field for a
// spatial reference.
const QByteArray sceneWgs84Prj
    = "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
      "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

// Returns false if the file can't be opened or if fewer bytes than given are accepted. An existing
// file is overwritten, and the destructor closes it on return, so the data is on disk before a
// scene reads it.
bool writeSceneFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each call to error() hands over an object that the caller must delete, hence the unique_ptr. No
// error gives an empty string.
QString sceneErrorText(const QmlObject *object)
{
    const std::unique_ptr<QmlError> error(object->error());
    return error ? error->message() : QString();
}

// Waits up to 20 seconds with events being processed and stops as soon as the load ends either
// way. True therefore also covers a failed load, so callers still have to compare loadStatus()
// themselves.
bool sceneSettled(QmlLoadable *loadable)
{
    return QTest::qWaitFor(
        [loadable] {
            return loadable->loadStatus() == LoadStatus::LoadStatusLoaded
                || loadable->loadStatus() == LoadStatus::LoadStatusFailedToLoad;
        },
        20000);
}

} // namespace

// Scenes and their base surfaces over real documents, rasters and GeoPackages, in a real engine on the
// offscreen platform.
class tst_Scene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void declaredPrecedence_data();
    void declaredPrecedence();
    void declaredSurface();
    void lateSetters();
    void document();
    void deferredFeatureLayerInsertedOnce();
    void legendFollowsNewSceneDocument();
    void sceneViewMemoryLimit_data();
    void sceneViewMemoryLimit();

private:
    template<typename T>
    T *make(const QByteArray &source);

    QTemporaryDir m_dir;
    // Declared before m_objects, so on destruction the objects made by the engine go first and the
    // engine after them.
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns what make() creates, so the raw pointers the tests hold are valid only until cleanup()
    // runs.
    std::vector<std::unique_ptr<QObject>> m_objects;
    QString m_geoPackage;
};

// Puts the imports in front of the source, so the caller passes only the object's body. The result
// is null both when creation fails, with the QML errors logged, and when the root object isn't a
// T. In the second case the object is still owned by m_objects.
template<typename T>
T *tst_Scene::make(const QByteArray &source)
{
    QString errors;
    QObject *object = TestQml::create(
        *m_engine, "import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source, &errors);
    if (!object)
        qWarning().noquote() << errors;
    m_objects.emplace_back(object);
    return qobject_cast<T *>(object);
}

void tst_Scene::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The module reads its logging rules as its first engine starts; the scene's debug lines are wanted.
    qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Map.debug=true");
    m_engine = TestQml::newEngine();
    // Creating even an empty object runs the import line, so a module that can't be loaded fails
    // here and not in the middle of a later test.
    QVERIFY(make<QObject>("QtObject {}"));
    m_geoPackage = MapFixtures::writeGeoPackage(m_dir.filePath(QStringLiteral("data.gpkg")),
        QRectF(-2000000, -2000000, 4000000, 4000000), { QPointF(0, 0) });
    QVERIFY2(QFileInfo::exists(m_geoPackage), qPrintable(m_geoPackage));
    // The grid starts at 10, 45 with cells of 1 degree, so it covers longitudes 10 to 12 and
    // latitudes 45 to 47. Rows are listed from north to south: 1 and 2 are the upper cells, 3 and
    // 4 the lower ones.
    QVERIFY(writeSceneFile(m_dir.filePath(QStringLiteral("dem.asc")),
        "ncols 2\nnrows 2\nxllcorner 10\nyllcorner 45\ncellsize 1\nNODATA_value -9999\n1 2\n3 4\n"));
    QVERIFY(writeSceneFile(m_dir.filePath(QStringLiteral("dem.prj")), sceneWgs84Prj));
}

// Qt Test calls this after every test function and after every data row, so no row sees the
// objects of the one before.
void tst_Scene::cleanup()
{
    m_objects.clear();
    TestHooks::reset();
}

void tst_Scene::declaredPrecedence_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("warnings");

    // The warnings are compared as an ordered list, so the initUrl warning has to come before the
    // Basemap one.
    QTest::newRow("item over initUrl and basemap")
        << true << QByteArray("initUrl: 'file:///none.json'; Basemap {}")
        << QStringList { QStringLiteral("Warning:  initUrl ignored.  Item takes precedence."),
               QStringLiteral("Warning:  Basemap ignored.  Item takes precedence.") };
    QTest::newRow("initUrl over a basemap")
        << false << QByteArray("initUrl: 'file:///none.json'; Basemap {}")
        << QStringList { QStringLiteral("Warning:  Basemap ignored.  initUrl takes precedence.") };
    QTest::newRow("only a basemap") << false << QByteArray("Basemap {}") << QStringList();
}

void tst_Scene::declaredPrecedence()
{
    QFETCH(bool, withItem);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, warnings);

    auto itemImpl = std::make_shared<QGVImpl::LocalItemImpl>();
    QmlLocalItem item(itemImpl, nullptr);
    // The context property has to be set before the scene is created, as the QML text refers to
    // testItem by name. It points to a local object, so it is set to null again before this
    // function ends.
    m_engine->rootContext()->setContextProperty(QStringLiteral("testItem"), &item);
    LogCapture log;
    auto *scene
        = make<QmlScene>("Scene { " + QByteArray(withItem ? "item: testItem; " : "") + content + " }");
    QVERIFY(scene);
    m_engine->rootContext()->setContextProperty(QStringLiteral("testItem"), nullptr);
    QStringList seen = log.matching(QStringLiteral("Warning:"));
    // Drops the first two fields separated by '|' and keeps the rest, which leaves the message
    // text that the data rows list.
    for (QString &line : seen)
        line = line.section(QLatin1Char('|'), 2);
    QCOMPARE(seen, warnings);
    if (withItem) {
        QVERIFY(scene->initUrl().isEmpty());
        QVERIFY(scene->rtSceneImpl()->item() == itemImpl);
    }
    if (warnings.isEmpty()) {
        QVERIFY(scene->basemap());
        // Two reads must give the same wrapper, not a new one for each call.
        QCOMPARE(scene->basemap(), scene->basemap());
    } else {
        QVERIFY(!scene->basemap());
    }
    // Only the "initUrl over a basemap" row gets here: it has no item, but does expect a warning.
    if (!withItem && !warnings.isEmpty())
        QCOMPARE(scene->initUrl(), QUrl(QStringLiteral("file:///none.json")));
}

void tst_Scene::declaredSurface()
{
    // countAtCompletion starts at -1, so a completion handler that never ran can't be mistaken for
    // one that saw an empty list.
    auto *scene = make<QmlScene>(
        "Scene { Surface { id: ground; elevationExaggeration: 2\n"
        "    property int countAtCompletion: -1\n"
        "    RasterElevationSource { name: 'first' } RasterElevationSource { name: 'second' }\n"
        "    Component.onCompleted: countAtCompletion = elevationSources.count }\n"
        "  property var declared: ground }");
    QVERIFY(scene);
    QmlSurface *surface = scene->baseSurface();
    QCOMPARE(surface, scene->property("declared").value<QObject *>());
    QCOMPARE(scene->baseSurface(), surface);
    // Both sources, in order, as soon as they were declared.
    QCOMPARE(surface->property("countAtCompletion").toInt(), 2);
    QCOMPARE(surface->elevationSources()->get(0)->name(), QStringLiteral("first"));
    QCOMPARE(surface->elevationSources()->get(1)->name(), QStringLiteral("second"));
    QCOMPARE(surface->elevationExaggeration(), 2.0f);

    // Exaggeration: the same value emits nothing, NaN always emits.
    QSignalSpy exaggerationSpy(surface, &QmlSurface::elevationExaggerationChanged);
    surface->setElevationExaggeration(2.0f);
    QCOMPARE(exaggerationSpy.count(), 0);
    // NaN compares unequal even to itself, so a setter that tests for a change sees one each time:
    // 2 to NaN, then NaN to NaN, two signals in all.
    surface->setElevationExaggeration(qQNaN());
    surface->setElevationExaggeration(qQNaN());
    QCOMPARE(exaggerationSpy.count(), 2);

    // A scene made without one has a surface of its own, one wrapper for it.
    auto *plain = make<QmlScene>("Scene {}");
    QVERIFY(plain->baseSurface());
    QCOMPARE(plain->baseSurface(), plain->baseSurface());
}

void tst_Scene::lateSetters()
{
    auto *scene = make<QmlScene>("Scene {}");
    QVERIFY(scene->json().isNull());
    scene->setJson(QJsonObject { { QStringLiteral("version"), QStringLiteral("1.0") } });
    // The JSON takes effect, as the version shows, yet json() stays null after the set.
    QVERIFY(scene->json().isNull());
    QCOMPARE(scene->version(), QStringLiteral("1.0"));
    QSignalSpy schemeSpy(scene, &QmlScene::sceneViewTilingSchemeChanged);
    scene->setSceneViewTilingScheme(QmlEnums::SceneViewTilingScheme::SceneViewTilingSchemeGeographic);
    scene->setSceneViewTilingScheme(QmlEnums::SceneViewTilingScheme::SceneViewTilingSchemeWebMercator);
    // One signal for two calls means that Geographic was already the scheme, and only the switch
    // to Web Mercator changed it.
    QCOMPARE(schemeSpy.count(), 1);

    scene->load();
    QVERIFY(sceneSettled(scene));
    QCOMPARE(scene->loadStatus(), LoadStatus::LoadStatusLoaded);
    QmlLocalItem item(std::make_shared<QGVImpl::LocalItemImpl>(), nullptr);
    QSignalSpy itemSpy(scene, &QmlScene::itemChanged);
    scene->setItem(&item);
    QCOMPARE(sceneErrorText(scene), QStringLiteral("Cannot set the item on the scene after it's loaded"));
    // The refused item must leave no trace: nothing stored in the implementation and no change
    // signal, only the error.
    QVERIFY(!scene->rtSceneImpl()->item());
    QCOMPARE(itemSpy.count(), 0);
    scene->setInitUrl(QUrl(QStringLiteral("file:///none.json")));
    QCOMPARE(sceneErrorText(scene), QStringLiteral("Cannot set the initUrl on the scene after it's loaded"));
    QVERIFY(scene->initUrl().isEmpty());
}

void tst_Scene::document()
{
    const QString path = m_dir.filePath(QStringLiteral("scene.json"));
    // The file names are relative to the folder of the document, where initTestCase() has already
    // put dem.asc and dem.prj. The three sources take different paths: one loads, one is refused,
    // and the tiled one ends up in the unknown JSON.
    const QByteArray text = "{\"version\": \"2.0\", \"operationalLayers\": [], \"baseSurface\": {"
                            "\"elevationExaggeration\": 1.5, \"elevationSources\": ["
                            "{\"type\": \"raster\", \"name\": \"dem\", \"files\": [\"dem.asc\"]},"
                            "{\"type\": \"raster\", \"name\": \"outside\", \"files\": [\"../dem.asc\"]},"
                            "{\"type\": \"tiled\", \"url\": \"http://127.0.0.1:1/elevation\"}]}}";
    QVERIFY(writeSceneFile(path, text));
    auto *scene = make<QmlScene>(
        QStringLiteral("Scene { initUrl: '%1' }").arg(QUrl::fromLocalFile(path).toString()).toUtf8());
    QVERIFY(scene);
    scene->load();
    QVERIFY(sceneSettled(scene));
    QCOMPARE(scene->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(scene->version(), QStringLiteral("2.0"));
    QmlSurface *surface = scene->baseSurface();
    QCOMPARE(surface->elevationExaggeration(), 1.5f);
    QCOMPARE(surface->loadStatus(), LoadStatus::LoadStatusLoaded);
    QmlElevationSourceListModel *sources = surface->elevationSources();
    // Two rows for three entries, since the tiled source gets no row. The refused raster does keep
    // its row and carries its own load error.
    QCOMPARE(sources->rowCount(), 2);
    QCOMPARE(sources->get(0)->loadStatus(), LoadStatus::LoadStatusLoaded);
    // A path leading out of the document's folder is refused, naming it; the scene still loads.
    QCOMPARE(sources->get(1)->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    std::unique_ptr<QmlError> refusal(sources->get(1)->loadError());
    QVERIFY2(refusal->message().contains(QStringLiteral("../dem.asc")), qPrintable(refusal->message()));
    // The source it does not read is kept.
    const QJsonObject unknown = scene->unknownJson().toObject();
    QCOMPARE(unknown.value(QStringLiteral("baseSurface"))
                 .toObject()
                 .value(QStringLiteral("elevationSources"))
                 .toArray()
                 .size(),
        1);

    // The surface answers from the document's raster: the lower right cell.
    std::unique_ptr<QmlPoint> point(new QmlPoint(
        std::make_shared<QGVImpl::PointImpl>(10.5, 45.5, QGVImpl::SpatialReferenceImpl::wgs84()), nullptr));
    // This only starts a task; the answer comes later through the status property. The point 10.5,
    // 45.5 is the centre of the cell in the first column and the second row of the grid, which
    // holds 3.
    QVERIFY(surface->locationToElevation(point.get()) != QmlCancelable::invalidTaskId());
    QTRY_COMPARE_WITH_TIMEOUT(
        surface->locationToElevationStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 20000);
    QCOMPARE(surface->locationToElevationResult(), 3.0);
}

void tst_Scene::deferredFeatureLayerInsertedOnce()
{
    auto *scene
        = make<QmlScene>("Scene { FeatureLayer { id: late; name: 'late' } TerrikTiledLayer { name: 'first' } "
                         "FeatureLayer { id: later; name: 'later' } TerrikTiledLayer { name: 'second' } "
                         "property var lateLayer: late; property var laterLayer: later }");
    QVERIFY(scene);
    // A feature layer without a table is held back, so at first only the two tiled layers are in
    // the list.
    QCOMPARE(scene->operationalLayers()->rowCount(), 2);
    auto *late = qobject_cast<QmlFeatureLayer *>(scene->property("lateLayer").value<QObject *>());
    auto *later = qobject_cast<QmlFeatureLayer *>(scene->property("laterLayer").value<QObject *>());
    QVERIFY(late && later);
    // Opens a new table on each call, so setting a table twice on one layer is a real change of
    // table and not the same value again.
    const auto table = [this] {
        return QmlFeatureTableFactory::create(
            TestFactory::openFeatureTable(m_geoPackage, QStringLiteral("places")));
    };
    later->setFeatureTable(table());
    QCOMPARE(scene->operationalLayers()->rowCount(), 3);
    // Row 2 is the layer's index in the declaration: late 0, first 1, later 2, second 3. As late
    // is still held back, this places it after both tiled layers.
    QCOMPARE(scene->operationalLayers()->get(2)->name(), QStringLiteral("later"));
    later->setFeatureTable(table());
    // The layer is already in the list, so a second table must not insert it again.
    QCOMPARE(scene->operationalLayers()->rowCount(), 3);
    late->setFeatureTable(table());
    QCOMPARE(scene->operationalLayers()->rowCount(), 4);
    QCOMPARE(scene->operationalLayers()->get(0)->name(), QStringLiteral("late"));
}

void tst_Scene::legendFollowsNewSceneDocument()
{
    auto *scene
        = make<QmlScene>("Scene { autoFetchLegendInfos: true; TerrikTiledLayer { name: 'declared' } }");
    QVERIFY(scene);
    QmlLegendInfoListModel *legend = scene->legendInfos();
    // Watches the model for the rest of the test and reports broken model rules, such as
    // inconsistent resets, as test failures.
    QAbstractItemModelTester tester(legend, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto layerNames = [legend] {
        QStringList names;
        for (int row = 0; row < legend->rowCount(); ++row)
            names << legend->index(row).data(QmlLegendInfoListModel::LayerNameRole).toString();
        return names;
    };
    QTRY_COMPARE_WITH_TIMEOUT(layerNames(), QStringList { QStringLiteral("declared") }, 10000);
    // Created only after the first legend has arrived, so it counts just the reset caused by the
    // new document.
    QSignalSpy resets(legend, &QAbstractItemModel::modelReset);
    scene->setJson(QJsonDocument::fromJson(MapFixtures::mapDocument(QStringLiteral("data.gpkg"))).object());
    // The legend object must survive the new document, since QML may be bound to it. It is reset
    // once and pointed at the new implementation's legend, whose rows then replace "declared" with
    // "places".
    QCOMPARE(scene->legendInfos(), legend);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(legend->rtLegendInfoListImplSP(), scene->rtSceneImpl()->legendInfos());
    QTRY_COMPARE_WITH_TIMEOUT(layerNames(), QStringList { QStringLiteral("places") }, 10000);
}

void tst_Scene::sceneViewMemoryLimit_data()
{
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("error");
    // Accepted values lose their fraction, so 2.5 is stored as 2. In the rows with an error, 7 is
    // the limit set before the write, which a refused value must leave in place. 2^64 is the first
    // whole number too large for 64 unsigned bits.
    QTest::newRow("fraction truncated") << 2.5 << 2.0 << QString();
    QTest::newRow("large") << 1e15 << 1e15 << QString();
    QTest::newRow("NaN") << qQNaN() << 7.0 << QStringLiteral("Invalid value for property memoryLimit: nan");
    QTest::newRow("negative") << -1.0 << 7.0 << QStringLiteral("Invalid value for property memoryLimit: -1");
    QTest::newRow("2^64") << 18446744073709551616.0 << 7.0
                          << QStringLiteral("Invalid value for property memoryLimit: 1.8446744073709552e+19");
}

void tst_Scene::sceneViewMemoryLimit()
{
    QFETCH(double, written);
    QFETCH(double, stored);
    QFETCH(QString, error);
    // The limit is static and outlasts each row, so every row starts by setting it to a known
    // value.
    QGVImpl::SceneViewImpl::setMemoryLimit(7);
    // SceneViewUtility is read as a value, not created, so a small helper object is used to bring
    // it from QML to C++.
    QObject *reader = make<QObject>("QtObject { property var utility: SceneViewUtility }");
    QVERIFY(reader);
    auto *utility = reader->property("utility").value<QmlSceneViewUtility *>();
    QVERIFY(utility);
    QSignalSpy changed(utility, &QmlSceneViewUtility::memoryLimitChanged);
    QSignalSpy errorChanged(utility, &QmlObject::errorChanged);
    utility->setMemoryLimit(written);
    QCOMPARE(utility->memoryLimit(), stored);
    QCOMPARE(changed.count(), error.isEmpty() ? 1 : 0);
    QCOMPARE(errorChanged.count(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QCOMPARE(std::unique_ptr<QmlError>(utility->error())->message(), error);
    // The same value again changes nothing.
    utility->setMemoryLimit(stored);
    QCOMPARE(changed.count(), error.isEmpty() ? 1 : 0);

    // A limit no double holds: the read gives the nearest one and says so.
    QGVImpl::SceneViewImpl::setMemoryLimit((quint64(1) << 53) + 1);
    QCOMPARE(utility->memoryLimit(), 9007199254740992.0);
    QCOMPARE(std::unique_ptr<QmlError>(utility->error())->message(),
        QStringLiteral(
            "Overflow detected on property memoryLimit: 9007199254740993 truncated to 9007199254740992"));
    // Puts the shared limit back to 0, so the value used here doesn't carry over into whatever
    // runs next in the process.
    QGVImpl::SceneViewImpl::setMemoryLimit(0);
}

QTEST_MAIN(tst_Scene)

#include "tst_scene.moc"
