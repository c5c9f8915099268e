import QtQuick 2.12
import QtTest 1.12
import QtQuick.Window 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "../qml/syslog.mjs" as Syslog

// The console's syslog side: the datagram parser, the receiver on a loopback socket fed by logger and
// compared field by field with rsyslog, and the console view's fallback port, QR code, table and saving.
TestCase {
    id: testCase

    name: "Syslog"
    when: windowShown
    width: 1000
    height: 700

    readonly property int timeout: 20000
    property var rsyslog: null
    property var rsyslogInfo: null
    property var holder: null
    property var holderInfo: null

    function startPeer(script, args) {
        var process = Pallforge.run("/usr/bin/python3", [Qt.resolvedUrl("peers/" + script).toString().replace("file://", "")].concat(args))
        var text = ""
        var result = { process: process, info: null }
        process.standardOutput.connect(function(output) { text += output })
        tryVerify(function() { return text.indexOf("\n") >= 0 }, timeout, script + " did not start")
        result.info = JSON.parse(text.substring(0, text.indexOf("\n")))
        return result
    }

    function initTestCase() {
        var peer = startPeer("rsyslog_peer.py", [testFolder + "/rsyslog"])
        rsyslog = peer.process
        rsyslogInfo = peer.info
        // 514 held (or already unavailable), so the console's first start must fail.
        var hold = startPeer("udp_listener.py", ["--port", "514", "0.0.0.0"])
        holder = hold.process
        holderInfo = hold.info
    }

    function logger(port, args) {
        var process = Pallforge.runSynchronous("/usr/bin/logger", ["--udp", "-n", "127.0.0.1", "-P", String(port)].concat(args))
        compare(process.exitCode, 0, process.standardError)
    }

    function createService() {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/SyslogService.qml"))
        compare(component.status, Component.Ready, component.errorString())
        return createTemporaryObject(component, testCase)
    }

    // Parser ------------------------------------------------------------------------------------------

    function test_parse_data() {
        return [
            { tag: "RFC 3164", text: "<13>Jan  5 10:20:30 myhost myapp: hello",
              expected: { severity: 5, facility: 1, timestamp: "Jan  5 10:20:30", hostname: "myhost", appName: "myapp",
                          message: "hello", processId: "", messageId: "", structuredData: "" } },
            { tag: "RFC 3164 line feed kept", text: "<14>Feb 12 01:02:03 h.local app-1 first\nsecond",
              expected: { severity: 6, facility: 1, timestamp: "Feb 12 01:02:03", hostname: "h.local", appName: "app-1",
                          message: "first\nsecond" } },
            { tag: "RFC 5424", text: "<134>1 2018-03-01T12:00:00.123Z host app 42 ID7 [a b=\"1\"] text",
              expected: { facility: 16, severity: 6, timestamp: "2018-03-01T12:00:00.123Z", hostname: "host", appName: "app",
                          processId: "42", messageId: "ID7", structuredData: "a b=\"1\"", message: "text" } },
            { tag: "RFC 5424 dashes", text: "<13>1 - host - - - - msg",
              expected: { timestamp: "", hostname: "host", appName: "", processId: "", messageId: "", structuredData: "",
                          message: "msg", severity: 5, facility: 1 } },
            { tag: "RFC 5424 two elements, longest run", text: "<13>1 2020-01-01T00:00:00+02:00 h a p m [x a=\"]\"][y] body [z] end",
              expected: { structuredData: "x a=\"]\"][y] body [z", message: "end", timestamp: "2020-01-01T00:00:00+02:00" } },
            { tag: "plain words", text: "just some words",
              expected: { severity: 3, facility: 1, message: "just some words", hostname: "", appName: "", timestamp: "" } },
            { tag: "priority 191", text: "<191>Mar  1 00:00:00 h a: m", expected: { facility: 23, severity: 7 } },
            { tag: "priority only", text: "<191>", expected: { facility: 1, severity: 3, message: "<191>" } },
            { tag: "RFC 5424 that does not match", text: "<13>1 garbage here",
              expected: { facility: 1, severity: 3, message: "<13>1 garbage here" } },
            { tag: "version 0 is not RFC 5424", text: "<13>0 - h a p m - x",
              expected: { facility: 1, severity: 3, hostname: "", message: "<13>0 - h a p m - x" } },
            { tag: "version 01", text: "<13>01 - h a p m - x", expected: { severity: 5, hostname: "h", message: "x" } },
            { tag: "version without white space after it", text: "<13>12018-03-01T12:00:00Z h a p m - x",
              expected: { severity: 3, timestamp: "", message: "<13>12018-03-01T12:00:00Z h a p m - x" } },
            { tag: "header without structured data, a later one with", text: "<13>1 - h a p m x <14>1 - q r s t - y",
              expected: { severity: 6, hostname: "q", messageId: "t", message: "y" } },
            { tag: "markup stays text", text: "<11>Jan  1 00:00:00 h a: <img src=x><b>bold</b>",
              expected: { message: "<img src=x><b>bold</b>", severity: 3 } },
        ]
    }

    function test_parse(data) {
        var record = Syslog.parse(data.text)
        for (var key in data.expected)
            compare(record[key], data.expected[key], key)
    }

    function test_largeDatagramParsesFast() {
        var unit = "<1>1 - a b c d ["
        var text = ""
        while (text.length < 65000)
            text += unit
        // A quadratic pattern would take minutes here; the fuzz target watches the time.
        var record = Syslog.parse(text)
        compare(record.message, text)
        compare(record.severity, 3)
    }

    // Receiver ----------------------------------------------------------------------------------------

    function test_receivesLoggerLines() {
        var service = createService()
        verify(service.start("127.0.0.1", -1))
        verify(service.active)
        verify(service.port > 0)
        compare(service.address, "127.0.0.1")
        logger(service.port, ["--rfc5424", "--msgid", "ID7", "-t", "myapp", "-p", "local0.warning", "hello there"])
        tryCompare(service.messages, "count", 1, timeout)
        var row = service.messages.get(0)
        compare(row.facility, 16)
        compare(row.severity, 4)
        compare(row.appName, "myapp")
        compare(row.messageId, "ID7")
        compare(row.message, "hello there")
        compare(row.address, "127.0.0.1")
        verify(row.messageData.indexOf("<132>1 ") === 0)
        verify(row.dateTime instanceof Date)
        service.stop()
        verify(!service.active)
        compare(service.messages.count, 1)
    }

    function test_matchesRsyslog() {
        verify(rsyslogInfo.running, "rsyslogd did not start")
        var service = createService()
        verify(service.start("127.0.0.1", -1))
        var lines = [
            ["--rfc5424", "--msgid", "M1", "-t", "appone", "-p", "user.notice", "first message"],
            ["--rfc5424", "--id=4242", "-t", "apptwo", "-p", "daemon.err", "with pid"],
            ["--rfc5424", "--sd-id", "zoo@123", "--sd-param", "tiger=\"hungry\"", "-t", "app3", "-p", "local7.debug", "sd"],
            ["--rfc5424=notq", "-t", "app4", "-p", "kern.crit", "no time quality"],
            ["--rfc3164", "-t", "old", "-p", "mail.info", "old style"],
        ]
        for (var i = 0; i < lines.length; ++i) {
            logger(service.port, lines[i])
            logger(rsyslogInfo.port, lines[i])
        }
        tryCompare(service.messages, "count", lines.length, timeout)
        var output = Corvala.fileFolder(testFolder + "/rsyslog")
        tryVerify(function() {
            return output.fileExists("rsyslog-fields.txt")
                && output.readTextFile("rsyslog-fields.txt").split("\n").length > lines.length
        }, timeout)
        var reference = output.readTextFile("rsyslog-fields.txt").split("\n")
        for (var j = 0; j < lines.length; ++j) {
            var fields = reference[j].split("#|#")
            var row = service.messages.get(j)
            var dash = function(value) { return value === "-" ? "" : value }
            compare(row.facility, parseInt(fields[0], 10), "facility " + j)
            compare(row.severity, parseInt(fields[1], 10), "severity " + j)
            compare(row.hostname, fields[2], "host " + j)
            compare(row.appName, dash(fields[3]), "app " + j)
            if (j < 4) {
                compare(row.processId, dash(fields[4]), "pid " + j)
                compare(row.messageId, dash(fields[5]), "msgid " + j)
                compare(fields[6] === "-" ? "" : fields[6].substring(1, fields[6].length - 1), row.structuredData, "data " + j)
            }
            // rsyslog keeps the blank after an RFC 3164 tag; the console drops it.
            compare(row.message, j < 4 ? fields[7] : fields[7].replace(/^ /, ""), "message " + j)
        }
    }

    function test_portRules() {
        var service = createService()
        // 514 is held: a port that is absent, zero or not a number asks for it and fails.
        verify(!service.start("127.0.0.1", 0))
        verify(!service.start("127.0.0.1", "abc"))
        verify(!service.start("127.0.0.1"))
        verify(!service.active)
        verify(service.start("127.0.0.1", -5))
        verify(service.port !== 514 && service.port > 0)
    }

    function test_keepsAtMostTheLimit() {
        var service = createService()
        service.maximumMessages = 3
        for (var i = 1; i <= 5; ++i)
            service.receive("line " + i, "127.0.0.1")
        compare(service.messages.count, 3)
        compare(service.messages.get(0).message, "line 3")
        compare(service.messages.get(2).message, "line 5")
        // Datagrams the socket read in one burst are appended together; the burst alone overflows.
        for (i = 6; i <= 10; ++i)
            service.queue("line " + i, "127.0.0.1")
        tryVerify(function() { return service.messages.get(0).message === "line 8" }, timeout)
        compare(service.messages.count, 3)
        compare(service.messages.get(2).message, "line 10")
    }

    // Long texts are cut in every field, through both ways in, so that a row costs at most about 100 KiB.
    function test_longTextsAreCut_data() {
        var longText = ""
        while (longText.length < 65000)
            longText += "0123456789"
        return [
            { tag: "plain text", datagram: longText, fields: ["message", "messageData"] },
            { tag: "RFC 5424 structured data", datagram: "<134>1 - h a - - [x y=\"" + longText + "\"] m",
              fields: ["structuredData", "messageData"] },
            { tag: "RFC 3164 host", datagram: "<13>Jan  5 10:20:30 h" + longText + " app: m", fields: ["hostname", "messageData"] },
            { tag: "short", datagram: "<13>Jan  5 10:20:30 h app: m", fields: [] }
        ]
    }

    function test_longTextsAreCut(data) {
        var service = createService()
        service.receive(data.datagram, "127.0.0.1")
        service.queue(data.datagram, "127.0.0.1")
        service.flushPending()
        tryCompare(service.messages, "count", 2, timeout)
        var limit = service.maximumFieldLength
        compare(limit, 16384)
        var expected = Syslog.parse(data.datagram)
        expected.messageData = data.datagram
        for (var row = 0; row < 2; ++row) {
            var kept = service.messages.get(row)
            for (var key in expected) {
                var value = expected[key]
                if (data.fields.indexOf(key) >= 0) {
                    verify(value.length > limit, key)
                    compare(kept[key].length, limit, key)
                    compare(kept[key], value.substring(0, limit - 1) + "\u2026", key)
                } else {
                    compare(kept[key], value, key)
                }
            }
        }
    }

    // Beyond the characters all rows may hold together the oldest go first, as beyond the count; the
    // warning comes once.
    function test_keepsAtMostTheCharacters() {
        var service = createService()
        service.maximumCharacters = 1000
        ignoreWarning("Syslog service: more than 1000 characters of messages; dropping the oldest")
        var text = ""
        while (text.length < 100)
            text += "abcdefghij"
        for (var i = 0; i < 20; ++i)
            service.receive(i + " " + text, "127.0.0.1")
        // A row of a 103-character datagram counts 2 x 103 + 64 characters: three fit.
        compare(service.messages.count, 3)
        compare(service.messages.get(0).message, "17 " + text)
        compare(service.messages.get(2).message, "19 " + text)
        verify(service.keptCharacters <= 1000)
        service.clear()
        compare(service.keptCharacters, 0)
        service.receive("after clearing", "127.0.0.1")
        compare(service.messages.count, 1)
    }

    // A flood of 65,000-byte datagrams over the socket: every row within its bound, the rows together
    // within theirs, the newest kept, and the process's memory bounded.
    function test_floodOfLargeDatagrams() {
        var service = createService()
        verify(service.start("127.0.0.1", -1))
        var status = Qt.createQmlObject("import Terrik.Corvala 1.0; File { path: \"/proc/self/status\" }", testCase)
        var resident = function(name) {
            verify(status.open(File.OpenModeReadOnly))
            var text = String(status.readAll())
            status.close()
            var match = new RegExp(name + ":\\s+(\\d+) kB").exec(text)
            return match ? Number(match[1]) * 1024 : -1
        }
        var before = resident("VmRSS")
        // Linux restarts the peak at the current figure.
        var peak = Qt.createQmlObject("import Terrik.Corvala 1.0; File { path: \"/proc/self/clear_refs\" }", testCase)
        if (peak.open(File.OpenModeWriteOnly)) {
            peak.write("5")
            peak.close()
        }
        var count = 3000
        // Sent while this event loop runs, as a program's does; held, or the collector ends it.
        var flood = Pallforge.run("/usr/bin/python3", [Qt.resolvedUrl("peers/udp_flood.py").toString().replace("file://", ""),
                                           String(service.port), String(count), "65000"])
        tryVerify(function() {
            var last = service.messages.count - 1
            return last >= 0 && service.messages.get(last).messageData === "<14>done"
        }, 60000)
        verify(flood)
        var rows = 0
        while (rows < service.messages.count && service.messages.get(rows).messageData !== "<14>done")
            ++rows
        // About 2,000 of the 3,000 fit; under load the system drops some on the way.
        verify(rows > 0 && rows < count, rows)
        verify(service.keptCharacters <= service.maximumCharacters)
        // The newest rows, in order (a datagram the system dropped under load may be missing).
        var previous = -1
        for (var i = 0; i < rows; ++i) {
            var row = service.messages.get(i)
            var number = parseInt(row.messageData.substring(4))
            verify(number > previous, "row " + i)
            previous = number
            compare(row.messageData.length, service.maximumFieldLength)
            compare(row.message.length, service.maximumFieldLength)
        }
        var growth = resident("VmHWM") - before
        // The rows hold 128 MiB of text at most (here about 2,000 of the 3,000 rows); the datagrams on their
        // way come and go. Kept whole, 3,000 rows took 810 MB.
        verify(growth < 600 * 1024 * 1024, "peak grew by " + Math.round(growth / 1048576) + " MiB")
    }

    // Queued datagrams are parsed on the parser's thread; each row keeps its own fields, also in a run
    // with a text that holds U+0000 (the separator between the threads), and where fields repeat those
    // of the datagram before, change and come back.
    function test_queuedRowsKeepTheirFields() {
        var service = createService()
        var runs = [["<13>Jan  5 10:20:30 myhost myapp: one", "<191>Mar  1 00:00:00 h a: m", "plain words",
                     "<134>1 2018-03-01T12:00:00.123Z host app 42 ID7 [a b=\"1\"] three"],
                    ["<13>Jan  5 10:20:30 h a: four", "five\u0000<191>x", "<0>Jan  1 00:00:00 h a: six"],
                    ["<13>Jan  5 10:20:30 h a: seven", "<14>Jan  5 10:20:31 h a: eight", "<14>Jan  5 10:20:31 h b: nine",
                     "<134>1 - h b 42 - - ten", "<134>1 - h b 43 - [x] eleven", "<134>1 - g b 43 ID - twelve",
                     "<134>1 - g b 43 ID [y] twelve again", "<134>1 - g c 43 ID - twelve once more", "plain thirteen",
                     "<134>1 - g b 43 ID - fourteen", "<13>Jan  5 10:20:30 h a: fifteen"]]
        var lines = []
        for (var r = 0; r < runs.length; ++r) {
            for (var i = 0; i < runs[r].length; ++i) {
                service.queue(runs[r][i], "127.0.0." + (lines.length + 1))
                lines.push(runs[r][i])
            }
            service.flushPending()
        }
        tryCompare(service.messages, "count", lines.length, timeout)
        for (i = 0; i < lines.length; ++i) {
            var row = service.messages.get(i)
            var expected = Syslog.parse(lines[i])
            for (var key in expected)
                compare(row[key], expected[key], key + " of line " + i)
            compare(row.messageData, lines[i])
            compare(row.address, "127.0.0." + (i + 1))
            verify(row.dateTime instanceof Date)
        }
        compare(service.messages.get(1).facility, 23)
        compare(service.messages.get(1).severity, 7)
        compare(service.messages.get(3).structuredData, "a b=\"1\"")
        compare(service.messages.get(6).severity, 0)
    }

    function test_clearDropsWhatIsBeingParsed() {
        var service = createService()
        for (var i = 1; i <= 5; ++i)
            service.queue("old " + i, "127.0.0.1")
        service.flushPending()
        service.clear()
        service.queue("new", "127.0.0.1")
        // Runs come back from the parser in order: once the new line is in, the cleared run came back before it.
        tryVerify(function() { return service.messages.count > 0 }, timeout)
        compare(service.messages.count, 1)
        compare(service.messages.get(0).message, "new")
        compare(service.messages.get(0).messageData, "new")
    }

    // Console view ------------------------------------------------------------------------------------

    function createConsole() {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/ConsoleView.qml"))
        compare(component.status, Component.Ready, component.errorString())
        // On the window's content item: the test case itself is an invisible item.
        var view = createTemporaryObject(component, testCase.Window.contentItem, { autoStart: false, width: 1000, height: 700 })
        // Nothing leaves the machine: announcements go to a loopback address.
        view.notifier.address = "127.0.0.2"
        return view
    }

    function test_consoleFallsBackAndShowsItsPort() {
        var view = createConsole()
        verify(view.startDefault())
        var port = view.service.port
        verify(port !== 514 && port > 0)
        verify(view.syslogUrl.match(/^syslog:\/\/.*:(\d+)$/)[1] === String(port))
        verify(view.qrCode.visible)
        // The canvas paints on a later frame.
        view.qrCode.requestPaint()
        waitForRendering(view.qrCode, timeout)
        var file = testFolder + "/qrcode.png"
        var saved = false
        verify(view.qrCode.grabToImage(function(result) { saved = result.saveToFile(file) }))
        tryVerify(function() { return saved }, timeout)
        // The symbol is drawn from the corner; a reader wants a quiet zone around it.
        var framed = testFolder + "/qrcode-framed.png"
        var convert = Pallforge.runSynchronous("/usr/bin/convert", [file, "-scale", "400%", "-bordercolor", "white",
                                                                    "-border", "60", framed])
        compare(convert.exitCode, 0, convert.standardError)
        var zbar = Pallforge.runSynchronous("/usr/bin/zbarimg", ["--raw", "-q", framed])
        compare(zbar.standardOutput.trim(), view.syslogUrl)
    }

    function test_consoleTableSaveAndClear() {
        var view = createConsole()
        verify(view.service.start("127.0.0.1", -1))
        logger(view.service.port, ["--rfc3164", "-t", "t", "one"])
        logger(view.service.port, ["--rfc3164", "-t", "t", "two <b>&"])
        tryCompare(view.service.messages, "count", 2, timeout)
        compare(view.currentRow, 1)
        view.selectedRow = 0
        var detail = findChild(view, "messageView")
        verify(detail.visible)
        logger(view.service.port, ["--rfc3164", "-t", "t", "three"])
        tryCompare(view.service.messages, "count", 3, timeout)
        // A selected message holds the table.
        compare(view.currentRow, 1)
        view.selectedRow = 1
        var header = findChild(detail, "headerLine").text
        verify(header.indexOf("App Name: <b>t</b>") >= 0, header)
        compare(findChild(detail, "messageArea").text, "two <b>&")
        compare(findChild(detail, "messageArea").textFormat, TextEdit.PlainText)

        var path = testFolder + "/saved.log"
        verify(view.saveTo(path))
        var lines = Corvala.fileFolder(testFolder).readTextFile("saved.log").split("\n")
        compare(lines.length, 4)
        verify(lines[1].indexOf("two <b>&") > 0)
        verify(!view.saveTo(testFolder + "/missing/folder/x.log"))

        view.clearMessages()
        compare(view.service.messages.count, 0)
        compare(view.selectedRow, -1)
        verify(!detail.visible)
    }

    function test_escapedDetails() {
        var view = createConsole()
        view.service.receive("<13>1 - <i>host</i> app - - [a x=\"<b>\"] body", "127.0.0.1")
        view.selectedRow = 0
        var detail = findChild(view, "messageView")
        var data = findChild(detail, "dataLine").text
        verify(data.indexOf("&lt;b&gt;") >= 0, data)
        verify(findChild(detail, "headerLine").text.indexOf("&lt;i&gt;host&lt;/i&gt;") >= 0)
    }
}
