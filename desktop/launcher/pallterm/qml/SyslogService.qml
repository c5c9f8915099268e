import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0

import "syslog.js" as Syslog

// The console's syslog receiver: one UDP socket, each datagram parsed and appended to messages.
Item {
    id: service

    readonly property int defaultPort: 514
    readonly property bool active: socket.state === AbstractSocket.StateBound
    readonly property string address: active && socket.localAddress ? socket.localAddress.address : ""
    readonly property int port: active ? socket.localPort : 0
    readonly property string hostname: Networking.hostName
    // Rows carry the record's fields; the oldest go first beyond maximumMessages.
    property alias messages: messagesModel
    property int maximumMessages: 100000
    property bool limitWarned: false
    property alias socket: socket

    signal messageReceived(var record)

    visible: false

    // A port that is absent, zero or not a number means 514; a negative one, a port of the system's choice.
    function start(address, port) {
        var number = Number(port)
        if (port === undefined || port === null || port === "" || !isFinite(number) || number === 0)
            number = defaultPort
        else if (number < 0)
            number = 0
        var bindAddress = address === undefined || address === null || address === "" ? Networking.anyIPv4Address : String(address)
        console.log("Starting syslog service:", bindAddress, number)
        if (active)
            socket.close()
        return socket.bind(bindAddress, number)
    }

    function stop() {
        console.log("Stopping syslog service")
        socket.close()
    }

    function receive(datagram, senderAddress) {
        var text = typeof datagram === "string" ? datagram : String(datagram)
        var record = Syslog.parse(text)
        record.messageData = text
        record.dateTime = new Date()
        record.address = senderAddress
        if (messagesModel.count >= maximumMessages) {
            if (!limitWarned) {
                console.warn("Syslog service: more than", maximumMessages, "messages; dropping the oldest")
                limitWarned = true
            }
            messagesModel.remove(0, messagesModel.count - maximumMessages + 1)
        }
        messagesModel.append(record)
        messageReceived(record)
    }

    function clear() {
        messagesModel.clear()
        limitWarned = false
    }

    ListModel {
        id: messagesModel
    }

    UdpSocket {
        id: socket

        onDatagramReceived: service.receive(datagram, address)
    }
}
