/*
 * Runs SecureStorageDesktop against a private D-Bus session and a gnome-keyring-daemon started for
 * the test. initTestCase points the environment at a temporary home, starts the bus, then the
 * keyring, and waits until the service has its name; cleanupTestCase stops both. The tests compare
 * what the back-end returns with what the secret-tool program sees. Values stay in the keyring
 * between test functions, so each function uses keys of its own.
 */
#include "SecureStorageDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The desktop back-end against a real Secret Service: a session bus and an unlocked keyring that the
// test starts, with secret-tool as the independent peer. Home is a folder of the test's own.
class TestSecureStorageKeyring : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Both processes must run through all test functions, so they are members. Declared after the
    // home folder, they are destroyed before it is removed.
    QProcess m_bus;
    QProcess m_keyring;
    QProcessEnvironment m_environment;

    // Runs secret-tool to its end and returns its standard output untrimmed, so comparisons are
    // exact. On a timeout the returned text matches no expected value and exitCode is left as it
    // was.
    QString secretTool(const QStringList &arguments, int *exitCode = nullptr)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_environment);
        tool.start(QStringLiteral("secret-tool"), arguments);
        tool.closeWriteChannel();
        if (!tool.waitForFinished(20000))
            return QStringLiteral("<secret-tool did not finish>");
        if (exitCode)
            *exitCode = tool.exitCode();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        // A missing program skips the whole test instead of failing it, as the machine may simply
        // lack it.
        for (const char *program : { "dbus-daemon", "gnome-keyring-daemon", "secret-tool" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(program))));
        }
        QVERIFY(m_home.isValid());
        // Set before any process starts and before the first use of the bus. The keyring then
        // keeps its files under the temporary folder, which the search for clear text in
        // storeReadAndRemove depends on.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/.local/share")));

        // Without forking, the daemon stays a child that QProcess can stop. It prints its address
        // on standard output, which is read as one line below.
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 20000);
        const QByteArray address = m_bus.readLine().trimmed();
        // Has to come before the first sessionBus() call in this process, since Qt opens that
        // connection once and keeps it. libsecret finds the bus through the same variable.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // Taken only now, so that the child processes get the home folder and the bus address set
        // above.
        m_environment = QProcessEnvironment::systemEnvironment();

        m_keyring.setProcessEnvironment(m_environment);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
            { QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                QStringLiteral("--foreground") });
        QVERIFY(m_keyring.waitForStarted());
        // The daemon reads the password from standard input up to its end, so the channel must be
        // closed before it goes on.
        m_keyring.write("keyring-password");
        m_keyring.closeWriteChannel();

        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        // A started process does not own its bus name yet; without this wait the first test could
        // find no Secret Service.
        QTRY_VERIFY_WITH_TIMEOUT(
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")), 20000);
    }

    void cleanupTestCase()
    {
        // The keyring goes first because it is a client of the bus. A process that was never
        // started, as after a skip, is passed over.
        for (QProcess *process : { &m_keyring, &m_bus }) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000))
                    process->kill();
            }
        }
    }

    void storeReadAndRemove()
    {
        SecureStorageDesktop storage;
        QSignalSpy errors(&storage, &SecureStorageInterface::error);
        // The back-end uses the same name as its attribute, so the peer has to ask with it. Qt
        // takes the name of the executable when none is set.
        const QString application = QCoreApplication::applicationName();

        QVERIFY(storage.setValue(QJSValue("demo-key"), QJSValue("S3cr3t")));
        QCOMPARE(storage.value(QJSValue("demo-key")).toString(), QStringLiteral("S3cr3t"));
        QCOMPARE(errors.count(), 0);

        // The peer finds it by the two attributes.
        int exitCode = -1;
        QCOMPARE(secretTool({ QStringLiteral("lookup"), QStringLiteral("application"), application,
                                QStringLiteral("key"), QStringLiteral("demo-key") },
                     &exitCode),
            QStringLiteral("S3cr3t"));
        QCOMPARE(exitCode, 0);

        // A second store replaces the value instead of adding an item.
        QVERIFY(storage.setValue(QJSValue("demo-key"), QJSValue("Second")));
        QCOMPARE(storage.value(QJSValue("demo-key")).toString(), QStringLiteral("Second"));

        // Nothing under home holds a value in the clear.
        QDirIterator files(
            m_home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        // System entries such as sockets are listed too; what cannot be opened is passed over.
        // Both the replaced and the current value are searched for.
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray content = file.readAll();
                QVERIFY2(
                    !content.contains("S3cr3t") && !content.contains("Second"), qPrintable(file.fileName()));
            }
        }

        // An empty value removes the item; removing again is no failure.
        QVERIFY(storage.setValue(QJSValue("demo-key"), QJSValue("")));
        QVERIFY(storage.setValue(QJSValue("demo-key"), QJSValue("")));
        QCOMPARE(errors.count(), 0);
        // Reading a removed key is the first call here that reports an error, which is why the
        // count goes from 0 to 1.
        const QJSValue removed = storage.value(QJSValue("demo-key"));
        QVERIFY(removed.isString());
        QCOMPARE(removed.toString(), QString());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Key not present"));
        secretTool({ QStringLiteral("lookup"), QStringLiteral("application"), application,
                       QStringLiteral("key"), QStringLiteral("demo-key") },
            &exitCode);
        // exitCode still holds 0 from the first lookup, so a secret-tool that never finished would
        // fail this check as well.
        QVERIFY(exitCode != 0);
    }

    void keysOfOtherApplicationsStayApart()
    {
        // An item the peer stored for another application is not this one's.
        QProcess tool;
        tool.setProcessEnvironment(m_environment);
        // Started directly and not through secretTool(), which closes the input at once, while
        // store reads the secret from there.
        tool.start(QStringLiteral("secret-tool"),
            { QStringLiteral("store"), QStringLiteral("--label=other"), QStringLiteral("application"),
                QStringLiteral("other-app"), QStringLiteral("key"), QStringLiteral("shared-key") });
        QVERIFY(tool.waitForStarted());
        tool.write("theirs");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(20000));
        QCOMPARE(tool.exitCode(), 0);

        SecureStorageDesktop storage;
        QSignalSpy errors(&storage, &SecureStorageInterface::error);
        // The key matches but the application does not, so this is a missing key: an empty text
        // and one error.
        QCOMPARE(storage.value(QJSValue("shared-key")).toString(), QString());
        QCOMPARE(errors.count(), 1);
        QVERIFY(storage.setValue(QJSValue("shared-key"), QJSValue("mine")));
        QCOMPARE(storage.value(QJSValue("shared-key")).toString(), QStringLiteral("mine"));
        // Storing under the same key must have added an item and left the peer's unchanged.
        QCOMPARE(secretTool({ QStringLiteral("lookup"), QStringLiteral("application"),
                     QStringLiteral("other-app"), QStringLiteral("key"), QStringLiteral("shared-key") }),
            QStringLiteral("theirs"));
    }
};

// This main makes the QCoreApplication whose name the back-end and the tests read.
QTEST_GUILESS_MAIN(TestSecureStorageKeyring)
#include "tst_securestoragekeyring.moc"
