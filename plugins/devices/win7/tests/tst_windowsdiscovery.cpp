/*
 * Drives DeviceDiscoveryAgentWin7 with scripted serial ports and Bluetooth inquiries instead of
 * real hardware. The scripts are shared by the whole process, so init empties them before each
 * test and cleanup resets them after it. A test starts the agent, changes the scripts while it
 * keeps scanning, and follows the outcome through the agent's signals and its DeviceListModel.
 * Results arrive through the event loop, so the checks wait for them or poll.
 */
#include "DeviceDiscoveryAgentWin7.h"
#include "DeviceListModel.h"
#include "DevicesTestHooks.h"
#include "LogCapture.h"
#include "PseudoTerminal.h"
#include "SerialBluetoothDevice.h"
#include "SerialPortDevice.h"
#include "WindowsTesting.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Short, so that many scans fit into the ten seconds the longer waits allow.
constexpr int kRefreshMs = 50;

std::unique_ptr<DeviceDiscoveryAgentWin7> newAgent()
{
    // Returned without being started, so that a test can attach its spies first and miss no
    // signal.
    auto agent = std::make_unique<DeviceDiscoveryAgentWin7>();
    agent->setRefreshInterval(kRefreshMs);
    return agent;
}

// The listed devices' names.
QStringList listedNames(DeviceListModel *model)
{
    // Names are gathered in row order, so comparing the result with a list also checks the order
    // of the rows.
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row), DeviceListModel::NameRole).toString();
    return names;
}

} // namespace

class TestWindowsDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // No Bluetooth device unless a test scripts some; serial ports only as a test lists them.
        PalloraWindows::Testing::setBluetoothDevices({});
        DevicesTestHooks::setSerialPorts({});
    }

    void cleanup()
    {
        // Runs after a failed test too, so a script left by one test cannot reach the next.
        PalloraWindows::Testing::resetWindows();
        DevicesTestHooks::reset();
    }

    void serialPortsComeAndGo()
    {
        PseudoTerminal first;
        PseudoTerminal second;
        const QString firstPath = first.slavePath();
        const QString secondPath = second.slavePath();
        auto agent = newAgent();
        DeviceListModel *model = agent->devices();
        // Watches the model for the whole test and fails it if the signals for inserted and
        // removed rows do not match the contents.
        QAbstractItemModelTester tester(model);
        QSignalSpy discovered(agent.get(), &DeviceDiscoveryAgent::deviceDiscovered);
        DevicesTestHooks::setSerialPorts({ firstPath });
        agent->start();

        QVERIFY(discovered.wait(10000));
        auto device = qobject_cast<SerialPortDevice *>(discovered.first().first().value<Device *>());
        QVERIFY(device);
        QCOMPARE(device->name(), firstPath);
        // The device has to belong to the thread that uses it, wherever the scan itself runs.
        QCOMPARE(device->thread(), QThread::currentThread());
        QCOMPARE(device->baudRate(), 4800);
        QTRY_COMPARE(listedNames(model), QStringList { firstPath });

        // Another port appears, the first one goes.
        DevicesTestHooks::setSerialPorts({ secondPath });
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(model), QStringList { secondPath }, 10000);
        // Back: the same object.
        DevicesTestHooks::setSerialPorts({ firstPath, secondPath });
        // The count goes 1 for the first port, 2 for the second and 3 for the first one's return.
        // The second port stays listed throughout and is not announced again.
        QTRY_COMPARE_WITH_TIMEOUT(discovered.count(), 3, 10000);
        QCOMPARE(discovered.last().first().value<Device *>(), device);
        QTRY_COMPARE(model->rowCount(), 2);

        // A scan that finds no port at all changes nothing.
        LogCapture log;
        DevicesTestHooks::setSerialPorts({});
        // Waits for two such messages so that at least one empty scan is over before the list is
        // checked; the posted events are then delivered in case a change to the list is still
        // queued.
        QTRY_VERIFY_WITH_TIMEOUT(
            log.matching(QStringLiteral("DevicesPlugin: No serial ports found")).size() >= 2, 10000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(model->rowCount(), 2);

        agent->stop();
        // Stopping takes effect through the event loop, so the state is polled and not read at
        // once.
        QTRY_VERIFY(!agent->isRunning());
    }

    void startTwiceRunsOneLoop()
    {
        auto agent = newAgent();
        QSignalSpy running(agent.get(), &DeviceDiscoveryAgent::runningChanged);
        QSignalSpy completed(agent.get(), &DeviceDiscoveryAgent::discoverDevicesCompleted);
        // With this code an inquiry fails but the discovery still completes, which gives the test
        // a completion to wait for without listing a device.
        PalloraWindows::Testing::setBluetoothSearchError(50);
        agent->start();
        agent->start();
        QTRY_VERIFY(agent->isRunning());
        QVERIFY(completed.wait(10000));
        // Two starts in a row give one change of state; the stop makes it 2 and the next start 3.
        QCOMPARE(running.count(), 1);
        agent->stop();
        QTRY_COMPARE(running.count(), 2);
        // Stopping and starting again empties the list and rediscovers.
        agent->start();
        QTRY_COMPARE(running.count(), 3);
    }

    void searchErrors_data()
    {
        QTest::addColumn<unsigned>("code");
        // Tells whether a failed inquiry still counts as a completed discovery. An error is
        // reported in every row, but finding no paired device does not complete.
        QTest::addColumn<bool>("completes");
        QTest::newRow("no paired device") << 259u << false;
        QTest::newRow("no radio") << 50u << true;
        QTest::newRow("unknown code") << 1234u << true;
    }

    void searchErrors()
    {
        QFETCH(unsigned, code);
        QFETCH(bool, completes);
        PalloraWindows::Testing::setBluetoothSearchError(code);
        auto agent = newAgent();
        QSignalSpy errors(agent.get(), &DeviceDiscoveryAgent::errorChanged);
        QSignalSpy completed(agent.get(), &DeviceDiscoveryAgent::discoverDevicesCompleted);
        agent->start();
        // Each inquiry reports its error; a completion would come between two of them.
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 2, 10000);
        QVERIFY(!agent->error().isEmpty());
        QCOMPARE(completed.count() > 0, completes);
        agent->stop();
    }

    void pairedDevicesByName()
    {
        using PalloraWindows::Testing::bluetoothDevice;
        // Two devices share a name but not an address. The list keeps one entry per name, so three
        // scripted devices give two rows, and the first "GPS", with address 1, is the one kept.
        PalloraWindows::Testing::setBluetoothDevices({ bluetoothDevice("GPS", 1, 7936),
            bluetoothDevice("GPS", 2, 7936), bluetoothDevice("Log", 3, 0) });
        auto agent = newAgent();
        DeviceListModel *model = agent->devices();
        QSignalSpy completed(agent.get(), &DeviceDiscoveryAgent::discoverDevicesCompleted);
        agent->start();
        QVERIFY(completed.wait(10000));
        QTRY_COMPARE(model->rowCount(), 2);
        auto gps = qobject_cast<SerialBluetoothDevice *>(model->get(0));
        QVERIFY(gps);
        QCOMPARE(gps->name(), QStringLiteral("GPS"));
        QCOMPARE(gps->address(), QStringLiteral("1"));
        QCOMPARE(gps->pairingStatus(), Device::PairingStatus::PairingStatusPaired);
        QCOMPARE(gps->thread(), QThread::currentThread());

        // A connected device that a later inquiry misses is disconnected and leaves the list; no paired
        // device at all changes nothing.
        auto logger = qobject_cast<SerialBluetoothDevice *>(model->get(1));
        // The socket pair stands for the Bluetooth link: the device gets one end and the test
        // holds the other.
        int ends[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        PalloraWindows::Testing::connectNextSocketTo(ends[1]);
        logger->setConnected(true);
        QVERIFY(logger->isConnected());
        // The test's end of the pair stays open until the device has disconnected, so the
        // disconnection comes from the discovery and not from a peer that hung up.
        PalloraWindows::Testing::setBluetoothDevices({ bluetoothDevice("GPS", 1, 7936) });
        QTRY_COMPARE_WITH_TIMEOUT(listedNames(model), QStringList { "GPS" }, 10000);
        QTRY_VERIFY(!logger->isConnected());
        ::close(ends[0]);
        QSignalSpy errors(agent.get(), &DeviceDiscoveryAgent::errorChanged);
        PalloraWindows::Testing::setBluetoothDevices({});
        // An inquiry that began before may still complete; every later one fails.
        QVERIFY(errors.wait(10000));
        const int before = completed.count();
        // One error has already been seen, so reaching three means that further inquiries failed
        // after the count was taken, and none of them may have completed.
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 3, 10000);
        QCOMPARE(completed.count(), before);
        QCOMPARE(listedNames(model), QStringList { "GPS" });
        agent->stop();
    }

    // A start soon after a stop, while the last inquiry still blocks, gets inquiries again once it ends.
    void restartWhileAnInquiryBlocks()
    {
        PalloraWindows::Testing::setBluetoothSearchError(50);
        PalloraWindows::Testing::setBluetoothSearchTime(300);
        auto agent = newAgent();
        agent->start();
        // Makes sure that the first inquiry has begun, as the stop and the start must fall while
        // it blocks.
        QTRY_COMPARE(PalloraWindows::Testing::bluetoothSearchCount(), 1);
        agent->stop();
        agent->start();
        // A count of 3 needs two inquiries after the blocked one, so the restart was neither lost
        // nor limited to a single pass.
        QTRY_VERIFY_WITH_TIMEOUT(PalloraWindows::Testing::bluetoothSearchCount() >= 3, 10000);
        agent->stop();
    }
};

QTEST_MAIN(TestWindowsDiscovery)
#include "tst_windowsdiscovery.moc"
