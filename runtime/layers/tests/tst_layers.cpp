/*
 * Drives the QML layer wrappers against core objects built by TestFactory, mostly straight from
 * C++ and through a QML engine where type registration or bindings matter. A test makes a core
 * object, asks a factory for its wrapper, then changes one side and checks values, signals and
 * object identity on the other. Loading is asynchronous, so the load tests start recording signals
 * first, call load() and then let the event loop run until the status settles. Wrappers made here
 * have no QML engine to collect them, so the tests hold them in unique_ptr or delete them by hand.
 */
#include "ErrorImpl.h"
#include "LayerContentImpl.h"
#include "LegendInfoImpl.h"
#include "QmlError.h"
#include "QmlLayer.h"
#include "QmlLegendInfo.h"
#include "QmlLegendInfoListModel.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace QGVImpl;
using LoadStatus = QmlEnums::LoadStatus;

namespace {

// The imports are put in front of the source, so callers pass just the object body. Returns null
// when the source does not compile or the type refuses creation, and the reason then lands in
// errors. The engine has to outlive the returned object.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source, QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    // Read after create(), so that errors raised while creating the object are included along with
    // compile errors.
    if (errors)
        *errors = component.errorString();
    return object;
}

// Records, in order, the change signals of a layer that loading may emit.
QStringList *recordLayerSignals(QmlLayer *layer)
{
    // On the heap because the connected lambdas keep appending after this function returns. The
    // list lives exactly as long as the layer, so callers must neither delete it nor read it once
    // the layer is gone.
    auto *order = new QStringList;
    auto record = [layer, order](const char *name, auto signal) {
        QObject::connect(layer, signal, layer, [order, name]() { order->append(QLatin1String(name)); });
    };
    record("loadStatus", &QmlLayer::loadStatusChanged);
    record("loadError", &QmlLayer::loadErrorChanged);
    record("name", &QmlLayer::nameChanged);
    record("legendInfos", &QmlLayer::legendInfosChanged);
    record("item", &QmlLayer::itemChanged);
    record("description", &QmlLayer::descriptionChanged);
    record("attribution", &QmlLayer::attributionChanged);
    record("fullExtent", &QmlLayer::fullExtentChanged);
    record("spatialReference", &QmlLayer::spatialReferenceChanged);
    record("layerId", &QmlLayer::layerIdChanged);
    record("minScale", &QmlLayer::minScaleChanged);
    record("maxScale", &QmlLayer::maxScaleChanged);
    record("identifyEnabled", &QmlLayer::identifyEnabledChanged);
    // A successful load is not expected to emit this signal or the three below. They are recorded
    // so that loadSignalsInOrder, which compares the whole list, fails if one of them turns up.
    record("opacity", &QmlLayer::opacityChanged);
    record("visible", &QmlLayer::visibleChanged);
    record("showInLegend", &QmlLayer::showInLegendChanged);
    record("autoFetchLegendInfos", &QmlLayer::autoFetchLegendInfosChanged);
    QObject::connect(layer, &QObject::destroyed, [order]() { delete order; });
    return order;
}

} // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class tst_Layers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even a failed one, so a hook
    // such as failNextLoad does not carry over into the next case.
    void cleanup() { TestHooks::reset(); }

    void notCreatable_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "LayerContent", "Layer", "UnknownLayer", "UnsupportedLayer", "LegendInfo",
                 "LegendInfoListModel" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // A null object alone could also mean a misspelt type or a bad import, so the message is
    // checked too. For the row "Layer" the source ends in "Layer {}" and the error must contain
    // "The Terrik type Layer is not creatable".
    void notCreatable()
    {
        QFETCH(QString, name);
        QQmlEngine engine;
        QString errors;
        auto object = create(engine, (name + QStringLiteral(" {}")).toUtf8(), &errors);
        QVERIFY(!object);
        QVERIFY2(errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(name)),
            qPrintable(errors));
    }

    // An empty wrapperClass means that both factories must return null for that layer type. The
    // other rows name the exact class expected, as the meta-object reports it.
    void layerFactory_data()
    {
        QTest::addColumn<int>("layerType");
        QTest::addColumn<QByteArray>("wrapperClass");
        QTest::newRow("unknown") << -1 << QByteArray("QmlUnknownLayer");
        QTest::newRow("unsupported") << 10 << QByteArray("QmlUnsupportedLayer");
        QTest::newRow("image tiled") << 1 << QByteArray();
        QTest::newRow("service image tiled") << 2 << QByteArray();
        QTest::newRow("Bing map") << 8 << QByteArray();
        QTest::newRow("feature collection") << 5 << QByteArray("QmlFeatureCollectionLayer");
        QTest::newRow("scene") << 13 << QByteArray("QmlTerrikSceneLayer");
        QTest::newRow("out of range") << 99 << QByteArray();
    }

    void layerFactory()
    {
        QFETCH(int, layerType);
        QFETCH(QByteArray, wrapperClass);
        const auto impl = TestFactory::makeLayer(layerType);
        // Confirms that the factory kept the raw number, even one like 99, so that a null wrapper
        // below is due to the layer type asked for.
        QCOMPARE(int(impl->layerType()), layerType);
        // A QPointer becomes null when the wrapper is deleted, where a plain pointer would dangle.
        QPointer<QmlLayer> layer = QmlLayerFactory::create(impl);
        if (wrapperClass.isEmpty()) {
            QVERIFY(!layer);
            QVERIFY(!QmlLayerContentFactory::create(impl));
            return;
        }
        QVERIFY(layer);
        QCOMPARE(QByteArray(layer->metaObject()->className()), wrapperClass);
        QCOMPARE(int(layer->layerType()), layerType);
        // A wrapper from the factory may be garbage collected once it reaches QML. Code that holds
        // one in C++ while an engine can see it has to change the ownership, as
        // bindingOnNameFollows does.
        QCOMPARE(QQmlEngine::objectOwnership(layer), QQmlEngine::JavaScriptOwnership);
        // One core object has one wrapper at a time: while it lives, both factories and outer()
        // give back the same pointer.
        QCOMPARE(QmlLayerFactory::create(impl), layer.data());
        QCOMPARE(QmlLayerContentFactory::create(impl), static_cast<QmlLayerContent *>(layer.data()));
        QCOMPARE(impl->outer(), layer.data());

        // Once the wrapper is gone the core object hands out a new one, never the dead one.
        delete layer.data();
        QVERIFY(!impl->outer());
        std::unique_ptr<QmlLayer> again(QmlLayerFactory::create(impl));
        QVERIFY(again);
        QCOMPARE(impl->outer(), again.get());
    }

    void nullsStayNull()
    {
        QVERIFY(!QmlLayerFactory::create(nullptr));
        QVERIFY(!QmlLayerContentFactory::create(nullptr));
    }

    // Goes through the defaults, then writes that change nothing, then real changes. A setter must
    // emit only when the new value differs from the stored one.
    void settersEmitOnChange()
    {
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(TestFactory::makeLayer(-1)));
        QCOMPARE(layer->opacity(), 1.0f);
        QCOMPARE(layer->name(), QString());
        QVERIFY(layer->visible());
        QVERIFY(layer->showInLegend());
        QVERIFY(!layer->autoFetchLegendInfos());
        QVERIFY(layer->canChangeVisibility());
        QCOMPARE(layer->minScale(), 0.0);

        QSignalSpy opacity(layer.get(), &QmlLayer::opacityChanged);
        QSignalSpy name(layer.get(), &QmlLayer::nameChanged);
        QSignalSpy visible(layer.get(), &QmlLayer::visibleChanged);
        QSignalSpy minScale(layer.get(), &QmlLayer::minScaleChanged);
        layer->setOpacity(1.0f);
        layer->setName(QString());
        layer->setVisible(true);
        layer->setMinScale(0.0);
        // Counts cannot be negative, so a sum of 0 proves that none of the four signals fired.
        QCOMPARE(opacity.count() + name.count() + visible.count() + minScale.count(), 0);
        layer->setOpacity(0.5f);
        layer->setName(QStringLiteral("roads"));
        layer->setVisible(false);
        layer->setMinScale(5000.0);
        QCOMPARE(opacity.count(), 1);
        QCOMPARE(name.count(), 1);
        QCOMPARE(visible.count(), 1);
        QCOMPARE(minScale.count(), 1);
        QCOMPARE(layer->opacity(), 0.5f);
        QCOMPARE(layer->name(), QStringLiteral("roads"));
        QVERIFY(!layer->visible());

        // A NaN never equals what is there, itself included.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        layer->setMinScale(nan);
        layer->setMinScale(nan);
        // One signal came from the change to 5000.0 and one from each of the two NaN writes, which
        // makes 3.
        QCOMPARE(minScale.count(), 3);
    }

    void bindingOnNameFollows()
    {
        QQmlEngine engine;
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(TestFactory::makeLayer(10)));
        // The factory leaves the wrapper to the JavaScript engine. Here the unique_ptr deletes it,
        // so without this call the garbage collector could delete it as well once the watcher has
        // seen it.
        QQmlEngine::setObjectOwnership(layer.get(), QQmlEngine::CppOwnership);
        auto watcher = create(
            engine, "QtObject { property var layer; property string shown: layer ? layer.name : \"\" }");
        QVERIFY(watcher);
        watcher->setProperty("layer", QVariant::fromValue<QObject *>(layer.get()));
        // The name changes after the binding was first evaluated, so the new text can reach
        // "shown" only through nameChanged.
        layer->setName(QStringLiteral("parcels"));
        QCOMPARE(watcher->property("shown").toString(), QStringLiteral("parcels"));
        // Drops the reference while the layer still exists; the binding then falls back to its
        // empty string.
        watcher->setProperty("layer", QVariant());
    }

    void loadSignalsInOrder()
    {
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(TestFactory::makeLayer(-1)));
        QCOMPARE(layer->loadStatus(), LoadStatus::LoadStatusNotLoaded);
        // Connected before load(), because the change to Loading happens during that call.
        const QStringList *order = recordLayerSignals(layer.get());
        layer->load();
        QCOMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoading);
        // The load finishes from the event loop, which this macro keeps running until the status
        // matches or it times out.
        QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoaded);
        QVERIFY(!layer->loadError());
        // The first "loadStatus" is the step to Loading and the second the step to Loaded. The
        // properties follow, so a handler that waits for Loaded runs before their change signals.
        // No "loadError" appears because nothing failed.
        QCOMPARE(*order,
            QStringList({ "loadStatus", "loadStatus", "name", "legendInfos", "item", "description",
                "attribution", "fullExtent", "spatialReference", "layerId", "minScale", "maxScale",
                "identifyEnabled" }));
    }

    void failedLoadThenRetry()
    {
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(TestFactory::makeLayer(10)));
        // Has to be armed before load(), since it applies to the next load that starts.
        TestHooks::failNextLoad(std::make_shared<ErrorImpl>(QStringLiteral("no such layer"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        const QStringList *order = recordLayerSignals(layer.get());
        layer->load();
        QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        // Pins the numeric value too, since QML code can compare the status with a plain number.
        QCOMPARE(int(layer->loadStatus()), 2);
        // On failure "loadError" comes between the final status and the property signals. Only the
        // first four entries are checked.
        QCOMPARE(order->mid(0, 4), QStringList({ "loadStatus", "loadStatus", "loadError", "name" }));
        // The returned error object belongs to the caller, hence the unique_ptr.
        std::unique_ptr<QmlError> error(layer->loadError());
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("no such layer"));

        // The armed failure covered one load, so the second attempt goes through.
        layer->retryLoad();
        QTRY_COMPARE(layer->loadStatus(), LoadStatus::LoadStatusLoaded);
    }

    void legendInfos()
    {
        const auto impl = TestFactory::makeLayer(-1);
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(impl));
        // The model is created once per layer and is its child, so it must not be deleted here.
        // The infos returned by get() are different: each call makes a new object, which the test
        // owns.
        QmlLegendInfoListModel *model = layer->legendInfos();
        QVERIFY(model);
        QCOMPARE(layer->legendInfos(), model);
        QCOMPARE(model->parent(), layer.get());
        QCOMPARE(model->count(), 0);
        QCOMPARE(model->fetchLegendInfosStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        QVERIFY(!model->error());
        QVERIFY(!model->get(0));

        QSignalSpy count(model, &QmlLegendInfoListModel::countChanged);
        impl->legendInfos()->append(std::make_shared<LegendInfoImpl>(QStringLiteral("Rivers")));
        // Checked without running the event loop, so the core's append must reach the model's
        // signal synchronously.
        QCOMPARE(count.count(), 1);
        QCOMPARE(model->count(), 1);
        std::unique_ptr<QmlLegendInfo> first(model->get(0));
        QVERIFY(first);
        QCOMPARE(first->name(), QStringLiteral("Rivers"));
        std::unique_ptr<QmlLegendInfo> second(model->get(0));
        // The first object is still alive, so differing addresses prove that get() did not hand
        // out the same one again.
        QVERIFY(second.get() != first.get());
        // With one entry the valid index is 0; one past the end and a negative index both give
        // null.
        QVERIFY(!model->get(1));
        QVERIFY(!model->get(-1));
    }

    void subLayerContents()
    {
        const auto impl = TestFactory::makeLayer(-1);
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(impl));
        QQmlListProperty<QmlLayerContent> list = layer->subLayerContents();
        QCOMPARE(list.count(&list), 0);
        // Null append and clear functions make the list read-only for QML.
        QVERIFY(!list.append);
        QVERIFY(!list.clear);
        QVERIFY(!list.at(&list, 0));

        // The core's change is announced and the next read sees the new contents.
        const auto nested = TestFactory::makeLayer(10);
        QSignalSpy changed(layer.get(), &QmlLayer::subLayerContentsChanged);
        impl->setSubLayerContents({ nested });
        QCOMPARE(changed.count(), 1);
        // The property is fetched again after each change instead of relying on the earlier list
        // value.
        list = layer->subLayerContents();
        QCOMPARE(list.count(&list), 1);
        QmlLayerContent *content = list.at(&list, 0);
        QVERIFY(qobject_cast<QmlUnsupportedLayer *>(content));
        // Repeated reads give the same wrapper, unlike get() on the legend model.
        QCOMPARE(list.at(&list, 0), content);
        QVERIFY(!list.at(&list, 1));

        impl->setSubLayerContents({});
        list = layer->subLayerContents();
        QCOMPARE(list.count(&list), 0);
        // Taking the nested layer out of the list leaves its wrapper alive, so the test deletes
        // it.
        delete content;
    }

    // Scales are denominators, so the minimum is the larger number: with 10000 to 1000, 5000 is
    // inside, 20000 is too far out and 500 too far in. Both limits are inclusive, and 0 switches
    // off the limit on its side. NaN is not visible even without a range.
    void isVisibleAtScale_data()
    {
        QTest::addColumn<double>("minScale");
        QTest::addColumn<double>("maxScale");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("visible");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("no range") << 0.0 << 0.0 << 1e9 << true;
        QTest::newRow("NaN") << 0.0 << 0.0 << nan << false;
        QTest::newRow("inside") << 10000.0 << 1000.0 << 5000.0 << true;
        QTest::newRow("on the min") << 10000.0 << 1000.0 << 10000.0 << true;
        QTest::newRow("on the max") << 10000.0 << 1000.0 << 1000.0 << true;
        QTest::newRow("zoomed out too far") << 10000.0 << 1000.0 << 20000.0 << false;
        QTest::newRow("zoomed in too far") << 10000.0 << 1000.0 << 500.0 << false;
        QTest::newRow("max only") << 0.0 << 1000.0 << 1e12 << true;
        QTest::newRow("min only") << 10000.0 << 0.0 << 1.0 << true;
    }

    void isVisibleAtScale()
    {
        QFETCH(double, minScale);
        QFETCH(double, maxScale);
        QFETCH(double, scale);
        QFETCH(bool, visible);
        std::unique_ptr<QmlLayer> layer(QmlLayerFactory::create(TestFactory::makeLayer(-1)));
        layer->setMinScale(minScale);
        layer->setMaxScale(maxScale);
        QCOMPARE(layer->isVisibleAtScale(scale), visible);
    }
};

// Supplies main() with an application object, whose event loop the load tests depend on. The moc
// file is included after it because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(tst_Layers)
#include "tst_layers.moc"
