import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0

import "syslog.mjs" as Syslog

// The console's syslog receiver: one UDP socket, its datagrams parsed and appended to messages.
Item {
    id: service

    readonly property int defaultPort: 514
    readonly property bool active: socket.state === AbstractSocket.StateBound
    readonly property string address: active && socket.localAddress ? socket.localAddress.address : ""
    readonly property int port: active ? socket.localPort : 0
    readonly property string hostname: Networking.hostName
    // Rows carry the record's fields; the oldest go first beyond maximumMessages or maximumCharacters.
    property alias messages: messagesModel
    property int maximumMessages: 100000
    // Each text of a row (the datagram, its message, structured data and the other fields) keeps at most
    // this many characters, a longer one cut to end in "\u2026": a 65,000-byte datagram kept whole cost
    // about 280 KB resident, so that 100,000 of them would take some 28 GB; a row now costs at most
    // about 100 KiB.
    property int maximumFieldLength: 16384
    // What the kept rows' texts hold together: 64 Mi characters, 128 MiB of text.
    property int maximumCharacters: 64 * 1024 * 1024
    property bool limitWarned: false
    // The characters of each kept row in the model's order, from keptStart on, and their sum.
    property var keptSizes: []
    property int keptStart: 0
    property real keptCharacters: 0
    property alias socket: socket
    // A burst is parsed on the parser's thread in runs of this many datagrams while this thread goes
    // on reading; a stream that never pauses is still handed over every flushInterval milliseconds.
    property int runLength: 128
    property int flushInterval: 100
    // Datagrams read and not yet handed over, and the runs with the parser, oldest first.
    readonly property var queueing: newQueue()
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

    // The characters a record keeps, its long texts cut first. A field is part of its datagram (or the
    // same text as in the one before), so a short datagram needs no look at its fields.
    function keptSize(record, limit) {
        var data = record.messageData
        if (data.length <= limit)
            return 2 * data.length + 64
        var size = 64
        for (var key in record) {
            var value = record[key]
            if (typeof value === "string") {
                if (value.length > limit)
                    record[key] = value = value.substring(0, limit - 1) + "\u2026"
                size += value.length
            }
        }
        return size
    }

    function appendRecords(records) {
        var sizes = keptSizes
        var total = keptCharacters
        var limit = maximumFieldLength
        for (var i = 0; i < records.length; ++i) {
            var size = keptSize(records[i], limit)
            sizes.push(size)
            total += size
        }
        // The oldest go first, the model's rows and then the run's own, until both bounds hold.
        var byCount = messagesModel.count + records.length - maximumMessages
        var bySize = 0
        for (var first = keptStart; total > maximumCharacters && bySize < sizes.length - first - 1; ++bySize)
            total -= sizes[first + bySize]
        var excess = Math.max(byCount, bySize)
        if (excess > 0) {
            if (!limitWarned) {
                if (bySize > byCount)
                    console.warn("Syslog service: more than", maximumCharacters, "characters of messages; dropping the oldest")
                else
                    console.warn("Syslog service: more than", maximumMessages, "messages; dropping the oldest")
                limitWarned = true
            }
            for (i = bySize; i < excess; ++i)
                total -= sizes[keptStart + i]
            keptStart += excess
            var fromModel = Math.min(excess, messagesModel.count)
            if (fromModel > 0)
                messagesModel.remove(0, fromModel)
            if (excess > fromModel)
                records = records.slice(excess - fromModel)
            if (keptStart > 4096 && keptStart * 2 > sizes.length) {
                keptSizes = sizes.slice(keptStart)
                keptStart = 0
            }
        }
        keptCharacters = total
        // One insertion for the whole run: a row at a time costs the model and its views far more.
        messagesModel.append(records)
    }

    function newRun() {
        return { datagrams: [], addresses: [], times: [], dropped: false, limit: 0 }
    }

    // The socket's datagrams are only queued while it reads, and parsed on the parser's thread a run at
    // a time: a burst is taken off the system's buffer as fast as it comes, so a slow parse does not make
    // the system drop datagrams, and the parsing of one run overlaps the reading of the next.
    function queue(datagram, senderAddress) {
        queueing.add(datagram, senderAddress)
    }

    // The queue keeps its run in a closure: the socket calls add() for every datagram, and a property of
    // this item read there would cost a call into the object each time. The limits are read at the first
    // datagram of each run; read here, they would make this a binding that replaces the queue.
    function newQueue() {
        var run = newRun()
        var limit = 0
        var interval = 0
        return {
            add: function(datagram, senderAddress) {
                var now = Date.now()
                var count = run.datagrams.push(typeof datagram === "string" ? datagram : String(datagram))
                run.addresses.push(senderAddress)
                run.times.push(now)
                if (count === 1) {
                    limit = service.runLength
                    interval = service.flushInterval
                    Qt.callLater(service.flushPending)
                } else if (count >= limit || now - run.times[0] >= interval) {
                    service.flushPending()
                }
            },
            take: function() {
                var taken = run
                run = newRun()
                return taken
            }
        }
    }

    function flushPending() {
        var run = queueing.take()
        if (run.datagrams.length === 0)
            return
        run.limit = maximumFieldLength
        parsing.push(run)
        // One string crosses between the threads far cheaper than a list does. The socket never hands over
        // a text that holds U+0000; a run with one comes back with more texts than it has datagrams.
        parser.sendMessage({ datagrams: run.datagrams.join("\u0000"), limit: run.limit })
    }

    // The parser answers the runs in the order they were sent.
    function appendParsed(answer) {
        var run = parsing.shift()
        if (!run || run.dropped)
            return
        var datagrams = run.datagrams
        var addresses = run.addresses
        var times = run.times
        var fields = answer.fields.split("\u0000")
        // A text that held U+0000 came back as two, and the parser cut to a limit that has changed since:
        // the whole run is then parsed here.
        var parsed = answer.count === datagrams.length && run.limit === maximumFieldLength
        // Pushed, not stored by index: the engine stores into an array by index far slower.
        var records = []
        // Datagrams of one millisecond share a date: the model keeps its own copy of each.
        var time = NaN
        var date = null
        // Fields the parser left out are the previous datagram's.
        var timestamp = "", hostname = "", appName = "", processId = "", messageId = ""
        for (var i = 0, at = 0; i < datagrams.length; ++i) {
            if (times[i] !== time) {
                time = times[i]
                date = new Date(time)
            }
            var header = parsed ? fields[at++] : ""
            if (header === "") {
                records.push(service.record(datagrams[i], addresses[i], date))
                continue
            }
            var priority = header.charCodeAt(0) - 65
            var facility = priority >> 3
            var mask = header.charCodeAt(1) - 65
            if (!(mask & 1))
                timestamp = fields[at++]
            if (!(mask & 2))
                hostname = fields[at++]
            if (!(mask & 4))
                appName = fields[at++]
            if (!(mask & 8))
                processId = fields[at++]
            if (!(mask & 16))
                messageId = fields[at++]
            var data = fields[at++]
            // All fields at once: adding them one by one reshapes the object each time.
            records.push({
                timestamp: timestamp, facility: facility, severity: priority - 8 * facility, hostname: hostname,
                appName: appName, processId: processId, messageId: messageId, structuredData: data,
                message: fields[at++], messageData: datagrams[i], dateTime: date, address: addresses[i]
            })
        }
        appendRecords(records)
    }

    // Runs still with the parser are dropped when they come back.
    function clear() {
        queueing.take()
        for (var i = 0; i < parsing.length; ++i)
            parsing[i].dropped = true
        messagesModel.clear()
        keptSizes = []
        keptStart = 0
        keptCharacters = 0
        limitWarned = false
    }

    WorkerScript {
        id: parser

        source: "syslogworker.mjs"
        onMessage: service.appendParsed(messageObject)
    }

    ListModel {
        id: messagesModel
    }

    UdpSocket {
        id: socket

        // Straight to the queue: a handler here would cost a second call for every datagram.
        Component.onCompleted: datagramReceived.connect(service.queueing.add)
    }
}
