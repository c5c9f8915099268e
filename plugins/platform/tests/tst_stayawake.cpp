/*
 * Tests PlatformType's stayAwake against a screen-saver service on a private D-Bus daemon, and
 * against an emulated Android window. initTestCase starts the daemon, makes it the session bus of
 * the process and gives the service a thread of its own; init and cleanup put the service on the
 * bus and take it off around each test. A test sets the application state, calls the setter and
 * compares the signals with the calls the service or the window recorded. Cleanup lets the display
 * go while the service can still answer.
 */
#include "PlatformType.h"

#include "AndroidTestHooks.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// The screen-saver service of the private session bus: answers Inhibit with a new cookie and records
// every call. Lives on a thread of its own, as a service in another process would.
class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // Called from the test thread while the slots run on the service thread, hence the lock. The
    // list is returned by value, so the caller reads it without one.
    QStringList calls() const
    {
        QMutexLocker locker(&m_mutex);
        return m_calls;
    }

    // Also starts the cookies over, so the first inhibit after it gets 101 again.
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_calls.clear();
        m_lastCookie = 0;
    }

public slots:
    // The slot names are the D-Bus method names that callers use, so their spelling is part of the
    // interface.
    uint Inhibit(const QString &applicationName, const QString &reason)
    {
        QMutexLocker locker(&m_mutex);
        // Counts up from 101: the first call gives 1 + 100, the second 102. A test can tell by the
        // number which inhibit is handed back.
        const uint cookie = ++m_lastCookie + 100;
        m_calls.append(QStringLiteral("Inhibit %1 (%2) -> %3").arg(applicationName, reason).arg(cookie));
        return cookie;
    }

    // Records any cookie, also one that was never given out; it is up to the test to compare the
    // number.
    void UnInhibit(uint cookie)
    {
        QMutexLocker locker(&m_mutex);
        m_calls.append(QStringLiteral("UnInhibit %1").arg(cookie));
    }

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
    uint m_lastCookie = 0;
};

const QString kReason = QStringLiteral("The app keeps the display on");

} // namespace

class TestStayAwake : public QObject
{
    Q_OBJECT

private:
    // Reports the state as the window system would. The change may arrive through the event queue,
    // so the check keeps processing events until the state is seen.
    static void setApplicationActive(bool active)
    {
        const Qt::ApplicationState state = active ? Qt::ApplicationActive : Qt::ApplicationInactive;
        QWindowSystemInterface::handleApplicationStateChanged(state);
        QTRY_COMPARE(QGuiApplication::applicationState(), state);
    }

    // Puts the service on the private bus, or takes it off.
    void setServiceRunning(bool running)
    {
        if (running) {
            // The object is registered before the name, so whoever finds the name also finds the
            // object. Only slots are exported, which keeps calls() and clear() off the bus.
            QVERIFY(m_serviceBus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                m_screenSaver.get(), QDBusConnection::ExportAllSlots));
            QVERIFY(m_serviceBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        } else {
            // The results are not checked because the service may be off already, as in
            // cleanupTestCase, which runs after cleanup has removed it.
            m_serviceBus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
            m_serviceBus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        }
    }

    QStringList serviceCalls() const { return m_screenSaver->calls(); }

    // Holds the daemon's socket. Declared before the process, so it is removed after the process
    // object is gone.
    QTemporaryDir m_busDir;
    QProcess m_busDaemon;
    QThread m_serviceThread;
    // A connection has to be given a name when constructed; initTestCase assigns the real one.
    QDBusConnection m_serviceBus { QString() };
    // Has no parent, as moving it to another thread requires.
    std::unique_ptr<ScreenSaver> m_screenSaver;

private slots:
    void initTestCase()
    {
        // The service is told this name; the expected Inhibit texts contain it.
        QCoreApplication::setApplicationName(QStringLiteral("StayAwakeTest"));
        QVERIFY(m_busDir.isValid());
        // The daemon stays in the foreground, so that terminate() reaches it, and prints its
        // address on standard output, where it is read below.
        m_busDaemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:dir=") + m_busDir.path() });
        QVERIFY2(m_busDaemon.waitForStarted(), "dbus-daemon (Debian package dbus-daemon) is needed");
        // Waits for a whole line, so that the address is not read in part.
        QTRY_VERIFY(m_busDaemon.canReadLine());
        const QString address = QString::fromUtf8(m_busDaemon.readLine()).trimmed();
        // Before anything in the process reaches for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        // A connection with a name of its own, apart from the shared session bus connection.
        m_serviceBus = QDBusConnection::connectToBus(address, QStringLiteral("screensaver"));
        QVERIFY(m_serviceBus.isConnected());
        m_screenSaver = std::make_unique<ScreenSaver>();
        // The service answers from this thread's event loop. On the test thread it could not reply
        // while that thread is blocked waiting for the reply.
        m_screenSaver->moveToThread(&m_serviceThread);
        m_serviceThread.start();
    }

    void cleanupTestCase()
    {
        setServiceRunning(false);
        QDBusConnection::disconnectFromBus(QStringLiteral("screensaver"));
        // The object is deleted only after its thread has ended, so no slot can be running in it.
        // The daemon goes last.
        m_serviceThread.quit();
        m_serviceThread.wait();
        m_screenSaver.reset();
        m_busDaemon.terminate();
        m_busDaemon.waitForFinished();
    }

    void init()
    {
        TestHooks::reset();
        m_screenSaver->clear();
        setServiceRunning(true);
    }

    // Back to a display that is let go, with the service off the bus.
    void cleanup()
    {
        // Emulation has to be off first, so that the release below goes to the service and not to
        // an Android window.
        TestHooks::reset();
        PlatformType platform;
        // Comes before the service leaves the bus: releasing a held inhibit without the service
        // fails and keeps the value true.
        platform.setStayAwake(false);
        QCOMPARE(platform.stayAwake(), false);
        setServiceRunning(false);
        setApplicationActive(false);
    }

    void inactive()
    {
        setApplicationActive(false);
        PlatformType platform;
        QSignalSpy changed(&platform, &PlatformType::stayAwakeChanged);
        QSignalSpy error(&platform, &PlatformType::stayAwakeError);

        platform.setStayAwake(true);
        // Turning it on needs an active application. The refusal is an error signal only; the
        // value and its change signal stay untouched.
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(0).value<PlatformType::StayAwakeErrorStatus>(),
            PlatformType::StayAwakeApplicationHidden);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(platform.stayAwake(), false);

        // Setting the current value is announced, and reaches nothing.
        platform.setStayAwake(false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(error.count(), 1);
        QVERIFY(serviceCalls().isEmpty());
    }

    void inhibitsAndReleases()
    {
        setApplicationActive(true);
        PlatformType platform;
        QSignalSpy changed(&platform, &PlatformType::stayAwakeChanged);
        QSignalSpy error(&platform, &PlatformType::stayAwakeError);

        platform.setStayAwake(true);
        QCOMPARE(platform.stayAwake(), true);
        QCOMPARE(changed.count(), 1);
        // The first cookie after clear() is 101.
        QCOMPARE(
            serviceCalls(), QStringList { QStringLiteral("Inhibit StayAwakeTest (%1) -> 101").arg(kReason) });

        // Already on: announced, no second inhibit.
        platform.setStayAwake(true);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(serviceCalls().size(), 1);

        // Letting go is never refused, also in the background.
        setApplicationActive(false);
        platform.setStayAwake(false);
        QCOMPARE(platform.stayAwake(), false);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(error.count(), 0);
        QCOMPARE(serviceCalls().last(), QStringLiteral("UnInhibit 101"));

        // The same display request serves the next turn.
        setApplicationActive(true);
        platform.setStayAwake(true);
        platform.setStayAwake(false);
        // Skips the first pair, Inhibit and UnInhibit 101. The new turn gets a new cookie and
        // hands back that one.
        QCOMPARE(serviceCalls().mid(2),
            (QStringList { QStringLiteral("Inhibit StayAwakeTest (%1) -> 102").arg(kReason),
                QStringLiteral("UnInhibit 102") }));
    }

    void failingInhibitHoldsNothing()
    {
        setServiceRunning(false);
        setApplicationActive(true);
        PlatformType platform;
        QSignalSpy changed(&platform, &PlatformType::stayAwakeChanged);
        QSignalSpy error(&platform, &PlatformType::stayAwakeError);

        // Has to come before the call that warns. It hides the warning and also demands it: the
        // test fails if no matching message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("org.freedesktop.ScreenSaver"));
        platform.setStayAwake(true);
        QCOMPARE(error.count(), 1);
        QCOMPARE(
            error.at(0).at(0).value<PlatformType::StayAwakeErrorStatus>(), PlatformType::StayAwakeFailed);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(platform.stayAwake(), false);

        // The next request tries again.
        setServiceRunning(true);
        platform.setStayAwake(true);
        QCOMPARE(platform.stayAwake(), true);
        QCOMPARE(changed.count(), 1);
        // The cookie is still 101, so the failed attempt never reached the service.
        QCOMPARE(
            serviceCalls(), QStringList { QStringLiteral("Inhibit StayAwakeTest (%1) -> 101").arg(kReason) });
    }

    void failingReleaseKeepsTheValue()
    {
        setApplicationActive(true);
        PlatformType platform;
        platform.setStayAwake(true);
        QCOMPARE(platform.stayAwake(), true);

        // The service went away, and with it the inhibit.
        setServiceRunning(false);
        // Created after the display is held, so it counts only what the releases report.
        QSignalSpy error(&platform, &PlatformType::stayAwakeError);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("org.freedesktop.ScreenSaver"));
        platform.setStayAwake(false);
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(0).toInt(), int(PlatformType::StayAwakeFailed));
        // A failed release reports the error and leaves the value true.
        QCOMPARE(platform.stayAwake(), true);

        // Nothing is held any more, so the next release has nothing to hand back and succeeds.
        platform.setStayAwake(false);
        QCOMPARE(error.count(), 1);
        QCOMPARE(platform.stayAwake(), false);
    }

    void android()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        // The window starts with a flag that stayAwake does not own, to show that it survives both
        // calls.
        TestHooks::installWindow(0x10);
        PlatformType platform;
        QSignalSpy changed(&platform, &PlatformType::stayAwakeChanged);
        QSignalSpy error(&platform, &PlatformType::stayAwakeError);

        setApplicationActive(false);
        platform.setStayAwake(true);
        QCOMPARE(error.count(), 1);
        QCOMPARE(error.at(0).at(0).toInt(), int(PlatformType::StayAwakeApplicationHidden));

        setApplicationActive(true);
        platform.setStayAwake(true);
        QCOMPARE(platform.stayAwake(), true);
        TestHooks::waitForAndroidThread();
        // 0x10 with 128 added is 0x90; the release below takes away just the 128.
        QCOMPARE(TestHooks::windowFlags(), 0x10 | 128);

        setApplicationActive(false);
        platform.setStayAwake(false);
        QCOMPARE(platform.stayAwake(), false);
        TestHooks::waitForAndroidThread();
        QCOMPARE(TestHooks::windowFlags(), 0x10);
        // One for on and one for off. The refused first request announced nothing, and it made no
        // window call either, so two calls are recorded.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(error.count(), 1);

        const QList<TestHooks::WindowCall> calls = TestHooks::windowCalls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).method, QByteArray("addFlags"));
        QCOMPARE(calls.at(0).value, 128);
        QCOMPARE(calls.at(1).method, QByteArray("clearFlags"));
        QCOMPARE(calls.at(1).value, 128);
        QVERIFY(calls.at(0).onAndroidThread && calls.at(1).onAndroidThread);
        // The Android window, not the display request, keeps the display on.
        QVERIFY(serviceCalls().isEmpty());
    }
};

// The application state comes from QGuiApplication, so the test needs a GUI application, not a
// core one.
QTEST_MAIN(TestStayAwake)
#include "tst_stayawake.moc"
