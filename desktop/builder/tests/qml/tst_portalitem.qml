import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Private 1.0

// Item operations against the local portal peer, with a portal signed in over HTTPS.
Item {
    id: root

    readonly property int timeout: 20000

    Portal {
        id: testPortal

        url: httpsServer
        clientId: "testclientid"
        userAgent: "PalloraTest/1.0"
        ignoreSslErrors: true
    }

    Component {
        id: itemComponent

        PortalItem {
            portal: testPortal
        }
    }

    Component {
        id: progressComponent

        ItemProgress {}
    }

    SignalSpy {
        id: spy
    }

    SignalSpy {
        id: failedSpy

        signalName: "failed"
    }

    TestCase {
        name: "PortalItem"

        function initTestCase() {
            testPortal.setAuthorizationCode("abc")
            tryCompare(testPortal, "signedIn", true, timeout)
        }

        function init() {
            Corvala.fileFolder(portalRoot).removeFile("faults.json")
            server.clear()
        }

        function lastRequest(pathPart) {
            var found = server.records().filter(function(r) { return r.path.indexOf(pathPart) >= 0 })
            return found.length > 0 ? found[found.length - 1] : null
        }

        function newItem(signalName) {
            var item = createTemporaryObject(itemComponent, root)
            spy.clear()
            spy.target = item
            spy.signalName = signalName
            failedSpy.clear()
            failedSpy.target = item
            return item
        }

        function formField(body, name) {
            var pairs = body.split("&")
            for (var i = 0; i < pairs.length; ++i) {
                var at = pairs[i].indexOf("=")
                if (pairs[i].substring(0, at) === name)
                    return decodeURIComponent(pairs[i].substring(at + 1).replace(/\+/g, " "))
            }
            return undefined
        }

        function test_urls() {
            var item = newItem("added")
            item.itemId = "abc123"
            compare(String(item.itemUrl), httpsServer + "/home/item.html?id=abc123")
            compare(String(item.userContentUrl), httpsServer + "/sharing/rest/content/users/alice")
            item.folderId = "f1"
            compare(String(item.userContentUrl), httpsServer + "/sharing/rest/content/users/alice/f1")
            compare(String(item.contentUrl), httpsServer + "/sharing/rest/content/items/abc123")
        }

        function test_addItem() {
            var item = newItem("added")
            item.addItem({ title: "t", tags: ["a", "b"], typeKeywords: ["x"] })
            spy.wait(timeout)
            compare(failedSpy.count, 0)
            verify(/^item\d{4}$/.test(item.itemId), item.itemId)
            var request = lastRequest("/addItem")
            compare(request.method, "POST")
            compare(formField(request.bodyText, "tags"), "a, b")
            compare(formField(request.bodyText, "typeKeywords"), "x")
            compare(formField(request.bodyText, "title"), "t")
            compare(formField(request.bodyText, "token"), testPortal.token)
            compare(formField(request.bodyText, "f"), "pjson")
            compare(requestHeader(request, "User-Agent"), "PalloraTest/1.0")
        }

        function requestHeader(record, name) {
            for (var i = 0; i < record.headers.length; ++i) {
                if (record.headers[i][0].toLowerCase() === name.toLowerCase())
                    return record.headers[i][1]
            }
            return ""
        }

        function test_portalErrorIn200Fails() {
            var item = newItem("added")
            item.addItem({ title: "error" })
            failedSpy.wait(timeout)
            compare(spy.count, 0)
            compare(failedSpy.signalArguments[0][0].message, "Item could not be added")
            compare(failedSpy.signalArguments[0][0].code, 400)
            compare(item.itemId, "")
        }

        function test_updateAndDelete() {
            var item = newItem("updated")
            item.update({ id: "item7777", title: "new", tags: ["q"] })
            spy.wait(timeout)
            compare(item.itemId, "item7777")
            verify(lastRequest("/content/users/alice/items/item7777/update") !== null)
            spy.clear()
            spy.signalName = "deleted"
            item.deleteItem("item8888")
            spy.wait(timeout)
            compare(item.itemId, "item8888")
            verify(lastRequest("/content/users/alice/items/item8888/delete") !== null)
        }

        function test_httpStatusFails() {
            var item = newItem("deleted")
            item.deleteItem("missing")
            failedSpy.wait(timeout)
            compare(failedSpy.signalArguments[0][0].code, 404)
            compare(spy.count, 0)
        }

        function test_download() {
            Corvala.fileFolder(portalRoot).writeTextFile("data/zipitem", "PK\u0003\u0004 not really a zip")
            var target = testFolder + "/download.zip"
            Corvala.fileFolder(testFolder).removeFile("download.zip")
            var item = newItem("downloaded")
            item.download("zipitem", target)
            spy.wait(timeout)
            compare(spy.signalArguments[0][0], target)
            compare(Corvala.fileFolder(testFolder).readTextFile("download.zip"), "PK\u0003\u0004 not really a zip")
            var request = lastRequest("/content/items/zipitem/data")
            compare(request.method, "GET")
            verify(request.path.indexOf("token=" + testPortal.token) >= 0)
        }

        function test_downloadOfAnErrorLeavesNoFile() {
            Corvala.fileFolder(portalRoot).writeTextFile("faults.json", '{"data": "error:Item not shared"}')
            var target = testFolder + "/denied.zip"
            var item = newItem("downloaded")
            item.download("zipitem", target)
            failedSpy.wait(timeout)
            compare(failedSpy.signalArguments[0][0].message, "Item not shared")
            compare(spy.count, 0)
            verify(!Corvala.fileFolder(testFolder).fileExists("denied.zip"))
        }

        function test_requestInfo() {
            Corvala.fileFolder(portalRoot).writeJsonFile("items/info1.json", { id: "info1", title: "Info" })
            var item = newItem("itemInfoChanged")
            item.requestInfo("info1")
            spy.wait(timeout)
            compare(item.itemInfo.title, "Info")
        }

        function test_niceSeconds_data() {
            return [
                { tag: "90", seconds: 90, text: "2 minutes" },
                { tag: "50", seconds: 50, text: "50 seconds" },
                { tag: "1", seconds: 1, text: "" },
                { tag: "150", seconds: 150, text: "3 minutes" },
            ]
        }

        function test_niceSeconds(data) {
            var progress = createTemporaryObject(progressComponent, root)
            compare(progress.niceSeconds(data.seconds), data.text)
        }

        function test_progressCover() {
            var progress = createTemporaryObject(progressComponent, root)
            compare(progress.visible, false)
            progress.percentage = 40
            progress.show("Uploading")
            compare(progress.visible, true)
            compare(progress.message, "Uploading")
            compare(progress.percentage, 0)
            progress.hide()
            compare(progress.visible, false)
        }
    }
}
