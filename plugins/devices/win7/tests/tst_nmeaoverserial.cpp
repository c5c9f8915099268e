/*
 * Feeds a recorded NMEA log through a real serial path and counts the sentences that come out.
 * socat links two pseudo-terminals: the test writes the log to one end, and a serial port device
 * on the other passes it to the NMEA source. The test is skipped where socat is not installed.
 */
#include "NmeaSourceWin7.h"
#include "SerialPortDevice.h"
#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(TestPaths::sourceDir() + QStringLiteral("/plugins/devices/tests/data/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array, which the test checks for.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An NMEA log that socat carries between two pseudo-terminals into the Windows module's serial port.
class TestNmeaOverSerial : public QObject
{
    Q_OBJECT

private slots:
    void logThroughSocatPair()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            QSKIP("socat is not installed (Debian package socat)");
        QTemporaryDir dir;
        const QString deviceEnd = dir.filePath(QStringLiteral("gnss"));
        const QString peerEnd = dir.filePath(QStringLiteral("peer"));
        QProcess relay;
        // Raw mode carries CR LF through unchanged, and with echo off the written log does not
        // come back.
        relay.start(socat,
            { QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0,link=") + deviceEnd,
                QStringLiteral("pty,raw,echo=0,link=") + peerEnd });
        QVERIFY(relay.waitForStarted());
        // A started process has not necessarily created its terminals yet, so the test waits for
        // both links.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(deviceEnd) && QFileInfo::exists(peerEnd), 10000);

        const QByteArray log = fixture("mixed.nmea");
        // One accepted sentence per line, so the newlines give the expected number of signals.
        const int accepted = fixture("mixed.accepted").count('\n');
        // Without this check, missing fixtures would compare 0 with 0 and pass.
        QVERIFY(!log.isEmpty() && accepted > 0);

        std::unique_ptr<SerialPortDevice> device(
            SerialPortDevice::create(SerialPortDevice::PortHandling::QtSerialPort, deviceEnd, 4800, nullptr));
        NmeaSourceWin7 source;
        source.setSource(QVariant::fromValue(device.get()));
        // Set up before the port opens, so that no sentence is missed.
        QSignalSpy sentences(&source, &NmeaSource::receivedNmeaData);
        device->setConnected(true);
        QVERIFY(device->isConnected());

        QFile peer(peerEnd);
        QVERIFY(peer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(peer.write(log), qint64(log.size()));
        QTRY_COMPARE_WITH_TIMEOUT(sentences.count(), accepted, 10000);

        // The port is closed while its terminal still exists; socat ends after that.
        device->setConnected(false);
        peer.close();
        relay.terminate();
        relay.waitForFinished();
    }
};

QTEST_MAIN(TestNmeaOverSerial)
#include "tst_nmeaoverserial.moc"
