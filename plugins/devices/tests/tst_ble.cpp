/*
 * Tests the Bluetooth Low Energy wrappers and list models on real Qt service objects, without a
 * radio. LocalService builds two services; wrappers write into them, and the peer is imitated by
 * emitting the service's own signals. The wrappers react to those at once, so the checks follow
 * directly, whereas a device's errors and its list of services may need the event loop.
 * LocalService is declared first in the cases that use it, so that it outlives the wrappers on it.
 */
#include "BluetoothLECharacteristic.h"
#include "BluetoothLEDescriptor.h"
#include "BluetoothLEDevice.h"
#include "BluetoothLEService.h"
#include "CharacteristicListModel.h"
#include "DescriptorListModel.h"
#include "LogCapture.h"
#include "ServiceListModel.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLowEnergyCharacteristicData>
#include <QLowEnergyController>
#include <QLowEnergyDescriptorData>
#include <QLowEnergyServiceData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// QBluetoothUuid sets these 16-bit numbers into the Bluetooth base UUID: 0x2A19 becomes
// {00002a19-0000-1000-8000-00805f9b34fb}.
const QBluetoothUuid kLevel(quint16(0x2A19));
const QBluetoothUuid kControl(quint16(0x2A39));
const QBluetoothUuid kAlert(quint16(0x2A06));
const QBluetoothUuid kCccd(QBluetoothUuid::ClientCharacteristicConfiguration);
const QBluetoothUuid kUserDescription(QBluetoothUuid::CharacteristicUserDescription);

QLowEnergyCharacteristicData characteristicData(const QBluetoothUuid &uuid,
    QLowEnergyCharacteristic::PropertyTypes properties, const QByteArray &value,
    const QList<QLowEnergyDescriptorData> &descriptors = {})
{
    QLowEnergyCharacteristicData data;
    data.setUuid(uuid);
    data.setProperties(properties);
    data.setValue(value);
    data.setDescriptors(descriptors);
    return data;
}

// A real local service: what the wrappers write changes its values, which the test reads back as the
// peer would; the peer's side (notifications, reads, details discovered) is the service's own signals.
struct LocalService
{
    // Owns both services, which get it as their parent, so the two plain pointers below are valid
    // only as long as this object.
    std::unique_ptr<QLowEnergyController> controller { QLowEnergyController::createPeripheral() };
    QLowEnergyService *service = nullptr;
    QLowEnergyService *other = nullptr;

    LocalService()
    {
        QLowEnergyServiceData data;
        data.setType(QLowEnergyServiceData::ServiceTypePrimary);
        data.setUuid(QBluetoothUuid(QBluetoothUuid::BatteryService));
        // The two characteristics differ on purpose. The level can notify but not indicate, takes
        // only writes without response and has a configuration descriptor; the control takes
        // writes with response and has no descriptors. The cases on notifications and writes rest
        // on these differences.
        data.setCharacteristics({
            characteristicData(kLevel,
                QLowEnergyCharacteristic::Read | QLowEnergyCharacteristic::Notify
                    | QLowEnergyCharacteristic::WriteNoResponse,
                QByteArray(1, 100),
                { QLowEnergyDescriptorData(kCccd, QByteArray(2, 0)),
                    QLowEnergyDescriptorData(kUserDescription, "level") }),
            characteristicData(
                kControl, QLowEnergyCharacteristic::Read | QLowEnergyCharacteristic::Write, "ctl"),
        });
        service = controller->addService(data, controller.get());

        // A second service, whose characteristic is foreign to the first. It serves to test an
        // entry that is not listed yet, and a list of two services.
        QLowEnergyServiceData otherData;
        otherData.setType(QLowEnergyServiceData::ServiceTypePrimary);
        otherData.setUuid(QBluetoothUuid(QBluetoothUuid::ImmediateAlert));
        otherData.setCharacteristics(
            { characteristicData(kAlert, QLowEnergyCharacteristic::WriteNoResponse, QByteArray(1, 0)) });
        other = controller->addService(otherData, controller.get());
    }

    QLowEnergyCharacteristic characteristic(const QBluetoothUuid &uuid) const
    {
        // Looked up at each call, so the value is the service's present one, including what a
        // wrapper has just written.
        return service->characteristic(uuid);
    }
    QByteArray cccd() const { return characteristic(kLevel).descriptor(kCccd).value(); }
};

} // namespace

class TestBle : public QObject
{
    Q_OBJECT

private slots:
    void localServiceWorks()
    {
        LocalService local;
        // The other cases use this pointer unchecked, so a platform where the service cannot be
        // made shows up here first.
        QVERIFY(local.service);
        QCOMPARE(local.service->state(), QLowEnergyService::LocalService);
    }

    void characteristicProperties()
    {
        LocalService local;
        BluetoothLECharacteristic level(local.characteristic(kLevel), local.service, nullptr);
        // The names are expected in alphabetical order, not in the order of the flags, where Read
        // comes before Notify.
        QCOMPARE(level.properties(), (QStringList { "Notify", "Read", "WriteNoResponse" }));
        QCOMPARE(level.uuid(), QStringLiteral("{00002a19-0000-1000-8000-00805f9b34fb}"));
        QVERIFY(level.isValid());
        QCOMPARE(level.name(), QStringLiteral("Battery Level"));
    }

    void notificationsThroughTheConfigurationDescriptor()
    {
        LocalService local;
        BluetoothLECharacteristic level(local.characteristic(kLevel), local.service, nullptr);
        QSignalSpy notify(&level, &BluetoothLECharacteristic::enableNotifyChanged);
        level.setEnableNotify(true);
        // The descriptor is a 16-bit number with the low byte first: bit 0 turns on notifications,
        // bit 1 indications. Notifications alone are therefore the bytes 01 00.
        QCOMPARE(local.cccd(), QByteArray::fromHex("0100"));
        QVERIFY(level.enableNotify());
        level.setEnableNotify(true);
        // The second call with the same value emits too, so the count is 2 here and 3 after
        // switching off.
        QCOMPARE(notify.count(), 2);
        level.setEnableNotify(false);
        QCOMPARE(local.cccd(), QByteArray::fromHex("0000"));
        QCOMPARE(notify.count(), 3);

        // No Indicate: nothing written, yet the request is kept.
        QSignalSpy indicate(&level, &BluetoothLECharacteristic::enableIndicateChanged);
        level.setEnableIndicate(true);
        QCOMPARE(local.cccd(), QByteArray::fromHex("0000"));
        QVERIFY(level.enableIndicate());
        QCOMPARE(indicate.count(), 1);

        // No configuration descriptor: nothing changes.
        BluetoothLECharacteristic control(local.characteristic(kControl), local.service, nullptr);
        QSignalSpy controlNotify(&control, &BluetoothLECharacteristic::enableNotifyChanged);
        control.setEnableNotify(true);
        // Unlike the indication request above, this one is not remembered, and there is no signal
        // either.
        QVERIFY(!control.enableNotify());
        QCOMPARE(controlNotify.count(), 0);
    }

    void writesNeedTheWriteProperty()
    {
        LocalService local;
        BluetoothLECharacteristic control(local.characteristic(kControl), local.service, nullptr);
        control.write(QStringLiteral("AB"));
        QCOMPARE(local.characteristic(kControl).value(), QByteArray("AB"));
        BluetoothLECharacteristic level(local.characteristic(kLevel), local.service, nullptr);
        // WriteNoResponse does not count as the Write property here, so the value stays the single
        // byte 100.
        level.write(QStringLiteral("AB"));
        QCOMPARE(local.characteristic(kLevel).value(), QByteArray(1, 100));
    }

    void changesReachTheMatchingWrapperOnly()
    {
        LocalService local;
        BluetoothLECharacteristic level(local.characteristic(kLevel), local.service, nullptr);
        BluetoothLECharacteristic control(local.characteristic(kControl), local.service, nullptr);
        QSignalSpy levelValue(&level, &BluetoothLECharacteristic::valueChanged);
        QSignalSpy controlValue(&control, &BluetoothLECharacteristic::valueChanged);
        // Both wrappers listen to the same service, so each has to compare the reported
        // characteristic with its own before it takes the value.
        emit local.service->characteristicChanged(local.characteristic(kLevel), QByteArray(1, 42));
        QCOMPARE(levelValue.count(), 1);
        QCOMPARE(level.value().toByteArray(), QByteArray(1, 42));
        QCOMPARE(controlValue.count(), 0);
        // A wrapper has no value until a change is reported to it, even though the service already
        // holds "ctl".
        QVERIFY(!control.value().isValid());
    }

    void detailsDiscovered()
    {
        LocalService local;
        BluetoothLEService service(local.service, nullptr);
        QCOMPARE(service.name(), QStringLiteral("Battery Service"));
        QCOMPARE(service.uuid(), QBluetoothUuid(QBluetoothUuid::BatteryService).toString());
        CharacteristicListModel *characteristics = service.characteristics();
        // Checks the model's consistency at each change for as long as it lives, so it also covers
        // the insertion and the rebuilding further down.
        QAbstractItemModelTester tester(characteristics);
        QSignalSpy state(&service, &BluetoothLEService::serviceStateChanged);
        // The local service does not itself enter this state, so the wrapper has to go by the
        // signal's argument.
        emit local.service->stateChanged(QLowEnergyService::ServiceDiscovered);
        QCOMPARE(state.count(), 1);
        QCOMPARE(service.serviceState(), BluetoothLEService::ServiceState::DetailsDiscovered);

        QCOMPARE(characteristics->rowCount(), 2);
        // A plain index, read again after later changes. That works because an update leaves the
        // row in place; once the list is built anew the index must not be used.
        const QModelIndex first = characteristics->index(0);
        QCOMPARE(first.data(CharacteristicListModel::UuidRole).toString(), QBluetoothUuid(kLevel).toString());
        QCOMPARE(first.data(CharacteristicListModel::ValueRole).toByteArray(), QByteArray(1, 100));
        QCOMPARE(characteristics->index(1).data(CharacteristicListModel::ValueRole).toByteArray(),
            QByteArray("ctl"));
        QCOMPARE(first.data(CharacteristicListModel::PropertiesRole).toStringList(),
            (QStringList { "Notify", "Read", "WriteNoResponse" }));

        BluetoothLECharacteristic *level = characteristics->get(0);
        QVERIFY(level);
        // The lookup by UUID ignores case.
        QCOMPARE(characteristics->getByUuid(level->uuid().toUpper()), level);
        // Two rows end at index 1, so index 2 gives null.
        QVERIFY(!characteristics->get(2));

        DescriptorListModel *descriptors = level->descriptors();
        QAbstractItemModelTester descriptorTester(descriptors);
        QCOMPARE(descriptors->rowCount(), 2);
        BluetoothLEDescriptor *cccd = descriptors->getByUuid(QBluetoothUuid(kCccd).toString().toUpper());
        QVERIFY(cccd);
        // 10498 is 0x2902, the assigned number of the client characteristic configuration
        // descriptor.
        QCOMPARE(cccd->type().toInt(), 10498);
        // Case does not matter to the lookup, but the braces do: without them nothing is found.
        QVERIFY(!descriptors->getByUuid(QBluetoothUuid(kCccd).toString().remove('{').remove('}')));
        QCOMPARE(
            descriptors->index(1).data(DescriptorListModel::ValueRole).toByteArray(), QByteArray("level"));
        // A characteristic without descriptors has an empty list, not a null one.
        QCOMPARE(characteristics->get(1)->descriptors()->rowCount(), 0);

        // A descriptor read changes the object, not the row's discovery value.
        QSignalSpy descriptorValue(cccd, &BluetoothLEDescriptor::valueChanged);
        emit local.service->descriptorRead(cccd->object(), QByteArray::fromHex("0100"));
        QCOMPARE(descriptorValue.count(), 1);
        QCOMPARE(cccd->value().toByteArray(), QByteArray::fromHex("0100"));
        QCOMPARE(descriptors->index(0).data(DescriptorListModel::ValueRole).toByteArray(), QByteArray(2, 0));

        // A notification updates the row; one for a characteristic not listed adds a row.
        QSignalSpy count(characteristics, &CharacteristicListModel::countChanged);
        emit local.service->characteristicChanged(local.characteristic(kLevel), QByteArray(1, 7));
        QCOMPARE(first.data(CharacteristicListModel::ValueRole).toByteArray(), QByteArray(1, 7));
        // countChanged tells the two cases apart: it stays silent when a listed row is updated and
        // comes once when a row is added.
        QCOMPARE(count.count(), 0);
        // Emitted by the first service but naming a characteristic of the second, which makes it
        // one that the list does not know.
        emit local.service->characteristicChanged(local.other->characteristic(kAlert), QByteArray(1, 2));
        QCOMPARE(characteristics->rowCount(), 3);
        QCOMPARE(count.count(), 1);

        // Discovered again: the list is built anew.
        emit local.service->stateChanged(QLowEnergyService::ServiceDiscovered);
        // Back from three rows to two: the row added by the notification does not survive the
        // rebuilding.
        QCOMPARE(characteristics->rowCount(), 2);
    }

    // Rows past the end, as a view holding a stale index asks for them.
    void rowsPastTheEndWarn()
    {
        LocalService local;
        BluetoothLEService service(local.service, nullptr);
        emit local.service->stateChanged(QLowEnergyService::ServiceDiscovered);
        CharacteristicListModel *characteristics = service.characteristics();
        DescriptorListModel *descriptors = characteristics->get(0)->descriptors();
        ServiceListModel services;
        services.append(&service);

        // These indexes are taken while the rows exist. A plain index keeps its row number when
        // the model is cleared, and so points past the end afterwards.
        const QModelIndex characteristicRow = characteristics->index(1);
        const QModelIndex descriptorRow = descriptors->index(1);
        const QModelIndex serviceRow = services.index(0);
        // The descriptor list was reached through the first characteristic's wrapper and is used
        // again below, so clearing this list must not destroy that wrapper at once.
        characteristics->clear();
        descriptors->clear();
        services.clear();
        // Capturing starts after the clearing, so the single match expected for each model comes
        // from its data() call.
        LogCapture log;
        QVERIFY(!characteristics->data(characteristicRow, CharacteristicListModel::NameRole).isValid());
        QVERIFY(!descriptors->data(descriptorRow, DescriptorListModel::NameRole).isValid());
        QVERIFY(!services.data(serviceRow, ServiceListModel::NameRole).isValid());
        QCOMPARE(log.matching(QStringLiteral("CharacteristicModel: Index out of bound")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral("DescriptorModel: Index out of bound")).size(), 1);
        QCOMPARE(log.matching(QStringLiteral("ServiceModel: Index out of bound")).size(), 1);
    }

    void deviceJsonForm()
    {
        // The key "deviceType" selects the class that is made. The caller owns the result, hence
        // the smart pointer.
        std::unique_ptr<Device> device(Device::fromJson(QStringLiteral(
            R"({"deviceType":"BluetoothLE","deviceName":"HRM","address":{"btAddress":"00:11:22:33:44:55","classOfDevice":526084}})")));
        auto lowEnergy = qobject_cast<BluetoothLEDevice *>(device.get());
        QVERIFY(lowEnergy);
        QCOMPARE(int(lowEnergy->deviceType()), 2);
        QCOMPARE(lowEnergy->name(), QStringLiteral("HRM"));
        QCOMPARE(lowEnergy->address(), QStringLiteral("00:11:22:33:44:55"));
        const QVariantMap form = lowEnergy->toJson();
        QCOMPARE(form.value("deviceType").toString(), QStringLiteral("BluetoothLE"));
        QCOMPARE(form.value("address").toMap().value("classOfDevice").toUInt(), 526084u);
        // The round trip goes from map to text to a second device and back to a map. JSON stores
        // numbers as doubles, which hold 526084 exactly, so the two maps must be equal.
        const QString text = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(form)).toJson());
        std::unique_ptr<Device> copy(Device::fromJson(text));
        QVERIFY(qobject_cast<BluetoothLEDevice *>(copy.get()));
        QCOMPARE(copy->toJson(), form);
    }

    void deviceConnectsWithoutAnAdapter()
    {
        QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), "HRM", 0);
        // Marks the device as Low Energy; left alone, the core configuration of the info would be
        // unknown.
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        BluetoothLEDevice device(info, QString(), nullptr);
        QSignalSpy connected(&device, &Device::connectedChanged);
        QSignalSpy errors(&device, &Device::errorChanged);
        // The flag follows the request and not the link: it is true at once although no connection
        // comes about, and asking again emits nothing.
        device.setConnected(true);
        QCOMPARE(connected.count(), 1);
        QVERIFY(device.isConnected());
        device.setConnected(true);
        QCOMPARE(connected.count(), 1);
        // The error may already have come during setConnected(). wait() notices only new signals,
        // so it is called just when none has arrived.
        if (errors.isEmpty())
            QVERIFY(errors.wait(10000));
        // This text presumes a machine without a Bluetooth adapter.
        QCOMPARE(device.error(), QStringLiteral("Cannot find local adapter"));

        // No byte stream of its own.
        device.setWriteData(QStringLiteral("x"));
        QCOMPARE(device.writeData(), QString());
        QCOMPARE(device.readData(), QString());

        QSignalSpy serviceClass(&device, &BluetoothLEDevice::serviceClassChanged);
        device.setServiceClass(QStringLiteral("180f"));
        device.setServiceClass(QStringLiteral("180f"));
        // Setting the same class twice emits twice; the setter does not compare.
        QCOMPARE(serviceClass.count(), 2);
    }

    // Services a device reports reach its list queued, one reset each; the one of the device's service
    // class has its details discovered as it is listed.
    void servicesReachTheDeviceList()
    {
        LocalService local;
        QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), "HRM", 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        // The device is given the battery service's UUID as its service class, the same one that
        // setDetailsUuid() receives below.
        BluetoothLEDevice device(info, QBluetoothUuid(QBluetoothUuid::BatteryService).toString(), nullptr);
        ServiceListModel *services = device.services();
        QAbstractItemModelTester tester(services);
        services->setDetailsUuid(QBluetoothUuid(QBluetoothUuid::BatteryService));
        QSignalSpy changed(&device, &BluetoothLEDevice::servicesChanged);
        // Both wrappers are on the stack, and the list stores pointers to them, so it must not
        // delete them when it is reset.
        BluetoothLEService battery(local.service, nullptr);
        BluetoothLEService alert(local.other, nullptr);
        emit device.serviceDiscovered(&battery);
        emit device.serviceDiscovered(&alert);
        // Still empty directly after the signals, which shows that the list is filled through the
        // event loop and not within the emission.
        QCOMPARE(services->rowCount(), 0);
        QTRY_COMPARE(services->rowCount(), 2);
        // At least one signal per service; the case leaves room for more.
        QVERIFY(changed.count() >= 2);
        QCOMPARE(services->index(0).data(ServiceListModel::NameRole).toString(),
            QStringLiteral("Battery Service"));
        // The list hands back the very object that was reported, in the order of the reports, and
        // null for an index past the end.
        QCOMPARE(services->get(1), &alert);
        QVERIFY(!services->get(2));
    }
};

QTEST_MAIN(TestBle)
#include "tst_ble.moc"
