// The syslog receiver's parser thread. A run of datagrams arrives as one string, the texts separated by
// U+0000, and comes back as one string of eight fields for each text in turn: timestamp, priority,
// host name, app name, process id, message id, structured data and message. Strings cross between the
// threads far cheaper than lists or records do. The priority is one character, code 65 + facility x 8 +
// severity (a number needs no converting back); it is empty where the parser failed, and the receiver
// then parses that text itself, so the error shows where it always did.
Qt.include("syslog.js")

WorkerScript.onMessage = function(run) {
    var datagrams = run.datagrams.split("\u0000")
    var fields = new Array(datagrams.length * 8)
    for (var i = 0, at = 0; i < datagrams.length; ++i, at += 8) {
        try {
            var record = parse(datagrams[i])
            fields[at] = record.timestamp
            fields[at + 1] = String.fromCharCode(65 + record.facility * 8 + record.severity)
            fields[at + 2] = record.hostname
            fields[at + 3] = record.appName
            fields[at + 4] = record.processId
            fields[at + 5] = record.messageId
            fields[at + 6] = record.structuredData
            fields[at + 7] = record.message
        } catch (error) {
            for (var field = 0; field < 8; ++field)
                fields[at + field] = ""
        }
    }
    WorkerScript.sendMessage({ fields: fields.join("\u0000") })
}
