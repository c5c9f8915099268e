/*
 * Drives LocalNotification over an emulated Java side: lambdas take the place of the activity's
 * static methods and record what reaches them, and the receiver's native triggerInvoked is called
 * on the Android thread. The handle that schedule passes to Java as its fourth argument leads a
 * trigger back to one object, so the tests read it from the recorded calls. initTestCase()
 * installs the lambdas once, while init() empties the records before each test and data row, so
 * the ids handed out start again at 1700000001.
 */
#include "LocalNotification.h"
#include "LocalNotificationsAndroid.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

const char kActivity[] = "com/terrik/corvala/QmlApplicationActivity";
const char kReceiver[] = "com/terrik/corvala/NotificationReceiver";

// The receiver's report as the Java side makes it: on the Android UI thread.
void triggerFromAndroidThread(int id, qint64 handle)
{
    // Captured by copy, so the task does not depend on this function's locals.
    PalloraAndroid::runOnAndroidThread([=] {
        TestHooks::callNative(kReceiver, "triggerInvoked", "(IJ)V", { id, QVariant::fromValue(handle) });
    });
    // The callers check the outcome right after this, so the native call has to be over by then;
    // what it posted to their own thread may still be waiting there.
    TestHooks::waitForAndroidThread();
}

} // namespace

// The Android back-end: the Java calls, and triggers from the Android UI thread with handles live,
// stale and made up.
class TestLocalNotificationsAndroid : public QObject
{
    Q_OBJECT

    bool m_supported = true;
    // One entry for each schedule call: title, message, delay and handle, in the order of the Java
    // signature.
    QList<QVariantList> m_scheduled;
    QVariantList m_cleared;
    int m_clearAll = 0;

    // The handle of the latest recorded schedule call, or 0 if nothing was recorded since init().
    qint64 lastHandle() const
    {
        return m_scheduled.isEmpty() ? 0 : m_scheduled.last().value(3).value<qint64>();
    }

private slots:
    void initTestCase()
    {
        TestHooks::setEmulated(true);
        // The natives are registered on this class, so it is defined before registerNatives()
        // runs.
        TestHooks::defineClass(kReceiver);
        PalloraAndroid::JavaVM vm;
        QCOMPARE(LocalNotificationsAndroid::registerNatives(&vm), PalloraAndroid::JniVersion1_6);
        TestHooks::defineStaticMethod(kActivity, "supported", "()Z",
            [this](const JniObject &, const QVariantList &) { return m_supported; });
        TestHooks::defineStaticMethod(kActivity, "schedule", "(Ljava/lang/String;Ljava/lang/String;IJ)I",
            [this](const JniObject &, const QVariantList &arguments) {
                m_scheduled << QVariantList { JniObject::toObject(arguments.value(0)).toString(),
                    JniObject::toObject(arguments.value(1)).toString(), arguments.value(2),
                    arguments.value(3) };
                // The size is read after the append, so the first id after init() is 1700000001.
                return 1700000000 + m_scheduled.size();
            });
        TestHooks::defineStaticMethod(
            kActivity, "clear", "(I)Z", [this](const JniObject &, const QVariantList &arguments) {
                m_cleared << arguments.value(0);
                // Ids above 1700000000 count as known, so an identifier that arrives as 0 gives
                // false.
                return arguments.value(0).toInt() > 1700000000;
            });
        TestHooks::defineStaticMethod(
            kActivity, "clearAll", "()V", [this](const JniObject &, const QVariantList &) {
                ++m_clearAll;
                return QVariant();
            });
    }

    void init()
    {
        m_supported = true;
        m_scheduled.clear();
        m_cleared.clear();
        m_clearAll = 0;
    }

    void javaCalls()
    {
        LocalNotification notification;
        QVERIFY(notification.supported());
        QCOMPARE(notification.schedule(QStringLiteral("T"), QStringLiteral("M"), 5000), QVariant(1700000001));
        QCOMPARE(m_scheduled.size(), 1);
        QCOMPARE(m_scheduled.first().mid(0, 3), (QVariantList { "T", "M", 5000 }));
        QVERIFY(lastHandle() != 0);

        QVERIFY(notification.clear(1700000001));
        // A text that is no number still reaches Java, as id 0, which is why m_cleared holds two
        // entries below.
        QVERIFY(!notification.clear(QStringLiteral("not a number")));
        QCOMPARE(m_cleared, (QVariantList { 1700000001, 0 }));
        notification.clearAll();
        QCOMPARE(m_clearAll, 1);

        // Switched off: nothing reaches Java.
        m_supported = false;
        QCOMPARE(notification.schedule(QStringLiteral("T"), QStringLiteral("M"), 5000), QVariant(0));
        QCOMPARE(m_scheduled.size(), 1);
    }

    void triggerReachesTheSchedulingObjectOnly()
    {
        LocalNotification first;
        LocalNotification second;
        QList<QPair<QVariant, QThread *>> firstTriggers;
        connect(&first, &LocalNotification::triggered, this,
            [&](const QVariant &id) { firstTriggers << qMakePair(id, QThread::currentThread()); });
        QSignalSpy secondTriggered(&second, &LocalNotification::triggered);

        const QVariant id = first.schedule(QStringLiteral("T"), QStringLiteral("M"), 10);
        // The delay of 10 is only recorded; the notification fires because of this call.
        triggerFromAndroidThread(id.toInt(), lastHandle());
        // Polls, because the trigger is raised on another thread and reaches this one through its
        // event loop.
        QTRY_COMPARE(firstTriggers.size(), 1);
        QCOMPARE(firstTriggers.first(), qMakePair(id, QThread::currentThread()));
        // Delivers whatever is still queued before the second object is found silent.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(secondTriggered.count(), 0);
    }

    void staleHandlesAreIgnored_data()
    {
        QTest::addColumn<int>("kind"); // 0 zero, 1 made up, 2 of a destroyed back-end
        QTest::newRow("zero") << 0;
        QTest::newRow("made up") << 1;
        QTest::newRow("destroyed") << 2;
    }

    void staleHandlesAreIgnored()
    {
        QFETCH(int, kind);
        // The live object has scheduled too, so a trigger that went to the wrong back-end would
        // show in its spy.
        LocalNotification live;
        QSignalSpy triggered(&live, &LocalNotification::triggered);
        live.schedule(QStringLiteral("T"), QStringLiteral("M"), 10);
        qint64 handle = 0;
        if (kind == 1) {
            // Differs from the live object's handle by one.
            handle = lastHandle() + 1;
        } else if (kind == 2) {
            auto gone = std::make_unique<LocalNotification>();
            gone->schedule(QStringLiteral("T"), QStringLiteral("M"), 10);
            // Read while the object still exists, then used after its end.
            handle = lastHandle();
            gone.reset();
            // The back-end goes on the next turn of the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        triggerFromAndroidThread(1, handle);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(triggered.count(), 0);
    }

    // One thread keeps sending triggers with the newest handle while this one creates and destroys
    // 300 objects, so a trigger may come before, during or after the deletion of its back-end. No
    // result is compared; the test passes if the process survives and the thread ends.
    void triggersWhileObjectsComeAndGo()
    {
        std::atomic<bool> stop { false };
        // Stays 0 until the first round has scheduled, so the thread may begin with a handle that
        // belongs to no object.
        std::atomic<qint64> handle { 0 };
        QThread *android = QThread::create([&] {
            while (!stop)
                TestHooks::callNative(
                    kReceiver, "triggerInvoked", "(IJ)V", { 7, QVariant::fromValue(qint64(handle)) });
        });
        android->start();
        for (int round = 0; round < 300; ++round) {
            auto notification = std::make_unique<LocalNotification>();
            notification->schedule(QStringLiteral("T"), QStringLiteral("M"), 10);
            handle = lastHandle();
            QCoreApplication::processEvents();
            notification.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        stop = true;
        // The thread leaves its loop after the call in progress; a QThread may be deleted only
        // once it has finished, hence the wait.
        QVERIFY(android->wait(10000));
        delete android;
    }
};

QTEST_GUILESS_MAIN(TestLocalNotificationsAndroid)
#include "tst_localnotificationsandroid.moc"
