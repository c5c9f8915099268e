/*
 * Runs LocalNotification against a session bus of the test's own: initTestCase() starts
 * dbus-daemon, points DBUS_SESSION_BUS_ADDRESS at it, checks the case without a server and only
 * then registers the recording server. A scheduled notification goes from its timer through a
 * Notify call into m_server.shown, and closing it ends in m_server.closed. The code under test and
 * the server share this process and its main thread, so a check has to let the event loop run
 * before it can see a call arrive.
 */
#include "LocalNotification.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// The notification service of the test's bus: answers Notify with its own ids and keeps every call.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // What one Notify call carried, with the id given back for it.
    struct Shown
    {
        QString application;
        QString summary;
        QString body;
        uint id = 0;
    };
    QList<Shown> shown;
    QList<uint> closed;

public slots:
    // Qt derives the D-Bus signature from these parameter types, so they have to match the Notify
    // method that clients call, unused ones included.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(replacesId)
        Q_UNUSED(appIcon)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        Q_UNUSED(expireTimeout)
        shown.append({ appName, summary, body, uint(100 + shown.size()) });
        // The size was read before the append: the first id after init() is 100, the next 101.
        return shown.last().id;
    }

    // Only records the id; the entry in shown stays, so a test can compare the two lists.
    void CloseNotification(uint id) { closed.append(id); }

    QStringList GetCapabilities() { return { QStringLiteral("body") }; }

    // A D-Bus method may have several results: Qt sends the return value first and then each
    // non-const reference parameter.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("Pallora tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test-server");
    }
};

// Local notifications on the desktop: a session bus and a notification server that the test starts,
// with notify-send as the independent peer of the server.
class TestLocalNotificationsDesktop : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    NotificationServer m_server;
    QString m_address;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all tests of the class.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        // With --nofork the daemon stays the child that m_bus can stop; --print-address=1 makes it
        // write its address to standard output, where the next lines read it.
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 20000);
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        // Has to be set before the first use of sessionBus(), which connects to the address found
        // at that time and keeps the connection.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());

        // Without a server nothing is supported and nothing scheduled.
        {
            // Gone again before the server registers, so it sees only the bus without one.
            LocalNotification notification;
            QVERIFY(!notification.supported());
            QCOMPARE(notification.schedule(QStringLiteral("T"), QStringLiteral("M"), 10), QVariant(0));
        }

        // A connection of its own gives the server a separate bus name, so calls travel through
        // the daemon as they would to another program.
        QDBusConnection server
            = QDBusConnection::connectToBus(m_address, QStringLiteral("notification-server"));
        QVERIFY(server.isConnected());
        // The object comes before the service name: once the name is owned calls may arrive, and
        // they have to find the object.
        QVERIFY(server.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), &m_server, QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-server"));
        // The daemon was never started if the test was skipped for want of dbus-daemon.
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            if (!m_bus.waitForFinished(10000))
                m_bus.kill();
        }
    }

    void init()
    {
        m_server.shown.clear();
        m_server.closed.clear();
    }

    void peerReachesTheServer()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("notify-send")).isEmpty())
            QSKIP("notify-send is not installed");
        QProcess peer;
        peer.start(
            QStringLiteral("notify-send"), { QStringLiteral("Peer title"), QStringLiteral("Peer body") });
        QVERIFY(peer.waitForStarted());
        // waitForFinished() would block the event loop that has to answer the peer's Notify call,
        // and both sides would wait; polling keeps it running.
        QTRY_VERIFY_WITH_TIMEOUT(peer.state() == QProcess::NotRunning, 20000);
        QCOMPARE(peer.exitCode(), 0);
        QCOMPARE(m_server.shown.size(), 1);
        QCOMPARE(m_server.shown.first().summary, QStringLiteral("Peer title"));
        QCOMPARE(m_server.shown.first().body, QStringLiteral("Peer body"));
    }

    void scheduledNotificationIsShownAndReported()
    {
        LocalNotification first;
        LocalNotification second;
        QVERIFY(first.supported());
        QSignalSpy firstTriggered(&first, &LocalNotification::triggered);
        QSignalSpy secondTriggered(&second, &LocalNotification::triggered);

        const QVariant id = first.schedule(QStringLiteral("T"), QStringLiteral("M"), 200);
        QVERIFY(id.toInt() > 0);
        // The event loop has not run since schedule(), so neither the timer nor a Notify call can
        // have got through.
        QCOMPARE(m_server.shown.size(), 0);
        QVERIFY(firstTriggered.wait(10000));
        QCOMPARE(firstTriggered.count(), 1);
        QCOMPARE(firstTriggered.first().first(), id);
        QCOMPARE(m_server.shown.size(), 1);
        QCOMPARE(m_server.shown.first().application, QCoreApplication::applicationName());
        QCOMPARE(m_server.shown.first().summary, QStringLiteral("T"));
        QCOMPARE(m_server.shown.first().body, QStringLiteral("M"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(secondTriggered.count(), 0);

        // A shown one is closed on the server by clear().
        QVERIFY(first.clear(id));
        // clear() takes this process's id, but the server has to be told its own, here 100. The
        // call arrives through the event loop, hence the polling.
        QTRY_COMPARE(m_server.closed, QList<uint> { m_server.shown.first().id });
    }

    void idsNeverRepeat()
    {
        LocalNotification notification;
        QSet<int> ids;
        // A delay of one minute keeps all five waiting while their ids are compared; clearAll()
        // then drops them.
        for (int i = 0; i < 5; ++i)
            ids.insert(notification.schedule(QStringLiteral("T"), QStringLiteral("M"), 60000).toInt());
        QCOMPARE(ids.size(), 5);
        // 0 is what schedule() returns when nothing was scheduled, so it can't be an id.
        QVERIFY(!ids.contains(0));
        notification.clearAll();
    }

    void clearBeforeTheTimer()
    {
        LocalNotification notification;
        QSignalSpy triggered(&notification, &LocalNotification::triggered);
        const QVariant cleared = notification.schedule(QStringLiteral("Cleared"), QStringLiteral("M"), 100);
        QVERIFY(notification.clear(cleared));
        // Cleared ids stay ids of this run.
        QVERIFY(notification.clear(cleared));
        // An identifier that schedule() did not return here and one that is no number are both
        // refused.
        QVERIFY(!notification.clear(12345));
        QVERIFY(!notification.clear(QStringLiteral("not a number")));

        // A later notification shows; the cleared one, due earlier, never did.
        const QVariant later = notification.schedule(QStringLiteral("Later"), QStringLiteral("M"), 300);
        QVERIFY(triggered.wait(10000));
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(triggered.first().first(), later);
        QCOMPARE(m_server.shown.size(), 1);
        QCOMPARE(m_server.shown.first().summary, QStringLiteral("Later"));
    }

    void clearAllStopsAndCloses()
    {
        LocalNotification first;
        LocalNotification second;
        QSignalSpy triggered(&first, &LocalNotification::triggered);
        first.schedule(QStringLiteral("Shown"), QStringLiteral("M"), 0);
        // wait() counts only signals that arrive while it runs, so even a delay of 0 must not
        // trigger inside schedule().
        QVERIFY(triggered.wait(10000));
        second.schedule(QStringLiteral("Pending"), QStringLiteral("M"), 200);
        first.clearAll();
        QTRY_COMPARE(m_server.closed.size(), 1);

        // clearAll() on the first object must also drop what the second one scheduled. The marker
        // is due at 400 ms, after Pending at 200 ms, so once it has triggered, a size of 2 means
        // that only Shown and Marker reached the server.
        const QVariant marker = first.schedule(QStringLiteral("Marker"), QStringLiteral("M"), 400);
        QVERIFY(triggered.wait(10000));
        QCOMPARE(triggered.last().first(), marker);
        QCOMPARE(m_server.shown.size(), 2);
        QCOMPARE(m_server.shown.last().summary, QStringLiteral("Marker"));
    }

    void shownAfterItsObjectIsGone()
    {
        auto notification = std::make_unique<LocalNotification>();
        notification->schedule(QStringLiteral("Orphan"), QStringLiteral("M"), 50);
        // Destroyed while the 50 ms timer still runs. No object is left to spy on, so the server's
        // record is polled instead.
        notification.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, 10000);
        QCOMPARE(m_server.shown.first().summary, QStringLiteral("Orphan"));
    }
};

QTEST_GUILESS_MAIN(TestLocalNotificationsDesktop)
#include "tst_localnotificationsdesktop.moc"
