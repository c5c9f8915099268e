import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "UrlInfo"

    Component {
        id: urlComponent
        UrlInfo {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function makeInfo(url) {
        const info = createTemporaryObject(urlComponent, this, url === undefined ? {} : { url: url })
        verify(info)
        return info
    }

    function spyOn(info) {
        return createTemporaryObject(spyComponent, this, { target: info, signalName: "urlChanged" })
    }

    function test_components() {
        const info = makeInfo("http://user:secret@www.example.com:8080/a/b.txt?x=1&y=2#part")
        compare(info.scheme, "http")
        compare(info.host, "www.example.com")
        compare(info.topLevelDomain, ".com")
        compare(info.userName, "user")
        compare(info.password, "secret")
        compare(info.userInfo, "user:secret")
        compare(info.authority, "user:secret@www.example.com:8080")
        compare(info.port, 8080)
        compare(info.path, "/a/b.txt")
        compare(info.fileName, "b.txt")
        verify(info.hasFragment)
        compare(info.fragment, "part")
        verify(info.hasQuery)
        compare(info.query, "x=1&y=2")
        compare(info.queryParameters, { x: "1", y: "2" })
        verify(info.isValid)
        verify(!info.isEmpty)
        verify(!info.isLocalFile)
    }

    function test_empty() {
        const info = makeInfo()
        verify(info.isEmpty)
        verify(!info.isValid)
        compare(info.port, -1)
        compare(info.queryParameters, {})
        compare(info.queryPairDelimiter, "&")
        compare(info.queryValueDelimiter, "=")
    }

    function test_write_data() {
        return [
            { tag: "scheme", property: "scheme", value: "https",
              url: "https://h.org:81/p/f.txt?a=1#x" },
            { tag: "host", property: "host", value: "other.net", url: "http://other.net:81/p/f.txt?a=1#x" },
            { tag: "port", property: "port", value: 8080, url: "http://h.org:8080/p/f.txt?a=1#x" },
            { tag: "path", property: "path", value: "/q r", url: "http://h.org:81/q r?a=1#x" },
            { tag: "query", property: "query", value: "b=2", url: "http://h.org:81/p/f.txt?b=2#x" },
            { tag: "fragment", property: "fragment", value: "y", url: "http://h.org:81/p/f.txt?a=1#y" },
            { tag: "user name", property: "userName", value: "me", url: "http://me@h.org:81/p/f.txt?a=1#x" },
            { tag: "local file", property: "localFile", value: "/tmp/f", url: "file:///tmp/f" },
            { tag: "url", property: "url", value: "ftp://x/y", url: "ftp://x/y" },
        ]
    }

    function test_write(data) {
        const info = makeInfo("http://h.org:81/p/f.txt?a=1#x")
        const spy = spyOn(info)
        info[data.property] = data.value
        compare(spy.count, 1)
        compare("" + info.url, data.url)
        info[data.property] = data.value
        compare(spy.count, 1, "no change, no signal")
    }

    function test_queryParameters() {
        const info = makeInfo("http://h/p")
        const spy = spyOn(info)
        info.queryParameters = { b: "2", a: "x y" }
        compare(spy.count, 1)
        compare(info.query, "a=x y&b=2")
        compare(info.queryParameters, { a: "x y", b: "2" })
        info.queryParameters = { b: "2", a: "x y" }
        compare(spy.count, 2, "the map is always written")
    }

    function test_pairDelimiter_data() {
        return [
            { tag: "semicolon", delimiter: ";", count: 1, read: ";", parameters: { a: "1", b: "2" } },
            { tag: "empty restores ampersand", delimiter: "", count: 0, read: "&", parameters: { a: "1;b=2" } },
        ]
    }

    function test_pairDelimiter(data) {
        const info = makeInfo("http://h/?a=1;b=2")
        const spy = spyOn(info)
        info.queryPairDelimiter = data.delimiter
        compare(spy.count, data.count)
        compare(info.queryPairDelimiter, data.read)
        compare(info.queryParameters, data.parameters)
        compare("" + info.url, "http://h/?a=1;b=2")
    }

    function test_conversions_data() {
        return [
            { tag: "user input host", method: "fromUserInput", input: "example.com", valid: true,
              url: "http://example.com" },
            { tag: "string", method: "fromString", input: "https://h.org/a?b=c", valid: true,
              url: "https://h.org/a?b=c" },
            { tag: "invalid string", method: "fromString", input: "http://[::1", valid: false, url: "" },
            { tag: "percent encoding", method: "fromPercentEncoding", input: "http%3A%2F%2Fh.org%2Fa",
              valid: true, url: "http://h.org/a" },
        ]
    }

    function test_conversions(data) {
        const info = makeInfo("http://before/")
        const spy = spyOn(info)
        compare(info[data.method](data.input), data.valid)
        compare(spy.count, 1)
        compare(info.isValid, data.valid)
        compare("" + info.url, data.url)
    }

    function test_isParentOf() {
        const info = makeInfo("http://a.com/x")
        verify(info.isParentOf("http://a.com/x/y"))
        verify(!info.isParentOf("http://b.com/x/y"))
    }
}
