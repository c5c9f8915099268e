/*
 * Exercises SerialBluetoothDevice without Bluetooth hardware: a hook makes its next connection
 * attempt take one end of a local socket pair, and the test acts as the peer on the other end.
 * Incoming bytes are checked as the lines that readData reports, outgoing data as the raw bytes
 * that arrive. Further tests check that sockets are released and that a closing peer is noticed.
 * The hooks are reset after each link and each test, so no setting reaches the next one.
 */
#include "DevicesTestHooks.h"
#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceOther.h"

#include <QBluetoothDeviceInfo>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A serial Bluetooth device whose connection attempt adopts one end of a socketpair; the test plays
// the peer on the other end.
struct AdoptedLink
{
    int peer = -1;
    std::unique_ptr<SerialBluetoothDevice> device;

    AdoptedLink()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return;
        peer = ends[0];
        // Has to come before setConnected(true), as the hook serves the next connection attempt.
        DevicesTestHooks::adoptNextConnection(ends[1]);
        QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), "GPS", 7936);
        info.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
        device
            = std::make_unique<SerialBluetoothDevice>(new SerialBluetoothDeviceOther(info, nullptr), nullptr);
        device->setConnected(true);
    }
    ~AdoptedLink()
    {
        // Destroyed by hand, because members go only after this body and the device would still be
        // there when the peer closes.
        device.reset();
        if (peer >= 0)
            ::close(peer);
        DevicesTestHooks::reset();
    }

    // Every readData value while the writes arrive, until `expected` have come.
    QStringList linesFor(const QList<QByteArray> &writes, int expected)
    {
        QStringList lines;
        auto connection = QObject::connect(
            device.get(), &Device::readDataChanged, [this, &lines] { lines.append(device->readData()); });
        for (const QByteArray &bytes : writes) {
            ::send(peer, bytes.constData(), size_t(bytes.size()), 0);
            // Each write is read on its own before the next one comes.
            QCoreApplication::processEvents();
        }
        if (!QTest::qWaitFor([&] { return lines.size() >= expected; }, 10000))
            qWarning() << "lines missing:" << lines;
        // The lambda refers to the local list, so it must not stay connected after the return.
        QObject::disconnect(connection);
        return lines;
    }
};

} // namespace

class TestSerialBluetooth : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DevicesTestHooks::reset(); }

    void lines_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QStringList>("lines");
        const QByteArray gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
        QTest::newRow("one sentence")
            << QList<QByteArray> { gga } << QStringList { QString::fromLatin1(gga) };
        QTest::newRow("two lines, one write")
            << QList<QByteArray> { "A\r\nB\r\n" } << QStringList { "A\r\n", "B\r\n" };
        QTest::newRow("one line, two writes")
            << QList<QByteArray> { "AB", "C\r\n" } << QStringList { "ABC\r\n" };
        // The size of 6 is given because a plain C string would end at the NUL. Only the two
        // characters before it are expected.
        QTest::newRow("NUL cuts the text")
            << QList<QByteArray> { QByteArray("ab\0cd\n", 6) } << QStringList { "ab" };
        // 2,498 + 2 = 2,500 bytes, expected as pieces of 1,023, 1,023 and 454, the last being 452
        // characters and the line end. The first two are equal, so the change signal has to fire
        // for a repeated value too.
        const QByteArray longLine = QByteArray(2498, 'x') + "\r\n";
        QTest::newRow("2,500 bytes") << QList<QByteArray> { longLine }
                                     << QStringList { QString(1023, 'x'), QString(1023, 'x'),
                                            QString(452, 'x') + "\r\n" };
    }

    void lines()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QStringList, lines);
        AdoptedLink link;
        QVERIFY(link.device->isConnected());
        QCOMPARE(link.linesFor(writes, lines.size()), lines);
    }

    void writesReachThePeer()
    {
        AdoptedLink link;
        link.device->setWriteInBinary(true);
        link.device->setWriteData(QStringLiteral("0102030D0A"));
        QByteArray received;
        char chunk[64];
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // This runs again on each poll. A blocking recv would hold up the event loop that
                // runs between polls, hence MSG_DONTWAIT.
                const ssize_t n = ::recv(link.peer, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n > 0)
                    received.append(chunk, int(n));
                return received.size() >= 5;
            }(),
            10000);
        QCOMPARE(received, QByteArray::fromHex("0102030D0A"));
    }

    // A device that goes takes its socket with it.
    void noDescriptorLeftBehind()
    {
        // A new QDir each time avoids a cached listing, and whatever the listing itself adds
        // counts equally before and after.
        const auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
        const uint before = openDescriptors();
        for (int i = 0; i < 3; ++i) {
            AdoptedLink link;
            QVERIFY(link.device->isConnected());
        }
        QCOMPARE(openDescriptors(), before);
    }

    void peerThatClosesDisconnects()
    {
        AdoptedLink link;
        QVERIFY(link.device->isConnected());
        ::close(link.peer);
        // Keeps the destructor from closing the same number again, which may belong to another
        // file by then.
        link.peer = -1;
        QTRY_VERIFY_WITH_TIMEOUT(!link.device->isConnected(), 10000);
    }
};

QTEST_MAIN(TestSerialBluetooth)
#include "tst_serialbluetooth.moc"
