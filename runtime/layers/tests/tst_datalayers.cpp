/*
 * Drives the QML wrappers of map layers, sublayers, sublayer sources and tile descriptions through
 * creation, property writes, loading, tile requests and selection tasks, and compares the results
 * with exact texts, numbers and signal counts. A test makes its object on the stack or from a QML
 * snippet through create(), brings a layer to an end state with loadLayer() or a retry, and then
 * reads values back. The getters differ: some hand out a fresh wrapper that the caller must free,
 * others one lasting wrapper. Map services are played by a local MapServiceServer, whose request
 * records are checked too. TestHooks is shared by the tests and can hold completions back, so its
 * state is reset after each test.
 */
#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "FeatureCollectionImpl.h"
#include "FeatureCollectionLayerImpl.h"
#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "LayerContentImpl.h"
#include "LocalItemImpl.h"
#include "MapServiceDescription.h"
#include "MapServiceServer.h"
#include "PortalItemImpl.h"
#include "QmlCredential.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlFeature.h"
#include "QmlFeatureCollection.h"
#include "QmlFeatureCollectionLayer.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureTable.h"
#include "QmlIdInfo.h"
#include "QmlImageTiledLayer.h"
#include "QmlLabelDefinitionListModel.h"
#include "QmlLayerSceneProperties.h"
#include "QmlLevelOfDetail.h"
#include "QmlMapServiceLayerIdInfo.h"
#include "QmlMapSublayerSource.h"
#include "QmlRenderer.h"
#include "QmlRequestConfiguration.h"
#include "QmlServiceImageTiledLayer.h"
#include "QmlSpatialReference.h"
#include "QmlTableJoinSublayerSource.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikMapImageLayer.h"
#include "QmlTerrikMapImageSublayer.h"
#include "QmlTerrikMapServiceInfo.h"
#include "QmlTerrikSceneLayer.h"
#include "QmlTerrikSublayer.h"
#include "QmlTerrikSublayerListModel.h"
#include "QmlTerrikTiledLayer.h"
#include "QmlTileCache.h"
#include "QmlTileInfo.h"
#include "QmlWebTiledLayer.h"
#include "TerrikSceneLayerImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestProbe.h"
#include "TestPython.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace QGVImpl;
using LoadStatus = QmlEnums::LoadStatus;

namespace {

// Compiles the snippet under the two imports and returns the object, or null when it does not
// compile or cannot be made. The caller owns the object, and the engine must outlive it. When
// errors is given it is overwritten in any case, so it is empty after a success.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source,
    const QByteArray &version = "100.4", QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    // Read after create(), so that errors raised while the object is made are in the text as well
    // as the compile errors.
    if (errors)
        *errors = component.errorString();
    return object;
}

// Loads and waits for the end; true when the layer loaded.
bool loadLayer(QmlLayer *layer)
{
    // The spy below comes after load(), so a status change made inside load() is not recorded. The
    // loop reads the status before it waits, and so a layer that has already ended costs no
    // waiting.
    layer->load();
    QSignalSpy spy(layer, &QmlLayer::loadStatusChanged);
    // A status change ends a wait early; without one the 20 waits of 1000 ms give up after about
    // 20 seconds. A layer still loading then gives false just like a failed one, so a test that
    // must see a real failure also checks the status or the load error.
    for (int i = 0; i < 20
         && (layer->loadStatus() == LoadStatus::LoadStatusLoading
             || layer->loadStatus() == LoadStatus::LoadStatusNotLoaded);
         ++i)
        spy.wait(1000);
    return layer->loadStatus() == LoadStatus::LoadStatusLoaded;
}

// Two tables in Web Mercator: "areas", a square of 200 units about the origin with a blue fill renderer, and
// "places", one point above it, without renderer.
QByteArray twoTableCollection()
{
    // A file that cannot be opened gives an empty array and no message here. The trouble shows in
    // the callers: a collection without tables, or a snippet with "json: ()" that does not
    // compile.
    QFile file(TestPaths::testData() + QStringLiteral("/two_table_collection.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a new feature object at each call, with an empty attribute list. The selection test
// compares features by pointer, so it needs distinct objects and no content.
std::shared_ptr<FeatureImpl> looseFeature()
{
    return std::make_shared<FeatureImpl>(nullptr, std::make_shared<AttributeListImpl>(), nullptr);
}

} // namespace

// Qt Test runs the private slots as tests, in the order of declaration. A slot whose name ends in
// _data is not a test: it fills the table of the slot named before the suffix, which then runs
// once for each row.
class tst_DataLayers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row, also when a failed check has left the
    // test early. Without it, completions still held by one test would keep the layers of the next
    // from finishing.
    void cleanup() { TestHooks::reset(); }

    // The rows pin the import version from which a type or property may be used. A type is tried
    // in the version just before that one and in that version itself where both matter, so that a
    // wrong version number fails one row of the pair.
    void registration_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("source");
        // Empty: the object is made.
        QTest::addColumn<QString>("error");
        // Builds the text that the component's error must contain, for types the QML engine knows
        // but refuses to make.
        const auto notCreatable = [](const char *name) {
            return QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        };
        // This row and the next three name types that stay uncreatable even under 100.4, the
        // highest version used in this table.
        QTest::newRow("ImageAdjustmentLayer") << QByteArray("100.4") << QByteArray("ImageAdjustmentLayer {}")
                                              << notCreatable("ImageAdjustmentLayer");
        QTest::newRow("TerrikSublayer")
            << QByteArray("100.4") << QByteArray("TerrikSublayer {}") << notCreatable("TerrikSublayer");
        QTest::newRow("TerrikTiledSublayer") << QByteArray("100.4") << QByteArray("TerrikTiledSublayer {}")
                                             << notCreatable("TerrikTiledSublayer");
        QTest::newRow("TileKey") << QByteArray("100.4") << QByteArray("TileKey {}")
                                 << notCreatable("TileKey");
        QTest::newRow("SublayerSource 100.1")
            << QByteArray("100.1") << QByteArray("SublayerSource {}") << notCreatable("SublayerSource");
        // Under 100.1 the type can be named, for instance as the type of a property, but not made;
        // the next row makes it under 100.2.
        QTest::newRow("ImageTiledLayer 100.1")
            << QByteArray("100.1") << QByteArray("ImageTiledLayer {}") << notCreatable("ImageTiledLayer");
        QTest::newRow("ImageTiledLayer 100.2")
            << QByteArray("100.2") << QByteArray("ImageTiledLayer {}") << QString();
        QTest::newRow("ServiceImageTiledLayer 100.1")
            << QByteArray("100.1") << QByteArray("ServiceImageTiledLayer {}")
            << notCreatable("ServiceImageTiledLayer");
        QTest::newRow("ServiceImageTiledLayer 100.2")
            << QByteArray("100.2") << QByteArray("ServiceImageTiledLayer {}") << QString();
        QTest::newRow("TileInfo 100.0")
            << QByteArray("100.0") << QByteArray("TileInfo {}") << notCreatable("TileInfo");
        QTest::newRow("TileInfo 100.1") << QByteArray("100.1") << QByteArray("TileInfo {}") << QString();
        QTest::newRow("LevelOfDetail 100.0")
            << QByteArray("100.0") << QByteArray("LevelOfDetail {}") << notCreatable("LevelOfDetail");
        QTest::newRow("LevelOfDetail 100.1")
            << QByteArray("100.1") << QByteArray("LevelOfDetail {}") << QString();
        // The type is there in 100.2 but the property is not, so the whole snippet fails to
        // compile and the error names the property.
        QTest::newRow("serviceLayerId 100.2")
            << QByteArray("100.2") << QByteArray("FeatureLayer { serviceLayerId: \"4\" }")
            << QStringLiteral("serviceLayerId");
        QTest::newRow("serviceLayerId 100.3")
            << QByteArray("100.3") << QByteArray("FeatureLayer { serviceLayerId: \"4\" }") << QString();
        QTest::newRow("TerrikTiledLayer")
            << QByteArray("100.0") << QByteArray("TerrikTiledLayer {}") << QString();
        QTest::newRow("TerrikMapImageLayer")
            << QByteArray("100.0") << QByteArray("TerrikMapImageLayer {}") << QString();
        QTest::newRow("MapSublayerSource 100.1")
            << QByteArray("100.1") << QByteArray("MapSublayerSource {}") << QString();
        // Only the type's name is expected, unlike in the "not creatable" rows, so the check does
        // not depend on how the QML engine words the rest.
        QTest::newRow("WebTiledLayer 100.0")
            << QByteArray("100.0") << QByteArray("WebTiledLayer {}") << QStringLiteral("WebTiledLayer");
        QTest::newRow("WebTiledLayer 100.1")
            << QByteArray("100.1") << QByteArray("WebTiledLayer {}") << QString();
        QTest::newRow("OpenStreetMapLayer 100.1")
            << QByteArray("100.1") << QByteArray("OpenStreetMapLayer {}") << QString();
        QTest::newRow("FeatureCollectionLayer 100.0")
            << QByteArray("100.0") << QByteArray("FeatureCollectionLayer {}") << QString();
        QTest::newRow("TerrikSceneLayer 100.0")
            << QByteArray("100.0") << QByteArray("TerrikSceneLayer {}") << QString();
        QTest::newRow("scene requestConfiguration 100.0")
            << QByteArray("100.0") << QByteArray("TerrikSceneLayer { requestConfiguration: null }")
            << QStringLiteral("requestConfiguration");
        QTest::newRow("scene requestConfiguration 100.1")
            << QByteArray("100.1") << QByteArray("TerrikSceneLayer { requestConfiguration: null }")
            << QString();
        // A handler counts as a use of its signal: under an import too old for the signal,
        // "onSelectedFeaturesStatusChanged" fails like an unknown property.
        QTest::newRow("scene selection 100.1")
            << QByteArray("100.1") << QByteArray("TerrikSceneLayer { onSelectedFeaturesStatusChanged: {} }")
            << QStringLiteral("onSelectedFeaturesStatusChanged");
        QTest::newRow("scene selection 100.3")
            << QByteArray("100.3") << QByteArray("TerrikSceneLayer { onSelectedFeaturesStatusChanged: {} }")
            << QString();
    }

    // Makes the row's snippet under the row's version. An empty error column turns the check
    // round, from an expected refusal to an expected object.
    void registration()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine, source, version, &errors);
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(errors));
        } else {
            // Both checks are needed. A null object alone would also pass for a snippet that fails
            // for another reason, such as a spelling mistake, and the text rules that out.
            QVERIFY(!object);
            QVERIFY2(errors.contains(error), qPrintable(errors));
        }
    }

    // The id is one value seen two ways, as text and as a double for QML numbers. One write
    // therefore fires both signals, and the limits of the double show up in the second view.
    void featureLayerIds()
    {
        QmlFeatureLayer layer;
        QSignalSpy idSpy(&layer, &QmlFeatureLayer::serviceLayerIdChanged);
        QSignalSpy numberSpy(&layer, &QmlFeatureLayer::serviceLayerIdAsIntChanged);
        layer.setServiceLayerId(QStringLiteral("42"));
        QCOMPARE(layer.serviceLayerId(), QStringLiteral("42"));
        QCOMPARE(layer.serviceLayerIdAsInt(), 42.0);
        QCOMPARE(idSpy.count(), 1);
        QCOMPARE(numberSpy.count(), 1);

        // 9007199254740992 is 2 to the power 53, up to which a double holds each whole number
        // exactly, so no error is reported. The next number, 9007199254740993, has no double of
        // its own and reads as 9007199254740992; that loss must be reported.
        layer.setServiceLayerId(QStringLiteral("9007199254740992"));
        QCOMPARE(layer.serviceLayerIdAsInt(), 9007199254740992.0);
        QVERIFY(!layer.error());
        layer.setServiceLayerId(QStringLiteral("9007199254740993"));
        QCOMPARE(layer.serviceLayerIdAsInt(), 9007199254740992.0);
        QCOMPARE(errorText(&layer),
            QStringLiteral("Overflow detected on property serviceLayerIdAsInt: 9007199254740993 truncated to "
                           "9007199254740992"));

        // Numbers no 64-bit id holds are never cast: the id stays.
        layer.setServiceLayerIdAsInt(7.9);
        // 7.9 is cut to 7, not rounded to 8.
        QCOMPARE(layer.serviceLayerId(), QStringLiteral("7"));
        // 1e19 lies beyond the largest signed 64-bit number, about 9.22e18. In C++ the cast of
        // such a double, of an infinity or of NaN to a 64-bit integer is undefined, so the setter
        // has to test the value first.
        for (const double bad : { qQNaN(), qInf(), -qInf(), 1e19, -1e19 }) {
            layer.setServiceLayerIdAsInt(bad);
            QCOMPARE(layer.serviceLayerId(), QStringLiteral("7"));
        }
        // Text that is no number does not leave the old id in place, as the bad doubles above do:
        // the id becomes "0".
        layer.setServiceLayerId(QStringLiteral("not a number"));
        QCOMPARE(layer.serviceLayerId(), QStringLiteral("0"));
    }

    // A selection query is a task with an id, a status and a result. One of its kind may run at a
    // time: a second call is refused with an error, and the first one must end as if nothing had
    // happened.
    void featureLayerSelectionOneAtATime()
    {
        QmlFeatureLayer layer;
        QSignalSpy statusSpy(&layer, &QmlFeatureLayer::selectedFeaturesStatusChanged);
        const QString first = layer.selectedFeatures();
        QVERIFY(first != QmlCancelable::invalidTaskId());
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        // The refused call returns the null UUID as text. QML code compares ids as strings, so the
        // exact form, braces included, is part of what is checked.
        QCOMPARE(layer.selectedFeatures(), QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        QCOMPARE(errorText(&layer),
            QStringLiteral(
                "There is a selectedFeatures operation currently in progress.Please try again after the "
                "current operation completes."));
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        // The task completes only when the event loop runs, which this macro does while it waits.
        // That is why the checks above can count on the task still being in progress.
        QTRY_COMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        // The getter hands the result object to the caller, so it is put in a unique_ptr at once.
        const std::unique_ptr<QObject> result(layer.selectedFeaturesResult());
        QVERIFY(result);
        // One change to in progress and one to completed. The refused call must add no third.
        QCOMPARE(statusSpy.count(), 2);
        // A null query starts no task: the invalid id comes back, and the status of this kind of
        // task stays ready.
        QCOMPARE(layer.selectFeaturesWithQuery(nullptr, QmlEnums::SelectionMode::SelectionModeNew),
            QmlCancelable::invalidTaskId());
        QCOMPARE(layer.selectFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusReady);
    }

    // Holding the completions keeps the task running until it is cancelled. The completion that
    // arrives afterwards must neither move the status away from ready nor leave a result.
    void featureLayerCancelledSelectionStaysCancelled()
    {
        QmlFeatureLayer layer;
        TestHooks::holdCompletions();
        const QString taskId = layer.selectedFeatures();
        QVERIFY(layer.cancelTask(taskId));
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        // Set before the release, so that the completion of the cancelled task is delivered as
        // well and the layer has something to ignore.
        TestHooks::deliverCancelledCompletions(true);
        TestHooks::releaseCompletions();
        // Queued signals and posted events run here. Without these two calls the checks below
        // would pass simply because the late completion had not arrived yet.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        // The unique_ptr frees a result that should not be there, so that a failing check does not
        // leak it as well.
        QVERIFY(!std::unique_ptr<QObject>(layer.selectedFeaturesResult()));
    }

    // Covers two rules: objects declared inside the layer join it only after its completion, and
    // the feature table may not change while the layer loads.
    void featureLayerDeclared()
    {
        QQmlEngine engine;
        QString errors;
        // The handler stores the count of label definitions as it is during completion. The start
        // value -1 tells "the handler never ran" from the expected 0, and the function compares
        // the two definitions by identity, in the order of declaration.
        const auto object = create(engine,
            "FeatureLayer { property int atCompletion: -1\n"
            "  LabelDefinition { id: first }\n LabelDefinition { id: second }\n"
            "  onComponentCompleted: atCompletion = labelDefinitions.count\n"
            "  function definitionsInOrder() { return labelDefinitions.get(0) === first"
            " && labelDefinitions.get(1) === second }\n}",
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlFeatureLayer *>(object.get());
        QCOMPARE(layer->property("atCompletion").toInt(), 0);
        QCOMPARE(layer->labelDefinitions()->rowCount(), 2);
        QVariant inOrder;
        // An untyped QML function returns a QVariant to C++, so the return argument must be
        // declared as one, or the call does not match.
        QMetaObject::invokeMethod(layer, "definitionsInOrder", Q_RETURN_ARG(QVariant, inOrder));
        QVERIFY(inOrder.toBool());

        // Loading: the table can no longer change.
        auto table
            = TestFactory::openFeatureTable(QStringLiteral("/nonexistent.gpkg"), QStringLiteral("cities"));
        // The layer never loads this table here, so its file need not exist. Only whether the
        // setter takes or refuses the wrapper is of interest.
        QmlFeatureTable *tableWrapper = QmlFeatureTableFactory::create(table);
        // Without the hold the load could end before the table is set, and the refusal while
        // loading could not be checked.
        TestHooks::holdCompletions();
        layer->load();
        QCOMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoading);
        QSignalSpy tableSpy(layer, &QmlFeatureLayer::featureTableChanged);
        layer->setFeatureTable(tableWrapper);
        QCOMPARE(errorText(layer),
            QStringLiteral("Cannot set feature table on a feature layer after it's loaded"));
        QCOMPARE(tableSpy.count(), 0);
        TestHooks::releaseCompletions();
        // The refused table never reached the layer, so the load ends without a table to load from
        // and fails. That failure is the state the next step needs.
        QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        // A failed layer takes a table again.
        layer->setFeatureTable(tableWrapper);
        // The spy still stood at 0 after the refused write, so this one signal belongs to the
        // accepted write.
        QCOMPARE(tableSpy.count(), 1);
    }

    // The getter makes a new wrapper at each call, but the wrappers stand for the same properties
    // of the layer. A write through one is seen through the other, and writing the value already
    // held sends no signal.
    void featureLayerSceneProperties()
    {
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
            "FeatureLayer { LayerSceneProperties { surfacePlacement: Enums.SurfacePlacementRelative } }",
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlFeatureLayer *>(object.get());
        // Both wrappers belong to the caller and are freed here; the layer's own properties live
        // on without them.
        std::unique_ptr<QmlLayerSceneProperties> first(layer->sceneProperties());
        std::unique_ptr<QmlLayerSceneProperties> second(layer->sceneProperties());
        QVERIFY(first && first.get() != second.get());
        QCOMPARE(first->surfacePlacement(), QmlEnums::SurfacePlacement::SurfacePlacementRelative);
        QSignalSpy placementSpy(second.get(), &QmlLayerSceneProperties::surfacePlacementChanged);
        second->setSurfacePlacement(QmlEnums::SurfacePlacement::SurfacePlacementRelative);
        QCOMPARE(placementSpy.count(), 0);
        second->setSurfacePlacement(QmlEnums::SurfacePlacement::SurfacePlacementAbsolute);
        // Written through the second wrapper and read through the first, which shows that the
        // value is not kept in a wrapper.
        QCOMPARE(first->surfacePlacement(), QmlEnums::SurfacePlacement::SurfacePlacementAbsolute);
        QSignalSpy layerSpy(layer, &QmlFeatureLayer::scenePropertiesChanged);
        // Null takes the properties away from the layer, and the getter then gives null instead of
        // a wrapper around nothing.
        layer->setSceneProperties(nullptr);
        QCOMPARE(layerSpy.count(), 1);
        QVERIFY(!std::unique_ptr<QmlLayerSceneProperties>(layer->sceneProperties()));
    }

    // Follows one declared collection from the QML snippet to the loaded layers: it is applied
    // after completion, fixed while the layer loads, and turned into one feature layer per table.
    void featureCollectionLayerDeclared()
    {
        QQmlEngine engine;
        QString errors;
        // The JSON text is pasted in as a JavaScript object literal. The parentheses are needed,
        // because a QML binding that starts with a brace is read as a block of statements and not
        // as an object.
        const auto object = create(engine,
            QStringLiteral("FeatureCollectionLayer { property bool nullAtCompletion: false\n"
                           "  property int layerCount: layers.length\n"
                           "  onComponentCompleted: nullAtCompletion = featureCollection === null\n"
                           "  function holdsDeclared() { return featureCollection === declared }\n"
                           "  FeatureCollection { id: declared; json: (%1) } }")
                .arg(QString::fromUtf8(twoTableCollection()))
                .toUtf8(),
            "100.0", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlFeatureCollectionLayer *>(object.get());
        QVERIFY(layer->property("nullAtCompletion").toBool());
        QVariant holdsDeclared;
        QMetaObject::invokeMethod(layer, "holdsDeclared", Q_RETURN_ARG(QVariant, holdsDeclared));
        QVERIFY(holdsDeclared.toBool());
        // Two reads give the same pointer: unlike the scene properties of a feature layer, the
        // collection has one lasting wrapper, which the caller must not free.
        QCOMPARE(layer->featureCollection(), layer->featureCollection());
        auto layers = layer->layers();
        // There are no layers before the load, although the collection and its two tables are
        // already set.
        QCOMPARE(layers.count(&layers), 0);

        // While loading the collection is fixed.
        QSignalSpy collectionSpy(layer, &QmlFeatureCollectionLayer::featureCollectionChanged);
        QSignalSpy layersSpy(layer, &QmlFeatureCollectionLayer::layersChanged);
        // Keeps the layer in the loading state until the refused write below has been checked.
        TestHooks::holdCompletions();
        layer->load();
        QCOMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoading);
        QmlFeatureCollection other;
        layer->setFeatureCollection(&other);
        QCOMPARE(errorText(layer),
            QStringLiteral(
                "Cannot set the featureCollection on a FeatureCollectionLayer after it's loaded."));
        QCOMPARE(collectionSpy.count(), 0);
        // Compares the wrapper's side with the layer's core object: a refused write must not leave
        // the two with different collections.
        QCOMPARE(layer->featureCollection()->rtFeatureCollectionImplSP(),
            layer->rtFeatureCollectionLayerImpl()->featureCollection());
        TestHooks::releaseCompletions();
        QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoaded);

        // One feature layer per table, in order, loaded, each the one wrapper of its layer; bindings follow.
        QCOMPARE(layersSpy.count(), 1);
        // The binding on layers.length was 0 at creation. It follows only because layersChanged is
        // sent after the list has been filled.
        QCOMPARE(layer->property("layerCount").toInt(), 2);
        layers = layer->layers();
        QCOMPARE(layers.count(&layers), 2);
        auto *areas = qobject_cast<QmlFeatureLayer *>(layers.at(&layers, 0));
        auto *places = qobject_cast<QmlFeatureLayer *>(layers.at(&layers, 1));
        QVERIFY(areas && places);
        // A second read gives the same wrapper again. The cast brings both sides to the same
        // pointer type, which QCOMPARE needs.
        QCOMPARE(layers.at(&layers, 0), static_cast<QmlLayer *>(areas));
        QCOMPARE(areas->name(), QStringLiteral("areas"));
        QCOMPARE(places->name(), QStringLiteral("places"));
        QCOMPARE(areas->loadStatus(), LoadStatus::LoadStatusLoaded);
        QCOMPARE(places->loadStatus(), LoadStatus::LoadStatusLoaded);
        // The table's renderer draws its layer; a table without one gets the default symbols.
        QVERIFY(std::unique_ptr<QmlRenderer>(areas->renderer()));
        QVERIFY(!std::unique_ptr<QmlRenderer>(places->renderer()));
        // The extent spans both tables.
        const std::unique_ptr<QmlEnvelope> extent(layer->fullExtent());
        QVERIFY(extent);
        // The square of 200 units about the origin reaches from -100 to 100 on both axes. The
        // point lies above it within that width, so it only lifts yMax, to 300.
        QCOMPARE(extent->xMin(), -100.0);
        QCOMPARE(extent->yMin(), -100.0);
        QCOMPARE(extent->xMax(), 100.0);
        QCOMPARE(extent->yMax(), 300.0);
        const std::unique_ptr<QmlSpatialReference> spatialReference(layer->spatialReference());
        QCOMPARE(spatialReference->wkid(), 3857);
        // Neither the refused write nor the load itself counts as a change of the collection.
        QCOMPARE(collectionSpy.count(), 0);
    }

    // Takes one layer through three attempts: without a collection, with one that cannot load, and
    // with a good one. It shows that a failure is no dead end and that no layers are left over
    // from it.
    void featureCollectionLayerFailsThenLoads()
    {
        QTemporaryDir dir;
        QFile notCollection(dir.filePath(QStringLiteral("data.json")));
        QVERIFY(notCollection.open(QIODevice::WriteOnly));
        // The text is well-formed JSON whose "tables" is an empty object, so the file can be read
        // and parsed and it is the content that the collection has to refuse.
        notCollection.write("{\"tables\":{}}");
        // Closing writes out the buffered text; until then the loader could find an empty or
        // partial file.
        notCollection.close();
        auto item = std::make_shared<LocalItemImpl>();
        item->setDataUrl(QUrl::fromLocalFile(notCollection.fileName()));
        auto broken = std::make_shared<FeatureCollectionImpl>();
        broken->setItem(item);

        QmlFeatureCollectionLayer layer;
        QVERIFY(!loadLayer(&layer));
        QCOMPARE(loadErrorText(&layer),
            QStringLiteral("The feature collection layer has no feature collection to load."));

        QmlFeatureCollection brokenWrapper(broken, nullptr);
        layer.setFeatureCollection(&brokenWrapper);
        // The status already stands at failed from the first attempt, so the wait on the status
        // alone could not tell the two attempts apart. The error text checked next can, since it
        // differs from the first one.
        layer.retryLoad();
        QTRY_COMPARE(layer.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        QVERIFY2(loadErrorText(&layer).startsWith(QStringLiteral("The feature collection failed to load: ")),
            qPrintable(loadErrorText(&layer)));
        auto layers = layer.layers();
        QCOMPARE(layers.count(&layers), 0);

        // After a failure the layer takes another collection, and a null one changes nothing.
        QmlFeatureCollection good;
        good.setJson(QJsonDocument::fromJson(twoTableCollection()).object());
        QSignalSpy collectionSpy(&layer, &QmlFeatureCollectionLayer::featureCollectionChanged);
        layer.setFeatureCollection(nullptr);
        QCOMPARE(collectionSpy.count(), 0);
        layer.setFeatureCollection(&good);
        QCOMPARE(collectionSpy.count(), 1);
        // The layer gives back the very wrapper it was handed, not a second one for the same
        // collection.
        QCOMPARE(layer.featureCollection(), &good);
        QSignalSpy layersSpy(&layer, &QmlFeatureCollectionLayer::layersChanged);
        layer.retryLoad();
        QTRY_COMPARE(layer.loadStatus(), LoadStatus::LoadStatusLoaded);
        // The spy was made after the failures, so it counts the successful load alone.
        QCOMPARE(layersSpy.count(), 1);
        layers = layer.layers();
        QCOMPARE(layers.count(&layers), 2);
    }

    // A program that ends while something still holds a loaded collection's tables (work in flight does,
    // when no event loop runs any more to end it) leaves no feature store file in the temporary folder.
    void storeFilesGoAtExit()
    {
        const QString pattern = QStringLiteral("pallora-store-*");
        // The test runs its own program a second time, and this variable tells the child from the
        // parent. The child loads a collection and ends with its objects still alive; the parent
        // then looks at what is left. Without the variable the child would start a child of its
        // own.
        if (qEnvironmentVariableIsSet("PALLORA_STORE_EXIT_CHILD")) {
            // Never freed, on purpose.
            auto *collection = new QmlFeatureCollection;
            collection->setJson(QJsonDocument::fromJson(twoTableCollection()).object());
            auto *layer = new QmlFeatureCollectionLayer;
            layer->setFeatureCollection(collection);
            layer->load();
            QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoaded);
            // One store file for each of the two tables. The check proves that the files exist
            // before the child ends; without it the parent's empty listing could also mean that
            // none were ever written.
            QCOMPARE(QDir::temp().entryList({ pattern }, QDir::Files).size(), 2);
            return;
        }
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PALLORA_STORE_EXIT_CHILD"), QStringLiteral("1"));
        // On Unix QDir::temp() follows TMPDIR. A folder of its own keeps the child's files apart
        // from those of other programs running at the same time, so the count of 2 and the empty
        // listing are exact.
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        child.setProcessEnvironment(environment);
        // The child's standard output and error come back as one stream, so that the message of a
        // failed check below holds both.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The argument limits the child to this one test.
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("storeFilesGoAtExit") });
        QVERIFY(child.waitForFinished(120000));
        // A Qt Test program exits with the number of failed tests, so 0 means that the child's own
        // checks held too. A crash is ruled out separately, since it would skip the clean-up at
        // exit and prove nothing.
        QVERIFY2(
            child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
        QCOMPARE(QDir(temporary.path()).entryList({ pattern }, QDir::Files), QStringList());
    }

    // Loads a scene layer declared in QML from the local server. It also checks which properties
    // are fixed by the load, and which getters share one wrapper and which make new ones.
    void sceneLayer()
    {
        MapServiceServer server;
        QVERIFY(server.start());
        QQmlEngine engine;
        QString errors;
        // The declared credential is already in place when the completion handler runs, and the
        // layer has not started to load by then, so even the first request can use it. The flag
        // starts false, so true also proves that the handler ran.
        const auto object = create(engine,
            QStringLiteral("TerrikSceneLayer { url: '%1'\n"
                           "  property bool credentialBeforeLoad: false\n"
                           "  Credential { username: 'scene'; password: 'secret' }\n"
                           "  onComponentCompleted: credentialBeforeLoad = credential !== null"
                           " && loadStatus === Enums.LoadStatusNotLoaded }")
                .arg(server.url(QStringLiteral("/dynamic")).toString())
                .toUtf8(),
            "100.3", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlTerrikSceneLayer *>(object.get());
        QVERIFY(layer->property("credentialBeforeLoad").toBool());
        // The credential has one lasting wrapper, so two reads compare equal. The request
        // configuration below gives a new wrapper at each read, which the caller frees.
        QCOMPARE(layer->credential(), layer->credential());
        QCOMPARE(layer->credential()->username(), QStringLiteral("scene"));
        QVERIFY(!layer->requestConfiguration());
        QmlRequestConfiguration configuration;
        layer->setRequestConfiguration(&configuration);
        const std::unique_ptr<QmlRequestConfiguration> first(layer->requestConfiguration());
        const std::unique_ptr<QmlRequestConfiguration> second(layer->requestConfiguration());
        QVERIFY(first && second && first.get() != second.get());

        QSignalSpy urlSpy(layer, &QmlTerrikSceneLayer::urlChanged);
        // Writing the URL already held is no change and sends no signal, so a binding that writes
        // it back cannot start a loop.
        layer->setUrl(layer->url());
        QCOMPARE(urlSpy.count(), 0);
        QSignalSpy tableSpy(layer, &QmlTerrikSceneLayer::featureTableChanged);
        QVERIFY2(loadLayer(layer), qPrintable(loadErrorText(layer)));
        // The load announces the feature table once even though there is none for this service and
        // the getter gives null.
        QCOMPARE(tableSpy.count(), 1);
        QVERIFY(!layer->featureTable());
        QCOMPARE(layer->name(), QStringLiteral("Dynamic"));
        QCOMPARE(layer->attribution(), QStringLiteral("Dynamic by the test"));
        const std::unique_ptr<QmlEnvelope> extent(layer->fullExtent());
        QCOMPARE(extent->xMin(), -1000.0);
        QCOMPARE(extent->yMax(), 1000.0);
        const std::unique_ptr<QmlSpatialReference> spatialReference(layer->spatialReference());
        QCOMPARE(spatialReference->wkid(), 3857);
        // The name, attribution, extent and spatial reference all come from one request for the
        // service's description.
        QCOMPARE(server.records(QStringLiteral("/dynamic")).size(), 1);

        const QUrl loadedFrom = layer->url();
        layer->setUrl(server.url(QStringLiteral("/tiled")));
        QCOMPARE(
            errorText(layer), QStringLiteral("Cannot set url on an Terrik scene layer after it's loaded"));
        // A refused write leaves the value alone and sends no signal; only the layer's error tells
        // of it.
        QCOMPARE(layer->url(), loadedFrom);
        QCOMPARE(urlSpy.count(), 0);
        QmlCredential other;
        layer->setCredential(&other);
        QCOMPARE(errorText(layer),
            QStringLiteral("Cannot set a credential on an Terrik scene layer after it's loaded"));
        QCOMPARE(layer->credential()->username(), QStringLiteral("scene"));
    }

    // Each row pairs a source with the start of the error it must give. A place for the folder is
    // left in the text as %1, because the folder is made only when the row runs.
    void sceneLayerLoadFailures_data()
    {
        // A path starting "@" is a file written in a temporary folder (%1 in the error); "item:" gives a
        // portal item with that id instead of a URL.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("no url") << QString() << QStringLiteral("The layer has no URL to load from.");
        QTest::newRow("scene package")
            << QStringLiteral("@city.slpk")
            << QStringLiteral(
                   "Cannot load the scene layer package %1/city.slpk: scene layer packages are not "
                   "supported; use a scene service URL.");
        // A package that does not exist has its own message, so a wrong path is not reported as an
        // unsupported format.
        QTest::newRow("missing package")
            << QStringLiteral("file:///nowhere/city.slpk")
            << QStringLiteral(
                   "Cannot load the scene layer package /nowhere/city.slpk: the file does not exist.");
        QTest::newRow("portal item") << QStringLiteral("item:3d1c0a")
                                     << QStringLiteral(
                                            "Cannot load the scene layer from the portal item "
                                            "\"3d1c0a\": scene layers load only from a scene service "
                                            "URL.");
        // For the two services only the common start of the message is given. The test compares
        // with startsWith(), so the detail that follows is left open.
        QTest::newRow("no description")
            << QStringLiteral("/notjson") << QStringLiteral("Failed to load the map service");
        QTest::newRow("missing") << QStringLiteral("/nothing")
                                 << QStringLiteral("Failed to load the map service");
    }

    // The form of the path picks the source: "@" writes a file, "item:" sets a portal item, a
    // leading slash asks the test server, and anything else is taken as a complete URL.
    void sceneLayerLoadFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        MapServiceServer server;
        QVERIFY(server.start());
        QTemporaryDir dir;
        QmlTerrikSceneLayer layer;
        auto portalItem = std::make_shared<PortalItemImpl>();
        QmlTerrikItem item(portalItem, nullptr);
        if (path.startsWith(QLatin1Char('@'))) {
            // Dropping the "@" turns "@city.slpk" into city.slpk in the temporary folder. The file
            // must exist, or the row would get the message for a missing package; it holds only
            // the first four bytes of a ZIP archive.
            QFile package(dir.filePath(path.mid(1)));
            QVERIFY(package.open(QIODevice::WriteOnly));
            package.write("PK\x03\x04");
            package.close();
            layer.setUrl(QUrl::fromLocalFile(package.fileName()));
        } else if (path.startsWith(QLatin1String("item:"))) {
            // Skips the five characters of "item:", so "item:3d1c0a" sets the id 3d1c0a.
            portalItem->setItemId(path.mid(5));
            layer.setItem(&item);
        } else {
            layer.setUrl(path.startsWith(QLatin1Char('/')) ? server.url(path) : QUrl(path));
        }
        QVERIFY(!loadLayer(&layer));
        // loadLayer() also returns false for a layer that is still loading after its time limit,
        // so the failed state is checked by itself.
        QCOMPARE(layer.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        // QString::arg() prints a warning when the text holds no place marker, so it is called
        // only for the row that has one.
        const QString expected = error.contains(QLatin1String("%1")) ? error.arg(dir.path()) : error;
        QVERIFY2(loadErrorText(&layer).startsWith(expected), qPrintable(loadErrorText(&layer)));
        if (path.startsWith(QLatin1String("item:")))
            return;
        // A failed layer takes a new URL.
        QSignalSpy urlSpy(&layer, &QmlTerrikSceneLayer::urlChanged);
        layer.setUrl(server.url(QStringLiteral("/tiled")));
        QCOMPARE(urlSpy.count(), 1);
    }

    // The layer's selection, the task that reads it and the last result are three separate things.
    // The test changes one at a time and checks that the other two stay, then cancels a task and
    // ends another by hand.
    void sceneLayerSelection()
    {
        QmlTerrikSceneLayer layer;
        QmlFeature one(looseFeature(), nullptr);
        QmlFeature two(looseFeature(), nullptr);
        layer.selectFeature(&one);
        // The first feature is already selected, so the list repeats it; the result further down
        // holds it once, in the order of selection. The null feature that follows must add
        // nothing.
        layer.selectFeatures(
            QVariantList { QVariant::fromValue<QObject *>(&one), QVariant::fromValue<QObject *>(&two) });
        layer.selectFeature(nullptr);
        QSignalSpy statusSpy(&layer, &QmlTerrikSceneLayer::selectedFeaturesStatusChanged);
        const QString first = layer.selectedFeatures();
        QVERIFY(first != QmlCancelable::invalidTaskId());
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        QCOMPARE(layer.selectedFeatures(), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(&layer),
            QStringLiteral(
                "There is a selectedFeatures operation currently in progress.Please try again after "
                "the current operation completes."));
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        QTRY_COMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(statusSpy.count(), 2);
        // Reads the last result anew at each call and frees its wrapper on return. The features
        // stay valid after that because the list holds them by shared pointer. Without a result
        // the list is empty.
        const auto selected = [&layer] {
            const std::unique_ptr<QmlFeatureQueryResult> result(layer.selectedFeaturesResult());
            return result ? result->rtFeatureQueryResultImpl()->iterator()->features()
                          : QList<std::shared_ptr<FeatureImpl>>();
        };
        QCOMPARE(selected(),
            (QList<std::shared_ptr<FeatureImpl>> { one.rtFeatureImplSP(), two.rtFeatureImplSP() }));

        // Clearing keeps the status and the result.
        layer.unselectFeature(&one);
        layer.clearSelection();
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        // The result is a snapshot: it still holds both features although the selection is now
        // empty.
        QCOMPARE(selected().size(), 2);
        layer.selectFeature(&two);
        layer.selectedFeatures();
        // selectedFeatures() puts the status to in progress before it returns, as checked further
        // up, so this waits for the new task and is not met by the old completed status.
        QTRY_COMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(selected(), (QList<std::shared_ptr<FeatureImpl>> { two.rtFeatureImplSP() }));

        // A cancelled task's late completion changes neither the status nor the result.
        TestHooks::holdCompletions();
        // Both hooks are set before the task starts: the hold keeps it running until the cancel,
        // and the second has its completion delivered all the same.
        TestHooks::deliverCancelledCompletions(true);
        const QString cancelled = layer.selectedFeatures();
        QVERIFY(layer.cancelTask(cancelled));
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        // Alters the selection while the late completion is still held, so that a result wrongly
        // taken over could show as a different list.
        layer.selectFeature(&one);
        TestHooks::releaseCompletions();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        QCOMPARE(selected(), (QList<std::shared_ptr<FeatureImpl>> { two.rtFeatureImplSP() }));
        // Ends the hold and the late delivery in the middle of the test, since cleanup() runs only
        // at its end and the next part needs the hooks in their first state.
        TestHooks::reset();

        // The running task's completion without a result ends it in error.
        TestHooks::holdCompletions();
        const QString running = layer.selectedFeatures();
        // The signal of the core object is sent by hand, with the id of the task the layer
        // believes to be running, while the hold keeps the real completion away. The id must
        // match, because a completion for another task is no business of this one.
        emit layer.rtTerrikSceneLayerImpl()->selectedFeaturesCompleted(QUuid(running), nullptr);
        QCOMPARE(layer.selectedFeaturesStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
        // The result from before is gone as well, unlike after a cancel.
        QVERIFY(!std::unique_ptr<QmlFeatureQueryResult>(layer.selectedFeaturesResult()));
    }

    // The answer column is a JavaScript expression that becomes the callback's return value. The
    // expected column is the recorded answer, with the tile as level/row/column; left empty, it
    // means that no answer may be recorded.
    void imageTiledLayerTileRequests_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTemporaryDir dir;
        QTest::newRow("empty") << "''"
                               << "nodata 3/1/2";
        QTest::newRow("missing file") << "'/nonexistent/tile.png'"
                                      << "nodata 3/1/2";
        // The folder exists but cannot be opened as a file, and that is an error. A path where
        // nothing exists only means a tile without data, as the row before shows.
        QTest::newRow("directory") << QStringLiteral("'%1'").arg(QDir::tempPath())
                                   << QStringLiteral("error 3/1/2 Failed to open: %1").arg(QDir::tempPath());
        // A value that is no string gets no answer, neither a tile without data nor an error. The
        // number in the next row is treated the same way.
        QTest::newRow("undefined") << "undefined" << QString();
        QTest::newRow("number") << "7" << QString();
    }

    // Puts the row's expression into the callback, asks for tile 3/1/2 and compares the whole list
    // of answers, so that a second answer to the same request would fail too.
    void imageTiledLayerTileRequests()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
            QStringLiteral("ImageTiledLayer { tileCallback: function(level, row, column) { return %1 } }")
                .arg(answer)
                .toUtf8(),
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlImageTiledLayer *>(object.get());
        TestHooks::clearTileAnswers();
        TestProbe::requestTile(layer->rtLayerImplSP(), 3, 1, 2);
        // Delivers posted events before the comparison; otherwise a late answer would go unseen in
        // the rows that expect none.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(TestHooks::tileAnswers(), expected.isEmpty() ? QStringList() : QStringList { expected });
    }

    // The callback may name the tile's file as a plain path or as a file URL, and both must
    // deliver the same bytes.
    void imageTiledLayerReadsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tile.png"));
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(path));
        // This is the size of the PNG file on disk, not that of the pixels, which would be 8 x 8 x
        // 4 = 256 bytes. The answer must carry the file as it is stored.
        const qint64 size = QFileInfo(path).size();
        QQmlEngine engine;
        for (const QString &answer : { path, QUrl::fromLocalFile(path).toString() }) {
            const auto object = create(engine,
                QStringLiteral("ImageTiledLayer { tileCallback: function(l, r, c) { return '%1' } }")
                    .arg(answer)
                    .toUtf8());
            auto *layer = qobject_cast<QmlImageTiledLayer *>(object.get());
            TestHooks::clearTileAnswers();
            TestProbe::requestTile(layer->rtLayerImplSP(), 3, 1, 2);
            QCOMPARE(TestHooks::tileAnswers(), QStringList { QStringLiteral("data 3/1/2 %1").arg(size) });
        }
    }

    // Children declared without a property name are sorted by type: the TileInfo becomes the
    // tiling and the Envelope the full extent, while both also stay in the list of objects.
    void imageTiledLayerChildrenAndLoadRule()
    {
        QQmlEngine engine;
        QString errors;
        // The numbers fit together: one tile of 256 pixels at resolution 4 covers 1024 units, so
        // level 0 shows the whole extent in a single tile that starts at the top left corner,
        // 0/1024. Each further level halves the resolution.
        const auto object = create(engine,
            "ImageTiledLayer {\n"
            "  TileInfo { tileWidth: 256; tileHeight: 256; origin: Point { x: 0; y: 1024 }\n"
            "    LevelOfDetail { level: 0; resolution: 4; scale: 15118 }\n"
            "    LevelOfDetail { level: 1; resolution: 2; scale: 7559 }\n"
            "    LevelOfDetail { level: 2; resolution: 1; scale: 3779 } }\n"
            "  Envelope { xMin: 0; yMin: 0; xMax: 1024; yMax: 1024 }\n}",
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlImageTiledLayer *>(object.get());
        std::unique_ptr<QmlTileInfo> tileInfo(layer->tileInfo());
        QVERIFY(tileInfo);
        QQmlListProperty<QmlLevelOfDetail> levels = tileInfo->levelsOfDetail();
        QCOMPARE(levels.count(&levels), 3);
        std::unique_ptr<QmlEnvelope> extent(layer->fullExtent());
        QVERIFY(extent);
        QCOMPARE(extent->xMax(), 1024.0);
        QQmlListProperty<QObject> children = layer->objects();
        QCOMPARE(children.count(&children), 2);

        QVERIFY(loadLayer(layer));
        QSignalSpy callbackSpy(layer, &QmlImageTiledLayer::tileCallbackChanged);
        // After loading, the callback is refused whatever the new value is; here it is a string
        // and not even a function.
        layer->setTileCallback(QJSValue(QStringLiteral("x")));
        QCOMPARE(errorText(layer),
            QStringLiteral("Cannot set a tile callback on a service image tiled layer after it's loaded"));
        QCOMPARE(callbackSpy.count(), 0);
        // Fixed once created: the tile info read back refuses a write.
        tileInfo->setTileWidth(512);
        QCOMPARE(errorText(tileInfo.get()), QStringLiteral("TileInfo cannot be changed after instantiated."));
        QCOMPARE(tileInfo->tileWidth(), 256);
    }

    // A level of detail is open while QML makes it and fixed afterwards. Its signals are held back
    // until completion and then sent only for values that were declared.
    void levelsAnnounceAtCompletion()
    {
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
            "QtObject { property int levelSignals: 0; property int scaleSignals: 0\n"
            "  property LevelOfDetail declared: LevelOfDetail { level: 3\n"
            "    onLevelChanged: levelSignals++; onScaleChanged: scaleSignals++ } }",
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        // The declared level 3 is announced once. The scale was never given, so its handler must
        // not run.
        QCOMPARE(object->property("levelSignals").toInt(), 1);
        QCOMPARE(object->property("scaleSignals").toInt(), 0);
        auto *level = object->property("declared").value<QmlLevelOfDetail *>();
        // The write after completion is refused with an error, and the level stays 3.
        level->setLevel(4);
        QCOMPARE(level->level(), 3);
        QCOMPARE(errorText(level), QStringLiteral("LevelOfDetail cannot be changed after instantiated."));
    }

    // Builds a join of two sources in QML and reads its sides back. The getters make a new wrapper
    // at each call, but the wrappers share one source, so a change through one shows in the other.
    void sublayerSources()
    {
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
            "TableJoinSublayerSource { leftFieldName: 'id'; joinType: Enums.JoinTypeLeftOuterJoin\n"
            "  leftSublayerSource: MapSublayerSource { mapSublayerIdAsInt: 12 }\n"
            "  rightSublayerSource: TableSublayerSource { workspaceId: 'w'; dataSourceName: 'owners' } }",
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *join = qobject_cast<QmlTableJoinSublayerSource *>(object.get());
        QCOMPARE(join->sublayerSourceType(),
            QmlEnums::SublayerSourceType::SublayerSourceTypeTableJoinSublayerSource);
        std::unique_ptr<QmlSublayerSource> left(join->leftSublayerSource());
        std::unique_ptr<QmlSublayerSource> again(join->leftSublayerSource());
        QVERIFY(left.get() != again.get());
        // The id was declared as the number 12 and reads back as text.
        QCOMPARE(qobject_cast<QmlMapSublayerSource *>(left.get())->mapSublayerId(), QStringLiteral("12"));
        std::unique_ptr<QmlSublayerSource> right(join->rightSublayerSource());
        QCOMPARE(
            right->sublayerSourceType(), QmlEnums::SublayerSourceType::SublayerSourceTypeTableSublayerSource);

        // After creation only some values change.
        QSignalSpy fieldSpy(join, &QmlTableJoinSublayerSource::leftFieldNameChanged);
        // Refused without a signal: the field name is fixed once the join has been created.
        join->setLeftFieldName(QStringLiteral("other"));
        QCOMPARE(join->leftFieldName(), QStringLiteral("id"));
        QCOMPARE(fieldSpy.count(), 0);
        auto *map = qobject_cast<QmlMapSublayerSource *>(left.get());
        map->setMapSublayerId(QStringLiteral("13"));
        QCOMPARE(map->mapSublayerId(), QStringLiteral("12"));
        // The geodatabase version, in contrast to the id just tried, can still change after
        // creation and announces it.
        QSignalSpy versionSpy(map, &QmlMapSublayerSource::geodatabaseVersionChanged);
        map->setGeodatabaseVersion(QStringLiteral("v2"));
        QCOMPARE(versionSpy.count(), 1);
        // Both wrappers share the one source.
        QCOMPARE(
            qobject_cast<QmlMapSublayerSource *>(again.get())->geodatabaseVersion(), QStringLiteral("v2"));
    }

    // Checks a tile URL callback and then, with the load held open, which setters the loading
    // state closes: the credential is refused, the request configuration still accepted.
    void serviceImageTiledLayer()
    {
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
            "ServiceImageTiledLayer { tileUrlCallback: function(level, row, column) { return '' }\n"
            "  TileInfo { origin: Point { x: 0; y: 0 } LevelOfDetail { level: 0; resolution: 1 } }\n}",
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlServiceImageTiledLayer *>(object.get());
        TestHooks::clearTileAnswers();
        TestProbe::requestTile(layer->rtLayerImplSP(), 3, 1, 2);
        // This layer passes on the callback's text as a URL, so the empty text gives a "url"
        // answer with nothing after the space. From an ImageTiledLayer the same return value gives
        // "nodata". value(0) yields an empty string if no answer came, where first() would fail an
        // assertion.
        QCOMPARE(TestHooks::tileAnswers().value(0), QStringLiteral("url 3/1/2 "));

        TestHooks::holdCompletions();
        layer->load();
        QCOMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoading);
        QSignalSpy credentialSpy(layer, &QmlServiceImageTiledLayer::credentialChanged);
        layer->setCredential(nullptr);
        QCOMPARE(errorText(layer),
            QStringLiteral("Cannot set a credential on a service image tiled layer after it's loaded"));
        QCOMPARE(credentialSpy.count(), 0);
        QSignalSpy configurationSpy(layer, &QmlServiceImageTiledLayer::requestConfigurationChanged);
        layer->setRequestConfiguration(nullptr);
        // Accepted while the layer loads, and announced even though the new value is null.
        QCOMPARE(configurationSpy.count(), 1);
        TestHooks::releaseCompletions();
        QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoaded);
    }

    // Builds tile URLs from a template and checks them by the requests that reach the server. It
    // also pins the standard tiling of such a layer and the properties that the load fixes.
    void webTiledLayer()
    {
        MapServiceServer server;
        QVERIFY(server.start());
        QmlWebTiledLayer layer;
        QSignalSpy templateSpy(&layer, &QmlWebTiledLayer::templateUrlChanged);
        QSignalSpy subDomainsSpy(&layer, &QmlWebTiledLayer::subDomainsChanged);
        // The sub-domain picks the path here, so that both reach the one local server.
        const QString templateUrl
            = server.url(QString()).toString() + QStringLiteral("/{subDomain}/tiles/{level}/{row}/{col}");
        layer.setTemplateUrl(templateUrl);
        // The same template again is no change, so one signal is expected for the two calls.
        layer.setTemplateUrl(templateUrl);
        QCOMPARE(templateSpy.count(), 1);
        layer.setSubDomains({ QStringLiteral("x"), QStringLiteral("tiled") });
        // The same two names in another order do count as a change, because the order decides
        // which name a tile gets. The third call repeats the second, so three calls make two
        // signals.
        layer.setSubDomains({ QStringLiteral("tiled"), QStringLiteral("x") });
        layer.setSubDomains({ QStringLiteral("tiled"), QStringLiteral("x") });
        QCOMPARE(subDomainsSpy.count(), 2);

        QSignalSpy extentSpy(&layer, &QmlLayer::fullExtentChanged);
        QVERIFY2(loadLayer(&layer), qPrintable(loadErrorText(&layer)));
        QCOMPARE(extentSpy.count(), 1);
        std::unique_ptr<QmlEnvelope> extent(layer.fullExtent());
        // Half the width of the Web Mercator square: pi times the earth radius of 6378137 metres
        // gives 20037508.342789244.
        QCOMPARE(extent->xMin(), -20037508.342789244);
        std::unique_ptr<QmlTileInfo> tileInfo(layer.tileInfo());
        QQmlListProperty<QmlLevelOfDetail> levels = tileInfo->levelsOfDetail();
        QCOMPARE(levels.count(&levels), 24);
        // At level 0 the square of 40075016.68 metres fills 256 pixels, which gives 156543.03
        // metres a pixel. Three halvings to level 3 divide that by 8.
        QCOMPARE(levels.at(&levels, 3)->resolution(), 156543.03392804097 / 8);

        // Sub-domains in turn by row + column: 1/0/0 from the first, 1/0/1 from the second.
        TestProbe::requestTile(layer.rtLayerImplSP(), 1, 0, 0);
        TestProbe::requestTile(layer.rtLayerImplSP(), 1, 0, 1);
        // The requests leave only when the event loop runs, so the records are waited for. "tiled"
        // comes first in the list that was set last, which is why it serves the tile whose row and
        // column add up to 0.
        QTRY_COMPARE_WITH_TIMEOUT(server.records(QStringLiteral("/tiled/tiles/1/0/0")).size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(server.records(QStringLiteral("/x/tiles/1/0/1")).size(), 1, 10000);

        layer.setTemplateUrl(QStringLiteral("http://127.0.0.1:1/{level}/{row}/{col}"));
        QCOMPARE(
            errorText(&layer), QStringLiteral("Cannot set templateUrl on WebTiledLayer after it's loaded"));
        layer.setSubDomains({});
        QCOMPARE(
            errorText(&layer), QStringLiteral("Cannot set subDomains on WebTiledLayer after it's loaded"));
        QCOMPARE(layer.templateUrl(), templateUrl);
        QCOMPARE(templateSpy.count(), 1);
        QCOMPARE(subDomainsSpy.count(), 2);
    }

    // The list of sub-domains is empty in each row, but only a template that names {subDomain} may
    // fail for that reason.
    void webTiledTemplateErrors_data()
    {
        QTest::addColumn<QString>("templateUrl");
        QTest::addColumn<QStringList>("subDomains");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QString() << QStringList() << "The web tiled layer has no template URL.";
        QTest::newRow("no column") << "http://127.0.0.1:1/{level}/{row}.png" << QStringList()
                                   << "The template URL needs {level}, {row} and {col}: "
                                      "http://127.0.0.1:1/{level}/{row}.png";
        QTest::newRow("no sub-domains")
            << "http://{subDomain}/{level}/{row}/{col}" << QStringList()
            << "The template URL names {subDomain} but the layer has no sub-domains: "
               "http://{subDomain}/{level}/{row}/{col}";
    }

    // The template is not judged when it is set but when the layer loads, so the setters are
    // followed by a load and the reason is read from the load error.
    void webTiledTemplateErrors()
    {
        QFETCH(QString, templateUrl);
        QFETCH(QStringList, subDomains);
        QFETCH(QString, error);
        QmlWebTiledLayer layer;
        layer.setTemplateUrl(templateUrl);
        layer.setSubDomains(subDomains);
        QVERIFY(!loadLayer(&layer));
        QCOMPARE(layer.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        std::unique_ptr<QmlError> loadError(layer.loadError());
        QCOMPARE(loadError->message(), error);
        // After a failed load the template may be set again.
        QSignalSpy templateSpy(&layer, &QmlWebTiledLayer::templateUrlChanged);
        // Nothing loads after this, so the address is never contacted.
        layer.setTemplateUrl(QStringLiteral("http://127.0.0.1:1/{level}/{row}/{col}"));
        QCOMPARE(templateSpy.count(), 1);
    }

    // Checks the ready-made OpenStreetMap layer: its template and attribution are there without a
    // load, its tiling is constant, and its core object leads back to the same wrapper.
    void openStreetMapLayer()
    {
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine, "OpenStreetMapLayer {}", "100.2", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlOpenStreetMapLayer *>(object.get());
        QVERIFY(layer);
        // The column comes before the row here, as the public tile service wants it; swapped, the
        // tiles would appear in the wrong places without an error.
        QCOMPARE(layer->templateUrl(),
            QStringLiteral("https://{subDomain}.tile.openstreetmap.org/{level}/{col}/{row}.png"));
        QCOMPARE(layer->attribution(), QStringLiteral("© OpenStreetMap contributors"));
        // Loading tells QML of no property but the status.
        QSignalSpy extentSpy(layer, &QmlLayer::fullExtentChanged);
        QSignalSpy tileInfoSpy(layer, &QmlImageTiledLayer::tileInfoChanged);
        QVERIFY2(loadLayer(layer), qPrintable(errorText(layer)));
        // A WebTiledLayer announces its extent once on loading. This kind must not, since its
        // extent and tiling are known from the start.
        QCOMPARE(extentSpy.count(), 0);
        QCOMPARE(tileInfoSpy.count(), 0);
        std::unique_ptr<QmlEnvelope> extent(layer->fullExtent());
        QCOMPARE(extent->yMax(), 20037508.342789244);
        std::unique_ptr<QmlTileInfo> first(layer->tileInfo());
        std::unique_ptr<QmlTileInfo> second(layer->tileInfo());
        QVERIFY(first && second && first.get() != second.get());
        // The tiling is a constant for QML.
        const QMetaProperty property
            = layer->metaObject()->property(layer->metaObject()->indexOfProperty("tileInfo"));
        // A constant property is read once by a binding, which does not wait for a change, so the
        // value may not depend on the load.
        QVERIFY(property.isConstant() && !property.isWritable());
        // The factory gives the kind back for its core object.
        QCOMPARE(QmlLayerFactory::create(layer->rtLayerImplSP()), layer);
    }

    // Loads a tiled layer from the description that the server gives, then follows two tile
    // requests, one for a tile that exists and one for a tile that does not.
    void tiledLayerOnServer()
    {
        MapServiceServer server;
        QVERIFY(server.start());
        QmlTerrikTiledLayer layer;
        layer.setUrl(server.url(QStringLiteral("/tiled")));
        QVERIFY2(loadLayer(&layer), qPrintable(errorText(&layer)));
        std::unique_ptr<QmlTileInfo> tileInfo(layer.tileInfo());
        QQmlListProperty<QmlLevelOfDetail> levels = tileInfo->levelsOfDetail();
        QCOMPARE(levels.count(&levels), 3);
        std::unique_ptr<QmlEnvelope> extent(layer.fullExtent());
        QCOMPARE(extent->xMax(), 20037508.342787);
        std::unique_ptr<QmlSpatialReference> spatialReference(layer.spatialReference());
        QCOMPARE(spatialReference->wkid(), 3857);
        QCOMPARE(layer.attribution(), QStringLiteral("Blue tiles by the test"));
        QQmlListProperty<QmlTerrikSublayer> sublayers = layer.tiledSublayers();
        QCOMPARE(sublayers.count(&sublayers), 2);
        QmlTerrikSublayer *land = sublayers.at(&sublayers, 1);
        QCOMPARE(land->name(), QStringLiteral("Land"));
        // The sublayer is hidden by the service, but it still counts as loaded, since its facts
        // came with the layer's own description.
        QVERIFY(!land->visible());
        QCOMPARE(land->loadStatus(), LoadStatus::LoadStatusLoaded);
        // Sublayers have one lasting wrapper each, so a second read gives the same pointer and the
        // caller must not free it.
        QCOMPARE(sublayers.at(&sublayers, 1), land);

        QSignalSpy urlSpy(&layer, &QmlTerrikTiledLayer::urlChanged);
        layer.setUrl(server.url(QStringLiteral("/other")));
        QCOMPARE(errorText(&layer), QStringLiteral("Cannot set url on TerrikTiledLayer after it's loaded"));
        QCOMPARE(urlSpy.count(), 0);
        // The largest unsigned 32-bit number, 2 to the power 32 minus 1, must come back unchanged;
        // on a way through a signed int it would turn into -1. The setter is open after the load,
        // unlike the one for the URL.
        layer.setRefreshInterval(4294967295u);
        QCOMPARE(layer.refreshInterval(), 4294967295u);

        // Tiles come from <url>/tiles/<level>/<row>/<column>; 404 is a tile without data.
        TestHooks::clearTileAnswers();
        TestProbe::requestTile(layer.rtLayerImplSP(), 1, 0, 1);
        TestProbe::requestTile(layer.rtLayerImplSP(), 1, 1, 1);
        // The two answers arrive in no fixed order, so the test waits for both and then looks for
        // each by its text.
        QTRY_COMPARE(TestHooks::tileAnswers().size(), 2);
        QVERIFY(TestHooks::tileAnswers().contains(QStringLiteral("nodata 1/1/1")));
        // The space at the end matters: "nodata 1/0/1" also contains "data 1/0/1", but only an
        // answer with data goes on with a space after the tile.
        QVERIFY(TestHooks::tileAnswers().filter(QStringLiteral("data 1/0/1 ")).size() == 1);
        QCOMPARE(server.records(QStringLiteral("/tiled/tiles/1/0/1")).size(), 1);
    }

    // Three different ends of a request: no page at all, an answer that is no JSON object, and a
    // readable description that lacks what a tiled layer needs.
    void tiledLayerFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << "/missing"
                             << "HTTP 404";
        QTest::newRow("no description") << "/notjson"
                                        << "the answer is no JSON object";
        QTest::newRow("no tile info") << "/notile"
                                      << "it has no tile info";
    }

    void tiledLayerFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        MapServiceServer server;
        QVERIFY(server.start());
        QmlTerrikTiledLayer layer;
        layer.setUrl(server.url(path));
        QVERIFY(!loadLayer(&layer));
        std::unique_ptr<QmlError> error(layer.loadError());
        QVERIFY(error);
        // The message must name the URL besides the reason, so that a user with several layers can
        // tell which one failed.
        QVERIFY2(error->message().contains(server.url(path).toString()), qPrintable(error->message()));
        QVERIFY2(error->message().contains(reason), qPrintable(error->message()));
        // A failed layer takes a URL again.
        layer.setUrl(server.url(QStringLiteral("/tiled")));
        QCOMPARE(layer.url(), server.url(QStringLiteral("/tiled")));
    }

    // The request layer: a credential only for the layer's own host, also across a redirect; the request
    // configuration's time-out.
    void requestRules()
    {
        MapServiceServer server;
        QVERIFY(server.start());
        QmlTerrikTiledLayer layer;
        // This path is redirected to /tiled, so one load leaves a record under each of the two
        // paths and the headers of both requests can be compared.
        layer.setUrl(server.url(QStringLiteral("/moved")));
        QmlCredential credential;
        credential.setUsername(QStringLiteral("ann"));
        credential.setPassword(QStringLiteral("secret"));
        layer.setCredential(&credential);
        QVERIFY2(loadLayer(&layer), qPrintable(errorText(&layer)));
        const auto moved = server.records(QStringLiteral("/moved"));
        const auto tiled = server.records(QStringLiteral("/tiled"));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(tiled.size(), 1);
        // HTTP basic authentication sends the user name and password joined by a colon, in Base64,
        // so the expected value is built from "ann:secret".
        QCOMPARE(HttpTestServer::header(moved.first(), QStringLiteral("Authorization")),
            QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("ann:secret").toBase64()));
        // The request that follows the redirect must go out without the header that the first one
        // carried.
        QVERIFY(!HttpTestServer::hasHeader(tiled.first(), QStringLiteral("Authorization")));

        QmlTerrikTiledLayer slow;
        slow.setUrl(server.url(QStringLiteral("/slow")));
        QmlRequestConfiguration configuration;
        configuration.setTimeoutInterval(1);
        // With a single attempt the first time-out ends the load. Repeated attempts would add up
        // and could pass the limit of loadLayer(), after which there might be no load error to
        // read.
        configuration.setMaxNumberOfAttempts(1);
        slow.setRequestConfiguration(&configuration);
        QVERIFY(!loadLayer(&slow));
        std::unique_ptr<QmlError> error(slow.loadError());
        QVERIFY2(error->message().contains(server.url(QStringLiteral("/slow")).toString()),
            qPrintable(error->message()));
        QVERIFY(!error->message().contains(QStringLiteral("secret")));
    }

    // Loads a tiled layer from a package on disk instead of a service. The package is made by a
    // Python script at run time, so the test needs an interpreter.
    void tiledLayerFromPackage()
    {
        QTemporaryDir dir;
        QProcess fixtures;
        fixtures.start(TestPython::interpreter(),
            { TestPaths::sourceDir() + QStringLiteral("/plugins/geoservices/tests/data/make_fixtures.py"),
                dir.path() });
        // Also false when the interpreter cannot be started, so that case fails here and not later
        // in the layer. Together with the exit code and the check for the file it separates
        // trouble with the test data from trouble with the layer.
        QVERIFY(fixtures.waitForFinished(120000));
        QCOMPARE(fixtures.exitCode(), 0);
        const QString package = dir.filePath(QStringLiteral("packages/city.tpk"));
        QVERIFY(QFileInfo::exists(package));

        QQmlEngine engine;
        QString errors;
        const auto object = create(engine,
            QStringLiteral("TerrikTiledLayer { property bool cacheAtCompletion: true\n"
                           "  TileCache { path: '%1' }\n"
                           "  onComponentCompleted: cacheAtCompletion = tileCache !== null }")
                .arg(package)
                .toUtf8(),
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlTerrikTiledLayer *>(object.get());
        // Parked while the layer is made, applied after its completion.
        QVERIFY(!layer->property("cacheAtCompletion").toBool());
        std::unique_ptr<QmlTileCache> cache(layer->tileCache());
        QVERIFY(cache);
        // The cache was declared with a plain path and gives it back as a file URL.
        QCOMPARE(cache->path(), QUrl::fromLocalFile(package));
        QVERIFY2(loadLayer(layer), qPrintable(errorText(layer)));
        std::unique_ptr<QmlTileInfo> tileInfo(layer->tileInfo());
        QQmlListProperty<QmlLevelOfDetail> levels = tileInfo->levelsOfDetail();
        QCOMPARE(levels.count(&levels), 17);
        std::unique_ptr<QmlSpatialReference> spatialReference(layer->spatialReference());
        QCOMPARE(spatialReference->wkid(), 3857);
    }

    // Two sublayers are declared in QML before the load, and the service's list is then merged in
    // around them. The test follows the order, names and nesting of the merged model, then the
    // service description and the task that loads the tables and layers.
    void mapImageLayer()
    {
        MapServiceServer server;
        QVERIFY(server.start());
        QQmlEngine engine;
        QString errors;
        // The two sublayers give their ids in two ways, as text and as a number. The number 2.9 is
        // cut to 2, so the second sublayer has the id "2".
        const auto object = create(engine,
            QStringLiteral(
                "TerrikMapImageLayer { url: '%1'\n"
                "  TerrikMapImageSublayer { sublayerId: '3'; MapSublayerSource { mapSublayerId: '7' } }\n"
                "  TerrikMapImageSublayer { sublayerIdAsInt: 2.9 }\n}")
                .arg(server.url(QStringLiteral("/dynamic")).toString())
                .toUtf8(),
            "100.4", &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *layer = qobject_cast<QmlTerrikMapImageLayer *>(object.get());
        QmlTerrikSublayerListModel *sublayers = layer->mapImageSublayers();
        // Watches the model until the end of the test and fails it when rows and signals do not
        // agree, for instance when the load adds rows without announcing them.
        QAbstractItemModelTester tester(sublayers);
        QCOMPARE(sublayers->rowCount(), 2);
        auto *declared = qobject_cast<QmlTerrikMapImageSublayer *>(sublayers->get(0));
        QCOMPARE(declared->sublayerId(), QStringLiteral("3"));
        std::unique_ptr<QmlSublayerSource> source(declared->source());
        QCOMPARE(qobject_cast<QmlMapSublayerSource *>(source.get())->mapSublayerId(), QStringLiteral("7"));
        QSignalSpy idSpy(declared, &QmlTerrikSublayer::sublayerIdChanged);
        // The id of a created sublayer is fixed: the write is dropped and no signal is sent.
        declared->setSublayerId(QStringLiteral("5"));
        QCOMPARE(declared->sublayerId(), QStringLiteral("3"));
        QCOMPARE(idSpy.count(), 0);
        QCOMPARE(sublayers->get(1)->sublayerId(), QStringLiteral("2"));

        QVERIFY2(loadLayer(layer), qPrintable(errorText(layer)));
        // The declared ones took their ids' entries; the service's other top-level entries follow in order:
        // 0 Roads (1 under it; 2, declared, stays where it was), 4 (unknown parent) and 5 (its cycle cut
        // there, 6 under it); the repeated id 1 keeps its first entry.
        QStringList ids;
        for (int row = 0; row < sublayers->rowCount(); ++row)
            ids << sublayers->get(row)->sublayerId();
        QCOMPARE(ids, (QStringList { "3", "2", "0", "4", "5" }));
        // The pointer taken before the load is still the right one: the sublayer declared as 3 was
        // filled with the service's entry of that id, not replaced by a new object.
        QCOMPARE(declared->name(), QStringLiteral("Rivers"));
        QmlTerrikSublayer *roads = sublayers->get(2);
        QCOMPARE(roads->sublayers()->rowCount(), 1);
        QCOMPARE(roads->sublayers()->get(0)->name(), QStringLiteral("Highways"));
        // Row 1 is the sublayer with the id 2. The service hides it, and that setting reached the
        // declared object.
        QVERIFY(!sublayers->get(1)->visible());
        QCOMPARE(sublayers->get(4)->sublayers()->get(0)->sublayerId(), QStringLiteral("6"));

        // One description for every reader; its layers as id descriptions (the repeated id once), each
        // with the ids of the entries under it.
        QmlTerrikMapServiceInfo *info = layer->mapServiceInfo();
        QVERIFY(info);
        QCOMPARE(layer->mapServiceInfo(), info);
        QCOMPARE(info->mapName(), QStringLiteral("Dynamic"));
        auto layerInfos = info->layerInfos();
        // The ids 0 to 6 make seven entries; the second entry with the id 1 is not counted.
        QCOMPARE(layerInfos.count(&layerInfos), 7);
        // The entries of this list are new wrappers that the caller frees, while the description
        // itself is one lasting object.
        std::unique_ptr<QmlIdInfo> top(layerInfos.at(&layerInfos, 0));
        auto *roadsInfo = qobject_cast<QmlMapServiceLayerIdInfo *>(top.get());
        QVERIFY(roadsInfo);
        // Both ids are listed here although the model shows only 1 under Roads. The description
        // keeps the service's own arrangement, and the declared sublayer 2 changes only the model.
        QCOMPARE(roadsInfo->sublayerIds(), (QStringList { "1", "2" }));
        auto tableInfos = info->tableInfos();
        QCOMPARE(tableInfos.count(&tableInfos), 1);
        std::unique_ptr<QmlIdInfo> table(tableInfos.at(&tableInfos, 0));
        // A table is described by the plain kind, not by the kind for map service layers that also
        // lists sublayer ids.
        QCOMPARE(table->objectType(), QStringLiteral("IdInfo"));
        QCOMPARE(table->infoId(), QStringLiteral("10"));

        const QString first = layer->loadTablesAndLayers();
        QVERIFY(first != QmlCancelable::invalidTaskId());
        // As with the selection tasks, a second call while the first runs is refused with the
        // invalid id and an error.
        QCOMPARE(layer->loadTablesAndLayers(), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(layer),
            QStringLiteral(
                "There is a loadTablesAndLayers operation currently in progress.Please try again after "
                "the current operation completes."));
        // Made while the task is still running, so the single signal counted below comes from its
        // completion.
        QSignalSpy tablesSpy(layer, &QmlTerrikMapImageLayer::tablesChanged);
        QTRY_COMPARE(layer->loadTablesAndLayersStatus(), QmlEnums::TaskStatus::TaskStatusCompleted);
        QCOMPARE(tablesSpy.count(), 1);

        QSignalSpy urlSpy(layer, &QmlTerrikMapImageLayer::urlChanged);
        layer->setUrl(server.url(QStringLiteral("/other")));
        QCOMPARE(errorText(layer), QStringLiteral("Cannot set url on TerrikMapImageLayer after it's loaded"));
        QCOMPARE(urlSpy.count(), 0);
    }

    // An address without a service must fail the load with the HTTP status in the message, as it
    // does for a tiled layer.
    void mapImageLayerWithoutService()
    {
        MapServiceServer server;
        QVERIFY(server.start());
        QmlTerrikMapImageLayer layer;
        layer.setUrl(server.url(QStringLiteral("/missing")));
        QVERIFY(!loadLayer(&layer));
        std::unique_ptr<QmlError> error(layer.loadError());
        QVERIFY(error->message().contains(QStringLiteral("HTTP 404")));
    }

    // Each row is a service's flat list of entries, tied together by parent ids, with the tree
    // that must come out. The odd rows show that faulty lists are repaired rather than refused.
    void descriptionTrees_data()
    {
        QTest::addColumn<QByteArray>("layerInfos");
        // Each top-level entry as "id(children...)".
        QTest::addColumn<QString>("tree");
        QTest::newRow("flat") << QByteArray(R"([{"id":1},{"id":2}])") << "1 2";
        QTest::newRow("nested") << QByteArray(R"([{"id":1},{"id":2,"parentId":1},{"id":3,"parentId":2}])")
                                << "1(2(3))";
        // An entry that names itself as parent would hang below itself and vanish from the tree;
        // it becomes a top-level entry.
        QTest::newRow("self parent") << QByteArray(R"([{"id":1,"parentId":1}])") << "1";
        // Here 1 lies under 3, 3 under 2 and 2 under 1, so no entry is a natural top. The ring is
        // cut at the first entry of the list: 1 becomes the top, with 2 below it and 3 below that.
        QTest::newRow("cycle of three")
            << QByteArray(R"([{"id":1,"parentId":3},{"id":2,"parentId":1},{"id":3,"parentId":2}])")
            << "1(2(3))";
        // The first entry with an id wins. The second is dropped whole, so its parent 7 plays no
        // part either.
        QTest::newRow("repeated id") << QByteArray(R"([{"id":1,"name":"a"},{"id":1,"parentId":7}])") << "1";
        QTest::newRow("unknown parent") << QByteArray(R"([{"id":1,"parentId":9}])") << "1";
        // A fraction, a text and a number too large for an id drop the entry; only 4 is left.
        QTest::newRow("ids that are no integers")
            << QByteArray(R"([{"id":1.5},{"id":"2"},{"id":1e30},{"id":4}])") << "4";
    }

    // Reads the row's list and writes the resulting tree back as text, which makes a whole
    // structure comparable in one line.
    void descriptionTrees()
    {
        QFETCH(QByteArray, layerInfos);
        QFETCH(QString, tree);
        MapServiceDescription description;
        QString error;
        QVERIFY2(MapServiceDescription::read("{\"layerInfos\":" + layerInfos + "}", &description, &error),
            qPrintable(error));
        // A std::function, because the lambda has to call itself for the children. Children are
        // given as positions in the sublayers list, not as ids. For 1 with the child 2 and its
        // child 3 it returns "1(2(3))". It ends only because the reader has cut the rings.
        std::function<QString(int)> show = [&](int index) {
            const auto &layer = description.sublayers.at(index);
            QString text = QString::number(layer.id);
            QStringList children;
            for (int child : layer.children)
                children << show(child);
            if (!children.isEmpty())
                text += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
            return text;
        };
        QStringList top;
        // The tops come in the order of the service's list, so the comparison pins the order as
        // well as the nesting.
        for (int index : description.topLevel)
            top << show(index);
        QCOMPARE(top.join(QLatin1Char(' ')), tree);
    }

    // Input that is turned down as a whole, in contrast to the faulty lists that the tree test
    // sees repaired.
    void descriptionRefusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("not json") << QByteArray("<html/>") << "the answer is no JSON object";
        // An array is valid JSON but no object, and it gets the same message as text that does not
        // parse.
        QTest::newRow("array") << QByteArray("[]") << "the answer is no JSON object";
        // A service may report a failure in a normal answer with an error object in it. That
        // parses well, so it has to be recognised by its lack of what a map service description
        // holds.
        QTest::newRow("other object")
            << QByteArray(R"({"error":{"code":400}})") << "the answer is no map service description";
        // Builds a chain in which each entry is the parent of the next. The ids 0 to 70 make 71
        // levels, which is more than the 64 allowed.
        QByteArray deep = "{\"layerInfos\":[{\"id\":0}";
        for (int i = 1; i <= 70; ++i)
            deep += ",{\"id\":" + QByteArray::number(i) + ",\"parentId\":" + QByteArray::number(i - 1) + "}";
        deep += "]}";
        QTest::newRow("too deep") << deep << "its sublayers nest deeper than 64 levels";
    }

    // A refusal has to give both false and a text, and the text is compared in full.
    void descriptionRefusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        MapServiceDescription description;
        QString message;
        QVERIFY(!MapServiceDescription::read(json, &description, &message));
        QCOMPARE(message, error);
    }
};

// Makes the main() function that runs the test class, with an application object for the event
// loop that the waits need. The include that follows is required because the class with Q_OBJECT
// is defined in this source file, so its generated code must be compiled here, after the class.
QTEST_MAIN(tst_DataLayers)
#include "tst_datalayers.moc"
