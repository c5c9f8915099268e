import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0

// The New App dialog against the local portal peer: the categories choose among the content items,
// and creating copies the chosen item under the entered title, or its own.
TestCase {
    id: testCase

    name: "NewAppDialog"
    when: windowShown

    readonly property int timeout: 20000
    property var copies: []

    readonly property var items: [
        { id: "a0000000000000000000000000000001", title: "Starter One", tags: ["Starter"] },
        { id: "a0000000000000000000000000000002", title: "Template One", tags: ["template", "maps"] },
        { id: "a0000000000000000000000000000003", title: "Viz Sample", tags: ["Sample", "Visualization"] },
        { id: "a0000000000000000000000000000004", title: "Maps Sample", tags: ["sample", "Maps"] },
    ]

    function initTestCase() {
        var portal = Corvala.fileFolder(portalRoot)
        for (var i = 0; i < items.length; i++) {
            portal.writeJsonFile("items/" + items[i].id + ".json", {
                id: items[i].id, title: items[i].title, tags: items[i].tags, type: "Native Application",
                owner: "maker", modified: Date.now() - 3600 * 1000, typeKeywords: [], snippet: items[i].title + " snippet"
            })
        }
    }

    function cleanupTestCase() {
        for (var i = 0; i < items.length; i++)
            Corvala.fileFolder(portalRoot).removeFile("items/" + items[i].id + ".json")
    }

    function createDialog() {
        copies = []
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/NewAppDialog.qml"))
        compare(component.status, Component.Ready, component.errorString())
        var dialog = createTemporaryObject(component, testCase, {
            toolConfig: { contentPortalUrl: httpServer, proFormaGroupId: "t1", samplesGroupId: "s1" },
            baseQuery: "type:x ",
            createCopy: function(item, title) { copies.push({ title: title, itemId: item.itemId }); return null }
        })
        dialog.contentList.signinRequired = false
        dialog.contentList.refresh(true)
        tryVerify(function() { return dialog.contentList.apps.length === items.length }, timeout)
        return dialog
    }

    function shownTitles(dialog) {
        var apps = dialog.contentList.filteredApps
        var titles = []
        for (var i = 0; i < apps.length; i++)
            titles.push(apps[i].title)
        return titles.sort()
    }

    // Local apps stay out: a local copy of a published template neither shows as local nor adds a card,
    // and a local app tagged like content does not show at all.
    function test_localAppsStayOut() {
        var apps = Corvala.fileFolder(createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfoList {}", testCase)
                                      .folderPath(AppInfoList.Apps))
        apps.makePath("copy-of-template")
        apps.folder("copy-of-template").writeJsonFile("appinfo.json", { title: "Template One" })
        apps.folder("copy-of-template").writeJsonFile("iteminfo.json", {
            id: items[1].id, title: "Template One", type: "Native Application", tags: ["template", "maps"] })
        apps.makePath("local-template")
        apps.folder("local-template").writeJsonFile("appinfo.json", { title: "Local Template" })
        apps.folder("local-template").writeJsonFile("iteminfo.json", {
            title: "Local Template", type: "Native Application", tags: ["template"] })
        try {
            var dialog = createDialog()
            dialog.enterSearch()
            tryCompare(dialog.contentList.filteredApps, "length", items.length, timeout)
            compare(shownTitles(dialog), ["Maps Sample", "Starter One", "Template One", "Viz Sample"])
            for (var i = 0; i < dialog.contentList.apps.length; i++)
                verify(!dialog.contentList.apps[i].isLocal, dialog.contentList.apps[i].title)
        } finally {
            apps.removeFolder("copy-of-template", true)
            apps.removeFolder("local-template", true)
        }
    }

    function test_categories() {
        var dialog = createDialog()
        compare(dialog.contentList.searchQuery, "type:x AND (group:t1 OR group:s1)")
        dialog.chooseCategory("starter")
        tryCompare(dialog.contentList.filteredApps, "length", 1, timeout)
        compare(shownTitles(dialog), ["Starter One"])
        dialog.chooseCategory("template")
        tryCompare(dialog.contentList.filteredApps, "length", 1, timeout)
        compare(shownTitles(dialog), ["Template One"])
        dialog.chooseCategory("sample")
        tryCompare(dialog.contentList.filteredApps, "length", 2, timeout)
        // Graphics: the samples with a tag beginning with Visualization.
        dialog.chooseSampleCategory(6)
        tryCompare(dialog.contentList.filteredApps, "length", 1, timeout)
        compare(shownTitles(dialog), ["Viz Sample"])
        dialog.enterSearch()
        tryCompare(dialog.contentList.filteredApps, "length", items.length, timeout)
        dialog.leaveSearch()
        compare(dialog.category, "starter")
        tryCompare(dialog.contentList.filteredApps, "length", 1, timeout)
    }

    function test_createWithItemTitle() {
        var dialog = createDialog()
        dialog.chooseCategory("template")
        tryCompare(dialog.contentList.filteredApps, "length", 1, timeout)
        dialog.contentView.currentIndex = 0
        tryVerify(function() { return dialog.selectedItem !== null }, timeout)
        dialog.titleText = "  "
        dialog.create()
        compare(copies.length, 1)
        compare(copies[0].title, "Template One")
        compare(copies[0].itemId, items[1].id)
        dialog.titleText = "Mine"
        dialog.create()
        compare(copies[1].title, "Mine")
    }
}
