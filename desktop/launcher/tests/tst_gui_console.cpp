// Pallterm as a program under Xvfb, in network and process namespaces of its own with only loopback
// and a dummy interface for a host address, so nothing leaves the machine: with port 514 held it
// listens on a port of the system's choice, announces that port at once to the SSDP group and to
// 127.0.0.1, and the QR code on the screen reads the syslog URL of that port.
#include "PalloraVersion.h"
#include "TestPaths.h"
#include "TestPython.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Milliseconds allowed for each single wait, not for the test as a whole.
const int consoleTimeout = 60000;

// Tries the same namespace options as the real start on a command that does nothing.
// QProcess::execute returns a negative number when unshare is missing or crashes, so those cases
// count as "cannot isolate" too.
bool consoleCanIsolate()
{
    return QProcess::execute(QStringLiteral("unshare"),
               { QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("true") })
        == 0;
}

// Reads the whole file again on each call, since the listener may still be writing to it. The
// records come back in file order, and a file that cannot be opened gives an empty list.
QList<QJsonObject> consoleRecords(const QString &path)
{
    QList<QJsonObject> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // A line that is not a complete JSON object, such as a half-written last line or an error
        // message, gives an empty object and is skipped. The next poll reads it again.
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (!object.isEmpty())
            records.append(object);
    }
    return records;
}

} // namespace

class tst_GuiConsole : public QObject
{
    Q_OBJECT

private slots:
    void fallbackPortAnnouncedAndShown();
};

// Follows one start of Pallterm from the outside: first the held port, then the announcements,
// then the screen. The port read from the announcement is the one the QR code has to show.
void tst_GuiConsole::fallbackPortAnnouncedAndShown()
{
    if (!consoleCanIsolate())
        QSKIP("No network namespace here: the console would announce itself on the real network.");

    // Holds the script, the outputs and the program's home. It is declared before the process, so
    // if a check fails early the process is destroyed, and thereby killed, before the folder is
    // removed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString listener
        = TestPaths::sourceDir() + QStringLiteral("/desktop/launcher/pallterm/tests/peers/udp_listener.py");
    // The script runs in an order that matters. Loopback and the multicast route come first, so
    // that group datagrams have a way to go. Then one listener takes port 514 and another joins
    // the SSDP group; the loop waits until both have written something. Only then does exec
    // replace the shell with Pallterm, so 514 is already taken and the first announcement is not
    // missed.
    const QString script = dir.filePath(QStringLiteral("console.sh"));
    {
        // The inner block closes the file before bash is started, so the script is complete on
        // disk when it is read.
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The peers read their stdin until the namespace ends; every output goes to files, so no child
        // keeps the test's pipes open.
        file.write(
            QStringLiteral("set -e\n"
                           "cd '%1'\n"
                           "ip link set lo up\n"
                           "ip route add 239.0.0.0/8 dev lo\n"
                           "if ip link add pallora0 type dummy 2>/dev/null; then\n"
                           "  ip addr add 10.77.0.1/24 dev pallora0 && ip link set pallora0 up && echo "
                           "10.77.0.1 > host.txt\n"
                           "fi\n"
                           "sleep 600 2>/dev/null | '%4' '%2' --port 514 0.0.0.0 > hold.json 2>&1 &\n"
                           "sleep 600 2>/dev/null | '%4' '%2' --port 1900 --group 239.255.255.250 0.0.0.0 "
                           "> ssdp.json 2>&1 &\n"
                           "while [ ! -s hold.json ] || [ ! -s ssdp.json ]; do sleep 0.05; done\n"
                           "exec '%3' > console.log 2>&1\n")
                .arg(dir.path(), listener, TestPaths::binDir() + QStringLiteral("/Pallterm"),
                    TestPython::interpreter())
                .toUtf8());
    }
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    // Home and XDG folders lie in the temporary folder, so the program neither reads nor changes
    // the settings of the user running the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home/.local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("home/.cache")));
    // An inherited platform such as offscreen would keep the window off the X display, and the
    // screenshot would have no QR code.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));

    QProcess console;
    console.setProcessEnvironment(environment);
    console.setProcessChannelMode(QProcess::MergedChannels);
    // With --kill-child the whole namespace ends with the process the test stops.
    console.start(QStringLiteral("unshare"),
        { QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("--kill-child"),
            QStringLiteral("bash"), script });
    // Proves just that unshare was started; the polls below wait for what happens inside the
    // namespace.
    QVERIFY(console.waitForStarted(consoleTimeout));

    const QString holdPath = dir.filePath(QStringLiteral("hold.json"));
    QTRY_VERIFY_WITH_TIMEOUT(!consoleRecords(holdPath).isEmpty(), consoleTimeout);
    // Confirms that the listener really holds 514. Otherwise the console could have taken that
    // port and the fallback would not be tested.
    QCOMPARE(consoleRecords(holdPath).first().value(QStringLiteral("port")).toInt(), 514);

    // The first notification, twice: to the group and to the loopback address.
    const QString ssdpPath = dir.filePath(QStringLiteral("ssdp.json"));
    // Record 0 is the listener's own first line, written before Pallterm starts, so the two
    // notifications are records 1 and 2.
    QTRY_VERIFY_WITH_TIMEOUT(consoleRecords(ssdpPath).size() >= 3, consoleTimeout);
    const QList<QJsonObject> records = consoleRecords(ssdpPath);
    const QJsonObject group = records.at(1);
    const QJsonObject loopback = records.at(2);
    QStringList targets { group.value(QStringLiteral("to")).toString(),
        loopback.value(QStringLiteral("to")).toString() };
    // The two datagrams may arrive in either order, so the addresses are sorted before the
    // comparison.
    targets.sort();
    QCOMPARE(targets, QStringList({ QStringLiteral("127.0.0.1"), QStringLiteral("239.255.255.250") }));
    const QString datagram = group.value(QStringLiteral("data")).toString();
    QCOMPARE(loopback.value(QStringLiteral("data")).toString(), datagram);
    const QStringList lines = datagram.split(QStringLiteral("\r\n"));
    // Nine lines means the datagram does not end with a line break; a final CRLF would make split
    // return a tenth, empty entry.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0), QStringLiteral("NOTIFY * HTTP/1.1"));
    QCOMPARE(lines.at(1), QStringLiteral("HOST: 239.255.255.250:1900"));
    QCOMPARE(lines.at(2), QStringLiteral("NTS: ssdp:alive"));
    // Just the start and the end of the line are fixed; the text between them is left open.
    QVERIFY2(lines.at(3).startsWith(QStringLiteral("SERVER: "))
            && lines.at(3).endsWith(QStringLiteral(", UPnP/1.0, Pallora Console/" PALLORA_VERSION)),
        qPrintable(lines.at(3)));
    QCOMPARE(lines.at(4), QStringLiteral("NT: urn:pallora.qelvo.com:service:syslog:0"));
    QVERIFY(lines.at(5).startsWith(QStringLiteral("USN: uuid:")));
    QVERIFY(lines.at(5).endsWith(QStringLiteral("::urn:pallora.qelvo.com:service:syslog:0")));
    QCOMPARE(lines.at(6), QStringLiteral("CACHE-CONTROL: max-age=10"));
    QVERIFY(lines.at(7).startsWith(QStringLiteral("SYSLOG-HOSTNAME.PALLORA.QELVO.COM: ")));
    QVERIFY(lines.at(8).startsWith(QStringLiteral("SYSLOG-PORT.PALLORA.QELVO.COM: ")));
    // Takes everything after the first space: "SYSLOG-PORT.PALLORA.QELVO.COM: 40123" gives 40123.
    // Text that is not a number gives 0, which the next check rejects.
    const int port = lines.at(8).section(QLatin1Char(' '), 1).toInt();
    QVERIFY2(port > 0 && port != 514, qPrintable(lines.at(8)));

    // The QR code on the screen reads the syslog URL of that port.
    QFile hostFile(dir.filePath(QStringLiteral("host.txt")));
    const QString host
        = hostFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(hostFile.readAll()).trimmed() : QString();
    const QString expected = QStringLiteral("syslog://%1:%2").arg(host).arg(port);
    const QString shot = dir.filePath(QStringLiteral("screen.png"));
    QString decoded;
    // The macro calls the lambda again on each try, so every try takes a new screenshot. Until the
    // window is painted zbarimg finds no code, the text stays empty and the wait goes on.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QProcess::execute(
                QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), shot });
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), shot });
            zbar.waitForFinished(30000);
            decoded = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
            return decoded == expected;
        }(),
        consoleTimeout);

    // The signal goes to unshare, the process started here, and kill follows if it has not ended
    // after ten seconds.
    console.terminate();
    if (!console.waitForFinished(10000)) {
        console.kill();
        console.waitForFinished(10000);
    }
}

// The test needs no GUI application of its own; the display is used by the programs it starts.
QTEST_GUILESS_MAIN(tst_GuiConsole)
#include "tst_gui_console.moc"
