import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

// The QML face of the request, zip, portal and app list types; their behaviour is tested in C++.
TestCase {
    name: "RequestTypes"

    Component {
        id: requestComponent
        NetworkRequest {
            method: "post"
            headers.referrer: "http://from.example/"
        }
    }

    function test_request() {
        const request = createTemporaryObject(requestComponent, this)
        compare(request.method, "POST")
        compare(request.headers.referer, "http://from.example/")
        compare(request.headers.referrer, "http://from.example/")
        compare(request.headers["Referer"], "http://from.example/")
        compare(request.followRedirects, true)
        compare(request.ignoreSslErrors, false)
        compare(request.uploadPrefix, "@")
        compare(request.readyState, NetworkRequest.UNSENT)

        request.send()
        compare(request.errorText, "UNEXPECTED")
        compare(request.readyState, NetworkRequest.ReadyStateUninitialized)
    }

    function test_headersAlone() {
        const headers = createTemporaryObject(Qt.createComponent("data/portal/Headers.qml"), this)
        verify(headers)
        let changes = 0
        headers.refererChanged.connect(function() { ++changes })
        headers.referrer = "a"
        headers.referer = "a"
        compare(changes, 1)
        headers["Referer"] = "b"
        compare(changes, 1)
        compare(headers.userAgent, "Agent/1")
    }

    function test_enumerations_data() {
        return [
            { tag: "DONE", value: NetworkRequest.DONE, expected: 4 },
            { tag: "ReadyStateProcessing", value: NetworkRequest.ReadyStateProcessing, expected: 3 },
            { tag: "StatusCodeTemporaryRedirect", value: NetworkRequest.StatusCodeTemporaryRedirect, expected: 307 },
            { tag: "StatusCodeHTTPVersionNotSupported", value: NetworkRequest.StatusCodeHTTPVersionNotSupported, expected: 505 },
            { tag: "RedirectionTargetAttribute", value: NetworkRequest.RedirectionTargetAttribute, expected: 2 },
            { tag: "HTTP2AllowedAttribute", value: NetworkRequest.HTTP2AllowedAttribute, expected: 22 },
            { tag: "Http2DirectAttribute", value: NetworkRequest.Http2DirectAttribute, expected: 26 },
            { tag: "Unknown", value: NetworkRequest.Unknown, expected: -1 },
            { tag: "UserMax", value: NetworkRequest.UserMax, expected: 32767 },
            { tag: "CrcError", value: ZipReader.CrcError, expected: -105 },
            { tag: "EndOfListOfFile", value: ZipReader.EndOfListOfFile, expected: -100 },
            { tag: "ItemPackage.Error", value: ItemPackage.Error, expected: 3 },
            { tag: "ItemPackage.Downloading", value: ItemPackage.Downloading, expected: 2 },
            { tag: "AppInfoList.Descending", value: AppInfoList.Descending, expected: 1 },
            { tag: "AppInfoList.Data", value: AppInfoList.Data, expected: 3 },
        ]
    }

    function test_enumerations(data) {
        compare(data.value, data.expected)
    }

    Component {
        id: zipComponent
        Item {
            property alias reader: reader
            property alias writer: writer
            ZipReader { id: reader; path: "/no/such/archive.zip" }
            ZipWriter { id: writer }
            ZipFileInfo { id: info }
        }
    }

    function test_zipTypes() {
        const zip = createTemporaryObject(zipComponent, this)
        compare(zip.reader.fileNames, [])
        compare(zip.reader.isOpen, false)
        compare(zip.reader.caseSensitive, false)
        compare(zip.writer.path, "")
    }

    function test_filterIsNotCreatable() {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\nAppFilter {}", this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type AppFilter is not creatable")
    }
}
