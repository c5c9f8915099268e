/*
 * Tests both singletons in two ways: through QML on the desktop, where they report no support and
 * log a critical message, and from C++ over an emulated Android, where lambdas take the place of
 * the Java methods and record the calls. The state in TestHooks decides which platform the code
 * sees, and init() resets it before each test and data row. An Android test therefore switches
 * emulation on before it creates a Vibration, whose constructor picks the back-end and keeps it.
 */
#include "HapticFeedback.h"
#include "Vibration.h"

#include "LogCapture.h"
#include "TestQml.h"

#include "AndroidTestHooks.h"
#include "TestPaths.h"

#include <QTest>

#include <memory>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {
// QtQml is enough for QtObject, so the sources do without Qt Quick.
const QByteArray kNotificationsImport = "import QtQml 2.2\nimport Terrik.Corvala.Notifications 1.0\n";
const char kVibrationActivity[] = "com/terrik/corvala/QmlApplicationActivity";
const char kGenerator[] = "com/terrik/corvala/HapticFeedbackGenerator";
} // namespace

// Vibration and haptic feedback: the module as QML sees it on the desktop, and the Android branches
// over the stand-in.
class TestVibration : public QObject
{
    Q_OBJECT

    int m_vibrateCalls = 0;
    QVariantList m_sent;

private slots:
    void init()
    {
        TestHooks::reset();
        m_vibrateCalls = 0;
        m_sent.clear();
    }

    // init() does not run after the last test, so the hooks are reset once more here.
    void cleanupTestCase() { TestHooks::reset(); }

    void moduleOnTheDesktop()
    {
        QCOMPARE(
            TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Notifications/qmldir")),
            (QStringList { QStringLiteral("module Terrik.Corvala.Notifications"),
                QStringLiteral("plugin CorvalaNotificationsPlugin"),
                QStringLiteral("classname NotificationsPlugin"),
                QStringLiteral("typeinfo plugins.qmltypes") }));

        LogCapture log;
        auto engine = TestQml::newEngine();
        QString errors;
        // Declared after the engine and so destroyed before it.
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kNotificationsImport
                + "QtObject {\n"
                  "  property bool vibrationSupported: Vibration.supported\n"
                  "  property bool hapticSupported: HapticFeedback.supported\n"
                  "  property int tick: HapticFeedback.HapticFeedbackTypeTick\n"
                  "  property int select: HapticFeedback.HapticFeedbackTypeSelect\n"
                  "  function run() { Vibration.vibrate(); "
                  "HapticFeedback.send(HapticFeedback.HapticFeedbackTypeTick) }\n"
                  "}",
            &errors));
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(object->property("vibrationSupported").toBool(), false);
        QCOMPARE(object->property("hapticSupported").toBool(), false);
        // The enum values have to reach QML unchanged, as they are the numbers sent to Java.
        QCOMPARE(object->property("tick").toInt(), 3);
        QCOMPARE(object->property("select").toInt(), 7);
        // A call without support is no error for QML: run() goes through both calls, and each
        // leaves its message in the log.
        QVERIFY(QMetaObject::invokeMethod(object.get(), "run"));
        QVERIFY(log.contains(QStringLiteral("critical|This device doesn't support Vibration")));
        QVERIFY(log.contains(QStringLiteral("critical|This device doesn't support Haptic Feedback")));

        // Both are singletons only.
        for (const QByteArray &name : { QByteArray("Vibration"), QByteArray("HapticFeedback") }) {
            std::unique_ptr<QObject> declared(TestQml::create(*engine, kNotificationsImport + name + " {}"));
            QVERIFY(!declared);
        }
    }

    // Follows the shared objects through three engines: two that live at the same time get the
    // same pair, and one created after both are gone gets a working pair again.
    void oneSingletonForEveryEngine()
    {
        const QByteArray source
            = kNotificationsImport + "QtObject { property var v: Vibration; property var h: HapticFeedback }";
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        std::unique_ptr<QObject> a(TestQml::create(*first, source));
        std::unique_ptr<QObject> b(TestQml::create(*second, source));
        QVERIFY(a && b);
        // The first engine asked first, so the object is its child; the second is handed the same
        // pointer.
        QCOMPARE(a->property("v").value<QObject *>(), b->property("v").value<QObject *>());
        QCOMPARE(a->property("h").value<QObject *>(), b->property("h").value<QObject *>());
        QPointer<QObject> vibration = a->property("v").value<QObject *>();
        // Each QML object goes before its engine, and the second engine before the first. The
        // second must leave the shared objects alone, as it does not own them; the first, their
        // parent, deletes them, which the QPointer then shows.
        b.reset();
        second.reset();
        a.reset();
        first.reset();
        QVERIFY(!vibration);
        auto third = TestQml::newEngine();
        std::unique_ptr<QObject> c(TestQml::create(*third, source));
        // The providers' pointers are null by now, so this engine makes both objects anew.
        QVERIFY(c && c->property("v").value<QObject *>() && c->property("h").value<QObject *>());
    }

    void androidVibration_data()
    {
        // One row for each branch of VibrationAndroid::vibrate().
        QTest::addColumn<bool>("hasVibration");
        QTest::newRow("vibrator") << true;
        QTest::newRow("no vibrator") << false;
    }

    void androidVibration()
    {
        QFETCH(bool, hasVibration);
        TestHooks::setEmulated(true);
        TestHooks::defineStaticMethod(kVibrationActivity, "hasVibration", "()Z",
            [&](const JniObject &, const QVariantList &) { return hasVibration; });
        TestHooks::defineStaticMethod(
            kVibrationActivity, "vibrate", "()V", [&](const JniObject &, const QVariantList &) {
                ++m_vibrateCalls;
                return QVariant();
            });

        LogCapture log;
        Vibration vibration;
        QCOMPARE(vibration.supported(), hasVibration);
        vibration.vibrate();
        // Without a vibrator the Java method must not be called at all; the log message checked
        // next takes its place.
        QCOMPARE(m_vibrateCalls, hasVibration ? 1 : 0);
        QCOMPARE(log.contains(QStringLiteral("This device doesn't support Vibration")), !hasVibration);
    }

    void androidHapticFeedback_data()
    {
        QTest::addColumn<int>("sdk");
        QTest::addColumn<bool>("supported");
        // The two sides of the limit: the check is for a level above 25, so 25 is refused and 26
        // accepted.
        QTest::newRow("Android 7.1") << 25 << false;
        QTest::newRow("Android 8.0") << 26 << true;
    }

    void androidHapticFeedback()
    {
        QFETCH(int, sdk);
        QFETCH(bool, supported);
        TestHooks::setEmulated(true);
        // Set before the first supported() call, which reads the level.
        TestHooks::setSdkVersion(sdk);
        TestHooks::defineStaticMethod(
            kGenerator, "send", "(I)V", [&](const JniObject &, const QVariantList &arguments) {
                // Appends the elements of arguments, not the list as one value, so a single call
                // with Tick leaves { 3 }.
                m_sent << arguments;
                return QVariant();
            });

        LogCapture log;
        HapticFeedback feedback;
        QCOMPARE(feedback.supported(), supported);
        // Called in both rows: at level 25 send() itself has to hold the call back, leaving m_sent
        // empty.
        feedback.send(HapticFeedback::HapticFeedbackTypeTick);
        QCOMPARE(m_sent, supported ? QVariantList { 3 } : QVariantList());
        QCOMPARE(
            log.contains(QStringLiteral("critical|This device doesn't support Haptic Feedback")), !supported);
    }
};

QTEST_MAIN(TestVibration)
#include "tst_vibration.moc"
