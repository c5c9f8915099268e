/*
 * Looks at the Platform module from the side of a QML document: the text of its qmldir, which
 * names can be declared, the numbers behind its enumerations, and who owns its singletons. Each
 * test makes a fresh engine, builds a small document from a string and judges the object that
 * comes back, or its absence. The tests with a _data method run once per row of it.
 */
#include "LogCapture.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QTest>

#include <memory>

// The module as QML finds it: its qmldir, its registrations and its singletons.
class TestPlatformModule : public QObject
{
    Q_OBJECT

private slots:
    void qmldir()
    {
        const QStringList expected { QStringLiteral("module Terrik.Corvala.Platform"),
            QStringLiteral("plugin CorvalaPlatformPlugin"), QStringLiteral("classname PlatformPlugin"),
            QStringLiteral("typeinfo plugins.qmltypes") };
        QCOMPARE(TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Platform/qmldir")),
            expected);

        // The plugin carries the same lines in its resources.
        auto engine = TestQml::newEngine();
        // Creating the document comes before reading the resource path below: the import makes the
        // engine load the plugin, and the resources come with it.
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import QtQml 2.2\nimport Terrik.Corvala.Platform 1.0\nQtObject {}"));
        QVERIFY(object);
        QCOMPARE(
            TestQml::fileLines(QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Platform/qmldir")),
            expected);
    }

    void registrations_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty error marks a type that can be declared; otherwise it is a part of the message
        // the engine has to give.
        QTest::addColumn<QString>("error");

        // Each singleton shares its name with an uncreatable twin registered before it; the singleton,
        // registered last, answers for the name, so declaring it fails with Qt's own message.
        QTest::newRow("StatusBar") << QByteArray("StatusBar {}")
                                   << QStringLiteral("Element is not creatable.");
        QTest::newRow("Platform") << QByteArray("Platform {}") << QStringLiteral("Element is not creatable.");
        QTest::newRow("DocumentDialog") << QByteArray("DocumentDialog {}") << QString();
    }

    void registrations()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import Terrik.Corvala.Platform 1.0\n" + body, &errors));
        // Fails both ways: when an object appears although an error is expected, and when none
        // appears although none is.
        QCOMPARE(object != nullptr, error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    void enumerationsAndMembersThroughTheSingletons()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.2\nimport Terrik.Corvala.Platform 1.0\nQtObject {\n"
            "property var values: [StatusBar.Light, StatusBar.Dark, StatusBar.StatusBarPlatformNotSupported,"
            " StatusBar.StatusBarVisible, Platform.StayAwakeFailed, Platform.StayAwakePlatformNotSupported,"
            " DocumentDialog.DocumentDialogFileReadError]\n"
            "property bool supported: StatusBar.supported\n"
            "property bool stayAwake: Platform.stayAwake\n}"));
        QVERIFY(object);
        // In the order of the list above. The 2 comes twice because the names belong to different
        // enumerations, an error status and an operation; a name QML could not resolve would not
        // compare equal to a number.
        QCOMPARE(object->property("values").toList(), (QVariantList { 0, 1, 2, 2, 1, 3, 3 }));
        QCOMPARE(object->property("supported"), QVariant(false));
        QCOMPARE(object->property("stayAwake"), QVariant(false));
    }

    void singletonsPerEngine_data()
    {
        QTest::addColumn<QByteArray>("name");
        // The full signature of the provider as it shows in the log. A change to the function's
        // name or parameters has to be made here too, or the counts below stay at zero.
        QTest::addColumn<QString>("provider");
        QTest::newRow("StatusBar")
            << QByteArray("StatusBar")
            << QStringLiteral("static QObject* PlatformPlugin::statusBarProvider(QQmlEngine*, QJSEngine*)");
        QTest::newRow("Platform")
            << QByteArray("Platform")
            << QStringLiteral("static QObject* PlatformPlugin::platformProvider(QQmlEngine*, QJSEngine*)");
    }

    void singletonsPerEngine()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, provider);
        const QByteArray source = "import QtQml 2.2\nimport Terrik.Corvala.Platform 1.0\n"
                                  "QtObject { property QtObject first: "
            + name + "; property QtObject second: " + name + " }";
        // The holder owns the document, not the singleton that is returned. Gives null when the
        // document could not be created.
        const auto singletonOf = [&](QQmlEngine &engine, std::unique_ptr<QObject> &holder) {
            holder.reset(TestQml::create(engine, source));
            return holder ? holder->property("first").value<QObject *>() : nullptr;
        };

        // Has to exist before the documents are created, or the first provider calls go uncounted.
        LogCapture log;
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        std::unique_ptr<QObject> a, b, c;
        QObject *ofFirst = singletonOf(*first, a);
        QObject *ofSecond = singletonOf(*second, b);
        QVERIFY(ofFirst && ofSecond);
        QCOMPARE(a->property("second").value<QObject *>(), ofFirst);
        // Each engine owns its own: neither is deleted by the other engine.
        QVERIFY(ofFirst != ofSecond);
        QCOMPARE(ofFirst->parent(), first.get());
        QCOMPARE(ofSecond->parent(), second.get());
        // Two documents read the name twice each, yet the provider ran once per engine: 2 calls,
        // not 4.
        QCOMPARE(log.matching(provider).size(), 2);

        // A QPointer turns null when its object is deleted, so the check below never touches a
        // dead object.
        QPointer<QObject> guardFirst(ofFirst);
        QPointer<QObject> guardSecond(ofSecond);
        // The document goes before the engine that made it; the engine then takes its child, the
        // singleton, with it.
        a.reset();
        first.reset();
        QVERIFY(!guardFirst);
        QVERIFY(guardSecond);

        // An engine made after the first is gone gets a live object of its own.
        auto third = TestQml::newEngine();
        QObject *ofThird = singletonOf(*third, c);
        QVERIFY(ofThird);
        QCOMPARE(ofThird->parent(), third.get());
        // Compared with the second singleton, since the first is deleted by now.
        QCOMPARE(ofThird->metaObject(), ofSecond->metaObject());
        QCOMPARE(log.matching(provider).size(), 3);
    }
};

QTEST_MAIN(TestPlatformModule)
#include "tst_platformmodule.moc"
