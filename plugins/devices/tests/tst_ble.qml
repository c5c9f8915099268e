import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Devices 1.0

// The Bluetooth Low Energy types as QML sees them.
TestCase {
    id: testCase

    name: "BluetoothLowEnergy"

    Component {
        id: characteristicComponent

        BluetoothLECharacteristic {}
    }

    Component {
        id: descriptorComponent

        BluetoothLEDescriptor {}
    }

    Component {
        id: serviceComponent

        BluetoothLEService {}
    }

    SignalSpy {
        id: spy
    }

    function test_notCreatable_data() {
        return [
            { tag: "BluetoothLEDevice" },
            { tag: "ServiceListModel" },
            { tag: "CharacteristicListModel" },
            { tag: "DescriptorListModel" }
        ]
    }

    function test_notCreatable(data) {
        var error = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala.Devices 1.0\n" + data.tag + " {}", testCase)
        } catch (e) {
            error = e.qmlErrors[0].message
        }
        compare(error, "The Terrik type " + data.tag + " is not creatable")
    }

    function test_qmlMadeCharacteristic() {
        var characteristic = createTemporaryObject(characteristicComponent, testCase)
        verify(characteristic)
        compare(characteristic.valid, false)
        compare(characteristic.properties, [])
        spy.target = characteristic
        spy.signalName = "enableNotifyChanged"
        spy.clear()
        characteristic.enableNotify = true
        compare(characteristic.enableNotify, false)
        compare(spy.count, 0)
        compare(characteristic.descriptors.get(0), null)
        compare(characteristic.descriptors.count, 0)
        characteristic.read()
        characteristic.write("AB")
    }

    function test_qmlMadeDescriptorAndService() {
        var descriptor = createTemporaryObject(descriptorComponent, testCase)
        compare(descriptor.type, 0)
        compare(descriptor.valid, false)
        descriptor.read()
        var service = createTemporaryObject(serviceComponent, testCase)
        compare(service.name, "")
        compare(service.uuid, "")
        compare(service.characteristics.count, 0)
        service.discoverDetails()
    }

    function test_lowEnergyForm() {
        var device = Device.fromJson('{"deviceType":"BluetoothLE","deviceName":"HRM","address":{"btAddress":"00:11:22:33:44:55","classOfDevice":526084}}')
        verify(device)
        compare(device.deviceType, Device.DeviceTypeBluetoothLE)
        compare(device.name, "HRM")
        compare(device.address, "00:11:22:33:44:55")
        compare(device.toJson().address.classOfDevice, 526084)
        compare(device.readData, "")
        device.writeData = "x"
        compare(device.writeData, "")
        compare(device.services.count, 0)
    }
}
