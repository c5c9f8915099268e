/*
 * Imports the Devices QML module into fresh QML engines and checks what comes back. One test
 * follows the two singletons from one engine to the next, others try to create types by name and
 * compare the error or the class, and the rest compare logging category names and message texts
 * with fixed strings. The data-driven tests come in pairs: a _data function fills a table, and Qt
 * Test runs its partner once per row. Test functions do not share an engine, but they run in one
 * process and so share the plugin's static state.
 */
#include "DevicesLogging.h"
#include "DevicesMessages.h"
#include "LogCapture.h"
#include "TestPaths.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

namespace {

// The caller owns the engine and has to keep it alive longer than the objects created in it. The
// tests therefore declare the engine first, as locals are destroyed in reverse order.
std::unique_ptr<QQmlEngine> newEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(TestPaths::qmlDir());
    return engine;
}

// The singletons an engine hands out, read from QML.
std::unique_ptr<QObject> readSingletons(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    // Reading Device and Devices in the bindings is what makes the engine ask for the singletons.
    // The var properties hand the objects to C++, and `same` is true only if two reads of each
    // name yield the same object.
    component.setData("import QtQml 2.15\nimport Terrik.Corvala.Devices 1.0\n"
                      "QtObject { property var device: Device; property var devices: Devices;"
                      " property bool same: Device === Device && Devices === Devices }",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    // create() returns null when the text does not compile or the import fails. The errors are
    // logged here, so the caller only has to check the pointer.
    if (!object)
        qWarning() << component.errors();
    return object;
}

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    // A later engine gets live singletons once the engine that owned them is gone.
    void singletonsOutliveTheirFirstEngine()
    {
        LogCapture log;
        auto first = newEngine();
        auto object = readSingletons(*first);
        QVERIFY(object);
        QVERIFY(object->property("same").toBool());
        // QPointer turns null when its object is deleted, so the test can see the deletion later
        // without touching a dead object.
        QPointer<QObject> device = object->property("device").value<QObject *>();
        QPointer<QObject> devices = object->property("devices").value<QObject *>();
        QVERIFY(device && devices);
        QCOMPARE(device->parent(), first.get());
        QCOMPARE(devices->metaObject()->className(), "DevicesSingleton");
        // QObject(0x0) is how qDebug prints a null QObject pointer. Finding it after the
        // provider's signature shows that no singleton was alive when the provider was called. The
        // signature has the form that Q_FUNC_INFO takes under GCC and Clang.
        QVERIFY(log.contains(QStringLiteral(
            "static QObject* DevicesPlugin::deviceSingletonProvider(QQmlEngine*, QJSEngine*) QObject(0x0)")));
        QVERIFY(log.contains(QStringLiteral(
            "static QObject* DevicesPlugin::singletonProvider(QQmlEngine*, QJSEngine*) QObject(0x0)")));

        // The QML object goes before its engine. Deleting the engine then deletes its children,
        // which turns the guarded pointers null.
        object.reset();
        first.reset();
        QVERIFY(!device && !devices);

        auto second = newEngine();
        auto again = readSingletons(*second);
        QVERIFY(again);
        QObject *newDevice = again->property("device").value<QObject *>();
        QVERIFY(newDevice);
        // The parent proves that this object was made for the second engine and is not a leftover
        // of the first.
        QCOMPARE(newDevice->parent(), second.get());
        QCOMPARE(newDevice->property("deviceType").toInt(), -1);
        QVERIFY(again->property("devices").value<QObject *>());
    }

    void notCreatable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // Row tag and type are the same string, so a failure names its type. For SerialDevice the
        // expected message is "The Terrik type SerialDevice is not creatable".
        for (const char *type : { "SerialDevice", "SerialBluetoothDevice", "DeviceListModel" })
            QTest::newRow(type) << type << QStringLiteral("The Terrik type %1 is not creatable").arg(type);
        // The singleton registered last under the same name hides its uncreatable twin.
        QTest::newRow("Devices") << "Devices"
                                 << "Element is not creatable.";
        QTest::newRow("Device") << "Device"
                                << "Element is not creatable.";
    }

    void notCreatable()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);

        auto engine = newEngine();
        QQmlComponent component(engine.get());
        component.setData(("import Terrik.Corvala.Devices 1.0\n" + type + " {}").toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        // An unregistered type would fail to create as well, so a null object alone proves little
        // and the message has to match too. contains() is used because errorString() adds the
        // position to the message.
        QVERIFY2(component.errorString().contains(message), qPrintable(component.errorString()));
    }

    void creatable_data()
    {
        QTest::addColumn<QString>("type");
        for (const char *type : { "DeviceDiscoveryAgent", "DataSource", "NmeaSource" })
            QTest::newRow(type) << type;
    }

    void creatable()
    {
        QFETCH(QString, type);
        auto engine = newEngine();
        QQmlComponent component(engine.get());
        component.setData(("import Terrik.Corvala.Devices 1.0\n" + type + " {}").toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The QML name has to be the C++ class name as well, so a subclass registered under the
        // common name would fail here.
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), type);
    }

    void loggingCategories_data()
    {
        // The names are read while the table is built, so loggingCategories only compares two
        // strings. Logging rules select categories by name, and a renamed category would no longer
        // match an existing rule.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("devices") << QString::fromLatin1(DEVICES().categoryName()) << "Terrik.Corvala.Devices";
        QTest::newRow("serial port") << QString::fromLatin1(DEVICES_SERIALPORT().categoryName())
                                     << "Terrik.Corvala.Devices.SerialPort";
        QTest::newRow("serial Bluetooth") << QString::fromLatin1(DEVICES_SERIALBLUETOOTH().categoryName())
                                          << "Terrik.Corvala.Devices.SerialBluetooth";
        QTest::newRow("discovery") << QString::fromLatin1(DEVICES_DISCOVERYAGENT().categoryName())
                                   << "Terrik.Corvala.Devices.DiscoveryAgent";
        QTest::newRow("NMEA source") << QString::fromLatin1(DEVICES_NMEASOURCE().categoryName())
                                     << "Terrik.Corvala.Devices.NmeaSource";
        QTest::newRow("data source") << QString::fromLatin1(DEVICES_DATASOURCE().categoryName())
                                     << "Terrik.Corvala.Devices.DataSource";
        QTest::newRow("device list") << QString::fromLatin1(DEVICES_DEVICELISTMODEL().categoryName())
                                     << "Terrik.Corvala.Devices.DeviceListModel";
        QTest::newRow("beacons") << QString::fromLatin1(DEVICES_BEACONDISCOVERYAGENT().categoryName())
                                 << "Terrik.Corvala.Devices.BeaconDiscoveryAgent";
    }

    void loggingCategories()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(name, expected);
    }

    // The module's texts are the sources of its catalogues: a text that differs goes untranslated.
    void messages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        using namespace DevicesMessages;
        QTest::newRow("ANDROID_NO_ERROR") << ANDROID_NO_ERROR << "No Error";
        QTest::newRow("ANDROID_PERMISSION_NOT_ENABLED")
            << ANDROID_PERMISSION_NOT_ENABLED << "Coarse/Fine location permission is not enabled";
        QTest::newRow("ANDROID_BLUETOOTH_NOT_AVAILABLE")
            << ANDROID_BLUETOOTH_NOT_AVAILABLE << "Bluetooth not available";
        QTest::newRow("ANDROID_BLUETOOTH_NOT_ACTIVATED")
            << ANDROID_BLUETOOTH_NOT_ACTIVATED << "Bluetooth is turned off";
        // The leading space counts: the comparison is exact, so a trimmed constant would fail.
        QTest::newRow("IOS_INVALID_UUID") << IOS_INVALID_UUID << " is not a valid UUID.";
        QTest::newRow("IOS_CANNOT_START_REGION_MONITORING")
            << IOS_CANNOT_START_REGION_MONITORING << "Cannot start region monitoring";
        QTest::newRow("IOS_CANNOT_STOP_REGION_MONITORING")
            << IOS_CANNOT_STOP_REGION_MONITORING << "Cannot stop region monitoring";
        QTest::newRow("IOS_CANNOT_START_REGION_RANGING")
            << IOS_CANNOT_START_REGION_RANGING << "Cannot start region ranging";
        QTest::newRow("IOS_CANNOT_STOP_REGION_RANGING")
            << IOS_CANNOT_STOP_REGION_RANGING << "Cannot stop region ranging";
        QTest::newRow("IOS_UNSUPPORTED_MAJOR_MINOR_COMBINATION")
            << IOS_UNSUPPORTED_MAJOR_MINOR_COMBINATION
            << "Unsupported combination of major and minor parameters";
        QTest::newRow("IOS_ACCESSORY_SESSION_FAILED")
            << IOS_ACCESSORY_SESSION_FAILED << "Creating session failed";
        QTest::newRow("BEACON_UNSUPPORTED_PLATFORM")
            << BEACON_UNSUPPORTED_PLATFORM
            << "This platform is currently unsupported for beacon monitoring and ranging";
        QTest::newRow("LOWENERGY_CONTROLLER_DISCONNECTED")
            << LOWENERGY_CONTROLLER_DISCONNECTED << "LowEnergy controller disconnected";
        QTest::newRow("BLUETOOTH_UNAVAILABLE")
            << BLUETOOTH_UNAVAILABLE << "Bluetooth unavailable or powered off";
        QTest::newRow("DEVICE_DISCOVERY_IN_PROGRESS")
            << DEVICE_DISCOVERY_IN_PROGRESS
            << "Device discovery is currently running. Please try after it completes";
        QTest::newRow("BLUETOOTH_POWERED_OFF")
            << BLUETOOTH_POWERED_OFF
            << "The Bluetooth adaptor is powered off, power it on before doing discovery";
        QTest::newRow("DEVICE_IO_ERROR")
            << DEVICE_IO_ERROR << "Writing or reading from the device resulted in an error";
        QTest::newRow("DEVICE_UNKNOWN_ERROR") << DEVICE_UNKNOWN_ERROR << "An unknown error has occurred";
        QTest::newRow("UNSUPPORTED_PLATFORM") << UNSUPPORTED_PLATFORM << "Unsupported platform";
    }

    void messages()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(message, text);
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
