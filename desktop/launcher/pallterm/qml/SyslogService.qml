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
    // A burst is parsed on the parser's thread in runs of this many datagrams while this thread goes
    // on reading; a stream that never pauses is still handed over every flushInterval milliseconds.
    property int runLength: 128
    property int flushInterval: 100
    // Datagrams read and not yet handed over, and the runs with the parser, oldest first.
    property var pending: newRun()
    property var parsing: []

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
    }

    function newRun() {
        return { datagrams: [], addresses: [], times: [], dropped: false }
    }

    // The socket's datagrams are only queued while it reads, and parsed on the parser's thread a run at
    // a time: a burst is taken off the system's buffer as fast as it comes, so a slow parse does not make
    // the system drop datagrams, and the parsing of one run overlaps the reading of the next.
    function queue(datagram, senderAddress) {
        var run = pending
        var now = Date.now()
        run.datagrams.push(typeof datagram === "string" ? datagram : String(datagram))
        run.addresses.push(senderAddress)
        run.times.push(now)
        if (run.datagrams.length === 1)
            Qt.callLater(service.flushPending)
        else if (run.datagrams.length >= runLength || now - run.times[0] >= flushInterval)
            flushPending()
    }

    function flushPending() {
        var run = pending
        if (run.datagrams.length === 0)
            return
        pending = newRun()
        parsing.push(run)
        // One string crosses between the threads far cheaper than a list does. The socket never hands over
        // a text that holds U+0000; a run with one comes back with more fields than it has datagrams.
        parser.sendMessage({ datagrams: run.datagrams.join("\u0000") })
    }

    // The parser answers the runs in the order they were sent.
    function appendParsed(parsed) {
        var run = parsing.shift()
        if (!run || run.dropped)
            return
        var datagrams = run.datagrams
        var addresses = run.addresses
        var times = run.times
        var fields = parsed.split("\u0000")
        // Eight fields a datagram, an empty priority where the parser failed; anything else is parsed here.
        var aligned = fields.length === datagrams.length * 8
        // Pushed, not stored by index: the engine stores into an array by index far slower.
        var records = []
        // Datagrams of one millisecond share a date: the model keeps its own copy of each.
        var time = NaN
        var date = null
        for (var i = 0, at = 0; i < datagrams.length; ++i, at += 8) {
            if (times[i] !== time) {
                time = times[i]
                date = new Date(time)
            }
            if (!aligned || fields[at + 1] === "") {
                records.push(service.record(datagrams[i], addresses[i], date))
                continue
            }
            var priority = fields[at + 1].charCodeAt(0) - 65
            var facility = priority >> 3
            // All fields at once: adding them one by one reshapes the object each time.
            records.push({
                timestamp: fields[at], facility: facility, severity: priority - 8 * facility, hostname: fields[at + 2],
                appName: fields[at + 3], processId: fields[at + 4], messageId: fields[at + 5],
                structuredData: fields[at + 6], message: fields[at + 7],
                messageData: datagrams[i], dateTime: date, address: addresses[i]
            })
        }
        appendRecords(records)
    }

    // Runs still with the parser are dropped when they come back.
    function clear() {
        pending = newRun()
        for (var i = 0; i < parsing.length; ++i)
            parsing[i].dropped = true
        messagesModel.clear()
        limitWarned = false
    }

    WorkerScript {
        id: parser

        source: "syslogworker.js"
        onMessage: service.appendParsed(messageObject.fields)
    }

    ListModel {
        id: messagesModel
    }

    UdpSocket {
        id: socket

        onDatagramReceived: service.queue(datagram, address)
    }
}
