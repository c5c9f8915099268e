// The console's syslog datagram parser: RFC 3164 and RFC 5424 lines into the fields of one record.
// One pure function of an ECMAScript module, which the receiver, its parser thread, the fuzz target
// and the tests import alike. Every pattern is bounded or runs to the end once, so a datagram of any
// size parses in linear time.
var versionProbe = /<\d{1,3}>(.{0,3}?)\s/
var rfc3164 = /<(\d{1,3})>\d?\s?([A-Z][a-z]{2}\s{1,2}\d{1,2}\s\d{2}:\d{2}:\d{2})\s(\w[\w.@-]*)\s(\w[\w.@-]*):?\s*([\s\S]*)$/
// The RFC 5424 header up to the message id; the structured data that follows is found by hand.
var headerFields = "(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(?:\\.\\d{1,6})?(?:Z|[+-]\\d{2}:\\d{2})?|-)\\s(\\S+)\\s(\\S+)\\s(\\S+)\\s(\\S+)\\s"
var rfc5424Header = new RegExp("<(\\d{1,3})>\\d{1,3}\\s?" + headerFields, "g")
// The common line: that header at the text's start, its version not 0 and followed by white space. Where
// it matches, the version probe would find that version there and the header search that same header
// first, so neither runs: one pattern instead of two, and a probe's match less for the engine to collect.
// Anchored by "^", not the sticky flag: the engine's sticky search misses matches that need backtracking.
var leadingHeader = new RegExp("^<(\\d{1,3})>(?!0{1,3}\\s)\\d{1,3}\\s" + headerFields)
var space = /\s/
// Characters compared by code: taking one out as a string costs a new string each time.
var dashCode = 45
var openingBracketCode = 91

var lineBreak = /[\n\r\u2028\u2029]/g
var anyLineBreak = /[\n\r\u2028\u2029]/

// The ends of the structured-data runs of one text, found with native searches only (a loop over
// every character is slow in the QML engine): for each line, the last "]" that a white-space character
// follows. Lines are looked up by binary search, each line's answer is kept by line number (an object
// keyed by numbers costs the engine more than the whole parse).
function BracketFinder(text) {
    this.text = text
    this.breaks = []
    this.best = []
    lineBreak.lastIndex = 0
    var match
    while ((match = lineBreak.exec(text)) !== null)
        this.breaks.push(match.index)
    lineBreak.lastIndex = 0
}

// The end of the longest run that starts at from: the last qualifying "]" of from's line, or -1.
BracketFinder.prototype.closing = function(from) {
    var low = 0
    var high = this.breaks.length
    while (low < high) {
        var middle = (low + high) >> 1
        if (this.breaks[middle] < from)
            low = middle + 1
        else
            high = middle
    }
    if (this.best[low] === undefined) {
        var lineEnd = low < this.breaks.length ? this.breaks[low] : this.text.length
        this.best[low] = lastClosing(this.text, low > 0 ? this.breaks[low - 1] + 1 : 0, lineEnd)
    }
    var closing = this.best[low]
    return closing >= from ? closing : -1
}

// The last "]" of text[lineStart, lineEnd) that a white-space character follows, or -1.
function lastClosing(text, lineStart, lineEnd) {
    var at = text.lastIndexOf("]", lineEnd - 1)
    while (at >= lineStart) {
        if (at + 1 < text.length && isSpaceAt(text, at + 1))
            return at
        at = at > 0 ? text.lastIndexOf("]", at - 1) : -1
    }
    return -1
}

// White space as the patterns' \s reads it; the common ASCII cases without a pattern call.
function isSpaceAt(text, at) {
    var code = text.charCodeAt(at)
    if (code === 32 || (code >= 9 && code <= 13))
        return true
    return code > 127 && space.test(text.charAt(at))
}

// The record is made once with all its fields: adding them one by one reshapes the object each time.
// details, where given, receives the header the fields were read from: the text of the RFC 5424
// header from "<" to the white space after the message id, or "" for any other text. Texts with equal
// headers have equal priority, timestamp, host name, app name, process id and message id: the header
// pattern takes each of them whole from the header's own characters.
export function parse(text, details) {
    text = text === undefined || text === null ? "" : String(text)
    var priority = 11
    var timestamp = ""
    var hostname = ""
    var appName = ""
    var processId = ""
    var messageId = ""
    var structuredData = ""
    var message = text
    var header = ""
    var leading = leadingHeader.exec(text)
    var probe = leading ? null : versionProbe.exec(text)
    if (leading || probe) {
        var version = 1
        if (!leading) {
            // A single digit, the common case, without the engine's conversion of text to number.
            var versionText = probe[1]
            var digit = versionText.length === 1 ? versionText.charCodeAt(0) : -1
            version = digit >= 48 && digit <= 57 ? digit - 48 : Number(versionText)
        }
        var match
        // A version that does not read as a number counts as 0.
        if (!(version >= 1)) {
            match = rfc3164.exec(text)
            if (match) {
                // One to three digits.
                priority = +match[1]
                timestamp = match[2]
                hostname = match[3]
                appName = match[4]
                message = match[5]
            }
        } else {
            // Most datagrams are one line: their run ends at the text's last qualifying "]".
            var singleLine = !anyLineBreak.test(text)
            var lastRun = -2
            var brackets = null
            match = leading
            if (leading) {
                rfc5424Header.lastIndex = leading[0].length
            } else {
                rfc5424Header.lastIndex = 0
                match = rfc5424Header.exec(text)
            }
            while (match !== null) {
                var at = rfc5424Header.lastIndex
                var data = null
                var rest = -1
                var first = text.charCodeAt(at)
                if (first === dashCode && at + 1 < text.length && isSpaceAt(text, at + 1)) {
                    data = "-"
                    rest = at + 2
                } else if (first === openingBracketCode) {
                    var close
                    if (singleLine) {
                        if (lastRun === -2)
                            lastRun = lastClosing(text, 0, text.length)
                        close = lastRun
                    } else {
                        if (!brackets)
                            brackets = new BracketFinder(text)
                        close = brackets.closing(at + 1)
                    }
                    if (close > at) {
                        data = text.substring(at + 1, close)
                        rest = close + 2
                    }
                }
                if (data !== null) {
                    // A field of "-" is empty. Compared by length first: comparing texts makes the engine
                    // hash the whole of each. Written out: a function call costs more than the test.
                    priority = +match[1]
                    timestamp = match[2]
                    if (timestamp.length === 1)
                        timestamp = ""
                    hostname = match[3]
                    appName = match[4]
                    if (appName.length === 1 && appName === "-")
                        appName = ""
                    processId = match[5]
                    if (processId.length === 1 && processId === "-")
                        processId = ""
                    messageId = match[6]
                    if (messageId.length === 1 && messageId === "-")
                        messageId = ""
                    structuredData = data.length === 1 && data === "-" ? "" : data
                    message = text.substring(rest)
                    header = match[0]
                    break
                }
                rfc5424Header.lastIndex = match.index + 1
                match = rfc5424Header.exec(text)
            }
            rfc5424Header.lastIndex = 0
        }
    }
    if (details)
        details.header = header
    var facility = priority >> 3
    return {
        timestamp: timestamp, facility: facility, severity: priority - 8 * facility, hostname: hostname,
        appName: appName, processId: processId, messageId: messageId, structuredData: structuredData,
        message: message
    }
}
