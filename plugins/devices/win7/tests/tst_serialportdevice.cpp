/*
 * Runs SerialPortDevice against pseudo-terminals: the device opens the slave end as its port,
 * while the test plays the peer on the other end. PortFixture joins the two, and its linesFor
 * writes from a second thread while the event loop runs, taking one readData value for each
 * readDataChanged signal. The tests that need no line check the registry by name, the JSON forms
 * and the failures to connect. The others check how input is cut into values, how output leaves,
 * and in which order the connected state and the error change when a connection ends.
 */
#include "LogCapture.h"
#include "PseudoTerminal.h"
#include "SerialPortDevice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <thread>

#include <termios.h>
#include <unistd.h>

namespace {

constexpr auto kQt = SerialPortDevice::PortHandling::QtSerialPort;

// A registry device on the slave end of a fresh pseudo-terminal; each test has its own port name.
struct PortFixture
{
    // Declared before the device so that the slave path exists when the constructor body asks for
    // it. The destructor body deletes the device before this member goes, so the port is never
    // left open on a destroyed terminal.
    PseudoTerminal terminal;
    SerialPortDevice *device = nullptr;

    PortFixture() { device = SerialPortDevice::create(kQt, terminal.slavePath(), 4800, nullptr); }
    ~PortFixture() { delete device; }

    // Every value readData takes while `action` runs and the signals it brings are delivered.
    QStringList linesFor(const QByteArray &bytes, int expected)
    {
        QStringList lines;
        auto connection = QObject::connect(
            device, &Device::readDataChanged, [this, &lines] { lines.append(device->readData()); });
        // The line holds a few kilobytes only: the peer writes while the device reads.
        std::thread peer([this, &bytes] { terminal.write(bytes); });
        if (!QTest::qWaitFor([&] { return lines.size() >= expected; }, 10000))
            qWarning() << "lines missing:" << lines.size();
        // The thread uses the caller's bytes by reference, so it has to end before this method
        // returns. A timeout above does not return early, so the join is always reached.
        peer.join();
        // The lambda holds a reference to the local list; left connected, it would write to a dead
        // object at the next line received.
        QObject::disconnect(connection);
        return lines;
    }
};

// The speed the line is set to, as the terminal reports it.
speed_t lineSpeed(const PseudoTerminal &terminal)
{
    // Terminal settings belong to the terminal and not to a descriptor, so a second descriptor on
    // the slave end sees the speed that the device set through its own.
    const int fd = terminal.openSlave();
    termios settings {};
    tcgetattr(fd, &settings);
    ::close(fd);
    return cfgetospeed(&settings);
}

} // namespace

class TestSerialPortDevice : public QObject
{
    Q_OBJECT

private slots:
    void registryHandsOutOneDevicePerName()
    {
        std::unique_ptr<SerialPortDevice> device(SerialPortDevice::create(kQt, "COM3", 9600, nullptr));
        // The name alone finds the device: the 115200 of this second request is ignored and 9600
        // stays. Both calls give the same object, so just one owner may delete it.
        QCOMPARE(SerialPortDevice::create(kQt, "COM3", 115200, nullptr), device.get());
        QCOMPARE(device->baudRate(), 9600);
        QCOMPARE(device->name(), QStringLiteral("COM3"));
        QCOMPARE(device->address(), device->name());
        QCOMPARE(device->deviceType(), Device::DeviceType::DeviceTypeSerialPort);
        QVERIFY(device->isSupported());
        const QVariantMap expected = QJsonDocument::fromJson(
            R"({"deviceType":"SerialPort","deviceName":"COM3","address":{"deviceComPort":"COM3","deviceBaudRate":9600}})")
                                         .object()
                                         .toVariantMap();
        // Both sides pass through QJsonObject so that JSON values are compared: a baud rate held
        // as an int in one map and as a double in the other still counts as equal.
        QCOMPARE(QJsonObject::fromVariantMap(device->toJson()), QJsonObject::fromVariantMap(expected));
        // The other module's form keeps registries of its own.
        std::unique_ptr<SerialPortDevice> other(
            SerialPortDevice::create(SerialPortDevice::PortHandling::None, "COM3", 9600, nullptr));
        QVERIFY(other.get() != device.get());
        QVERIFY(!other->isSupported());
    }

    void deviceDestroyedByItsParentIsMadeAnew()
    {
        auto parent = std::make_unique<QObject>();
        // QPointer turns null when the object dies, which shows that the parent really deleted the
        // device.
        QPointer<SerialPortDevice> first = SerialPortDevice::create(kQt, "ttyParent", 4800, parent.get());
        parent.reset();
        QVERIFY(!first);
        std::unique_ptr<SerialPortDevice> second(SerialPortDevice::create(kQt, "ttyParent", 9600, nullptr));
        QVERIFY(second);
        // 9600 proves a new object: a device still registered under this name would have kept its
        // 4800, as a later request does not change the rate.
        QCOMPARE(second->baudRate(), 9600);
    }

    void jsonForms_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("baudRate");
        QTest::newRow("no baud rate") << R"({"deviceComPort":"ttyJson1"})"
                                      << "ttyJson1" << 4800;
        // Text is not converted to a number: "9600" gives 0, whereas a missing rate gives the
        // default of 4800.
        QTest::newRow("baud rate as text") << R"({"deviceComPort":"ttyJson2","deviceBaudRate":"9600"})"
                                           << "ttyJson2" << 0;
        QTest::newRow("number") << R"({"deviceComPort":"ttyJson3","deviceBaudRate":38400})"
                                << "ttyJson3" << 38400;
        // The port is more lenient than the rate: the number 7 becomes the name "7".
        QTest::newRow("port as number") << R"({"deviceComPort":7,"deviceBaudRate":1200})"
                                        << "7" << 1200;
    }

    void jsonForms()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(int, baudRate);
        const QJsonValue value = QJsonDocument::fromJson(address.toUtf8()).object();
        std::unique_ptr<SerialPortDevice> device(SerialPortDevice::create(kQt, value, nullptr));
        QCOMPARE(device->name(), name);
        QCOMPARE(device->baudRate(), baudRate);
    }

    void qmlMadeDeviceHasNoSource()
    {
        LogCapture log;
        // Built directly and not through create(), so it has no port name. It therefore has
        // nothing to describe as JSON and nothing to open.
        SerialPortDevice device(kQt, nullptr);
        QVERIFY(device.toJson().isEmpty());
        QSignalSpy errors(&device, &Device::errorChanged);
        QSignalSpy connected(&device, &Device::connectedChanged);
        device.setConnected(true);
        QCOMPARE(device.error(), QStringLiteral("No source device"));
        QCOMPARE(errors.count(), 1);
        // A failed attempt must not announce a change of state, since the device was never
        // connected.
        QCOMPARE(connected.count(), 0);
        QVERIFY(log.contains(QStringLiteral("SerialPortDevice: no QIODevice data source")));
        QCOMPARE(device.write("x", 1), qint64(-1));
    }

    void missingPortGivesAccessError()
    {
        std::unique_ptr<SerialPortDevice> device(
            SerialPortDevice::create(kQt, "/dev/no-such-tty-here", 4800, nullptr));
        QSignalSpy errors(device.get(), &Device::errorChanged);
        QSignalSpy connected(device.get(), &Device::connectedChanged);
        // setConnected() returns nothing, so the failure shows only in the state, the error text
        // and the single errorChanged signal.
        device->setConnected(true);
        QVERIFY(!device->isConnected());
        QCOMPARE(device->error(), QStringLiteral("AccessError"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(connected.count(), 0);
    }

    void secondHolderGivesAccessError()
    {
        PortFixture port;
        // The holder keeps the port open until the test ends, so connect() meets a port that
        // exists but is taken. The error text is the same as for a missing port.
        QSerialPort holder(port.terminal.slavePath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        QSignalSpy errors(port.device, &Device::errorChanged);
        QSignalSpy connected(port.device, &Device::connectedChanged);
        QVERIFY(!port.device->connect());
        QCOMPARE(port.device->error(), QStringLiteral("AccessError"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(connected.count(), 0);
    }

    void linesArriveOneSignalEach()
    {
        PortFixture port;
        // Sent before connecting: never handed out.
        QVERIFY(port.terminal.write("$OLD,1*00\r\n"));
        QSignalSpy connected(port.device, &Device::connectedChanged);
        port.device->setConnected(true);
        QVERIFY(port.device->isConnected());
        QCOMPARE(connected.count(), 1);
        // Connecting again changes nothing.
        QVERIFY(port.device->connect());
        QCOMPARE(connected.count(), 1);

        const QByteArray gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
        // Each value keeps its line end, here \r\n, so a reader gets the bytes exactly as sent.
        QCOMPARE(port.linesFor(gga, 1), QStringList { QString::fromLatin1(gga) });
        QCOMPARE(port.linesFor("A\r\nB\r\nC\r\n", 3), (QStringList { "A\r\n", "B\r\n", "C\r\n" }));

        // 1998 characters and \r\n make 2000 bytes. A value holds at most 1023, so the line comes
        // as 1023 and then 977, and just the second piece carries the line end.
        const QByteArray longLine = QByteArray(1998, 'x') + "\r\n";
        const QStringList pieces = port.linesFor(longLine, 2);
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces.at(0).size(), 1023);
        QCOMPARE(pieces.at(1).size(), 977);
        QCOMPARE((pieces.at(0) + pieces.at(1)).toLatin1(), longLine);
    }

    // A 100 KB line comes in pieces of at most 1,023 bytes, nothing lost, the line after it whole.
    void hugeLine()
    {
        PortFixture port;
        QVERIFY(port.device->connect());
        const QByteArray line = QByteArray(100 * 1024, 'y') + "\n";
        // Division rounded up: the line has 102401 bytes, and (102401 + 1022) / 1023 gives 101
        // pieces, the last one short. One more value is expected for the line that follows.
        const int pieces = (line.size() + 1022) / 1023;
        const QStringList values = port.linesFor(line + "next\n", pieces + 1);
        QCOMPARE(values.size(), pieces + 1);
        QString joined;
        for (int i = 0; i < pieces; ++i) {
            QVERIFY(values.at(i).size() <= 1023);
            joined += values.at(i);
        }
        QCOMPARE(joined.toLatin1(), line);
        QCOMPARE(values.last(), QStringLiteral("next\n"));
    }

    // A peer that never ends its line: the port is closed past 1 MiB waiting for the end, what came is
    // dropped and the error names the bound, as a TCP socket does; a connection made again reads anew.
    // A line that ends within the bound comes whole, in its pieces.
    void lineWithoutEndIsBounded_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("ended");
        constexpr int bound = int(SerialPortDevice::kMaximumLineLength);
        // The size includes the line end, since the last byte is replaced by \n. A line of exactly
        // 1048576 bytes is still accepted; the next row has no end and goes 4096 bytes further.
        QTest::newRow("ended at the bound") << bound << true;
        QTest::newRow("no end past the bound") << bound + 4096 << false;
    }

    void lineWithoutEndIsBounded()
    {
        QFETCH(int, size);
        QFETCH(bool, ended);
        PortFixture port;
        QVERIFY(port.device->connect());
        // The two connections are made after connect(), so the signal of the first connection is
        // not recorded and the list shows only what the long line causes.
        QStringList order;
        connect(port.device, &Device::connectedChanged, this, [&order] { order << "connected"; });
        connect(port.device, &Device::errorChanged, this, [&order] { order << "error"; });
        QByteArray line(size, 'z');
        if (ended)
            line.back() = '\n';
        int pieces = 0;
        qint64 received = 0;
        connect(port.device, &Device::readDataChanged, this, [&] {
            ++pieces;
            received += port.device->readData().size();
        });
        // The line holds a few kilobytes: the peer writes while the device reads. What is left when the
        // port closes fits in the line.
        std::thread peer([&port, &line] { port.terminal.write(line); });
        if (ended)
            QTRY_COMPARE_WITH_TIMEOUT(received, qint64(size), 30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!port.device->isConnected(), 30000);
        peer.join();
        if (ended) {
            // 1048576 bytes give 1026 pieces: 1025 full ones cover 1048575 bytes, and the last
            // holds the line end alone.
            QCOMPARE(pieces, (size + 1022) / 1023);
            QVERIFY(port.device->isConnected());
            QVERIFY(order.isEmpty());
            return;
        }
        // Nothing is handed out before the line end arrives, so a line that is given up leaves no
        // partial values behind.
        QCOMPARE(pieces, 0);
        QCOMPARE(port.device->error(),
            QStringLiteral("Line longer than 1048576 bytes without a line end: connection closed"));
        // The state changes before the error is announced, so a handler of errorChanged already
        // finds the device disconnected.
        QCOMPARE(order, (QStringList { "connected", "error" }));
        QVERIFY(port.device->connect());
        // Exactly this one value must come: a leftover of the dropped line would appear in front
        // of "fresh".
        QCOMPARE(port.linesFor("fresh\n", 1), QStringList { "fresh\n" });
    }

    void writesReachThePeer_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QByteArray>("expected");
        // In binary mode the text is read as hexadecimal digits, so "0D0A" goes out as the two
        // bytes 13 and 10. In text mode its four characters go out as they are.
        QTest::newRow("hexadecimal") << true << QByteArray("\r\n");
        QTest::newRow("text") << false << QByteArray("0D0A");
    }

    void writesReachThePeer()
    {
        QFETCH(bool, binary);
        QFETCH(QByteArray, expected);
        PortFixture port;
        QVERIFY(port.device->connect());
        port.device->setWriteInBinary(binary);
        QSignalSpy written(port.device, &Device::writeDataChanged);
        port.device->setWriteData(QStringLiteral("0D0A"));
        QCOMPARE(written.count(), 1);
        // The property keeps the text as it was set, whatever bytes are sent for it.
        QCOMPARE(port.device->writeData(), QStringLiteral("0D0A"));
        // The port writes from the event loop.
        QByteArray received;
        // The macro evaluates this expression on each try and again for the final comparison, so
        // it must append: output that arrives in parts adds up, and an empty read at the end
        // changes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(received += port.terminal.readAvailable(), expected, 10000);
    }

    void disconnectClosesAndNewBaudRateAppliesNextTime()
    {
        PortFixture port;
        QSignalSpy connected(port.device, &Device::connectedChanged);
        // Disconnecting a device that is not connected must stay silent.
        port.device->setConnected(false);
        QCOMPARE(connected.count(), 0);
        QVERIFY(port.device->connect());
        QCOMPARE(lineSpeed(port.terminal), speed_t(B4800));
        port.device->setBaudRate(9600);
        // The new rate is only stored; an open line keeps its speed until the device is connected
        // again.
        QCOMPARE(lineSpeed(port.terminal), speed_t(B4800));
        port.device->setConnected(false);
        QVERIFY(!port.device->isConnected());
        // One signal for connecting and one for disconnecting; the change of baud rate adds none.
        QCOMPARE(connected.count(), 2);
        // The line is free again: another holder can take it.
        {
            QSerialPort other(port.terminal.slavePath());
            QVERIFY(other.open(QIODevice::ReadWrite));
        }
        QVERIFY(port.device->connect());
        QCOMPARE(lineSpeed(port.terminal), speed_t(B9600));
        QVERIFY(port.linesFor("again\n", 1) == QStringList { "again\n" });
    }

    // A port opened on its own and then connected hands out each line once.
    void openedThenConnectedWiresOnce()
    {
        PortFixture port;
        QVERIFY(port.device->openSourceDevice());
        QVERIFY(port.device->connect());
        int lineSignals = 0;
        connect(port.device, &Device::readDataChanged, this, [&lineSignals] { ++lineSignals; });
        QVERIFY(port.linesFor("one\n", 1) == QStringList { "one\n" });
        // Delivers anything still queued, so that a second signal for the same line would be
        // counted before the check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(lineSignals, 1);
        // Two opens want two closes.
        port.device->close();
        QVERIFY(port.device->isConnected());
        port.device->close();
        QTRY_VERIFY(!port.device->isConnected());
    }

    void peerThatGoesAwayDisconnects()
    {
        PortFixture port;
        QVERIFY(port.device->connect());
        QStringList order;
        connect(port.device, &Device::connectedChanged, this, [&order] { order << "connected"; });
        connect(port.device, &Device::errorChanged, this, [&order] { order << "error"; });
        // Closing the master end hangs up the line, much as a pulled adapter would, without the
        // device being asked to disconnect.
        port.terminal.closeMaster();
        QTRY_VERIFY_WITH_TIMEOUT(!port.device->isConnected(), 10000);
        QCOMPARE(port.device->error(), QStringLiteral("SerialPortError: 8"));
        QCOMPARE(order, (QStringList { "connected", "error" }));
        // The port is closed: no error storm follows. A storm would come from the port's notifier on every
        // pass of the event loop: two passes go by (a zero timer that starts another) before looking.
        QSignalSpy errors(port.device, &Device::errorChanged);
        bool passed = false;
        QTimer::singleShot(
            0, this, [this, &passed] { QTimer::singleShot(0, this, [&passed] { passed = true; }); });
        QVERIFY(QTest::qWaitFor([&passed] { return passed; }, 10000));
        QCOMPARE(errors.count(), 0);
    }
};

// The class with Q_OBJECT stands in a .cpp, so its generated code has to be included here, after
// the class; without it the test does not link.
QTEST_MAIN(TestSerialPortDevice)
#include "tst_serialportdevice.moc"
