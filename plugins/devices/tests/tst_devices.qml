import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Devices 1.0

TestCase {
    id: testCase

    name: "Devices"

    readonly property string gpsJson: '{"deviceType":"Bluetooth","deviceName":"GPS","address":{"btAddress":"00:11:22:33:44:55"}}'

    // A stand-in device with the members of the device data contract.
    Component {
        id: deviceComponent

        QtObject {
            property string readData
            property string writeData
            property bool connected
            signal errorChanged()
        }
    }

    // A stand-in TCP socket: one chunk per dataReceived.
    Component {
        id: socketComponent

        QtObject {
            signal dataReceived(var data)
            signal errorChanged()
        }
    }

    Component {
        id: dataSourceComponent

        DataSource {}
    }

    Component {
        id: nmeaSourceComponent

        NmeaSource {}
    }

    Component {
        id: agentComponent

        DeviceDiscoveryAgent {}
    }

    SignalSpy {
        id: spy
    }

    function init() {
        spy.clear()
        spy.target = null
        spy.signalName = ""
    }

    function bytesToText(buffer) {
        var bytes = new Uint8Array(buffer)
        var text = ""
        for (var i = 0; i < bytes.length; ++i)
            text += String.fromCharCode(bytes[i])
        return text
    }

    function test_notCreatable_data() {
        return [
            { tag: "DeviceListModel", message: "The Terrik type DeviceListModel is not creatable" },
            { tag: "SerialDevice", message: "The Terrik type SerialDevice is not creatable" },
            { tag: "SerialBluetoothDevice", message: "The Terrik type SerialBluetoothDevice is not creatable" },
            { tag: "Devices", message: "Element is not creatable." }
        ]
    }

    function test_notCreatable(data) {
        var error = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala.Devices 1.0\n" + data.tag + " {}", testCase)
        } catch (e) {
            error = e.qmlErrors[0].message
        }
        compare(error, data.message)
    }

    function test_singletons() {
        verify(Device === Device)
        verify(Devices === Devices)
        compare(Device.deviceType, Device.DeviceTypeUnknown)
        compare(Device.DeviceTypeUnknown, -1)
        compare(Device.DeviceTypeBluetooth, 0)
        compare(Device.DeviceTypeSerialPort, 1)
        compare(Device.DeviceTypeBluetoothLE, 2)
        compare(Device.PairingStatusUnknown, -1)
        compare(Device.PairingStatusAuthorizedPaired, 2)
        compare(DeviceDiscoveryAgent.USB, 4)
    }

    function test_fromJson_data() {
        return [
            { tag: "Bluetooth", json: gpsJson, made: true },
            { tag: "full key", json: gpsJson.replace('"Bluetooth"', '"DeviceTypeBluetooth"'), made: true },
            { tag: "serial port", json: gpsJson.replace('"Bluetooth"', '"SerialPort"'), made: false },
            { tag: "unknown", json: gpsJson.replace('"Bluetooth"', '"Unknown"'), made: false },
            { tag: "letter case", json: gpsJson.replace('"Bluetooth"', '"bluetooth"'), made: false },
            { tag: "no address", json: '{"deviceType":"Bluetooth","deviceName":"GPS"}', made: false },
            { tag: "empty name", json: gpsJson.replace('"GPS"', '""'), made: false },
            { tag: "not JSON", json: "GPS", made: false }
        ]
    }

    function test_fromJson(data) {
        var device = Device.fromJson(data.json)
        compare(device !== null, data.made)
        if (!data.made)
            return
        compare(device.deviceType, Device.DeviceTypeBluetooth)
        compare(device.name, "GPS")
        compare(device.address, "00:11:22:33:44:55")
        compare(device.connected, false)
        compare(device.pairingStatus, Device.PairingStatusUnknown)
    }

    function test_fromJsonOfToJson() {
        var device = Device.fromJson(gpsJson)
        var json = device.toJson()
        compare(json.deviceType, "Bluetooth")
        compare(json.address.btAddress, "00:11:22:33:44:55")
        var copy = Device.fromJson(JSON.stringify(json))
        verify(copy !== device)
        compare(copy.name, device.name)
        compare(copy.address, device.address)
        compare(JSON.stringify(copy.toJson()), JSON.stringify(json))
    }

    function test_dataSourceOverContract() {
        var device = createTemporaryObject(deviceComponent, testCase)
        var source = createTemporaryObject(dataSourceComponent, testCase, { endOfLine: "\r\n" })
        source.source = device
        spy.target = source
        spy.signalName = "receivedDataChanged"
        device.readData = "  $X  \r\n"
        compare(spy.count, 1)
        compare(source.receivedData, "$X")

        source.sendData = "ABC"
        compare(device.writeData, "ABC\r\n")

        device.errorChanged()
        compare(source.receivedData, "")
        compare(spy.count, 1)
    }

    function test_nmeaSourceOverSocket() {
        var socket = createTemporaryObject(socketComponent, testCase)
        var source = createTemporaryObject(nmeaSourceComponent, testCase)
        source.source = socket
        spy.target = source
        spy.signalName = "receivedNmeaData"
        socket.dataReceived("$GPGLL,4916.45,N,12311.12,W,225444,A*31\r\n$GPGLL,4916.45,N,12311.12,W,225444,A*32\r\n")
        compare(spy.count, 1)
        var fields = source.receivedFields
        compare(fields.length, 7)
        compare(bytesToText(fields[0]), "$GPGLL")
        compare(bytesToText(fields[6]), "A")
        compare(source.receivedSentence, "$GPGLL,4916.45,N,12311.12,W,225444,A*32\r\n")
    }

    function test_nmeaSourceSends() {
        var device = createTemporaryObject(deviceComponent, testCase)
        var source = createTemporaryObject(nmeaSourceComponent, testCase)
        source.sendFields = "PGRMO,,3"
        compare(source.sendFields, undefined)
        source.source = device
        source.sendFields = "PGRMO,,3"
        compare(device.writeData, "$PGRMO,,3*74")
        source.sendFields = ["PGRMO", "", "3"]
        compare(device.writeData, "$PGRMO,,3,*58")
    }

    function test_agent() {
        var agent = createTemporaryObject(agentComponent, testCase)
        compare(agent.refreshInterval, 1000)
        compare(agent.running, false)
        compare(Object.keys(agent.properties).length, 0)
        compare(agent.devices.count, 0)
        compare(agent.devices.get(0), null)
        spy.target = agent
        spy.signalName = "propertiesChanged"
        agent.setPropertyValue("k", 1)
        agent.setPropertyValue("k", 1)
        compare(spy.count, 1)
        compare(agent.propertyValue("missing"), undefined)
        compare(agent.propertyValue("k"), 1)
    }
}
