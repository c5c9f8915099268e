/*
 * Tests the QML module from the engine's side: first its types registered straight from the
 * library, then the module loaded through an import statement, with the effects that import has on
 * the engine. Tests build an engine, compile a small QML source held in memory with create(), and
 * inspect the resulting object, the engine's import paths or the log. Type registration and plugin
 * loading last for the whole process while import paths belong to one engine, so tests that import
 * the module start from newEngine().
 */
#include "CorvalaRegistration.h"
#include "LogCapture.h"
#include "TestPaths.h"

#include <QFile>
#include <QNetworkProxyFactory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

class TestPlugin : public QObject
{
    Q_OBJECT

private:
    // Once the plugin is loaded, its resource qmldir is visible to every later engine, and Qt cannot
    // load the plugin from there: later engines search the build's module folder before it.
    static std::unique_ptr<QQmlEngine> newEngine(const QStringList &extraImports = {})
    {
        auto engine = std::make_unique<QQmlEngine>();
        for (const QString &path : extraImports)
            engine->addImportPath(path);
        // Read after the extra paths are added, because setImportPathList() replaces the engine's
        // whole list with this edited copy.
        QStringList paths = engine->importPathList();
        paths.removeAll(QStringLiteral("qrc:/qt-project.org/imports"));
        paths.prepend(TestPaths::qmlDir());
        paths.append(QStringLiteral("qrc:/qt-project.org/imports"));
        engine->setImportPathList(paths);
        return engine;
    }

    // The caller owns the returned object and gets null when the source does not compile, after
    // the errors have been logged. The file URL is just a base for the source; setData() never
    // opens it.
    static QObject *create(QQmlEngine &engine, const QByteArray &source)
    {
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("file:///plugin-test.qml")));
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errors();
        return object;
    }

private slots:
    // The library registers the module's types under any URI: no plugin has that URI.
    void typesRegisterWithoutThePlugin()
    {
        // The plain engine below gets no module folder, so the import can succeed solely through
        // this registration.
        CorvalaRegistration::registerTypes("Pallora.Tests.Corvala");
        QQmlEngine engine;
        std::unique_ptr<QObject> info(
            create(engine, "import Pallora.Tests.Corvala 1.0\nAppInfo { itemId: \"x\" }"));
        QVERIFY(info);
        QCOMPARE(info->metaObject()->className(), "AppInfo");
        std::unique_ptr<QObject> reader(create(engine,
            "import QtQml 2.15\nimport Pallora.Tests.Corvala 1.0\nQtObject { property string v: "
            "Corvala.version }"));
        QVERIFY(reader);
        QCOMPARE(reader->property("v").toString(), QStringLiteral("3.2.79"));

        QQmlComponent component(&engine);
        component.setData("import Pallora.Tests.Corvala 1.0\nLogging {}", QUrl());
        // An uncreatable type is rejected while the source is compiled, so the error is there
        // without calling create().
        QVERIFY(component.isError());
        QVERIFY2(component.errorString().contains(QLatin1String("The Terrik type Logging is not creatable")),
            qPrintable(component.errorString()));
    }

    // The resource qmldir and the one beside the plugin have the same four lines.
    void qmldirs()
    {
        // Importing the module comes first: loading the plugin is what makes the resource qmldir
        // readable in the loop below.
        auto engine = newEngine();
        std::unique_ptr<QObject> object(
            create(*engine, "import QtQml 2.15\nimport Terrik.Corvala 1.0\nQtObject {}"));
        QVERIFY(object);
        const QStringList expected { "module Terrik.Corvala", "plugin CorvalaPlugin",
            "classname CorvalaPlugin", "typeinfo plugins.qmltypes" };
        for (const QString &path : { QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/qmldir"),
                 TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/qmldir") }) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(path));
            // Skipping empty parts ignores a final newline, but the order and wording of the lines
            // must match exactly.
            QCOMPARE(
                QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        }
    }

    void embeddedImportPathAddedOnce_data()
    {
        QTest::addColumn<bool>("alreadyThere");
        QTest::newRow("missing") << false;
        QTest::newRow("already there") << true;
    }

    void embeddedImportPathAddedOnce()
    {
        QFETCH(bool, alreadyThere);
        LogCapture log;
        // The engine stores the path ":/imports" as "qrc:/imports", which is the form counted
        // below. One entry is expected whether the plugin added it or found it there.
        auto engine = newEngine(alreadyThere ? QStringList { QStringLiteral(":/imports") } : QStringList());
        std::unique_ptr<QObject> object(
            create(*engine, "import QtQuick 2.15\nimport Terrik.Corvala 1.0\nItem {}"));
        QVERIFY(object);
        QCOMPARE(engine->importPathList().count(QStringLiteral("qrc:/imports")), 1);
        // The message has to appear when the plugin adds the path and stay away when the path was
        // already listed.
        QCOMPARE(log.contains(QStringLiteral("Added embedded resource import path")), !alreadyThere);
        QVERIFY(QNetworkProxyFactory::usesSystemConfiguration());
    }

    void controlsModuleIsImportable()
    {
        auto engine = newEngine();
        std::unique_ptr<QObject> object(create(*engine,
            "import QtQuick 2.15\nimport Terrik.Corvala 1.0\nimport Terrik.Corvala.Controls 1.0\nItem {}"));
        QVERIFY(object);
    }

    void settingsDeclaredInQmlIsTheCreatableClass()
    {
        auto engine = newEngine();
        std::unique_ptr<QObject> object(create(*engine, "import Terrik.Corvala 1.0\nSettings {}"));
        QVERIFY(object);
        QCOMPARE(object->metaObject()->className(), "Settings");
    }

    void eachEngineIsPreparedOnItsOwn()
    {
        auto first = newEngine();
        auto second = newEngine();
        // The first import loads the plugin; the second engine meets it already loaded and must
        // still get its own "qrc:/imports" entry.
        std::unique_ptr<QObject> a(create(*first, "import QtQuick 2.15\nimport Terrik.Corvala 1.0\nItem {}"));
        std::unique_ptr<QObject> b(
            create(*second, "import QtQuick 2.15\nimport Terrik.Corvala 1.0\nItem {}"));
        QVERIFY(a && b);
        QVERIFY(second->importPathList().contains(QStringLiteral("qrc:/imports")));
        // The object goes before its engine. Creating Settings afterwards shows that the second
        // engine depends on nothing the first one owned.
        a.reset();
        first.reset();
        std::unique_ptr<QObject> c(create(*second, "import Terrik.Corvala 1.0\nSettings {}"));
        QVERIFY(c);
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
