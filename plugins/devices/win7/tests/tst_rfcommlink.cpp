/*
 * Tests the Bluetooth link without Bluetooth hardware: the Windows test layer hands the link
 * thread one end of a local socketpair, and the test reads and writes the other end as the peer.
 * Covered are line splitting, writing, both ways of ending a link, the failure without a socket,
 * and the JSON form. Signals from the link thread are queued, so lines and errors arrive only
 * while a test waits and events are processed.
 */
#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceWindows.h"
#include "WindowsTesting.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A serial Bluetooth device whose next link runs over a socketpair; the test plays the peer.
struct LinkFixture
{
    // -1 while there is no open peer end; the destructor then closes nothing.
    int peer = -1;
    std::unique_ptr<SerialBluetoothDeviceWindows> device;

    LinkFixture()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            return;
        peer = ends[0];
        // Must come before the device connects, since the link thread takes this end when it asks
        // for its socket.
        PalloraWindows::Testing::connectNextSocketTo(ends[1]);
        device = std::make_unique<SerialBluetoothDeviceWindows>(
            PalloraWindows::Testing::bluetoothDevice(QStringLiteral("GPS"), 0x001122334455, 7936), "GPS",
            nullptr);
    }
    ~LinkFixture()
    {
        // The device goes first: its destructor joins the link thread, which may still be using
        // the socket and the test layer.
        device.reset();
        if (peer >= 0)
            ::close(peer);
        PalloraWindows::Testing::resetWindows();
    }

    bool send(const QByteArray &bytes)
    {
        return ::send(peer, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    }

    // Sends the chunks one by one and returns the lines the device reported, in order. When lines
    // are missing, it warns and returns what it has, so the caller's comparison shows the
    // difference.
    QStringList linesFor(const QList<QByteArray> &chunks, int expected)
    {
        QStringList lines;
        // The device keeps only its latest line, so each one is collected at its own signal.
        auto connection = QObject::connect(
            device.get(), &Device::readDataChanged, [this, &lines] { lines.append(device->readData()); });
        for (const QByteArray &chunk : chunks) {
            send(chunk);
            // Each chunk is one receive: the next goes once this one is cut.
            const int before = lines.size();
            // A chunk that completes no line would use up the two seconds before the next is sent;
            // in these tests each chunk completes at least one.
            if (!QTest::qWaitFor([&] { return lines.size() > before || expected == 0; }, 2000))
                continue;
        }
        if (!QTest::qWaitFor([&] { return lines.size() >= expected; }, 10000))
            qWarning() << "lines missing:" << lines;
        // The connected lambda refers to the local list, so it must not outlive this call.
        QObject::disconnect(connection);
        return lines;
    }
};

} // namespace

class TestRfcommLink : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, also when a failed check has left it early, so no prepared socket
    // reaches the next one.
    void cleanup() { PalloraWindows::Testing::resetWindows(); }

    void linesAreCutAtCrLf_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("lines");
        // "Y" is left over from the first receive and joins "Z" from the second.
        QTest::newRow("line over two receives")
            << QList<QByteArray> { "X\r\nY", "Z\r\n" } << QStringList { "X", "YZ" };
        // Two line ends in a row give two empty lines, which are reported like others.
        QTest::newRow("empty lines") << QList<QByteArray> { "\r\n\r\n" } << QStringList { "", "" };
        QTest::newRow("lone CR and LF stay")
            << QList<QByteArray> { "a\rb\nc\r\n" } << QStringList { "a\rb\nc" };
        // The explicit size 8 is needed because the literal holds a NUL. "B" waits as the
        // unfinished line, "C" and its CR LF are discarded, and "D" completes "BD".
        QTest::newRow("NUL cuts the chunk")
            << QList<QByteArray> { QByteArray("A\r\nB\0C\r\n", 8), "D\r\n" } << QStringList { "A", "BD" };
    }

    void linesAreCutAtCrLf()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, lines);
        LinkFixture link;
        QSignalSpy connected(link.device.get(), &Device::connectedChanged);
        link.device->setConnected(true);
        QVERIFY(link.device->isConnected());
        // connect() emits the change itself, before the link thread has reported anything, so no
        // waiting is needed.
        QCOMPARE(connected.count(), 1);
        QCOMPARE(link.linesFor(chunks, lines.size()), lines);
    }

    void writesReachThePeer()
    {
        LinkFixture link;
        QVERIFY(link.device->connect());
        // The socket is handed over once the link thread has run: wait for the first line.
        QCOMPARE(link.linesFor({ "hello\r\n" }, 1), QStringList { "hello" });
        link.device->setWriteData(QStringLiteral("$PTEST*00\r\n"));
        QCOMPARE(link.device->writeData(), QStringLiteral("$PTEST*00\r\n"));
        link.device->setWriteInBinary(true);
        // Sent as the two bytes CR and LF, which is why the expected stream ends in a second line
        // break.
        link.device->setWriteData(QStringLiteral("0D0A"));
        QByteArray received;
        char chunk[64];
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Does not block, so the check can be repeated; the bytes add up in `received`
                // over the attempts, however the stream is divided.
                const ssize_t n = ::recv(link.peer, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n > 0)
                    received.append(chunk, int(n));
                return received == "$PTEST*00\r\n\r\n";
            }(),
            10000);
    }

    void disconnectWithSilentPeerIsPrompt()
    {
        LinkFixture link;
        QVERIFY(link.device->connect());
        // A received line proves that the thread has its socket and is past connecting; after it
        // the peer stays silent.
        QCOMPARE(link.linesFor({ "first\r\n" }, 1), QStringList { "first" });
        QSignalSpy connected(link.device.get(), &Device::connectedChanged);
        QElapsedTimer timer;
        timer.start();
        link.device->setConnected(false);
        // setConnected(false) waits for the thread, so it returns promptly only if the shutdown
        // wakes the blocked receive.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(!link.device->isConnected());
        QCOMPARE(connected.count(), 1);
        // The link thread has closed and reset its socket, so there is nothing to send on.
        QCOMPARE(link.device->write("x", 1), qint64(-1));
    }

    void peerThatClosesDisconnects()
    {
        LinkFixture link;
        QVERIFY(link.device->connect());
        QCOMPARE(link.linesFor({ "first\r\n" }, 1), QStringList { "first" });
        ::close(link.peer);
        // Keeps the fixture from closing the same descriptor twice.
        link.peer = -1;
        QTRY_VERIFY_WITH_TIMEOUT(!link.device->isConnected(), 10000);
        // A peer that closes is a normal end: the device disconnects but sets no error text.
        QCOMPARE(link.device->error(), QString());
    }

    void withoutBluetoothTheLinkFails()
    {
        // Made without the fixture, so no socket has been prepared and opening one fails.
        SerialBluetoothDeviceWindows device(
            PalloraWindows::Testing::bluetoothDevice(QStringLiteral("GPS"), 42, 0), "GPS", nullptr);
        QSignalSpy errors(&device, &Device::errorChanged);
        device.setConnected(true);
        // Still true here, because the failure is queued and is handled only in the wait below.
        QVERIFY(device.isConnected());
        QVERIFY(errors.wait(10000));
        QVERIFY(!device.isConnected());
        QCOMPARE(device.error(), QStringLiteral("Bluetooth sockets are not available on this system."));
    }

    void jsonForms()
    {
        SerialBluetoothDeviceWindows discovered(
            PalloraWindows::Testing::bluetoothDevice(QStringLiteral("GPS"), 0x001122334455, 7936), "GPS",
            nullptr);
        // 0x001122334455 written as a decimal number.
        QCOMPARE(discovered.address(), QStringLiteral("73588229205"));
        const QJsonObject form = QJsonObject::fromVariantMap(discovered.toJson());
        QCOMPARE(form.value("deviceType").toString(), QStringLiteral("Bluetooth"));
        QCOMPARE(form.value("deviceName").toString(), QStringLiteral("GPS"));
        const QJsonObject address = form.value("address").toObject();
        // Both values have to be JSON numbers, not strings.
        QVERIFY(address.value("sockAddr").isDouble());
        QVERIFY(address.value("classOfDevice").isDouble());
        QCOMPARE(address.value("classOfDevice").toInt(), 7936);

        // Restored from its form, it can be saved again, with the same values.
        SerialBluetoothDeviceWindows restored(form.value("address"), "GPS", nullptr);
        QCOMPARE(restored.address(), discovered.address());
        QCOMPARE(QJsonObject::fromVariantMap(restored.toJson()), form);

        // Missing or odd values give 0.
        SerialBluetoothDeviceWindows bare(QJsonObject { { "sockAddr", "x" } }, "Bare", nullptr);
        QCOMPARE(bare.address(), QStringLiteral("0"));
        QCOMPARE(bare.toJson().value("address").toMap().value("classOfDevice").toUInt(), 0u);
    }

    // The wrapper that the JSON form makes relays the back-end's pairing status.
    void wrapperRelaysPairingStatus()
    {
        std::unique_ptr<SerialBluetoothDevice> device(SerialBluetoothDevice::fromBackEnd(
            new SerialBluetoothDeviceWindows(QJsonObject { { "sockAddr", 5 } }, "GPS", nullptr), nullptr));
        // One change of status on the wrapper must give exactly one signal; the address shows that
        // the value 5 from the form is read through it too.
        QSignalSpy pairing(device.get(), &SerialBluetoothDevice::pairingStatusChanged);
        device->setPairingStatus(Device::PairingStatus::PairingStatusPaired);
        QCOMPARE(pairing.count(), 1);
        QCOMPARE(device->pairingStatus(), Device::PairingStatus::PairingStatusPaired);
        QCOMPARE(device->address(), QStringLiteral("5"));
    }
};

// Also creates the application object, which the queued signals need in order to be delivered.
QTEST_MAIN(TestRfcommLink)
#include "tst_rfcommlink.moc"
