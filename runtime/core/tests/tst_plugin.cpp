#include "ApiInfo.h"
#include "CoreEnums.h"
#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlUtils.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "TerrikRuntimeLogging.h"
#include "TestLogging.h"

#include <QJsonArray>
#include <QMetaEnum>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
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

class QmlProbeEnvironment : public QmlObject
{
    Q_OBJECT

public:
    QmlProbeEnvironment(QQmlEngine *, QJSEngine *) { }
};

namespace {

using LoggingCategory = const QLoggingCategory &(*)();

const LoggingCategory kCategories[] = { QML_PLUGIN, QML_CORE, QML_SYSTEM, QML_GEOMETRY, QML_FEATURE,
    QML_GEODATABASE, QML_HYDROGRAPHY, QML_MAP, QML_LAYER, QML_PORTAL, QML_POPUP, QML_NA, QML_GEOCODING,
    QML_UTILITY, QML_SERVICE, QML_TASK, QML_GEOPROCESSING, QML_SYMBOLOGY, QML_INFO, QML_MODEL, QML_RASTER };

QString pluginPath()
{
    return QStringLiteral(PALLORA_QML_DIR "/Qelvo/TerrikRuntime/libTerrikRuntimePlugin.so");
}

QString apiInfo()
{
    const QGVImpl::ApiInfo *info = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
    return info ? info->apiInfo() : QStringLiteral("<none>");
}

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

std::unique_ptr<QQmlEngine> moduleEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral(PALLORA_QML_DIR));
    create(engine.get(), "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}");
    return engine;
}

QObject *singletonOf(QQmlEngine *engine, const char *name)
{
    auto holder = create(engine,
        QByteArray(
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Tests 100.0\nQtObject { property QtObject value: ")
            + name + " }");
    return holder ? holder->property("value").value<QObject *>() : nullptr;
}

using TestLogging::enabledTypes;

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One rule for one category; every other category of the module goes quiet.
        qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Model.info=true");
        QmlUtils::registerSingleton<QmlProbe>("Qelvo.TerrikRuntime.Tests", 0, "Probe");
        QmlUtils::registerSingleton<QmlProbeEnvironment>("Qelvo.TerrikRuntime.Tests", 0, "ProbeEnvironment");
    }

    // Runs before any engine has loaded the module.
    void categoriesStartEnabled()
    {
        QCOMPARE(QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject(), nullptr);
        for (LoggingCategory category : kCategories) {
            QVERIFY(QByteArray(category().categoryName()).startsWith("Qelvo.TerrikRuntime."));
            QCOMPARE(enabledTypes(category()), QStringLiteral("diwc"));
        }
    }

    void firstEngineSetsUpTheProcess()
    {
        QVERIFY(!qApp->property("Qelvo.TerrikRuntime.ApiInfo").isValid());
        auto engine = moduleEngine();
        QCOMPARE(apiInfo(), QStringLiteral("QML"));
        QVERIFY(dynamic_cast<QQuickImageProvider *>(engine->imageProvider("TerrikRuntimeImageProvider")));

        for (LoggingCategory category : kCategories) {
            const QString expected = category == QML_MODEL ? QStringLiteral("-i--") : QStringLiteral("----");
            QCOMPARE(enabledTypes(category()), expected);
        }
    }

    void laterEnginesGetOnlyTheImageProvider()
    {
        const QGVImpl::ApiInfo *before = QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject();
        qputenv("QT_LOGGING_RULES", "Qelvo.TerrikRuntime.Core=true");
        qApp->setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral("Pallora 3.2.79"));

        auto engine = moduleEngine();
        QVERIFY(engine->imageProvider("TerrikRuntimeImageProvider"));
        QCOMPARE(QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->apiInfoObject(), before);
        QCOMPARE(apiInfo(), QStringLiteral("QML"));
        QCOMPARE(enabledTypes(QML_CORE()), QStringLiteral("----"));

        qApp->setProperty("Qelvo.TerrikRuntime.ApiInfo", QVariant());
        qunsetenv("QT_LOGGING_RULES");
    }

    void pluginMetaData()
    {
        QPluginLoader loader(pluginPath());
        const QJsonObject metaData = loader.metaData();
        QCOMPARE(metaData.value(QStringLiteral("IID")).toString(),
            QStringLiteral("org.qt-project.Qt.QQmlExtensionInterface/1.0"));
        QCOMPARE(
            metaData.value(QStringLiteral("className")).toString(), QStringLiteral("TerrikRuntimePlugin"));
        QCOMPARE(metaData.value(QStringLiteral("uri")).toArray(), QJsonArray({ "Qelvo.TerrikRuntime" }));
        QCOMPARE(metaData.value(QStringLiteral("debug")).toBool(), false);

        QObject *instance = loader.instance();
        QVERIFY2(instance, qPrintable(loader.errorString()));
        QCOMPARE(loader.instance(), instance);
        QCOMPARE(instance->metaObject()->className(), "TerrikRuntimePlugin");
    }

    void singletonObjectPerEngine()
    {
        auto first = moduleEngine();
        auto second = moduleEngine();
        QPointer<QObject> firstProbe = singletonOf(first.get(), "Probe");
        QPointer<QObject> secondProbe = singletonOf(second.get(), "Probe");
        QVERIFY(firstProbe && secondProbe);
        QVERIFY(firstProbe != secondProbe);
        QCOMPARE(firstProbe->parent(), first.get());
        QCOMPARE(secondProbe->parent(), second.get());
        QVERIFY(!qobject_cast<QmlObject *>(firstProbe)->isInstantiating());

        // The same engine asking again gets the object it has.
        QCOMPARE(QmlUtils::singletonProvider<QmlProbe>(second.get(), second.get()), secondProbe.data());

        first.reset();
        QVERIFY(!firstProbe);
        QVERIFY(secondProbe);
        auto reader = create(second.get(),
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Tests 100.0\nQtObject { property int answer: "
            "Probe.answer }");
        QCOMPARE(reader->property("answer").toInt(), 42);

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
        QmlUtils::registerTypes("Qelvo.TerrikRuntime.Copy");
        QQmlEngine engine;
        auto error = create(&engine, "import Qelvo.TerrikRuntime.Copy 100.3\nError { message: \"copied\" }");
        QVERIFY(error);
        QCOMPARE(error->property("message").toString(), QStringLiteral("copied"));

        QString errors;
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
        moduleEngine();
        const int type = QMetaType::type(name.constData());
        QVERIFY(type != QMetaType::UnknownType);
        QCOMPARE(QByteArray(QMetaType::typeName(type)), name);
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
            for (int k = 0; k < enumerator.keyCount(); ++k)
                QVERIFY2(QByteArray(enumerator.key(k))
                             .startsWith(name == "LayerViewStatusFlags" ? "LayerViewStatus" : name),
                    enumerator.key(k));
            QCOMPARE(enumerator.isScoped(), name != "LayerViewStatusFlags");
        }
        QCOMPARE(keys, 1055 - 5);

        const QMetaEnum flags = meta.enumerator(meta.indexOfEnumerator("LayerViewStatusFlags"));
        QVERIFY(flags.isFlag());
        QCOMPARE(flags.keysToValue("LayerViewStatusActive|LayerViewStatusLoading"), 9);

        const QMetaEnum portalItems = meta.enumerator(meta.indexOfEnumerator("PortalItemType"));
        QCOMPARE(portalItems.keyCount(), 105);
        QCOMPARE(portalItems.value(0), -1);
        QCOMPARE(portalItems.value(104), 103);
    }

    // Values cross between the core and the wrappers unchanged.
    void coreEnumerationsMatchTheWrappers()
    {
        const QMetaObject &core = Qelvo::TerrikRuntime::staticMetaObject;
        const QMetaObject &wrappers = QmlEnums::staticMetaObject;
        QVERIFY(core.enumeratorCount() > 0);
        for (int i = 0; i < core.enumeratorCount(); ++i) {
            const QMetaEnum coreEnum = core.enumerator(i);
            const int index = wrappers.indexOfEnumerator(coreEnum.name());
            QVERIFY2(index >= 0, coreEnum.name());
            const QMetaEnum wrapperEnum = wrappers.enumerator(index);
            QCOMPARE(coreEnum.keyCount(), wrapperEnum.keyCount());
            for (int k = 0; k < coreEnum.keyCount(); ++k)
                QCOMPARE(wrapperEnum.keyToValue(coreEnum.key(k)), coreEnum.value(k));
        }
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
