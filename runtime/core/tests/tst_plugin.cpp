/*
 * Tests the built QML plugin library, the singletons registered through QmlRegistration, and the
 * enumerations that reach QML through QmlEnums. The singleton tests run small QML snippets through
 * create() and singletonOf() against engines from moduleEngine(), then destroy engines to see who
 * owns the objects. The enumeration tests read QmlEnums::staticMetaObject and compare it with a
 * list in the test data and with the core's own meta-object. Type registrations last for the whole
 * process, so initTestCase() makes the probe types known before a test imports them, while the
 * singleton objects belong to one engine each.
 */
#include "CoreEnums.h"
#include "ModuleEngine.h"
#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlRegistration.h"
#include "QmlUtils.h"
#include "TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QMetaEnum>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Stand-ins for the singletons of later areas: one made with the engine as parent, one without.
class QmlProbe : public QmlObject
{
    Q_OBJECT
    Q_PROPERTY(int answer READ answer CONSTANT)

public:
    explicit QmlProbe(QObject *parent)
        : QmlObject(parent)
    { }
    int answer() const { return 42; }
};

// Its constructor receives both engines but passes no parent on, so parent() stays null and the
// object's lifetime rests with the QML engine alone.
class QmlProbeEnvironment : public QmlObject
{
    Q_OBJECT

public:
    QmlProbeEnvironment(QQmlEngine *, QJSEngine *) { }
};

namespace {

QString pluginPath()
{
    return TestPaths::qmlDir() + QStringLiteral("/Qelvo/TerrikRuntime/libTerrikRuntimePlugin.so");
}

// Builds an object from QML text, or returns null if the text does not compile. The caller owns
// the result, which outlives the local component. With errors given, the text goes there and
// nothing is logged here, so a test that expects a failure can inspect it; without it, a failure
// is printed as a warning.
std::unique_ptr<QObject> create(QQmlEngine *engine, const QByteArray &source, QString *errors = nullptr)
{
    QQmlComponent component(engine);
    component.setData(source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    else if (!object)
        qWarning() << component.errorString();
    return object;
}

// Reads a singleton by binding it to a property of a throwaway QtObject. The holder dies on
// return, but the singleton stays alive because it belongs to the engine, so the plain pointer is
// valid only as long as that engine. Returns null if the snippet fails to compile.
QObject *singletonOf(QQmlEngine *engine, const char *name)
{
    auto holder = create(engine,
        QByteArray(
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Tests 100.0\nQtObject { property QtObject value: ")
            + name + " }");
    return holder ? holder->property("value").value<QObject *>() : nullptr;
}

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlRegistration::singleton<QmlProbe>("Qelvo.TerrikRuntime.Tests", 0, "Probe");
        QmlRegistration::singleton<QmlProbeEnvironment>("Qelvo.TerrikRuntime.Tests", 0, "ProbeEnvironment");
    }

    void pluginMetaData()
    {
        // metaData() reads the JSON embedded in the library without loading it; only instance()
        // further down loads the plugin and creates its root object.
        QPluginLoader loader(pluginPath());
        const QJsonObject metaData = loader.metaData();
        QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
            QStringLiteral("org.qt-project.Qt.QQmlExtensionInterface/1.0"));
        QCOMPARE(
            metaData.value(QStringLiteral("className")).toString(), QStringLiteral("TerrikRuntimePlugin"));
        QCOMPARE(metaData.value(QStringLiteral("uri")).toArray(), QJsonArray({ "Qelvo.TerrikRuntime" }));
        // A missing key would also read as false here, so this check fails only for a plugin that
        // declares itself a debug build.
        QCOMPARE(metaData.value(QStringLiteral("debug")).toBool(), false);

        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        // A second call must hand back the same root object, not build another.
        QCOMPARE(loader.instance(), instance);
        QCOMPARE(instance->metaObject()->className(), "TerrikRuntimePlugin");
    }

    void singletonObjectPerEngine()
    {
        auto first = moduleEngine();
        auto second = moduleEngine();
        // QPointer turns null when its object is deleted, which is how the checks after
        // first.reset() see whether the singleton went with its engine.
        QPointer<QObject> firstProbe = singletonOf(first.get(), "Probe");
        QPointer<QObject> secondProbe = singletonOf(second.get(), "Probe");
        QVERIFY(firstProbe && secondProbe);
        QVERIFY(firstProbe != secondProbe);
        QCOMPARE(firstProbe->parent(), first.get());
        QCOMPARE(secondProbe->parent(), second.get());
        QVERIFY(!qobject_cast<QmlObject *>(firstProbe)->isInstantiating());

        // The same engine asking again gets the object it has.
        QCOMPARE(
            QmlRegistration::singletonProvider<QmlProbe>(second.get(), second.get()), secondProbe.data());

        // Destroying one engine must take its own probe along and leave the other engine's probe
        // untouched.
        first.reset();
        QVERIFY(!firstProbe);
        QVERIFY(secondProbe);
        auto reader = create(second.get(),
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Tests 100.0\nQtObject { property int answer: "
            "Probe.answer }");
        QCOMPARE(reader->property("answer").toInt(), 42);

        // An engine created after another one has died must get a fresh object. It could even be
        // allocated at the old engine's address, so a leftover entry for the dead engine would
        // show up here.
        auto third = moduleEngine();
        QObject *thirdProbe = singletonOf(third.get(), "Probe");
        QVERIFY(thirdProbe);
        QVERIFY(thirdProbe != secondProbe);
        QCOMPARE(thirdProbe->parent(), third.get());
    }

    void singletonWithoutParent()
    {
        auto engine = moduleEngine();
        QPointer<QObject> environment = singletonOf(engine.get(), "ProbeEnvironment");
        QVERIFY(environment);
        // With no parent, the deletion checked below cannot come from QObject's parent-child
        // cleanup; it has to come from the engine.
        QCOMPARE(environment->parent(), nullptr);
        engine.reset(); // QML deletes the singletons of an engine that goes away
        QVERIFY(!environment);

        auto next = moduleEngine();
        QObject *again = singletonOf(next.get(), "ProbeEnvironment");
        QVERIFY(again);
        QCOMPARE(again->parent(), nullptr);
    }

    void registersUnderAnotherUri()
    {
        // Registers the types directly under a second URI, so a plain QQmlEngine is enough here
        // and the plugin is not needed for the import.
        QmlUtils::registerTypes("Qelvo.TerrikRuntime.Copy");
        QQmlEngine engine;
        auto error = create(&engine, "import Qelvo.TerrikRuntime.Copy 100.3\nError { message: \"copied\" }");
        QVERIFY(error);
        QCOMPARE(error->property("message").toString(), QStringLiteral("copied"));

        QString errors;
        // Must come before create(), because QTest only swallows a message announced beforehand,
        // and it fails the test if the message never arrives. The warning comes from calling
        // create() on a component that has errors.
        QTest::ignoreMessage(QtWarningMsg, "QQmlComponent: Component is not ready");
        QVERIFY(!create(&engine, "import Qelvo.TerrikRuntime.Copy 100.0\nRuntimeObject {}", &errors));
        QVERIFY2(errors.contains(QStringLiteral("The Terrik type RuntimeObject is not creatable")),
            qPrintable(errors));
    }

    void enumerationMetaTypesAreRegistered_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const char *name : { "QmlEnums::GeometryType", "QmlEnums::LoadStatus", "QmlEnums::TaskStatus",
                 "QmlEnums::ErrorDomainType", "QmlEnums::ExtendedErrorType", "QmlEnums::PortalItemType",
                 "QmlEnums::KmlRefreshStatus", "QmlEnums::JobMessageSource" })
            QTest::newRow(name) << QByteArray(name);
    }

    void enumerationMetaTypesAreRegistered()
    {
        QFETCH(QByteArray, name);
        // The engine is a temporary and is gone at the end of this statement. Meta-type
        // registrations are process-wide, so the names can still be looked up afterwards.
        moduleEngine();
        const int type = QMetaType::type(name.constData());
        QVERIFY(type != QMetaType::UnknownType);
        // Going from name to id and back catches a name that is only an alias: the id would then
        // give the name of the other type.
        QCOMPARE(QByteArray(QMetaType::typeName(type)), name);
    }

    // Builds one row per enumeration from a text file with three space-separated fields per line:
    // enumeration, key, value. A line "Name Key 3" adds "Key=3" to the list of Name. Blank lines
    // and lines starting with # are skipped.
    void enumerationsMatchTheList_data()
    {
        QTest::addColumn<QStringList>("keys");
        QFile file(TestPaths::testData() + QStringLiteral("/enumerations.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QStringList> enumerations;
        QStringList order;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // Empty parts are kept by split(), so a doubled space gives four fields and fails the
            // check below.
            const QStringList fields = line.split(QLatin1Char(' '));
            QCOMPARE(fields.size(), 3);
            // QMap sorts its keys, so the order of first appearance is kept separately for the
            // rows.
            if (!enumerations.contains(fields.at(0)))
                order.append(fields.at(0));
            enumerations[fields.at(0)].append(fields.at(1) + QLatin1Char('=') + fields.at(2));
        }
        QCOMPARE(order.size(), 176);
        for (const QString &name : qAsConst(order))
            QTest::newRow(qPrintable(name)) << enumerations.value(name);
    }

    // Every key with its value, in declaration order; no key more, none less.
    void enumerationsMatchTheList()
    {
        // The row's tag is the enumeration name, so only the expected keys travel as data.
        QFETCH(QStringList, keys);
        // The unscoped bit values are declared to the meta-object through their flag set only.
        QByteArray name = QTest::currentDataTag();
        if (name == "LayerViewStatus")
            name = "LayerViewStatusFlags";
        const int index = QmlEnums::staticMetaObject.indexOfEnumerator(name.constData());
        QVERIFY2(index >= 0, name.constData());
        const QMetaEnum enumerator = QmlEnums::staticMetaObject.enumerator(index);
        QStringList declared;
        for (int k = 0; k < enumerator.keyCount(); ++k)
            declared.append(QString::fromLatin1(enumerator.key(k)) + QLatin1Char('=')
                + QString::number(enumerator.value(k)));
        QCOMPARE(declared, keys);
    }

    void enumerations()
    {
        const QMetaObject &meta = QmlEnums::staticMetaObject;
        QCOMPARE(meta.enumeratorCount(), 176); // LayerViewStatus is reached through its flags only
        int keys = 0;
        for (int i = 0; i < meta.enumeratorCount(); ++i) {
            const QMetaEnum enumerator = meta.enumerator(i);
            keys += enumerator.keyCount();
            const QByteArray name = enumerator.name();
            // Every key has to start with the name of its enumeration. The flag set is the
            // exception: its keys carry the name without the "Flags" ending.
            for (int k = 0; k < enumerator.keyCount(); ++k)
                QVERIFY2(QByteArray(enumerator.key(k))
                             .startsWith(name == "LayerViewStatusFlags" ? "LayerViewStatus" : name),
                    enumerator.key(k));
            QCOMPARE(enumerator.isScoped(), name != "LayerViewStatusFlags");
        }
        QCOMPARE(keys, 1055 - 5);

        const QMetaEnum flags = meta.enumerator(meta.indexOfEnumerator("LayerViewStatusFlags"));
        QVERIFY(flags.isFlag());
        // keysToValue() splits the text at | and ORs the values: 9 is the bits 8 and 1 together.
        QCOMPARE(flags.keysToValue("LayerViewStatusActive|LayerViewStatusLoading"), 9);

        const QMetaEnum portalItems = meta.enumerator(meta.indexOfEnumerator("PortalItemType"));
        QCOMPARE(portalItems.keyCount(), 105);
        // The first key is -1, so at both ends the value is the index less one: index 104 gives
        // 103.
        QCOMPARE(portalItems.value(0), -1);
        QCOMPARE(portalItems.value(104), 103);
    }

    // Values cross between the core and the wrappers unchanged.
    void coreEnumerationsMatchTheWrappers()
    {
        const QMetaObject &core = Qelvo::TerrikRuntime::staticMetaObject;
        const QMetaObject &wrappers = QmlEnums::staticMetaObject;
        // Without this check an empty core meta-object would let the loop below pass without
        // comparing anything.
        QVERIFY(core.enumeratorCount() > 0);
        for (int i = 0; i < core.enumeratorCount(); ++i) {
            const QMetaEnum coreEnum = core.enumerator(i);
            const int index = wrappers.indexOfEnumerator(coreEnum.name());
            QVERIFY2(index >= 0, coreEnum.name());
            const QMetaEnum wrapperEnum = wrappers.enumerator(index);
            // Equal counts, together with the lookup of each core key by name, rule out extra keys
            // on the wrapper side. The order of the keys may differ.
            QCOMPARE(coreEnum.keyCount(), wrapperEnum.keyCount());
            for (int k = 0; k < coreEnum.keyCount(); ++k)
                QCOMPARE(wrapperEnum.keyToValue(coreEnum.key(k)), coreEnum.value(k));
        }
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
