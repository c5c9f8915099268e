import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

import "../qml/community.js" as Community

// The community models: the feeds read as python3-feedparser reads them, the social feed's token and
// search against the local peer, and the new-content rule.
TestCase {
    id: testCase

    name: "Community"
    when: windowShown

    readonly property int timeout: 20000

    SignalSpy {
        id: readySpy

        signalName: "ready"
    }

    function peerEntries(file) {
        var process = Pallforge.runSynchronous("/usr/bin/python3",
            [Qt.resolvedUrl("peers/feed_peer.py").toString().replace("file://", ""),
             Qt.resolvedUrl(file).toString().replace("file://", "")])
        compare(process.exitCode, 0, process.standardError)
        return JSON.parse(process.standardOutput)
    }

    function test_feeds_data() {
        return [
            { tag: "RSS", model: "FendrelItemsModel.qml", file: "data/community.rss" },
            { tag: "Atom", model: "YouTubeItemsModel.qml", file: "data/videos.atom" },
        ]
    }

    function test_feeds(data) {
        var model = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/" + data.model)), testCase)
        verify(model)
        readySpy.target = model
        readySpy.clear()
        model.source = Qt.resolvedUrl(data.file)
        tryCompare(readySpy, "count", 1, timeout)
        var expected = peerEntries(data.file)
        compare(model.count, expected.length)
        for (var i = 0; i < expected.length; i++) {
            var item = model.get(i)
            compare(item.title, expected[i].title)
            compare(item.link, expected[i].link)
            compare(item.guid, expected[i].guid)
            compare(item.description, expected[i].description)
        }
        if (data.tag === "RSS") {
            compare(model.get(0).replyCount, "3")
            compare(model.get(0).dateToText, "1 day ago")
        }
    }

    function createTwitter(handle) {
        server.clear()
        var model = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/TwitterItemsModel.qml")), testCase, {
            apiUrl: httpServer + "/social", accountHandle: handle, consumerKey: "key", consumerSecret: "secret" })
        verify(model)
        readySpy.target = model
        readySpy.clear()
        return model
    }

    function socialRecords() {
        return server.records().filter(function(r) { return String(r.path).indexOf("/social/") === 0 })
    }

    function header(record, name) {
        var headers = record.headers || []
        for (var i = 0; i < headers.length; i++) {
            if (String(headers[i][0]).toLowerCase() === name.toLowerCase())
                return headers[i][1]
        }
        return undefined
    }

    function test_noTweets() {
        var model = createTwitter("empty")
        tryCompare(readySpy, "count", 1, timeout)
        compare(model.noTweets, true)
        compare(model.model.count, 0)
        var records = socialRecords()
        compare(records.length, 2)
        compare(records[0].method, "POST")
        compare(records[0].path, "/social/oauth2/token")
        compare(header(records[0], "Authorization"), "Basic " + Qt.btoa("key:secret"))
        compare(records[0].bodyText, "grant_type=client_credentials")
        compare(records[1].method, "GET")
        compare(records[1].path, "/social/1.1/search/tweets.json?q=from%3A%40empty&count=20&include_entities=false")
        compare(header(records[1], "Authorization"), "Bearer AAAA")
    }

    function test_tweetsAndReload() {
        var model = createTwitter("pallora")
        tryCompare(readySpy, "count", 1, timeout)
        compare(model.noTweets, false)
        compare(model.model.count, 2)
        compare(model.statusAt(0).status.id_str, "2")
        model.reload()
        tryCompare(readySpy, "count", 2, timeout)
        compare(model.model.count, 2)
        // The reload searches again with the same token.
        compare(socialRecords().length, 3)
    }

    function test_brokenAnswer() {
        var model = createTwitter("broken")
        tryCompare(readySpy, "count", 1, timeout)
        compare(model.noTweets, true)
    }

    function test_noKeysNoRequest() {
        server.clear()
        var model = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/TwitterItemsModel.qml")), testCase, {
            apiUrl: httpServer + "/social", accountHandle: "x", consumerKey: "", consumerSecret: "" })
        model.requestToken()
        compare(model.isLoading, false)
        compare(socialRecords().length, 0)
    }

    function test_newContent() {
        var channels = [{ sourceName: "fendrel" }, { sourceName: "youtube" }]
        var history = Community.initialHistory(channels, [])
        compare(history.length, 2)
        // A first look never marks new content.
        var first = Community.checkNewContent(history, 0, "a")
        compare(first.isNew, false)
        compare(first.history[0].guid, "a")
        var same = Community.checkNewContent(first.history, 0, "a")
        compare(same.isNew, false)
        var changed = Community.checkNewContent(same.history, 0, "b")
        compare(changed.isNew, true)
        compare(changed.history[0].guid, "b")
        // No newest entry (no tweets): nothing new, the memory stays.
        var none = Community.checkNewContent(changed.history, 0, "")
        compare(none.isNew, false)
        compare(none.history[0].guid, "b")
        compare(Community.initialHistory(channels, [{ channel: 0, guid: "z", sourceName: "fendrel" }]).length, 1)
    }

    // The panel over a community site in a folder: its feeds are files, and changing one gives the
    // channel a new newest entry.
    function writeSite(firstGuid) {
        var site = Corvala.fileFolder(testFolder)
        site.makePath("site/groups/feeds")
        var rss = String(Corvala.fileFolder(Qt.resolvedUrl("data").toString().replace("file://", "")).readTextFile("community.rss"))
        rss = rss.replace("<guid>https://community.example/thread/2</guid>", "<guid>" + firstGuid + "</guid>")
        site.writeTextFile(site.filePath("site/groups/feeds/allcontent"), rss)
        site.writeTextFile(site.filePath("site/groups/feeds/blogs"), rss)
        return "file://" + site.filePath("site")
    }

    SignalSpy {
        id: feedReadySpy

        signalName: "ready"
    }

    SignalSpy {
        id: newContentSpy

        signalName: "newContentAvailable"
    }

    function createView(settingsName) {
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFile(settingsName)
        var view = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/PalloraCommunityView.qml")), testCase, {
            settings: folder.settingsFile(settingsName), communitySiteUrl: writeSite("guid-1"), groupId: 7,
            videoFeedUrl: Qt.resolvedUrl("data/videos.atom").toString(), width: 300, height: 400 })
        verify(view)
        newContentSpy.target = view
        newContentSpy.clear()
        return view
    }

    function test_viewFirstStartAndNewContent() {
        var view = createView("view.ini")
        // First start: channel 0, one empty memory per channel, no mark whatever the feed holds.
        compare(view.channelIndex, 0)
        compare(String(view.fendrelModel.source).indexOf("/groups/feeds/allcontent?socialGroup=7") > 0, true)
        tryCompare(view.fendrelModel, "count", 2, timeout)
        tryCompare(view.fendrelTimer, "running", true, timeout)
        compare(view.fendrelTimer.interval, 900000)
        compare(newContentSpy.count, 0)
        compare(view.newContent, false)
        var history = view.settings.value("FendrelChannelGuids", [])
        compare(history.length, 5)
        compare(history[0].guid, "guid-1")
        compare(history[4].sourceName, "twitter")

        // The videos: another model, its own timer; the feed's timer stops.
        view.bar.press(3)
        compare(view.settings.value("FendrelChannelIndex", 0), 3)
        compare(view.fendrelTimer.running, false)
        tryCompare(view.youTubeTimer, "running", true, timeout)

        // Back to channel 0 after its newest entry changed: new content.
        writeSite("guid-2")
        view.bar.press(0)
        tryCompare(newContentSpy, "count", 1, timeout)
        compare(newContentSpy.signalArguments[0][0], 0)
        compare(view.newContent, true)
        compare(view.channels.newContent[0], true)
        compare(view.settings.value("FendrelChannelGuids", [])[0].guid, "guid-2")
        // Pressing the shown channel again reloads it at once; nothing new this time.
        feedReadySpy.target = view.fendrelModel
        feedReadySpy.clear()
        view.bar.press(0)
        tryCompare(feedReadySpy, "count", 1, timeout)
        compare(newContentSpy.count, 1)
    }

    function test_viewRemembersChannelAndNoTweets() {
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFile("tweets.ini")
        var settings = folder.settingsFile("tweets.ini")
        settings.setValue("FendrelChannelIndex", 4)
        var view = createTemporaryObject(Qt.createComponent(Qt.resolvedUrl("../qml/PalloraCommunityView.qml")), testCase, {
            settings: settings, communitySiteUrl: writeSite("guid-1"), width: 300, height: 400 })
        compare(view.channelIndex, 4)
        view.twitterModel.apiUrl = httpServer + "/social"
        view.twitterModel.accountHandle = "empty"
        view.twitterModel.consumerKey = "key"
        view.twitterModel.consumerSecret = "secret"
        view.twitterModel.requestToken()
        tryCompare(view, "noTweetsShown", true, timeout)
        // One empty item in the list, showing the text.
        compare(view.twitterModel.model.count, 1)
        tryVerify(function() { return findChild(view, "noTweetsItem") !== null }, timeout)
        compare(findChild(view, "noTweetsItem").text, ":( no tweets")
        compare(findChild(view, "noTweetsItem").textFormat, Text.PlainText)
        tryCompare(view.twitterTimer, "running", true, timeout)
        compare(view.newContent, false)
    }
}
