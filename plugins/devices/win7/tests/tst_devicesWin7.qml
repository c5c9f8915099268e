import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.DevicesWin7 1.0

// The QML surface of the Windows 7 devices module.
TestCase {
    id: testCase

    name: "DevicesWin7"

    readonly property string com3Json: '{"deviceType":"SerialPort","deviceName":"COM3","address":{"deviceComPort":"COM3","deviceBaudRate":9600}}'

    Component {
        id: portComponent

        SerialPortDevice {}
    }

    function test_creatable_data() {
        return [
            { tag: "SerialPortDevice" },
            { tag: "DeviceDiscoveryAgent" },
            { tag: "DataSource" },
            { tag: "NmeaSource" }
        ]
    }

    function test_creatable(data) {
        var object = Qt.createQmlObject("import Terrik.Corvala.DevicesWin7 1.0\n" + data.tag + " {}", testCase)
        verify(object)
        object.destroy()
    }

    function test_notCreatable_data() {
        return [
            { tag: "SerialDevice", message: "The Terrik type SerialDevice is not creatable" },
            { tag: "SerialBluetoothDevice", message: "The Terrik type SerialBluetoothDevice is not creatable" },
            { tag: "DeviceListModel", message: "The Terrik type DeviceListModel is not creatable" },
            { tag: "BluetoothLEDevice", message: "BluetoothLEDevice is not a type" },
            { tag: "BeaconDiscoveryAgent", message: "BeaconDiscoveryAgent is not a type" }
        ]
    }

    function test_notCreatable(data) {
        var error = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala.DevicesWin7 1.0\n" + data.tag + " {}", testCase)
        } catch (e) {
            error = e.qmlErrors[0].message
        }
        compare(error, data.message)
    }

    function test_enumerations() {
        compare(Device.DeviceTypeSerialPort, 1)
        compare(Device.PairingStatusPaired, 1)
    }

    function test_serialPortForm() {
        var device = Device.fromJson(com3Json)
        verify(device)
        compare(device.deviceType, Device.DeviceTypeSerialPort)
        compare(device.name, "COM3")
        compare(device.address, "COM3")
        compare(device.baudRate, 9600)
        compare(device.isSupported, true)
        compare(device.toJson(), JSON.parse(com3Json))
        // One object per port; the second baud rate is ignored.
        compare(Device.fromJson(com3Json.replace("9600", "4800")), device)
    }

    function test_serialPortFormDefaults_data() {
        return [
            { tag: "no baud rate", json: '{"deviceType":"SerialPort","address":{"deviceComPort":"COM7"}}', baudRate: 4800 },
            { tag: "baud rate as text", json: '{"deviceType":"SerialPort","address":{"deviceComPort":"COM8","deviceBaudRate":"fast"}}', baudRate: 0 }
        ]
    }

    function test_serialPortFormDefaults(data) {
        compare(Device.fromJson(data.json).baudRate, data.baudRate)
    }

    function test_bluetoothForm() {
        var device = Device.fromJson('{"deviceType":"Bluetooth","deviceName":"GPS","address":{"sockAddr":73588229205,"classOfDevice":7936}}')
        verify(device)
        compare(device.deviceType, Device.DeviceTypeBluetooth)
        compare(device.address, "73588229205")
        var json = device.toJson()
        compare(json.deviceName, "GPS")
        compare(json.address.sockAddr, 73588229205)
        compare(json.address.classOfDevice, 7936)
    }

    function test_noLowEnergyForm() {
        compare(Device.fromJson('{"deviceType":"BluetoothLE","deviceName":"HRM","address":{"btAddress":"00:11:22:33:44:55"}}'), null)
    }

    // Both devices modules in one engine: each keeps its own form of the shared classes.
    function test_bothModulesInOneEngine() {
        var both = Qt.createQmlObject("import QtQml 2.15\n"
            + "import Terrik.Corvala.Devices 1.0 as Android\n"
            + "import Terrik.Corvala.DevicesWin7 1.0 as Windows\n"
            + "QtObject { property var android: Android.SerialPortDevice {}\n"
            + "    property var windows: Windows.SerialPortDevice {}\n"
            + "    property var androidForm: Android.Device.fromJson('" + com3Json + "')\n"
            + "    property var windowsForm: Windows.Device.fromJson('" + com3Json + "') }", testCase)
        compare(both.android.isSupported, false)
        compare(both.windows.isSupported, true)
        compare(both.androidForm, null)
        verify(both.windowsForm !== null)
        both.android.connected = true
        compare(both.android.error, "Unsupported platform")
        both.windows.connected = true
        compare(both.windows.error, "No source device")
        both.destroy()
    }

    function test_qmlMadePortHasNoSource() {
        var port = createTemporaryObject(portComponent, testCase)
        compare(port.isSupported, true)
        compare(JSON.stringify(port.toJson()), "{}")
        port.connected = true
        compare(port.connected, false)
        compare(port.error, "No source device")
    }
}
