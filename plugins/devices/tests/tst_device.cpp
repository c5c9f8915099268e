/*
 * Tests how Bluetooth devices are built from and turned back into JSON, and how the
 * SerialBluetoothDevice facade behaves with a back-end, without one, and when no link can be made.
 * Device::fromJson is the usual entry: it takes text and returns either a parentless facade or
 * null. The facade forwards state and writes to a SerialBluetoothDeviceOther, which holds the
 * QBluetoothDeviceInfo. Most tests own the result through a unique_ptr, but once a QML engine has
 * loaded the Device singleton the engine owns it, as the last test shows.
 */
#include "Device.h"
#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceOther.h"
#include "TestPaths.h"

#include <QBluetoothLocalDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Bridges the two directions: toJson returns a map while fromJson takes text. Decoding as UTF-8
// matches what QJsonDocument writes, so names outside ASCII survive.
QString jsonText(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// Gives null when the device is not the classic Bluetooth facade, or when its back-end is absent
// or of another class.
SerialBluetoothDeviceOther *backEndOf(Device *device)
{
    auto facade = qobject_cast<SerialBluetoothDevice *>(device);
    return facade ? qobject_cast<SerialBluetoothDeviceOther *>(facade->backEnd()) : nullptr;
}

} // namespace

class TestDevice : public QObject
{
    Q_OBJECT

private slots:
    // A row with made set to true lists the name and address the device must report; the other
    // rows expect a null result.
    void fromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");

        const QString gps = QStringLiteral("GPS");
        const QString address = QStringLiteral("00:11:22:33:44:55");
        QTest::newRow("Bluetooth") << R"({"deviceType":"Bluetooth","deviceName":"GPS",
            "address":{"btAddress":"00:11:22:33:44:55"}})"
                                   << true << gps << address;
        // The type is accepted under its short name and under its full enum key. The classOfDevice
        // 7936 is 0x1F << 8, a major class with no service or minor bits, and it must not disturb
        // the name or address.
        QTest::newRow("full key") << R"({"deviceType":"DeviceTypeBluetooth","deviceName":"GPS",
            "address":{"btAddress":"00:11:22:33:44:55","classOfDevice":7936}})"
                                  << true << gps << address;
        QTest::newRow("address without btAddress: the null address")
            << R"({"deviceType":"Bluetooth","deviceName":"GPS","address":{}})" << true << gps
            << QStringLiteral("00:00:00:00:00:00");
        // The JSON number 42 is converted to the text "42" and not treated as a missing name.
        QTest::newRow("name given as a number") << R"({"deviceType":"Bluetooth","deviceName":42,
            "address":{"btAddress":"00:11:22:33:44:55"}})"
                                                << true << QStringLiteral("42") << address;

        // Name and address stay empty because fromJson returns before comparing them when no
        // device is expected.
        const auto none = [](const char *tag, const char *json) {
            QTest::newRow(tag) << QString::fromUtf8(json) << false << QString() << QString();
        };
        none("serial port", R"({"deviceType":"SerialPort","deviceName":"GPS","address":{"btAddress":"x"}})");
        none("unknown", R"({"deviceType":"Unknown","deviceName":"GPS","address":{"btAddress":"x"}})");
        none("unknown, full key",
            R"({"deviceType":"DeviceTypeUnknown","deviceName":"GPS","address":{"btAddress":"x"}})");
        // Type names are matched with their exact case.
        none("letter case", R"({"deviceType":"bluetooth","deviceName":"GPS","address":{"btAddress":"x"}})");
        none("no such type", R"({"deviceType":"Infrared","deviceName":"GPS","address":{"btAddress":"x"}})");
        // The doubled backslash leaves a JSON escape, which the parser turns into a real NUL
        // inside the string. A comparison that stopped at the NUL would see just "Bluetooth" and
        // wrongly accept it.
        none("type with a NUL inside",
            "{\"deviceType\":\"Bluetooth\\u0000x\",\"deviceName\":\"GPS\",\"address\":{\"btAddress\":\"x\"}"
            "}");
        none("low energy, empty name",
            R"({"deviceType":"BluetoothLE","deviceName":"","address":{"btAddress":"x"}})");
        none("no type", R"({"deviceName":"GPS","address":{"btAddress":"00:11:22:33:44:55"}})");
        none("no address", R"({"deviceType":"Bluetooth","deviceName":"GPS"})");
        none("null address", R"({"deviceType":"Bluetooth","deviceName":"GPS","address":null})");
        none("empty name", R"({"deviceType":"Bluetooth","deviceName":"","address":{"btAddress":"x"}})");
        none("no name", R"({"deviceType":"Bluetooth","address":{"btAddress":"x"}})");
        none("not JSON", "deviceType: Bluetooth");
        // The element inside would make a device on its own; it is refused because the root has to
        // be an object.
        none("JSON array", R"([{"deviceType":"Bluetooth","deviceName":"GPS","address":{}}])");
        none("empty text", "");
    }

    void fromJson()
    {
        QFETCH(QString, json);
        QFETCH(bool, made);
        QFETCH(QString, name);
        QFETCH(QString, address);

        // The caller owns the result: it has no parent, as checked below, so the unique_ptr is
        // what deletes it.
        std::unique_ptr<Device> device(Device::fromJson(json));
        QCOMPARE(bool(device), made);
        if (!made)
            return;
        QCOMPARE(device->deviceType(), Device::DeviceType::DeviceTypeBluetooth);
        QVERIFY(qobject_cast<SerialBluetoothDevice *>(device.get()));
        QVERIFY(!device->parent());
        QCOMPARE(device->name(), name);
        QCOMPARE(device->address(), address);
        QVERIFY(!device->isConnected());
    }

    // The JSON form of a classic Bluetooth device keeps its address and its service, major and minor
    // classes through toJson and fromJson.
    void jsonRoundTrip_data()
    {
        // The class of device packs three fields: service classes from bit 13, major class from
        // bit 8 and minor class from bit 2. The positioning row is 0x08 << 13 = 0x10000. The last
        // row is 0xFFE000 | 0x1F00 | 0xFC = 0xFFFFFC, which fills all three fields and leaves the
        // two lowest bits zero.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<quint32>("classOfDevice");

        QTest::newRow("no classes") << QStringLiteral("GPS") << QStringLiteral("00:11:22:33:44:55") << 0u;
        // Positioning service class, miscellaneous major class.
        QTest::newRow("positioning service")
            << QStringLiteral("Receiver 1") << QStringLiteral("0A:1B:2C:3D:4E:5F") << (0x08u << 13);
        // Every service class, the uncategorised major class and the largest minor class.
        QTest::newRow("all bits") << QStringLiteral("Ünïcode name") << QStringLiteral("FF:FF:FF:FF:FF:FE")
                                  << ((0x7FFu << 13) | (0x1Fu << 8) | (0x3Fu << 2));
    }

    // Goes from device info to map to text to a second device, then compares at three levels: the
    // map's entries, the map of the copy, and the class fields decoded by Qt.
    void jsonRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(quint32, classOfDevice);

        const QBluetoothDeviceInfo info(QBluetoothAddress(address), name, classOfDevice);
        // The facade becomes the parent of the back-end passed to it, so the bare new needs no
        // matching delete.
        SerialBluetoothDevice original(new SerialBluetoothDeviceOther(info, nullptr), nullptr);
        const QVariantMap json = original.toJson();
        // The short type name is written even though the full enum key can be read as well.
        QCOMPARE(json.value(QStringLiteral("deviceType")).toString(), QStringLiteral("Bluetooth"));
        QCOMPARE(json.value(QStringLiteral("deviceName")).toString(), name);
        const QVariantMap addressMap = json.value(QStringLiteral("address")).toMap();
        QCOMPARE(addressMap.value(QStringLiteral("btAddress")).toString(), address);
        QCOMPARE(addressMap.value(QStringLiteral("classOfDevice")).toUInt(), classOfDevice);

        std::unique_ptr<Device> copy(Device::fromJson(jsonText(json)));
        QVERIFY(copy);
        QCOMPARE(copy->name(), name);
        QCOMPARE(copy->address(), address);
        // Comparing whole maps also catches an entry that is added, lost or changed in type on the
        // way.
        QCOMPARE(copy->toJson(), json);
        // backEndOf could return null, but the copy comes from fromJson with the Bluetooth type,
        // so it is a facade with this back-end.
        const QBluetoothDeviceInfo restored = backEndOf(copy.get())->deviceInfo();
        QCOMPARE(restored.serviceClasses(), info.serviceClasses());
        QCOMPARE(restored.majorDeviceClass(), info.majorDeviceClass());
        QCOMPARE(restored.minorDeviceClass(), info.minorDeviceClass());
    }

    void invalidDeviceInfoHasNoJsonForm()
    {
        // A default-constructed QBluetoothDeviceInfo is invalid, and the result is an empty map,
        // not one with blank fields.
        SerialBluetoothDevice device(
            new SerialBluetoothDeviceOther(QBluetoothDeviceInfo(), nullptr), nullptr);
        QVERIFY(device.toJson().isEmpty());
    }

    void facadeWithoutBackEndIsNeutral()
    {
        SerialBluetoothDevice device(nullptr);
        QSignalSpy pairing(&device, &SerialBluetoothDevice::pairingStatusChanged);
        QCOMPARE(device.deviceType(), Device::DeviceType::DeviceTypeBluetooth);
        // With nothing to forward to, the setters must neither crash nor remember the value: the
        // getters below still give their neutral results.
        device.setConnected(true);
        device.setWriteData(QStringLiteral("x"));
        device.setWriteInBinary(true);
        device.setPairingStatus(Device::PairingStatus::PairingStatusPaired);
        QVERIFY(!device.isConnected());
        QVERIFY(!device.writeInBinary());
        QCOMPARE(device.pairingStatus(), Device::PairingStatus::PairingStatusUnknown);
        // Returns -1, the QIODevice convention for a failed write, so a caller can tell it from
        // zero bytes written.
        QCOMPARE(device.write("x", 1), qint64(-1));
        QVERIFY(device.toJson().isEmpty());
        QVERIFY(device.name().isEmpty() && device.address().isEmpty() && device.error().isEmpty());
        QVERIFY(device.readData().isEmpty() && device.writeData().isEmpty());
        QCOMPARE(pairing.count(), 0);
    }

    void writeInBinaryEmitsEveryTime()
    {
        std::unique_ptr<Device> device(Device::fromJson(
            R"({"deviceType":"Bluetooth","deviceName":"GPS","address":{"btAddress":"00:11:22:33:44:55"}})"));
        QVERIFY(device);
        QSignalSpy spy(device.get(), &Device::writeInBinaryChanged);
        // The second call changes nothing but is still announced, so listeners must tolerate
        // repeated signals.
        device->setWriteInBinary(true);
        device->setWriteInBinary(true);
        QCOMPARE(spy.count(), 2);
        QVERIFY(device->writeInBinary());
    }

    // A facade made from a back-end pointer does not relay the back-end's pairing signal; one made
    // from JSON does.
    void pairingStatusSignal_data()
    {
        QTest::addColumn<bool>("fromJson");
        QTest::addColumn<int>("emitted");
        QTest::newRow("from JSON") << true << 1;
        QTest::newRow("from a back-end") << false << 0;
    }

    void pairingStatusSignal()
    {
        QFETCH(bool, fromJson);
        QFETCH(int, emitted);

        std::unique_ptr<SerialBluetoothDevice> device;
        if (fromJson) {
            // This constructor creates its own back-end from the address object, and it is the one
            // that relays the pairing signal.
            device.reset(new SerialBluetoothDevice(
                QJsonObject { { QStringLiteral("btAddress"), QStringLiteral("00:11:22:33:44:55") } },
                QStringLiteral("GPS"), nullptr));
        } else {
            const QBluetoothDeviceInfo info(
                QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), QStringLiteral("GPS"), 0);
            device.reset(new SerialBluetoothDevice(new SerialBluetoothDeviceOther(info, nullptr), nullptr));
        }
        // However it was made, the back-end is a child of the facade and dies with it.
        QCOMPARE(device->backEnd()->parent(), device.get());
        QSignalSpy spy(device.get(), &SerialBluetoothDevice::pairingStatusChanged);
        device->setPairingStatus(Device::PairingStatus::PairingStatusPaired);
        device->setPairingStatus(Device::PairingStatus::PairingStatusPaired);
        QCOMPARE(device->pairingStatus(), Device::PairingStatus::PairingStatusPaired);
        // The status is set twice and each call counts, even with an equal value: 2 * 1 = 2 from
        // JSON and 2 * 0 = 0 from a back-end. The getter reports the new status in both cases, so
        // only the notification differs.
        QCOMPARE(spy.count(), 2 * emitted);
    }

    // Without Bluetooth a connection attempt ends at once: `connected` goes true, then back to
    // false, with the socket's error text.
    void connectingWithoutBluetoothFails()
    {
        // With an adapter present the attempt could take another course, so the expectations hold
        // only on a machine without one.
        if (QBluetoothLocalDevice().isValid())
            QSKIP("This machine has a Bluetooth adapter");
        std::unique_ptr<Device> device(Device::fromJson(
            R"({"deviceType":"Bluetooth","deviceName":"GPS","address":{"btAddress":"00:11:22:33:44:55"}})"));
        QVERIFY(device);
        QSignalSpy connected(device.get(), &Device::connectedChanged);
        QSignalSpy error(device.get(), &Device::errorChanged);
        QList<bool> states;
        // Records the value at the moment of each signal. A spy counts signals but would not show
        // that the state was true in between.
        connect(device.get(), &Device::connectedChanged, this, [&] { states.append(device->isConnected()); });

        device->setProperty("connected", true);
        // The error may arrive after the call returns, so this keeps the event loop running until
        // it does or the time limit passes.
        QTRY_COMPARE(error.count(), 1);
        QCOMPARE(states, (QList<bool> { true, false }));
        QVERIFY(!device->isConnected());
        QVERIFY(!device->error().isEmpty());

        // A new attempt starts afresh and fails the same way.
        device->setConnected(true);
        // The spy was not cleared, so 2 means one further error from this second attempt.
        QTRY_COMPARE(error.count(), 2);
        QVERIFY(!device->isConnected());
    }

    void writingWithoutLinkSendsNothing()
    {
        std::unique_ptr<Device> device(Device::fromJson(
            R"({"deviceType":"Bluetooth","deviceName":"GPS","address":{"btAddress":"00:11:22:33:44:55"}})"));
        QVERIFY(device);
        QSignalSpy spy(device.get(), &Device::writeDataChanged);
        // Has to be registered before the write. QtTest also fails the test if the message never
        // appears, which proves that the text reached the unopened socket.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBluetoothSocket): device not open");
        device->setWriteData(QStringLiteral("$PGRMO,,3*74"));
        // The property keeps the text and announces it although nothing could be sent, so
        // writeDataChanged does not confirm a delivery.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(device->writeData(), QStringLiteral("$PGRMO,,3*74"));
    }

    // Devices that the `Device` singleton's fromJson makes belong to its engine, which keeps them
    // until the engine goes.
    void fromJsonDevicesLiveWithTheSingletonsEngine()
    {
        // Held by pointer so that the test can destroy the engine early and watch what happens to
        // the device.
        auto engine = std::make_unique<QQmlEngine>();
        // The path must be known before setData, which resolves the imports of the document.
        engine->addImportPath(TestPaths::qmlDir());
        QQmlComponent component(engine.get());
        component.setData("import QtQml 2.15\nimport Terrik.Corvala.Devices 1.0\n"
                          "QtObject { property var type: Device.DeviceTypeBluetooth }",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        // A QPointer observes without owning. A unique_ptr, as used in the other tests, would
        // delete an object that the engine deletes too.
        QPointer<Device> device = Device::fromJson(
            R"({"deviceType":"Bluetooth","deviceName":"GPS","address":{"btAddress":"00:11:22:33:44:55"}})");
        QVERIFY(device);
        QCOMPARE(QQmlEngine::objectOwnership(device), QQmlEngine::JavaScriptOwnership);
        // JavaScript ownership allows the collector to delete an object nothing refers to. It does
        // so with a deferred delete, so those events are flushed before the check; without that a
        // device already condemned would still look alive.
        engine->collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(device);

        object.reset();
        // The QPointer turns null when its object is destroyed, so the final check shows that the
        // engine took the device with it.
        engine.reset();
        QVERIFY(!device);
    }
};

// Provides main for the test program; the generated .moc must follow the class, whose Q_OBJECT
// code it defines.
QTEST_MAIN(TestDevice)
#include "tst_device.moc"
