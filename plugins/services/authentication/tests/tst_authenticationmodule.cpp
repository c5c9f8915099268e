/*
 * Tests the built Authentication module from the outside, through QML engines and through the
 * emulated Java loader. The QML tests compile small sources that import the module, then read the
 * resulting object's properties from C++. They cover the qmldir, the catalogues, the desktop
 * rejection and the lifetime of the singleton. The last test loads the plugin library as Java
 * would and looks at the native it registers.
 */
#include "TestQml.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"
#include "TestPaths.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace TestHooks = PalloraAndroid::TestHooks;

namespace {
// Ends with a line break, so a test can append its root object directly.
const QByteArray kAuthenticationImport = "import QtQml 2.2\nimport Terrik.Corvala.Authentication 1.0\n";
}

// The module as QML finds it on the desktop, its catalogues, and its library as the Java side loads it.
class TestAuthenticationModule : public QObject
{
    Q_OBJECT

private slots:
    void qmldirAndRegistrations()
    {
        // Compared as a whole list: the order of the lines counts, and an extra line in the qmldir
        // fails the test too.
        const QStringList expected { QStringLiteral("module Terrik.Corvala.Authentication"),
            QStringLiteral("plugin CorvalaAuthenticationPlugin"),
            QStringLiteral("classname AuthenticationPlugin"), QStringLiteral("typeinfo plugins.qmltypes") };
        QCOMPARE(
            TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Authentication/qmldir")),
            expected);
        auto engine = TestQml::newEngine();
        QString errors;
        // The type is reachable only as a singleton, so instantiating it must give no object and
        // an error that says so.
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, kAuthenticationImport + "BiometricAuthenticator {}", &errors));
        QVERIFY(!object);
        QVERIFY2(errors.contains(QStringLiteral("not creatable")), qPrintable(errors));
        // The copy in the plugin's resources must hold the same four lines as the file on disk.
        QCOMPARE(TestQml::fileLines(
                     QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Authentication/qmldir")),
            expected);

        // The catalogues are in the plugin's resources, once it is loaded.
        const QStringList catalogues = QDir(QStringLiteral(":/languages"))
                                           .entryList({ QStringLiteral("CorvalaAuthenticationPlugin_*.qm") });
        // An exact count: adding or removing a catalogue means changing this number as well.
        QCOMPARE(catalogues.size(), 38);
        QVERIFY(catalogues.contains(QStringLiteral("CorvalaAuthenticationPlugin_nb_NO.qm")));
        QVERIFY(catalogues.contains(QStringLiteral("CorvalaAuthenticationPlugin_zh_TW.qm")));
    }

    void desktopRejectsAsUnsupported()
    {
        auto engine = TestQml::newEngine();
        QString errors;
        // The object copies the singleton's answers into its own properties and collects each
        // rejection in reasons. run() returns the length of that list straight after
        // authenticate(), which shows whether a signal came during the call.
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kAuthenticationImport
                + "QtObject {\n"
                  "  property var reasons: []\n"
                  "  property bool supported: BiometricAuthenticator.supported\n"
                  "  property bool activated: BiometricAuthenticator.activated\n"
                  "  property string errorMessage: BiometricAuthenticator.errorMessage\n"
                  "  property int platformNotSupported: BiometricAuthenticator.PlatformNotSupported\n"
                  "  property var connection: Connections { target: BiometricAuthenticator;"
                  " function onRejected(reason) { reasons = reasons.concat([reason]) } }\n"
                  "  function run() { BiometricAuthenticator.authenticate(); return reasons.length }\n"
                  "}",
            &errors));
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(object->property("supported").toBool(), false);
        QCOMPARE(object->property("activated").toBool(), false);
        QCOMPARE(object->property("errorMessage").toString(), QStringLiteral("Platform not supported"));
        QCOMPARE(object->property("platformNotSupported").toInt(), 8);
        QVariant immediately;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, immediately)));
        // Not inside the call: on a later turn of the event loop.
        QCOMPARE(immediately.toInt(), 0);
        // Spins the event loop until the queued rejection arrives; 8 is PlatformNotSupported, and
        // it must be the only entry.
        QTRY_COMPARE(object->property("reasons").toList(), QVariantList { 8 });
    }

    void oneSingletonForEveryEngineWhileItLives()
    {
        const QByteArray source
            = kAuthenticationImport + "QtObject { property var a: BiometricAuthenticator }";
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        std::unique_ptr<QObject> a(TestQml::create(*first, source));
        std::unique_ptr<QObject> b(TestQml::create(*second, source));
        QVERIFY(a && b);
        // A QPointer turns null when its object is destroyed, which lets the test see the end of
        // the singleton without touching freed memory.
        QPointer<QObject> shared = a->property("a").value<QObject *>();
        QCOMPARE(b->property("a").value<QObject *>(), shared.data());
        // Each object goes before the engine that made it. Only after both engines are gone must
        // the shared singleton be gone too.
        b.reset();
        second.reset();
        a.reset();
        first.reset();
        QVERIFY(!shared);
        // An engine made after that must get a working singleton again, not a dangling pointer to
        // the old one.
        auto third = TestQml::newEngine();
        std::unique_ptr<QObject> c(TestQml::create(*third, source));
        QVERIFY(c && c->property("a").value<QObject *>());
    }

    void javaLoadsTheLibrary()
    {
        const QString library = TestPaths::qmlDir()
            + QStringLiteral("/Terrik/Corvala/Authentication/libCorvalaAuthenticationPlugin.so");
        const char dialogClass[] = "com/terrik/corvala/FingerprintAuthenticationDialogFragment";
        // The dialog's class is not defined yet, so the library has nothing to register its native
        // on and loading must fail. With the class defined, the same load returns 0x10006, which
        // is JNI version 1.6.
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniError);
        TestHooks::defineClass(dialogClass);
        QCOMPARE(TestHooks::loadLibrary(library), 0x10006);
        // The signature stands for an int and a long with no return value: the result and the
        // handle.
        QCOMPARE(TestHooks::registeredNatives(dialogClass),
            QStringList { QStringLiteral("authenticationCompleteInvoked (IJ)V") });
    }
};

QTEST_MAIN(TestAuthenticationModule)
#include "tst_authenticationmodule.moc"
