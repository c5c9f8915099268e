.pragma library

// The console's syslog datagram parser: RFC 3164 and RFC 5424 lines into the fields of one record.
// One pure function, so the fuzz target and the tests call it as the receiver does. Every pattern
// is bounded or runs to the end once, so a datagram of any size parses in linear time.

var versionProbe = /<\d{1,3}>(.{0,3}?)\s/
var rfc3164 = /<(\d{1,3})>\d?\s?([A-Z][a-z]{2}\s{1,2}\d{1,2}\s\d{2}:\d{2}:\d{2})\s(\w[\w.@-]*)\s(\w[\w.@-]*):?\s*([\s\S]*)$/
// The RFC 5424 header up to the message id; the structured data that follows is found by hand.
var rfc5424Header = /<(\d{1,3})>(\d{1,3})\s?(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(?:\.\d{1,6})?(?:Z|[+-]\d{2}:\d{2})?|-)\s(\S+)\s(\S+)\s(\S+)\s(\S+)\s/g
var space = /\s/

function isLineBreak(c) {
    return c === "\n" || c === "\r" || c === "\u2028" || c === "\u2029"
}

// For every position, the last "]" of its line at or after it that a white-space character follows
// (-1 when there is none): the end of the longest structured-data run starting there.
function closingBrackets(text) {
    var result = new Int32Array(text.length)
    var current = -1
    for (var i = text.length - 1; i >= 0; --i) {
        var c = text.charAt(i)
        if (isLineBreak(c))
            current = -1
        else if (c === "]" && current < 0 && i + 1 < text.length && space.test(text.charAt(i + 1)))
            current = i
        result[i] = current
    }
    return result
}

function emptyDash(value) {
    return value === "-" ? "" : value
}

function parse(text) {
    text = text === undefined || text === null ? "" : String(text)
    var record = {
        timestamp: "", facility: 1, severity: 3, hostname: "", appName: "", processId: "", messageId: "",
        structuredData: "", message: text
    }
    var priority = 11
    var probe = versionProbe.exec(text)
    if (probe) {
        var version = Number(probe[1])
        if (!isFinite(version))
            version = 0
        var match
        if (version < 1) {
            match = rfc3164.exec(text)
            if (match) {
                priority = parseInt(match[1], 10)
                record.timestamp = match[2]
                record.hostname = match[3]
                record.appName = match[4]
                record.message = match[5]
            }
        } else {
            var brackets = null
            rfc5424Header.lastIndex = 0
            while ((match = rfc5424Header.exec(text)) !== null) {
                var at = match.index + match[0].length
                var data = null
                var rest = -1
                if (text.charAt(at) === "-" && at + 1 < text.length && space.test(text.charAt(at + 1))) {
                    data = "-"
                    rest = at + 2
                } else if (text.charAt(at) === "[") {
                    if (!brackets)
                        brackets = closingBrackets(text)
                    var close = at + 1 < text.length ? brackets[at + 1] : -1
                    if (close > at) {
                        data = text.substring(at + 1, close)
                        rest = close + 2
                    }
                }
                if (data !== null) {
                    priority = parseInt(match[1], 10)
                    record.timestamp = match[3] === "-" ? "" : match[3]
                    record.hostname = match[4]
                    record.appName = match[5]
                    record.processId = match[6]
                    record.messageId = match[7]
                    record.structuredData = data
                    record.message = text.substring(rest)
                    break
                }
                rfc5424Header.lastIndex = match.index + 1
            }
            rfc5424Header.lastIndex = 0
        }
    }
    record.facility = Math.floor(priority / 8)
    record.severity = priority - 8 * record.facility
    record.appName = emptyDash(record.appName)
    record.processId = emptyDash(record.processId)
    record.messageId = emptyDash(record.messageId)
    record.structuredData = emptyDash(record.structuredData)
    return record
}
