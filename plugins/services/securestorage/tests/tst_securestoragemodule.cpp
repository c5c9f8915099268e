/*
 * Checks the secure storage module from the QML side and from the Java side: the qmldir text and
 * type registrations, the singleton's results and errors in script, and the library's load step.
 * The QML tests join the import line and a small body into a document, create it in a new engine
 * and read the outcome through properties or an invoked function. The probe object collects the
 * singleton's error texts itself, so a test can compare what a call returned with what it
 * reported.
 */
#include "TestQml.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"
#include "TestPaths.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// Ends in a newline, so a document body can be appended directly.
const QByteArray kSecureStorageImport = "import QtQml 2.2\nimport Terrik.Corvala.SecureStorage 1.0\n";

// A QML object that keeps every error text of the singleton in `errors` and runs the calls in `body`.
QByteArray secureStorageProbe(const QByteArray &members)
{
    // The Connections object sits in a property because QtObject has no default property that
    // could take a bare child. The text in members is pasted in as QML source, so it must be
    // complete declarations.
    return kSecureStorageImport
        + "QtObject {\n  property var errors: []\n"
          "  property var connection: Connections { target: SecureStorage;"
          " function onError(errorMessage) { errors.push(errorMessage) } }\n"
        + members + "\n}";
}

} // namespace

// The module as QML finds it, on a desktop without a session bus, and its library as the Java side
// loads it.
class TestSecureStorageModule : public QObject
{
    Q_OBJECT

private slots:
    // The qmldir on disk and the one in the resources must hold the same four lines in the same
    // order. The resource copy is read last, after create() has made an engine import the module.
    void qmldirAndRegistrations()
    {
        const QStringList expected { QStringLiteral("module Terrik.Corvala.SecureStorage"),
            QStringLiteral("plugin CorvalaSecureStoragePlugin"),
            QStringLiteral("classname SecureStoragePlugin"), QStringLiteral("typeinfo plugins.qmltypes") };
        QCOMPARE(
            TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/SecureStorage/qmldir")),
            expected);

        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, kSecureStorageImport + "SecureStorage {}", &errors));
        // Creation has to fail for the right reason: "not creatable" shows that the name was found
        // as a registered type, which a failed import or an unknown name would not give.
        QVERIFY(!object);
        QVERIFY2(errors.contains(QStringLiteral("not creatable")), qPrintable(errors));
        QCOMPARE(TestQml::fileLines(
                     QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/SecureStorage/qmldir")),
            expected);
    }

    // 214 is the last accepted length: in the rows of errorsReachQml_data() a key of 215
    // characters is refused for its length, while one of 214 gets as far as the platform error.
    void limits()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kSecureStorageImport
                + "QtObject { property int keyLength: SecureStorage.maximumKeyLength;"
                  " property int valueLength: SecureStorage.maximumValueLength }"));
        QVERIFY(object);
        QCOMPARE(object->property("keyLength").toInt(), 214);
        QCOMPARE(object->property("valueLength").toInt(), 214);
    }

    // Each row holds a QML expression, the text that String() makes of its return value, and the
    // one error it must report.
    void errorsReachQml_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("error");

        QTest::newRow("set: no string") << QByteArray("SecureStorage.setValue(1, 2)") << "false"
                                        << "Invalid data type";
        QTest::newRow("set: empty key") << QByteArray("SecureStorage.setValue('', 'v')") << "false"
                                        << "key cannot be empty";
        QTest::newRow("set: 215 characters")
            << QByteArray("SecureStorage.setValue('k'.repeat(215), 'v')") << "false"
            << "Data beyond 214 characters";
        QTest::newRow("value: empty key") << QByteArray("SecureStorage.value('')") << "undefined"
                                          << "Data can't be empty";
        QTest::newRow("value: number key") << QByteArray("SecureStorage.value(5)") << "undefined"
                                           << "Invalid data type";
        // Past the checks, the desktop without a session bus has no Secret Service.
        QTest::newRow("set: no bus") << QByteArray("SecureStorage.setValue('k'.repeat(214), 'v')") << "false"
                                     << "Unsupported platform";
        // The result is empty text here, not "undefined" as in the rows where value() refuses its
        // key: the two kinds of failure return different things to script.
        QTest::newRow("value: no bus") << QByteArray("SecureStorage.value('demo-key')") << ""
                                       << "Unsupported platform";
    }

    void errorsReachQml()
    {
        QFETCH(QByteArray, call);
        QFETCH(QString, result);
        QFETCH(QString, error);

        auto engine = TestQml::newEngine();
        QString errors;
        // String() brings booleans, undefined and text to one form, so a single string column can
        // hold the expected result of every row.
        std::unique_ptr<QObject> object(TestQml::create(
            *engine, secureStorageProbe("  function run() { return String(" + call + ") }"), &errors));
        QVERIFY2(object, qPrintable(errors));
        QVariant returned;
        // Functions declared in QML return a QVariant in the meta-object, so the return argument
        // has to be a QVariant for the invocation to match.
        QVERIFY(QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, returned)));
        QCOMPARE(returned.toString(), result);
        // Compares the whole list, so a call that reports nothing, or reports twice, fails as
        // well.
        QCOMPARE(object->property("errors").toStringList(), QStringList { error });
    }

    void oneSingletonForEveryEngineWhileItLives()
    {
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        const QByteArray source = kSecureStorageImport + "QtObject { property var storage: SecureStorage }";
        std::unique_ptr<QObject> a(TestQml::create(*first, source));
        std::unique_ptr<QObject> b(TestQml::create(*second, source));
        QVERIFY(a && b);
        // A QPointer turns null when its object is deleted, which is how the test later sees that
        // the singleton is gone.
        QPointer<QObject> shared = a->property("storage").value<QObject *>();
        QVERIFY(shared);
        QCOMPARE(b->property("storage").value<QObject *>(), shared.data());

        // Gone with the engine that asked first; a later engine gets a new one, not the destroyed one.
        b.reset();
        // Each QML object is released before its engine, and the first engine goes last because
        // the singleton lives as long as that one does.
        second.reset();
        a.reset();
        first.reset();
        QVERIFY(!shared);
        auto third = TestQml::newEngine();
        std::unique_ptr<QObject> c(TestQml::create(*third, source));
        QVERIFY(c);
        QVERIFY(c->property("storage").value<QObject *>());
    }

    // Loads the same library twice and defines the Java class in between, so the change in the
    // result comes from the class alone.
    void javaLoadsTheLibrary()
    {
        const QString library = TestPaths::qmlDir()
            + QStringLiteral("/Terrik/Corvala/SecureStorage/libCorvalaSecureStoragePlugin.so");
        const char callbackClass[] = "com/terrik/corvala/SecureStorageCallback";
        // Without the Java class, JNI_OnLoad fails.
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniError);
        TestHooks::defineClass(callbackClass);
        QCOMPARE(TestHooks::loadLibrary(library), 0x10006);
        // The signature stands for an int, a long and a String, returning void; the native method
        // declared in Java has to match it exactly.
        QCOMPARE(TestHooks::registeredNatives(callbackClass),
            QStringList { QStringLiteral("errorHandler (IJLjava/lang/String;)V") });
    }
};

// Supplies main() with the application object that the engines need. The moc file is included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestSecureStorageModule)
#include "tst_securestoragemodule.moc"
