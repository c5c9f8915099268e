/*
 * Checks the built module from outside: its qmldir, a LocalNotification created by a QML engine,
 * and the plugin library loaded as Java would load it. The loading test meets one precondition
 * after another until the load succeeds, so its steps depend on their order.
 */
#include "TestQml.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"
#include "TestPaths.h"

#include <QTest>

#include <memory>

namespace TestHooks = PalloraAndroid::TestHooks;

// The module as QML finds it on a desktop without a session bus, and its library as Java loads it.
class TestLocalNotificationsModule : public QObject
{
    Q_OBJECT

private slots:
    void qmldirAndCreation()
    {
        QCOMPARE(TestQml::fileLines(
                     TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Notifications/Local/qmldir")),
            (QStringList { QStringLiteral("module Terrik.Corvala.Notifications.Local"),
                QStringLiteral("plugin CorvalaNotificationsLocalPlugin"),
                QStringLiteral("classname LocalNotificationsPlugin"),
                QStringLiteral("typeinfo plugins.qmltypes") }));
        auto engine = TestQml::newEngine();
        QString errors;
        // Both calls are property bindings, evaluated while the object is created, so their
        // results can be read as soon as create() returns.
        std::unique_ptr<QObject> notification(TestQml::create(*engine,
            "import Terrik.Corvala.Notifications.Local 1.0\n"
            "LocalNotification { property var scheduled: schedule('T', 'M', 10); property bool cleared: "
            "clear(1) }",
            &errors));
        QVERIFY2(notification, qPrintable(errors));
        // No bus, no server: nothing can be shown.
        QCOMPARE(notification->property("supported").toBool(), false);
        // 0 stands for nothing scheduled.
        QCOMPARE(notification->property("scheduled").toInt(), 0);
        QCOMPARE(notification->property("cleared").toBool(), false);
    }

    void javaLoadsTheLibrary()
    {
        const QString library = TestPaths::qmlDir()
            + QStringLiteral("/Terrik/Corvala/Notifications/Local/libCorvalaNotificationsLocalPlugin.so");
        const char receiverClass[] = "com/terrik/corvala/NotificationReceiver";
        // Fails while the receiver class is undefined, and below again with the class defined but
        // no Java environment.
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniError);
        TestHooks::defineClass(receiverClass);
        TestHooks::setJavaEnvironmentAvailable(false);
        QCOMPARE(TestHooks::loadLibrary(library), PalloraAndroid::JniError);
        TestHooks::setJavaEnvironmentAvailable(true);
        // A successful load returns the JNI version it needs: 0x10006 is 1.6, with the major
        // number in the upper 16 bits.
        QCOMPARE(TestHooks::loadLibrary(library), 0x10006);
        // The native takes the notification id as an int and the handle as a long.
        QCOMPARE(TestHooks::registeredNatives(receiverClass),
            QStringList { QStringLiteral("triggerInvoked (IJ)V") });
    }
};

QTEST_MAIN(TestLocalNotificationsModule)
#include "tst_localnotificationsmodule.moc"
