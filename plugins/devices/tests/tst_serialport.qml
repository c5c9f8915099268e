import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Devices 1.0

// The serial-port device of this module, which has no serial-port access.
TestCase {
    id: testCase

    name: "SerialPort"

    Component {
        id: portComponent

        SerialPortDevice {}
    }

    SignalSpy {
        id: spy
    }

    function test_unsupported() {
        var port = createTemporaryObject(portComponent, testCase)
        verify(port)
        compare(port.isSupported, false)
        compare(port.deviceType, Device.DeviceTypeSerialPort)
        compare(port.name, "")
        compare(port.address, port.name)
        compare(port.description, "")
        compare(port.vendorIdentifier, 0)
        compare(JSON.stringify(port.toJson()), "{}")
    }

    function test_connectReportsUnsupportedPlatform() {
        var port = createTemporaryObject(portComponent, testCase)
        var events = []
        port.errorChanged.connect(function() { events.push("error") })
        port.connectedChanged.connect(function() { events.push("connected") })
        port.connected = true
        compare(port.connected, false)
        compare(port.error, "Unsupported platform")
        compare(events, ["error"])
        port.connected = false
        compare(events, ["error"])
    }

    function test_writeReportsUnsupportedPlatform() {
        var port = createTemporaryObject(portComponent, testCase)
        var events = []
        port.errorChanged.connect(function() { events.push("error") })
        port.writeDataChanged.connect(function() { events.push("writeData") })
        port.writeData = "AB"
        compare(port.writeData, "AB")
        compare(port.error, "Unsupported platform")
        compare(events, ["error", "writeData"])
    }

    function test_baudRate() {
        var port = createTemporaryObject(portComponent, testCase)
        spy.target = port
        spy.signalName = "baudRateChanged"
        spy.clear()
        port.baudRate = 9600
        port.baudRate = 9600
        compare(spy.count, 1)
        compare(port.baudRate, 9600)
    }

    function test_fromJsonMakesNoSerialPort() {
        compare(Device.fromJson('{"deviceType":"SerialPort","deviceName":"COM3","address":{"deviceComPort":"COM3","deviceBaudRate":9600}}'), null)
    }
}
