// The syslog receiver's parser thread. A run of datagrams arrives as one string, the texts separated by
// U+0000, and comes back as one string of the nine parsed fields of each text in turn: strings cross
// between the threads far cheaper than lists or records do. The facility is empty where the parser
// failed; the receiver then parses that text itself, so the error shows where it always did.
Qt.include("syslog.js")

WorkerScript.onMessage = function(run) {
    var datagrams = run.datagrams.split("\u0000")
    var fields = new Array(datagrams.length * 9)
    for (var i = 0, at = 0; i < datagrams.length; ++i, at += 9) {
        try {
            var record = parse(datagrams[i])
            fields[at] = record.timestamp
            fields[at + 1] = record.facility
            fields[at + 2] = record.severity
            fields[at + 3] = record.hostname
            fields[at + 4] = record.appName
            fields[at + 5] = record.processId
            fields[at + 6] = record.messageId
            fields[at + 7] = record.structuredData
            fields[at + 8] = record.message
        } catch (error) {
            for (var field = 0; field < 9; ++field)
                fields[at + field] = ""
        }
    }
    WorkerScript.sendMessage({ fields: fields.join("\u0000") })
}
