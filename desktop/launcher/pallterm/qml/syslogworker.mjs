// The syslog receiver's parser thread. A run of datagrams arrives as one string, the texts separated by
// U+0000, and comes back as one string of fields separated the same way, with the number of texts read:
// strings cross between the threads far cheaper than lists or records do. For each text in turn: a
// header of two characters (code 65 + facility x 8 + severity, so no number is converted back, and code
// 65 + a mask), those of timestamp, host name, app name, process id and message id that differ from the
// previous text's (bit n of the mask set: the nth of the five is the same and left out), the structured
// data and the message. The texts of one app repeat those (timestamps to the second), and a field left
// out costs the receiving thread no new text. The header is empty, with no fields after it, where the
// parser failed; the receiver then parses that text itself, so the error shows where it always did.
// A module, not an included script: the engine compiles a module with its fast property lookups.
import { parse } from "syslog.mjs"

// A text longer than the receiver keeps is cut here as the receiver cuts it: a cut text is what crosses
// back, not the whole of a long message.
function cut(text, limit) {
    return text.length > limit ? text.substring(0, limit - 1) + "\u2026" : text
}

WorkerScript.onMessage = function(run) {
    var datagrams = run.datagrams.split("\u0000")
    var limit = run.limit
    // Pushed, not stored by index: the engine stores into an array by index far slower.
    var fields = []
    var timestamp = null, hostname = null, appName = null, processId = null, messageId = null
    // A header equal to the previous text's means all five fields are: one comparison instead of five.
    var details = { header: "" }
    var header = ""
    for (var i = 0; i < datagrams.length; ++i) {
        var record
        try {
            record = parse(datagrams[i], details)
        } catch (error) {
            fields.push("")
            header = ""
            continue
        }
        var mask = 31
        // By length first: comparing texts makes the engine hash the whole of each.
        if (details.header.length === 0 || header.length !== details.header.length || details.header !== header) {
            mask = (record.timestamp === timestamp ? 1 : 0) | (record.hostname === hostname ? 2 : 0)
                | (record.appName === appName ? 4 : 0) | (record.processId === processId ? 8 : 0)
                | (record.messageId === messageId ? 16 : 0)
        }
        header = details.header
        fields.push(String.fromCharCode(65 + record.facility * 8 + record.severity, 65 + mask))
        // Compared before they are cut: equal texts are cut alike.
        timestamp = record.timestamp
        hostname = record.hostname
        appName = record.appName
        processId = record.processId
        messageId = record.messageId
        if (!(mask & 1))
            fields.push(cut(timestamp, limit))
        if (!(mask & 2))
            fields.push(cut(hostname, limit))
        if (!(mask & 4))
            fields.push(cut(appName, limit))
        if (!(mask & 8))
            fields.push(cut(processId, limit))
        if (!(mask & 16))
            fields.push(cut(messageId, limit))
        fields.push(cut(record.structuredData, limit), cut(record.message, limit))
    }
    WorkerScript.sendMessage({ fields: fields.join("\u0000"), count: datagrams.length })
}
