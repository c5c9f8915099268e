import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "../qml"

// The SSDP announcer of the console: the datagram's layout, and what a listener on loopback addresses
// receives while the receiver runs. The group address is replaced by a loopback address, so nothing
// leaves the machine.
TestCase {
    id: testCase

    name: "Announcer"

    readonly property int timeout: 20000
    property var listener: null
    property int listenerPort: 0
    property var received: []

    Component {
        id: serviceComponent

        SyslogService {}
    }

    Component {
        id: notifierComponent

        SyslogServiceNotifier {}
    }

    Timer {
        id: pause

        repeat: false
    }

    SignalSpy {
        id: pauseSpy

        target: pause
        signalName: "triggered"
    }

    function initTestCase() {
        listener = Pallforge.run("/usr/bin/python3", [Qt.resolvedUrl("peers/udp_listener.py").toString().replace("file://", ""),
                                                       "127.0.0.2", "127.0.0.1"])
        var text = ""
        listener.standardOutput.connect(function(output) {
            text += output
            var lines = text.split("\n")
            text = lines.pop()
            for (var i = 0; i < lines.length; ++i) {
                var record = JSON.parse(lines[i])
                if (record.port !== undefined)
                    listenerPort = record.port
                else
                    received = received.concat([record])
            }
        })
        tryVerify(function() { return listenerPort > 0 }, timeout, "listener did not start")
    }

    function createPair(interval) {
        var service = createTemporaryObject(serviceComponent, testCase)
        var notifier = createTemporaryObject(notifierComponent, testCase, {
            productName: "Pallora Console", address: "127.0.0.2", port: listenerPort,
            syslogService: service })
        if (interval)
            notifier.interval = interval
        return { service: service, notifier: notifier }
    }

    function test_datagramLayout() {
        var service = createTemporaryObject(serviceComponent, testCase)
        // Loaded alone, it announces the product version the launcher gives every tool.
        var notifier = createTemporaryObject(notifierComponent, testCase, { productName: "Pallora Console" })
        compare(notifier.datagram, "")
        notifier.syslogService = service
        compare(notifier.interval, 10000)
        compare(notifier.nt, "urn:pallora.qelvo.com:service:syslog:0")
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(notifier.uuid))
        var expected = [
            "NOTIFY * HTTP/1.1",
            "HOST: 239.255.255.250:1900",
            "NTS: ssdp:alive",
            "SERVER: %1/%2, UPnP/1.0, Pallora Console/%3".arg(Corvala.osName).arg(Corvala.osVersion).arg(productVersion),
            "NT: urn:pallora.qelvo.com:service:syslog:0",
            "USN: uuid:" + notifier.uuid + "::urn:pallora.qelvo.com:service:syslog:0",
            "CACHE-CONTROL: max-age=10",
            "SYSLOG-HOSTNAME.PALLORA.QELVO.COM: " + service.hostname,
            "SYSLOG-PORT.PALLORA.QELVO.COM: 0"
        ]
        compare(notifier.datagram, expected.join("\r\n"))
        verify(!notifier.active)
    }

    function test_announcesWhileListening() {
        received = []
        var pair = createPair(300)
        verify(pair.service.start("127.0.0.1", -1))
        var port = pair.service.port
        // At once, to the group's stand-in and to the loopback address.
        tryVerify(function() { return received.length >= 2 }, timeout)
        var targets = received.slice(0, 2).map(function(r) { return r.to }).sort()
        compare(targets, ["127.0.0.1", "127.0.0.2"])
        var lines = received[0].data.split("\r\n")
        compare(lines[0], "NOTIFY * HTTP/1.1")
        compare(lines[1], "HOST: 127.0.0.2:" + listenerPort)
        compare(lines[lines.length - 1], "SYSLOG-PORT.PALLORA.QELVO.COM: " + port)
        verify(received[0].data.slice(-2) !== "\r\n")
        compare(received[0].data, received[1].data)
        // Again after the interval.
        tryVerify(function() { return received.length >= 4 }, timeout)

        pair.service.stop()
        verify(!pair.notifier.active)
        var count = received.length
        pause.interval = 1000
        pauseSpy.clear()
        pause.start()
        pauseSpy.wait(timeout)
        compare(received.length, count)

        // A new start announces the new port at once.
        verify(pair.service.start("127.0.0.1", -1))
        tryVerify(function() { return received.length >= count + 2 }, timeout)
        var last = received[count].data.split("\r\n")
        compare(last[last.length - 1], "SYSLOG-PORT.PALLORA.QELVO.COM: " + pair.service.port)
        pair.service.stop()
    }
}
