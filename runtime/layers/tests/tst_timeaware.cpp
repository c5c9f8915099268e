/*
 * Checks the time properties that a layer kind gets from the QmlTimeAware macros, using a small
 * layer class made for this purpose over a test core layer. Tests change the core object or the
 * QML object and watch the signals and values on the other side. Getters wrap the core's value in
 * a new object on each read, so identity is compared on the core pointers and lifetime is left to
 * the reader. The last two tests repeat this from scripts and through a load.
 */
#include "LayerContentImpl.h"
#include "QmlLayer.h"
#include "QmlTimeAware.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestTimeAwareLayerImpl.h"
#include "TimeExtentImpl.h"
#include "TimeValueImpl.h"

#include <QMetaProperty>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::TimeUnit;

// A time-aware layer kind as the later ones are made: the layer base, the marker last, the five time
// properties in their one shape.
class QmlTestTimeAwareLayer : public QmlLayer, public QmlTimeAware
{
    Q_OBJECT
    Q_INTERFACES(QmlTimeAware)
    QML_TIME_AWARE_PROPERTIES(3)

public:
    QmlTestTimeAwareLayer(const std::shared_ptr<TestTimeAwareLayerImpl> &impl, QObject *parent)
        : QmlLayer(impl, parent)
    {
        // Done in the constructor body, once the base holds the core layer. From here on a change
        // made in the core, such as setTimeInformation, comes out as a signal of this object.
        QmlTimeAwareProperties::connectSignals(this, impl.get());
    }

    QML_TIME_AWARE_ACCESSORS

    QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const
    {
        // A cast from the layer core to its time-aware side, which yields null for a core layer
        // that has none. The raw pointer stays valid because the base keeps sharing the core
        // layer.
        return dynamic_cast<TimeAwareImpl *>(rtLayerImplSP().get());
    }

    void emitLoadablePropertiesChanged() override
    {
        // The base goes first, so its properties are announced before the time ones;
        // loadingAnnouncesTheTimeProperties compares this order.
        QmlLayer::emitLoadablePropertiesChanged();
        emitTimePropertiesChanged();
    }

signals:
    QML_TIME_AWARE_SIGNALS(3)
};

namespace {

std::shared_ptr<TimeValueImpl> days(double duration)
{
    return std::make_shared<TimeValueImpl>(duration, TimeUnit::TimeUnitDays);
}

// Runs from 1 January of the year to 1 January of the next, so 2020 ends at the start of 2021.
// Both ends are in UTC, which keeps the year a script reads the same in any local time zone.
std::shared_ptr<TimeExtentImpl> year(int year)
{
    return std::make_shared<TimeExtentImpl>(QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC));
}

// Checks that a getter's result belongs to the reader: it has no parent, and the JavaScript engine
// may collect it. C++ callers must therefore delete it. A failing check returns from this helper
// alone, so the calling test carries on and has to cope with a bad pointer itself.
template<typename T>
void verifyHandedOut(T *object)
{
    QVERIFY(object);
    QCOMPARE(object->parent(), nullptr);
    QCOMPARE(QQmlEngine::objectOwnership(object), QQmlEngine::JavaScriptOwnership);
}

} // namespace

class tst_TimeAware : public QObject
{
    Q_OBJECT

private slots:
    // Clears the hooks after each test so that one test's settings do not reach the next.
    void cleanup() { TestHooks::reset(); }

    // Works on the static meta-object, so no layer is created. The table compares type names as
    // text, exactly as the macros spell them.
    void propertiesHaveOneShape()
    {
        const QMetaObject &meta = QmlTestTimeAwareLayer::staticMetaObject;
        const struct
        {
            const char *name;
            const char *type;
            bool writable;
        } expected[] = { { "fullTimeExtent", "QmlTimeExtent*", false },
            { "timeFilteringEnabled", "bool", true }, { "supportsTimeFiltering", "bool", false },
            { "timeInterval", "QmlTimeValue*", false }, { "timeOffset", "QmlTimeValue*", true } };
        for (const auto &property : expected) {
            const int index = meta.indexOfProperty(property.name);
            // The index is -1 for a missing property and below the offset for one inherited from a
            // base, so one comparison rules out both.
            QVERIFY2(index >= meta.propertyOffset(), property.name);
            const QMetaProperty metaProperty = meta.property(index);
            QCOMPARE(metaProperty.typeName(), property.type);
            QCOMPARE(metaProperty.isWritable(), property.writable);
            QCOMPARE(metaProperty.revision(), 3);
            // A property without a notify signal would give an empty name here and fail. For
            // timeOffset the name has to be timeOffsetChanged.
            QCOMPARE(metaProperty.notifySignal().name(), QByteArray(property.name) + "Changed");
            QCOMPARE(metaProperty.notifySignal().revision(), 3);
        }
    }

    void timeAwareByCast()
    {
        QmlTestTimeAwareLayer layer(TestFactory::makeTimeAwareLayer(), nullptr);
        QObject *object = &layer;
        // The marker is the second base, so its address differs from that of the layer. Both sides
        // are compared as QmlTimeAware pointers for that reason.
        QCOMPARE(qobject_cast<QmlTimeAware *>(object), static_cast<QmlTimeAware *>(&layer));
        // The lookup by name returns an untyped pointer to the marker part. The expected side is
        // converted to QmlTimeAware first; going straight from the layer to void would give the
        // address of the whole object.
        QCOMPARE(
            object->qt_metacast("QmlTimeAware"), static_cast<void *>(static_cast<QmlTimeAware *>(&layer)));
        QCOMPARE(qobject_cast<QmlLayer *>(object), &layer);

        // A layer without the marker casts to null, which is how other code can tell the two kinds
        // apart. The test owns what the factory returns and deletes it.
        QPointer<QmlLayer> plain = QmlLayerFactory::create(TestFactory::makeLayer(-1));
        QVERIFY(plain);
        QCOMPARE(qobject_cast<QmlTimeAware *>(plain.data()), nullptr);
        delete plain;
    }

    // The setter emits even when nothing changes: two equal values and two nulls make four
    // signals. Compare timeFilteringEnabledAnnouncesChanges, where setting the current value is
    // silent.
    void timeOffsetAlwaysAnnounced()
    {
        const auto impl = TestFactory::makeTimeAwareLayer();
        QmlTestTimeAwareLayer layer(impl, nullptr);
        QSignalSpy changed(&layer, &QmlTestTimeAwareLayer::timeOffsetChanged);
        QCOMPARE(layer.timeOffset(), nullptr);

        QmlTimeValue offset(days(2), nullptr);
        layer.setTimeOffset(&offset);
        layer.setTimeOffset(&offset);
        QCOMPARE(changed.count(), 2);
        // The layer shares the core value inside the offset and does not keep the QML object,
        // which is why the reads below return wrappers other than the offset.
        QCOMPARE(impl->timeOffset(), offset.rtTimeValueImplSP());
        std::unique_ptr<QmlTimeValue> first(layer.timeOffset());
        std::unique_ptr<QmlTimeValue> second(layer.timeOffset());
        verifyHandedOut(first.get());
        QVERIFY(first != second);
        QCOMPARE(first->duration(), 2.0);
        QCOMPARE(first->unit(), QmlEnums::TimeUnit::TimeUnitDays);

        layer.setTimeOffset(nullptr);
        layer.setTimeOffset(nullptr);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(impl->timeOffset(), nullptr);
        QCOMPARE(layer.timeOffset(), nullptr);
    }

    void timeFilteringEnabledAnnouncesChanges()
    {
        const auto impl = TestFactory::makeTimeAwareLayer();
        QmlTestTimeAwareLayer layer(impl, nullptr);
        QSignalSpy changed(&layer, &QmlTestTimeAwareLayer::timeFilteringEnabledChanged);
        // Filtering is on by default, so setting true is no change and the count stays 0. Setting
        // false counts once, and repeating it adds nothing.
        QVERIFY(layer.timeFilteringEnabled());
        layer.setTimeFilteringEnabled(true);
        QCOMPARE(changed.count(), 0);
        layer.setTimeFilteringEnabled(false);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!impl->timeFilteringEnabled());
        QVERIFY(!layer.timeFilteringEnabled());
        layer.setTimeFilteringEnabled(false);
        QCOMPARE(changed.count(), 1);
    }

    void readsAreNewObjectsFollowingTheCore()
    {
        const auto impl = TestFactory::makeTimeAwareLayer();
        QmlTestTimeAwareLayer layer(impl, nullptr);
        QSignalSpy extentChanged(&layer, &QmlTestTimeAwareLayer::fullTimeExtentChanged);
        QCOMPARE(layer.fullTimeExtent(), nullptr);
        QCOMPARE(layer.timeInterval(), nullptr);
        QVERIFY(!layer.supportsTimeFiltering());

        const auto extent = year(2020);
        // The arguments are the full extent, whether filtering is supported, and the interval. One
        // call on the core updates the three properties read below.
        impl->setTimeInformation(extent, true, days(7));
        QCOMPARE(extentChanged.count(), 1);
        QVERIFY(layer.supportsTimeFiltering());
        std::unique_ptr<QmlTimeExtent> first(layer.fullTimeExtent());
        std::unique_ptr<QmlTimeExtent> second(layer.fullTimeExtent());
        verifyHandedOut(first.get());
        verifyHandedOut(second.get());
        QVERIFY(first != second);
        // The wrappers differ, but the core extent inside is the very object that was passed in.
        QCOMPARE(first->rtTimeExtentImplSP(), extent);
        QCOMPARE(second->startTime(), extent->startTime());
        std::unique_ptr<QmlTimeValue> interval(layer.timeInterval());
        std::unique_ptr<QmlTimeValue> intervalAgain(layer.timeInterval());
        verifyHandedOut(interval.get());
        QVERIFY(interval != intervalAgain);
        QCOMPARE(interval->duration(), 7.0);

        // The same extent again is no change; none at all is.
        impl->setTimeInformation(extent, true, days(7));
        QCOMPARE(extentChanged.count(), 1);
        impl->setTimeInformation(nullptr, false, nullptr);
        QCOMPARE(extentChanged.count(), 2);
        QCOMPARE(layer.fullTimeExtent(), nullptr);
    }

    void scriptsSeeTheShape()
    {
        // Declared first and so destroyed last. Context properties do not take ownership, which
        // lets the layer and the offset live on the stack.
        QQmlEngine engine;
        const auto impl = TestFactory::makeTimeAwareLayer();
        // Set before the layer exists, so the getters must read the core's current state and
        // cannot depend on having seen a signal.
        impl->setTimeInformation(year(2021), true, days(1));
        QmlTestTimeAwareLayer layer(impl, nullptr);
        QmlTimeValue offset(days(3), nullptr);
        engine.rootContext()->setContextProperty(QStringLiteral("layer"), &layer);
        engine.rootContext()->setContextProperty(QStringLiteral("offset"), &offset);
        QSignalSpy changed(&layer, &QmlTestTimeAwareLayer::timeOffsetChanged);

        // A script error is printed and gives an invalid result, which converts to false or 0 and
        // so fails the comparison that follows.
        auto evaluate = [&engine](const QString &script) {
            QQmlExpression expression(engine.rootContext(), nullptr, script);
            const QVariant result = expression.evaluate();
            if (expression.hasError())
                qWarning() << expression.error();
            return result;
        };
        QCOMPARE(evaluate(QStringLiteral("layer.fullTimeExtent !== layer.fullTimeExtent")).toBool(), true);
        QCOMPARE(evaluate(QStringLiteral("layer.fullTimeExtent.startTime.getUTCFullYear()")).toInt(), 2021);
        QCOMPARE(evaluate(QStringLiteral("layer.timeInterval.duration")).toDouble(), 1.0);
        // Three assignments give three signals: the value, the same value again, and null, which a
        // script may assign to clear the offset.
        evaluate(
            QStringLiteral("layer.timeOffset = offset; layer.timeOffset = offset; layer.timeOffset = null"));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(evaluate(QStringLiteral("layer.timeOffset === null")).toBool(), true);
    }

    void loadingAnnouncesTheTimeProperties()
    {
        QmlTestTimeAwareLayer layer(TestFactory::makeTimeAwareLayer(), nullptr);
        QStringList order;
        // The signal is a template parameter because the recorded signals belong to two classes.
        // The names are string literals, so capturing the bare pointer is fine.
        auto record = [&layer, &order](const char *name, auto signal) {
            QObject::connect(&layer, signal, &layer, [&order, name]() { order.append(QLatin1String(name)); });
        };
        record("identifyEnabled", &QmlLayer::identifyEnabledChanged);
        // Recorded although the expected list lacks it: the comparison at the end thereby also
        // shows that loading does not announce the full extent here.
        record("fullTimeExtent", &QmlTestTimeAwareLayer::fullTimeExtentChanged);
        record("supportsTimeFiltering", &QmlTestTimeAwareLayer::supportsTimeFilteringChanged);
        record("timeFilteringEnabled", &QmlTestTimeAwareLayer::timeFilteringEnabledChanged);
        record("timeOffset", &QmlTestTimeAwareLayer::timeOffsetChanged);
        record("timeInterval", &QmlTestTimeAwareLayer::timeIntervalChanged);
        QSignalSpy status(&layer, &QmlLayer::loadStatusChanged);
        layer.load();
        QTRY_COMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(order,
            QStringList({ "identifyEnabled", "supportsTimeFiltering", "timeFilteringEnabled", "timeOffset",
                "timeInterval" }));
    }
};

QTEST_MAIN(tst_TimeAware)
#include "tst_timeaware.moc"
