// The syslog receiver's parser thread. A run of datagrams arrives as one string, the texts separated by
// U+0000, and comes back as one string of eight fields for each text in turn: timestamp, priority,
// host name, app name, process id, message id, structured data and message. Strings cross between the
// threads far cheaper than lists or records do. The priority is one character, code 65 + facility x 8 +
// severity (a number needs no converting back); it is empty where the parser failed, and the receiver
// then parses that text itself, so the error shows where it always did.
Qt.include("syslog.js")

WorkerScript.onMessage = function(run) {
    var datagrams = run.datagrams.split("\u0000")
    // Pushed, not stored by index: the engine stores into an array by index far slower.
    var fields = []
    for (var i = 0; i < datagrams.length; ++i) {
        try {
            var record = parse(datagrams[i])
            fields.push(record.timestamp, String.fromCharCode(65 + record.facility * 8 + record.severity),
                record.hostname, record.appName, record.processId, record.messageId, record.structuredData,
                record.message)
        } catch (error) {
            fields.push("", "", "", "", "", "", "", "")
        }
    }
    WorkerScript.sendMessage({ fields: fields.join("\u0000") })
}
