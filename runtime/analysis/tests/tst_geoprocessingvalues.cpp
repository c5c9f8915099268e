/*
 * Runs Qt Test cases against the QML geoprocessing value types, partly through small QML snippets
 * built on one shared engine and partly by calling the C++ wrappers and their factory directly.
 * The cases check which types QML may create, when change signals fire and in what order, how
 * child objects become values, and which wrapper class the factory picks for a type number. The
 * last case forces operations to receive an invalid watcher and checks the state they end in. The
 * engine is made once, before the cases run, and each case builds its own objects, so the cases do
 * not depend on each other's order.
 */
#include "GeoprocessingParameterImpl.h"
#include "QmlEnums.h"
#include "QmlGeoprocessingLinearUnit.h"
#include "QmlGeoprocessingMultiValue.h"
#include "QmlGeoprocessingParameterFactory.h"
#include "QmlGeoprocessingRaster.h"
#include "QmlGeoprocessingUnknownParameter.h"
#include "QmlLinearUnit.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

// Writes its name into a shared list each time a connected signal fires, so tests see signal order.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    SignalRecorder(const QString &name, QStringList *order, QObject *parent)
        : QObject(parent)
        , m_name(name)
        , m_order(order)
    { }

public slots:
    void record() { m_order->append(m_name); }

private:
    QString m_name;
    // Borrowed, not owned: the list belongs to the test function and has to exist whenever a
    // connected signal can fire.
    QStringList *m_order;
};

// Qt Test runs the private slots as cases. A slot ending in _data is not a case itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestGeoprocessingValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void notCreatable_data();
    void notCreatable();
    void valuesEmitOnChange();
    void linearUnitReplacesItsCoreObject();
    void multiValueTakesParameterChildren();
    void factoryKinds_data();
    void factoryKinds();
    void factoryNullRows();
    void invalidWatcherEndsErrored();

private:
    // Set in initTestCase, so it is null until then. As a member it outlives the objects that the
    // cases hold in local pointers, which are destroyed when each case returns.
    std::unique_ptr<QQmlEngine> m_engine;
};

void TestGeoprocessingValues::initTestCase()
{
    m_engine = TestQml::newEngine();
}

void TestGeoprocessingValues::notCreatable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parameter") << QStringLiteral("GeoprocessingParameter");
    QTest::newRow("unknown") << QStringLiteral("GeoprocessingUnknownParameter");
    QTest::newRow("feature set") << QStringLiteral("GeoprocessingFeatureSet");
}

void TestGeoprocessingValues::notCreatable()
{
    // The name goes into both the QML source and the expected message. For the first row,
    // "GeoprocessingParameter {}" must give no object and an error containing "The Terrik type
    // GeoprocessingParameter is not creatable".
    QFETCH(QString, name);
    QString errors;
    std::unique_ptr<QObject> object(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.0\n" + name.toUtf8() + " {}", &errors));
    QVERIFY(!object);
    QVERIFY2(
        errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(name)), qPrintable(errors));
}

void TestGeoprocessingValues::valuesEmitOnChange()
{
    QString errors;
    std::unique_ptr<QObject> object(TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {\n"
        "  property GeoprocessingDouble d: GeoprocessingDouble {}\n"
        "  property GeoprocessingString s: GeoprocessingString { value: \"x\" }\n"
        "  property GeoprocessingDate t: GeoprocessingDate {}\n"
        "}",
        &errors));
    QVERIFY2(object, qPrintable(errors));
    auto *number = object->property("d").value<QObject *>();
    QSignalSpy numberSpy(number, SIGNAL(valueChanged()));
    // NaN never compares equal, even to itself, so the second identical write still counts as a
    // change and the count reaches 2.
    number->setProperty("value", qQNaN());
    number->setProperty("value", qQNaN());
    QCOMPARE(numberSpy.count(), 2);
    // An ordinary number does compare equal to itself: the first write of 2.5 raises the count
    // from 2 to 3 and the repeat adds nothing.
    number->setProperty("value", 2.5);
    number->setProperty("value", 2.5);
    QCOMPARE(numberSpy.count(), 3);

    auto *text = object->property("s").value<QObject *>();
    QCOMPARE(text->property("parameterType").toInt(), 9);
    QSignalSpy textSpy(text, SIGNAL(valueChanged()));
    // The snippet already set "x", so writing it again must stay silent. The spy is attached after
    // creation and does not see signals from the initial assignment.
    text->setProperty("value", QStringLiteral("x"));
    QCOMPARE(textSpy.count(), 0);

    auto *date = object->property("t").value<QObject *>();
    QSignalSpy dateSpy(date, SIGNAL(valueChanged()));
    const QDateTime when(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    date->setProperty("value", when);
    // 10:00 UTC moved to an offset of 3600 seconds reads 11:00+01:00, which is the same instant.
    // QDateTime compares instants, so only the first write emits.
    date->setProperty("value", when.toOffsetFromUtc(3600));
    QCOMPARE(dateSpy.count(), 1);
}

void TestGeoprocessingValues::linearUnitReplacesItsCoreObject()
{
    QString errors;
    std::unique_ptr<QObject> object(TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {\n"
        "  property GeoprocessingLinearUnit u: GeoprocessingLinearUnit { distance: 12.5 }\n"
        "  property LinearUnit km: LinearUnit { linearUnitId: Enums.LinearUnitIdKilometers }\n"
        "  property GeoprocessingLinearUnit declared: GeoprocessingLinearUnit {\n"
        "    LinearUnit { linearUnitId: Enums.LinearUnitIdNauticalMiles } }\n"
        "}",
        &errors));
    QVERIFY2(object, qPrintable(errors));
    auto *unit = qobject_cast<QmlGeoprocessingLinearUnit *>(object->property("u").value<QObject *>());
    QVERIFY(unit);
    QStringList order;
    for (const char *name : { "objectChanged", "linearUnitChanged", "distanceChanged", "unitChanged" }) {
        const QString signal = QString::fromLatin1(name);
        // indexOfSignal needs the full signature with its parentheses, such as
        // "distanceChanged()", and returns -1 when there is no such signal. Checking the index
        // first makes a renamed signal fail here and not as a missing entry later.
        const int index = unit->metaObject()->indexOfSignal(QByteArray(QByteArray(name) + "()").constData());
        QVERIFY(index >= 0);
        // Each signal has its own recorder, so the list shows the order of emission; the order in
        // which the connections are made does not affect it. The unit is the parent and deletes
        // the recorders.
        auto *recorder = new SignalRecorder(signal, &order, unit);
        QVERIFY(QMetaObject::connect(unit, index, recorder, recorder->metaObject()->indexOfSlot("record()")));
    }
    // Taken before either setter call, so the inequality checked later shows that the core object
    // was swapped and not edited in place.
    const auto before = unit->rtGeoprocessingParameterImplSP();
    // A null unit is ignored: none of the four signals may fire.
    unit->setLinearUnit(nullptr);
    QVERIFY(order.isEmpty());
    unit->setLinearUnit(qobject_cast<QmlLinearUnit *>(object->property("km").value<QObject *>()));
    QCOMPARE(order,
        QStringList({ QStringLiteral("objectChanged"), QStringLiteral("linearUnitChanged"),
            QStringLiteral("distanceChanged"), QStringLiteral("unitChanged") }));
    QVERIFY(unit->rtGeoprocessingParameterImplSP() != before);
    // The distance carries over to the new core object as a plain number. It stays 12.5 and is not
    // converted for the new unit.
    QCOMPARE(unit->distance(), 12.5);
    QCOMPARE(unit->unit(), QmlEnums::GeoprocessingLinearUnits::GeoprocessingLinearUnitsKilometer);

    // Here the unit is given as a child object in the QML body, without naming a property, and
    // must take effect during creation. The nautical mile id maps to the US nautical mile value.
    auto *declared = object->property("declared").value<QObject *>();
    QCOMPARE(declared->property("unit").toInt(),
        int(QmlEnums::GeoprocessingLinearUnits::GeoprocessingLinearUnitsUSNauticalMile));
}

void TestGeoprocessingValues::multiValueTakesParameterChildren()
{
    QString errors;
    std::unique_ptr<QObject> multi(TestQml::create(*m_engine,
        "import Qelvo.TerrikRuntime 100.0\nGeoprocessingMultiValue {\n"
        "  property GeoprocessingString loose: GeoprocessingString { value: \"z\" }\n"
        "  function replace() { values = [\"x\", loose] }\n"
        "  GeoprocessingString { value: \"a\" }\n"
        "  GeoprocessingLong { value: 7 }\n"
        "  GeoprocessingString { value: \"c\" }\n"
        "}",
        &errors));
    QVERIFY2(multi, qPrintable(errors));
    // Only the three objects declared directly in the body count, in declaration order and with
    // mixed types allowed. The object held by the "loose" property is not among them.
    const QVariantList values = multi->property("values").toList();
    QCOMPARE(values.size(), 3);
    QCOMPARE(values.at(0).value<QObject *>()->property("value").toString(), QStringLiteral("a"));
    QCOMPARE(values.at(1).value<QObject *>()->property("value").toInt(), 7);
    QCOMPARE(values.at(2).value<QObject *>()->property("value").toString(), QStringLiteral("c"));
    // Each read makes new wrappers over the same core values.
    QVERIFY(multi->property("values").toList().at(0).value<QObject *>() != values.at(0).value<QObject *>());

    // The list assigned in replace() holds a plain string and a parameter object. The string "x"
    // is dropped and "z" is kept, leaving one value, and the whole assignment emits a single
    // signal.
    QSignalSpy spy(multi.get(), SIGNAL(valuesChanged()));
    QMetaObject::invokeMethod(multi.get(), "replace");
    QCOMPARE(spy.count(), 1);
    const QVariantList replaced = multi->property("values").toList();
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced.at(0).value<QObject *>()->property("value").toString(), QStringLiteral("z"));
}

void TestGeoprocessingValues::factoryKinds_data()
{
    // The type is stored as a plain int because the test factory takes a number. Each row pairs it
    // with the exact class name expected for the wrapper.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("className");
    QTest::newRow("data file") << 1 << QStringLiteral("QmlGeoprocessingDataFile");
    QTest::newRow("multi-value") << 7 << QStringLiteral("QmlGeoprocessingMultiValue");
    QTest::newRow("raster") << 8 << QStringLiteral("QmlGeoprocessingRaster");
    QTest::newRow("unknown") << 10 << QStringLiteral("QmlGeoprocessingUnknownParameter");
}

void TestGeoprocessingValues::factoryKinds()
{
    QFETCH(int, type);
    QFETCH(QString, className);
    // A bare core parameter that only reports the type still gets the kind's wrapper.
    std::unique_ptr<QmlGeoprocessingParameter> wrapper(
        QmlGeoprocessingParameterFactory::create(QGVImpl::TestFactory::makeGeoprocessingParameter(type)));
    QVERIFY(wrapper);
    // metaObject() is virtual, so this gives the most derived class. Comparing the name is
    // stricter than a qobject_cast, which would also accept a subclass.
    QCOMPARE(QString::fromLatin1(wrapper->metaObject()->className()), className);
    QCOMPARE(int(wrapper->parameterType()), type);
    // The same for a real object of the kind.
    std::unique_ptr<QmlGeoprocessingParameter> raster(
        QmlGeoprocessingParameterFactory::create(std::make_shared<QGVImpl::GeoprocessingRasterImpl>()));
    // This half does not use the row's data, so it repeats unchanged for every row. It shows that
    // a real raster object and a bare parameter reporting 8 lead to the same kind of wrapper.
    QVERIFY(qobject_cast<QmlGeoprocessingRaster *>(raster.get()));
    QCOMPARE(raster->property("parameterType").toInt(), 8);
}

void TestGeoprocessingValues::factoryNullRows()
{
    // The factory answers with null, not a fallback wrapper, for a null core object and for
    // numbers outside the known kinds. Type 10 still gets the unknown-parameter wrapper in
    // factoryKinds, while 11 and -1 get nothing.
    QVERIFY(!QmlGeoprocessingParameterFactory::create(nullptr));
    QVERIFY(!QmlGeoprocessingParameterFactory::create(QGVImpl::TestFactory::makeGeoprocessingParameter(11)));
    QVERIFY(!QmlGeoprocessingParameterFactory::create(QGVImpl::TestFactory::makeGeoprocessingParameter(-1)));
}

void TestGeoprocessingValues::invalidWatcherEndsErrored()
{
    // A watcher that watches nothing would never report an end: the operation counts as not started.
    QString errors;
    std::unique_ptr<QObject> object(TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.1\nQtObject {\n"
        "  property GeoprocessingDataFile file: GeoprocessingDataFile { url: \"http://127.0.0.1:1/f\" }\n"
        "  property GeoprocessingFeatures features: GeoprocessingFeatures { url: \"http://127.0.0.1:1/f\" }\n"
        "  property GeoprocessingTask task: GeoprocessingTask {}\n"
        "}",
        &errors));
    QVERIFY2(object, qPrintable(errors));
    QObject *file = object->property("file").value<QObject *>();
    // The hook has to be armed before the call it should affect, and it is armed again ahead of
    // each of the three operations below.
    QGVImpl::TestHooks::returnInvalidWatcherNext();
    QString taskId;
    // The return type named here has to match the method's own, or the invocation fails and taskId
    // stays empty, which the next comparison would catch.
    QMetaObject::invokeMethod(
        file, "fetchFile", Q_RETURN_ARG(QString, taskId), Q_ARG(QUrl, QUrl::fromLocalFile("/tmp/x")));
    QCOMPARE(taskId, QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    // The status is read right after the call, without waiting for a signal, so it has to be final
    // by the time the call returns.
    QCOMPARE(file->property("fetchFileStatus").toInt(), 3);
    QObject *features = object->property("features").value<QObject *>();
    QGVImpl::TestHooks::returnInvalidWatcherNext();
    QMetaObject::invokeMethod(features, "fetchOutputFeatures");
    QCOMPARE(features->property("fetchOutputFeaturesStatus").toInt(), 3);
    QObject *task = object->property("task").value<QObject *>();
    QGVImpl::TestHooks::returnInvalidWatcherNext();
    QMetaObject::invokeMethod(task, "createDefaultParameters");
    QCOMPARE(task->property("createDefaultParametersStatus").toInt(), 3);
}

// Supplies main() with an application object and runs the cases. The .moc include after it is
// needed because the Q_OBJECT classes are declared in this source file and not in a header.
QTEST_MAIN(TestGeoprocessingValues)
#include "tst_geoprocessingvalues.moc"
