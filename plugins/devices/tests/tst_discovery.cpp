/*
 * Runs the discovery agent against device lists planted through DevicesTestHooks and checks what
 * it announces, lists, filters and sorts. A test plants its devices, builds an agent in a QML
 * engine, then lets firstPass() or nextPass() spin the event loop until a pass has completed and
 * its queued arrivals are delivered; after that the list model can be read directly. The hooks and
 * the sort comparator are process-wide, so init() and cleanup() put them back around each test.
 * The agent has to be started before nextPass() is called, and has to be destroyed before the
 * engine that made it.
 */
#include "BluetoothLEDevice.h"
#include "DeviceDiscoveryAgent.h"
#include "DeviceDiscoveryAgentInterface.h"
#include "DeviceDiscoveryAgentOther.h"
#include "DeviceDiscoveryAgentWorker.h"
#include "DeviceListModel.h"
#include "DevicesTestHooks.h"
#include "LogCapture.h"
#include "PseudoTerminal.h"
#include "PtyDevice.h"
#include "TestPaths.h"

#include <QAbstractItemModelTester>
#include <QBluetoothLocalDevice>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The index becomes the last byte of the address in two hex digits: 9 gives 00:11:22:33:44:09 and
// 10 gives 00:11:22:33:44:0a. It has to stay within 0 to 255, or the text is no longer an address.
QBluetoothDeviceInfo classicDevice(const QString &name, int index = 1)
{
    QBluetoothDeviceInfo info(
        QBluetoothAddress(QStringLiteral("00:11:22:33:44:%1").arg(index, 2, 16, QLatin1Char('0'))), name, 0);
    // The kind of device to build follows from this setting: passes() shows that a device marked
    // as unknown is announced as null and not listed.
    info.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    return info;
}

// The position in the list is the address index, so two equal names still get different addresses.
// With GPS, Logger, GPS the two GPS entries end in 00 and 02, which lets passes() show that the
// name is the key.
QList<QBluetoothDeviceInfo> classicDevices(const QStringList &names)
{
    QList<QBluetoothDeviceInfo> devices;
    for (int i = 0; i < names.size(); ++i)
        devices.append(classicDevice(names.at(i), i));
    return devices;
}

// Gives the names in row order, so comparing the result checks both the content and the sorting.
// It goes through data() and NameRole, the road a QML view takes.
QStringList namesOf(const DeviceListModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->data(model->index(row, 0), DeviceListModel::NameRole).toString());
    return names;
}

// A default-constructed local device stands for the machine's default adapter and is invalid when
// there is none.
bool hasBluetoothAdapter()
{
    return QBluetoothLocalDevice().isValid();
}

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so an engine serves a
// single run. The agents are locals of the test functions and are therefore gone when cleanup()
// drops the engine.
class TestDiscovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> m_engine;

    // An agent declared in QML (so that it has an engine for its callbacks), with the given
    // property lines, pacing its passes every `interval` milliseconds.
    std::unique_ptr<DeviceDiscoveryAgent> createAgent(
        const QByteArray &lines = QByteArray(), int interval = 50)
    {
        // The lines are QML source pasted into the object, so a test can give a filter or a
        // comparator as a JavaScript function. The engine has to outlive the agent, since those
        // functions belong to it.
        QQmlComponent component(m_engine.get());
        component.setData(
            "import QtQml 2.15\nimport Terrik.Corvala.Devices 1.0\nDeviceDiscoveryAgent {\n" + lines + "\n}",
            QUrl(QStringLiteral("file:///agent.qml")));
        // The caller owns what create() returns. A QML mistake in the lines gives null, and then
        // the component's errors are printed so that the failing QVERIFY(agent) can be understood.
        std::unique_ptr<DeviceDiscoveryAgent> agent(qobject_cast<DeviceDiscoveryAgent *>(component.create()));
        if (!agent) {
            qWarning() << component.errors();
            return nullptr;
        }
        // Set while the agent is still idle, so that the first wait between passes already uses it
        // instead of the default of 1000 ms.
        agent->backEnd()->worker()->setRefreshInterval(interval);
        return agent;
    }

    // Starts the agent and waits for its first pass and the arrivals it queued.
    static bool firstPass(DeviceDiscoveryAgent *agent)
    {
        // The spy has to exist before start(), or a completion could be missed. The 10 seconds are
        // an upper limit; wait() returns as soon as the signal comes.
        QSignalSpy completed(agent, &DeviceDiscoveryAgent::discoverDevicesCompleted);
        agent->start();
        if (!completed.wait(10000))
            return false;
        // wait() ends on the completion signal, while arrivals of that pass may still lie in the
        // event queue. They are delivered here, so that the caller sees a filled model.
        QCoreApplication::sendPostedEvents();
        return true;
    }

    // Like firstPass() but without a start: the agent must be running already, or this waits out
    // the 10 seconds and returns false. Completions from before the call do not count.
    static bool nextPass(DeviceDiscoveryAgent *agent)
    {
        QSignalSpy completed(agent, &DeviceDiscoveryAgent::discoverDevicesCompleted);
        if (!completed.wait(10000))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

private slots:
    // The import path lets the engine find the Terrik.Corvala.Devices module, without which
    // createAgent() returns null.
    void init()
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(TestPaths::qmlDir());
        DevicesTestHooks::reset();
    }

    void cleanup()
    {
        // The comparator is process-wide: leave none behind.
        DeviceDiscoveryAgent agent;
        // newAgent() shows that a fresh agent reports an undefined comparator. Passing false first
        // makes the following call with undefined a real change of value.
        agent.setSortCompare(QJSValue(false));
        agent.setSortCompare(QJSValue());
        // The engine goes after the comparator has been replaced, since a comparator written in
        // QML is a function of this engine.
        m_engine.reset();
        DevicesTestHooks::reset();
    }

    // Pins the defaults of an agent that was not started. Rows outside the list, here 0 and -1 of
    // an empty one, give null, and stopping an idle agent emits nothing.
    void newAgent()
    {
        DeviceDiscoveryAgent agent;
        QCOMPARE(agent.refreshInterval(), 1000);
        QVERIFY(!agent.isRunning());
        QVERIFY(agent.properties().isEmpty());
        QVERIFY(agent.deviceFilter().isUndefined());
        QVERIFY(agent.sortCompare().isUndefined());
        QVERIFY(agent.error().isEmpty());
        QVERIFY(agent.devices());
        QCOMPARE(agent.devices()->rowCount(), 0);
        QCOMPARE(agent.devices()->get(0), nullptr);
        QCOMPARE(agent.devices()->get(-1), nullptr);
        QSignalSpy running(&agent, &DeviceDiscoveryAgent::runningChanged);
        agent.stop();
        QCOMPARE(running.count(), 0);
    }

    // Follows propertiesChanged through the setters: a new value emits, the same value again does
    // not, and neither does a missing key that gets an invalid value.
    void properties()
    {
        DeviceDiscoveryAgent agent;
        QSignalSpy spy(&agent, &DeviceDiscoveryAgent::propertiesChanged);
        agent.setPropertyValue(QStringLiteral("k"), 1);
        QCOMPARE(spy.count(), 1);
        agent.setPropertyValue(QStringLiteral("k"), 1);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!agent.propertyValue(QStringLiteral("missing")).isValid());
        QCOMPARE(agent.propertyValue(QStringLiteral("k")), QVariant(1));

        // A missing key is inserted even when the value it gets is empty.
        agent.setPropertyValue(QStringLiteral("empty"), QVariant());
        QCOMPARE(spy.count(), 1);
        QVERIFY(agent.properties().contains(QStringLiteral("empty")));

        // Replacing the whole map emits even though the new map equals the old one, which takes
        // the count from 1 to 2.
        agent.setProperties(agent.properties());
        QCOMPARE(spy.count(), 2);

        agent.setPropertyValue(QStringLiteral("text"), QStringLiteral("x"));
        // The second argument is the fallback, used both for a missing key and for a value that
        // does not convert: "x" is no number, so 7 comes back, while the stored 1 wins over it.
        QCOMPARE(agent.propertyValueInt(QStringLiteral("k"), 7), 1);
        QCOMPARE(agent.propertyValueInt(QStringLiteral("text"), 7), 7);
        QCOMPARE(agent.propertyValueInt(QStringLiteral("missing"), 7), 7);
        QCOMPARE(agent.propertyValueBool(QStringLiteral("k"), false), true);
        QCOMPARE(agent.propertyValueBool(QStringLiteral("missing"), true), true);
    }

    // Can run only where no adapter exists, since it uses the real lookup. The error leaves the
    // agent running; it takes stop() to end that.
    void withoutAdapter()
    {
        if (hasBluetoothAdapter())
            QSKIP("This machine has a Bluetooth adapter");
        DeviceDiscoveryAgent agent;
        QSignalSpy error(&agent, &DeviceDiscoveryAgent::errorChanged);
        QSignalSpy running(&agent, &DeviceDiscoveryAgent::runningChanged);
        QSignalSpy discovered(&agent, &DeviceDiscoveryAgent::deviceDiscovered);
        agent.start();
        // The second start on a running agent does nothing, so runningChanged stays at 1 here and
        // reaches 2 only with stop().
        agent.start();
        QCOMPARE(running.count(), 1);
        QVERIFY(agent.isRunning());
        // wait() needs an emission that comes after this call, so the test also relies on the
        // error arriving through the event loop and not within start().
        QVERIFY(error.wait(10000));
        QCOMPARE(agent.error(), QStringLiteral("Bluetooth unavailable or powered off"));
        agent.stop();
        QVERIFY(!agent.isRunning());
        QCOMPARE(running.count(), 2);
        QCOMPARE(discovered.count(), 0);
    }

    // Low Energy and dual-mode devices become Low Energy devices, whose signal strength follows the
    // latest report.
    void lowEnergyDevices()
    {
        // The addresses end in 07 and 08. One device is Low Energy alone, the other also has the
        // base-rate flag, and both must come out as BluetoothLEDevice.
        QBluetoothDeviceInfo tag = classicDevice(QStringLiteral("Tag"), 7);
        tag.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        tag.setRssi(-70);
        QBluetoothDeviceInfo dual = classicDevice(QStringLiteral("Dual"), 8);
        dual.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration
            | QBluetoothDeviceInfo::BaseRateCoreConfiguration);
        DevicesTestHooks::setDiscoveredDevices({ tag, dual });
        auto agent = createAgent();
        QVERIFY(agent);
        QVERIFY(firstPass(agent.get()));
        DeviceListModel *model = agent->devices();
        QCOMPARE(model->rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            QVERIFY(qobject_cast<BluetoothLEDevice *>(model->get(row)));
        // Found by name, so the test does not depend on the order of the two rows.
        auto lowEnergy = qobject_cast<BluetoothLEDevice *>(model->get(namesOf(model).indexOf("Tag")));
        QCOMPARE(lowEnergy->rssi(), -70);

        QSignalSpy rssi(lowEnergy, &BluetoothLEDevice::rssiChanged);
        // Name and address stay the same, so the next pass must update the object already listed.
        // The pointer taken above therefore stays usable, and the row count stays at 2.
        tag.setRssi(-40);
        DevicesTestHooks::setDiscoveredDevices({ tag, dual });
        QVERIFY(nextPass(agent.get()));
        // Passes follow each other every 50 ms, so more than one may have reported by now; at
        // least one change is all that can be asked.
        QVERIFY(rssi.count() >= 1);
        QCOMPARE(lowEnergy->rssi(), -40);
        QCOMPARE(model->rowCount(), 2);
    }

    void scanErrorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("powered off")
            << int(QBluetoothDeviceDiscoveryAgent::PoweredOffError)
            << "The Bluetooth adaptor is powered off, power it on before doing discovery";
        QTest::newRow("input/output") << int(QBluetoothDeviceDiscoveryAgent::InputOutputError)
                                      << "Writing or reading from the device resulted in an error";
        QTest::newRow("other") << int(QBluetoothDeviceDiscoveryAgent::UnknownError)
                               << "An unknown error has occurred";
    }

    // Calls the back end's error handler directly, so neither a scan nor an adapter is needed. The
    // text must be set and announced exactly once.
    void scanErrorTexts()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        DeviceDiscoveryAgentOther backEnd;
        QSignalSpy changed(&backEnd, &DeviceDiscoveryAgentInterface::errorChanged);
        backEnd.onDeviceScanError(QBluetoothDeviceDiscoveryAgent::Error(error));
        QCOMPARE(backEnd.error(), text);
        QCOMPARE(changed.count(), 1);
    }

    // A stopped agent starts again at once, with its worker back in a running thread.
    void restartAtOnce()
    {
        // A pass completes even when nothing is found, which is all this test needs to see.
        DevicesTestHooks::setDiscoveredDevices({});
        auto agent = createAgent();
        QVERIFY(agent);
        QVERIFY(firstPass(agent.get()));
        agent->stop();
        agent->start();
        // One completion would show that the worker ran again; the second shows that it keeps
        // pacing its passes after the restart.
        QVERIFY(nextPass(agent.get()));
        QVERIFY(nextPass(agent.get()));
    }

    // Neither a stop that comes before the worker's loop begins nor a running wait holds up
    // destruction: the wait ends when the thread is asked to quit.
    void destructionIsPrompt_data()
    {
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("running, waiting") << false;
        QTest::newRow("stopped right after starting") << true;
    }

    void destructionIsPrompt()
    {
        QFETCH(bool, stopFirst);
        DevicesTestHooks::setDiscoveredDevices({});
        // 3,600,000 ms, so the wait between two passes cannot run out by itself while the test is
        // measuring.
        const int hour = 60 * 60 * 1000;
        auto agent = createAgent(QByteArray(), hour);
        QVERIFY(agent);
        if (stopFirst) {
            // No event loop runs between the two calls, so the stop can reach the worker before
            // its loop has begun.
            agent->start();
            agent->stop();
        } else {
            // After a completed pass the worker has the hour-long wait ahead of it, and
            // destruction has to break into that.
            QVERIFY(firstPass(agent.get()));
        }
        QElapsedTimer timer;
        timer.start();
        agent.reset();
        // One minute is generous for a slow machine, yet far below the hour: a destructor that sat
        // out the interval would fail here. The elapsed time is printed on failure.
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    }

    // Each device is announced once, keyed by name; a finished inquiry drops the devices it did not
    // see again, and a device without a kind the module builds is announced as null and not listed.
    void passes()
    {
        QBluetoothDeviceInfo unknownKind = classicDevice(QStringLiteral("Tag"), 9);
        unknownKind.setCoreConfigurations(QBluetoothDeviceInfo::UnknownCoreConfiguration);
        // Four reports: GPS at 00, Logger at 01, GPS again at 02 and the unknown Tag at 09. The
        // second GPS is swallowed, which leaves three announcements, the last of them null.
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS", "Logger", "GPS" }) << unknownKind);
        auto agent = createAgent();
        QVERIFY(agent);
        QSignalSpy discovered(agent.get(), &DeviceDiscoveryAgent::deviceDiscovered);
        QVERIFY(firstPass(agent.get()));
        QCOMPARE(discovered.count(), 3);
        QCOMPARE(discovered.at(2).at(0).value<Device *>(), nullptr);
        DeviceListModel *model = agent->devices();
        QCOMPARE(namesOf(model), (QStringList { "GPS", "Logger" }));

        Device *gps = model->get(0);
        QCOMPARE(gps->deviceType(), Device::DeviceType::DeviceTypeBluetooth);
        // Read by property name because the model hands out plain Device pointers.
        QCOMPARE(gps->property("pairingStatus").value<Device::PairingStatus>(),
            Device::PairingStatus::PairingStatusUnpaired);
        // Ending in 00, this is the address of the first GPS: the later report with the same name
        // did not replace it.
        QCOMPARE(model->data(model->index(0, 0), DeviceListModel::AddressRole).toString(),
            QStringLiteral("00:11:22:33:44:00"));
        QCOMPARE(model->data(model->index(0, 0), DeviceListModel::DeviceTypeRole), QVariant(0));
        QCOMPARE(model->data(model->index(0, 0), DeviceListModel::ConnectedRole), QVariant(false));

        // Logger is missing from this inquiry and leaves the list. GPS is seen again and keeps its
        // row without a new announcement, so the count stays at 3.
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS" }));
        QVERIFY(nextPass(agent.get()));
        QCOMPARE(namesOf(model), QStringList { "GPS" });
        QCOMPARE(discovered.count(), 3);

        // Back again later: a new device.
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS", "Logger" }));
        QVERIFY(nextPass(agent.get()));
        // Logger was forgotten when it dropped out, so its return is announced: 3 becomes 4, with
        // GPS still silent.
        QCOMPARE(discovered.count(), 4);
        QCOMPARE(namesOf(model), (QStringList { "GPS", "Logger" }));

        // A new start forgets every device.
        agent->stop();
        // GPS and Logger are both announced anew after the restart, which takes the count from 4
        // to 6.
        QVERIFY(firstPass(agent.get()));
        QCOMPARE(discovered.count(), 6);
    }

    // The rows pin how a filter's result is judged, which is not JavaScript truthiness: {} is
    // truthy there but rejects the device here. A throwing filter and one that returns nothing
    // reject as well.
    void filter_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<bool>("listed");

        QTest::newRow("0") << QByteArray("function(device) { return 0 }") << false;
        QTest::newRow("empty text") << QByteArray("function(device) { return \"\" }") << false;
        QTest::newRow("null") << QByteArray("function(device) { return null }") << false;
        QTest::newRow("nothing") << QByteArray("function(device) { }") << false;
        QTest::newRow("object") << QByteArray("function(device) { return {} }") << false;
        QTest::newRow("false") << QByteArray("function(device) { return false }") << false;
        QTest::newRow("throws") << QByteArray("function(device) { throw new Error(\"no\") }") << false;
        QTest::newRow("2") << QByteArray("function(device) { return 2 }") << true;
        QTest::newRow("text 1") << QByteArray("function(device) { return \"1\" }") << true;
        QTest::newRow("true") << QByteArray("function(device) { return true }") << true;
        QTest::newRow("by name") << QByteArray("function(device) { return device.name === \"GPS\" }") << true;
        // A value that is no function is taken as the verdict itself, so true lists the device and
        // null rejects it.
        QTest::newRow("not a function: true") << QByteArray("true") << true;
        QTest::newRow("not a function: null") << QByteArray("null") << false;
    }

    void filter()
    {
        QFETCH(QByteArray, filter);
        QFETCH(bool, listed);

        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS" }));
        auto agent = createAgent("deviceFilter: " + filter);
        QVERIFY(agent);
        QSignalSpy discovered(agent.get(), &DeviceDiscoveryAgent::deviceDiscovered);
        QVERIFY(firstPass(agent.get()));
        // The filter decides about the list alone: a rejected device is still announced once.
        QCOMPARE(discovered.count(), 1);
        QCOMPARE(agent->devices()->rowCount(), listed ? 1 : 0);
    }

    // Handing a device to the filter must not let the collector take it from the list.
    void filteredDevicesAreNotCollected()
    {
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS", "Logger" }));
        auto agent = createAgent("deviceFilter: function(device) { return true }\n"
                                 "sortCompare: function(a, b) { return a.name < b.name }");
        QVERIFY(agent);
        QVERIFY(firstPass(agent.get()));
        // The filter and the comparator have both been handed the devices, so the engine has
        // wrappers for them. A forced collection would destroy those the engine believes it owns.
        m_engine->collectGarbage();
        // Deletions put off with deleteLater() are carried out now, so that a device taken by the
        // collector would be missing before the names are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(namesOf(agent->devices()), (QStringList { "GPS", "Logger" }));
    }

    void sortCompareIsShared()
    {
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "B", "C", "A" }));
        auto listing = createAgent();
        QVERIFY(listing);
        QVERIFY(firstPass(listing.get()));
        // Without a comparator the rows keep the order of arrival.
        QCOMPARE(namesOf(listing->devices()), (QStringList { "B", "C", "A" }));
        listing->stop();

        // This agent is not started; creating it is enough to set the comparator for the other one
        // as well.
        auto sorting = createAgent("sortCompare: function(a, b) { return a.name > b.name }");
        QVERIFY(sorting);
        // The restart lists the devices anew under the shared comparator. A true result puts the
        // first argument ahead, so "greater than" gives C, B, A.
        QVERIFY(firstPass(listing.get()));
        QCOMPARE(namesOf(listing->devices()), (QStringList { "C", "B", "A" }));
    }

    // A comparator that is no order at all, or no comparator, never takes the sort outside the list.
    void untrustedComparator_data()
    {
        QTest::addColumn<QByteArray>("compare");
        QTest::newRow("random") << QByteArray("function(a, b) { return Math.random() < 0.5 }");
        QTest::newRow("always true") << QByteArray("function(a, b) { return true }");
        // localeCompare() gives a negative or a positive number for different names. Both are
        // truthy, so taken as a yes or no each of two names would come before the other.
        QTest::newRow("numbers") << QByteArray("function(a, b) { return a.name.localeCompare(b.name) }");
        QTest::newRow("throws") << QByteArray("function(a, b) { throw new Error(\"no\") }");
        QTest::newRow("not a function") << QByteArray("true");
    }

    void untrustedComparator()
    {
        QFETCH(QByteArray, compare);

        QStringList names;
        for (int i = 0; i < 40; ++i)
            names.append(QStringLiteral("Device %1").arg(i));
        DevicesTestHooks::setDiscoveredDevices(classicDevices(names));
        auto agent = createAgent("sortCompare: " + compare);
        QVERIFY(agent);
        QVERIFY(firstPass(agent.get()));
        // Both lists are sorted before the comparison, so the order the model ended up with does
        // not matter: what counts is that all 40 names are there, none lost or doubled.
        QStringList listed = namesOf(agent->devices());
        listed.sort();
        names.sort();
        QCOMPARE(listed, names);
    }

    void removeByTypeFromQml()
    {
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS", "Logger" }));
        auto agent = createAgent();
        QVERIFY(agent);
        QVERIFY(firstPass(agent.get()));
        PseudoTerminal terminal;
        PtyDevice line(terminal);
        // The pseudo-terminal device comes from no scan, so the back end's signal is emitted by
        // hand to take it the usual way into the model. It gives the list a second device type.
        emit agent->backEnd()->deviceDiscovered(&line);
        QCoreApplication::sendPostedEvents();
        DeviceListModel *model = agent->devices();
        QCOMPARE(namesOf(model), (QStringList { "GPS", "Logger", "pty" }));

        QQmlComponent component(m_engine.get());
        // Removing from QML checks that the enum value is reachable by name in the module and that
        // the number it passes picks removal by type, not by name.
        component.setData(
            "import QtQml 2.15\nimport Terrik.Corvala.Devices 1.0\n"
            "QtObject { function removeBluetooth(model) { model.remove(Device.DeviceTypeBluetooth) } }",
            QUrl());
        std::unique_ptr<QObject> script(component.create());
        QVERIFY2(script, qPrintable(component.errorString()));
        QSignalSpy count(model, &DeviceListModel::countChanged);
        // Untyped parameters of a QML function are QVariants, so the model has to be wrapped as a
        // QObject pointer for the call to match.
        QMetaObject::invokeMethod(
            script.get(), "removeBluetooth", Q_ARG(QVariant, QVariant::fromValue<QObject *>(model)));
        QCOMPARE(namesOf(model), QStringList { "pty" });
        // Two rows went, but the count change is announced once for the whole removal.
        QCOMPARE(count.count(), 1);

        model->remove(QStringLiteral("pty"));
        QCOMPARE(model->rowCount(), 0);
    }

    void staleIndex()
    {
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "GPS", "Logger" }));
        auto agent = createAgent();
        QVERIFY(agent);
        QVERIFY(firstPass(agent.get()));
        DeviceListModel *model = agent->devices();
        // A plain QModelIndex is not updated when the model changes. After clear() it still says
        // row 1 of a list with no rows.
        const QModelIndex last = model->index(1, 0);
        model->clear();
        // Has to be registered before data() is called. It also makes the warning mandatory: Qt
        // Test fails the test if the message does not appear.
        QTest::ignoreMessage(QtWarningMsg, "DeviceListModel: Index out of bound");
        QVERIFY(!model->data(last, DeviceListModel::NameRole).isValid());
    }

    void modelTester()
    {
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "B", "A", "C" }));
        auto agent = createAgent("sortCompare: function(a, b) { return a.name < b.name }");
        QVERIFY(agent);
        // Attached before the start, so that the tester follows the insertions and removals as
        // they happen and reports a broken model contract as a test failure.
        QAbstractItemModelTester tester(
            agent->devices(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(firstPass(agent.get()));
        QCOMPARE(namesOf(agent->devices()), (QStringList { "A", "B", "C" }));
        // Takes away the first two rows and keeps the last, so the removals have to work while the
        // rows behind them move up.
        DevicesTestHooks::setDiscoveredDevices(classicDevices({ "C" }));
        QVERIFY(nextPass(agent.get()));
        QCOMPARE(namesOf(agent->devices()), QStringList { "C" });
        const QHash<int, QByteArray> roles = agent->devices()->roleNames();
        // Role numbers count on from Qt::UserRole, which is 256. QML uses the names, C++ callers
        // the numbers, so both are pinned.
        QCOMPARE(roles.value(257), QByteArray("address"));
        QCOMPARE(roles.value(258), QByteArray("name"));
        QCOMPARE(roles.value(259), QByteArray("deviceType"));
        QCOMPARE(roles.value(260), QByteArray("connected"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
