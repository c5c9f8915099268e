import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0

import "syslog.js" as Syslog

// The console's syslog receiver: one UDP socket, its datagrams parsed and appended to messages.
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
    property int flushInterval: 100
    property var pendingDatagrams: []
    property var pendingAddresses: []
    property var pendingTimes: []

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

    // One datagram at once: parsed and appended before this returns.
    function receive(datagram, senderAddress) {
        appendRecords([service.record(datagram, senderAddress, new Date())])
    }

    function record(datagram, senderAddress, dateTime) {
        var text = typeof datagram === "string" ? datagram : String(datagram)
        var parsed = Syslog.parse(text)
        parsed.messageData = text
        parsed.dateTime = dateTime
        parsed.address = senderAddress
        return parsed
    }

    function appendRecords(records) {
        var excess = messagesModel.count + records.length - maximumMessages
        if (excess > 0) {
            if (!limitWarned) {
                console.warn("Syslog service: more than", maximumMessages, "messages; dropping the oldest")
                limitWarned = true
            }
            var fromModel = Math.min(excess, messagesModel.count)
            if (fromModel > 0)
                messagesModel.remove(0, fromModel)
            if (excess > fromModel)
                records = records.slice(excess - fromModel)
        }
        // One insertion for the whole run: a row at a time costs the model and its views far more.
        messagesModel.append(records)
        for (var i = 0; i < records.length; ++i)
            messageReceived(records[i])
    }

    // The socket's datagrams are only queued while it reads: a burst is taken off the system's buffer
    // at once and parsed afterwards, so a slow parse does not make the system drop datagrams. A stream
    // that never pauses is still shown at least every flushInterval milliseconds.
    function queue(datagram, senderAddress) {
        var now = Date.now()
        pendingDatagrams.push(datagram)
        pendingAddresses.push(senderAddress)
        pendingTimes.push(now)
        if (pendingDatagrams.length === 1)
            Qt.callLater(service.flushPending)
        else if (now - pendingTimes[0] >= flushInterval)
            flushPending()
    }

    function flushPending() {
        var datagrams = pendingDatagrams
        var addresses = pendingAddresses
        var times = pendingTimes
        pendingDatagrams = []
        pendingAddresses = []
        pendingTimes = []
        var records = new Array(datagrams.length)
        for (var i = 0; i < datagrams.length; ++i)
            records[i] = service.record(datagrams[i], addresses[i], new Date(times[i]))
        if (records.length > 0)
            appendRecords(records)
    }

    function clear() {
        pendingDatagrams = []
        pendingAddresses = []
        pendingTimes = []
        messagesModel.clear()
        limitWarned = false
    }

    ListModel {
        id: messagesModel
    }

    UdpSocket {
        id: socket

        onDatagramReceived: service.queue(datagram, address)
    }
}
