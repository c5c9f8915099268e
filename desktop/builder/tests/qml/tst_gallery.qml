import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

// The app gallery over local apps in a folder of the test's own.
Item {
    id: root

    width: 700
    height: 500

    readonly property string appsFolder: testFolder + "/galleryapps"

    AppInfoList {
        id: appList

        autoRefresh: false
    }

    Private.Portal {
        id: galleryPortal

        url: httpServer
    }

    Component {
        id: portalListComponent

        AppInfoList {
            autoRefresh: false
            signinRequired: false
            portal: galleryPortal
        }
    }

    Component {
        id: galleryComponent

        AppsGridView {
            width: 700
            height: 500
            appInfoList: appList
        }
    }

    Component {
        id: privateGalleryComponent

        Private.AppsGridView {
            width: 700
            height: 500
            appInfoList: appList
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "Gallery"
        when: windowShown

        function makeApp(name) {
            var folder = Corvala.fileFolder(appsFolder)
            folder.makePath(name)
            var app = folder.folder(name)
            app.writeJsonFile("appinfo.json", { title: name })
            app.writeJsonFile("iteminfo.json", { title: name, type: "Native Application" })
        }

        function initTestCase() {
            makeApp("Alpha")
            makeApp("Beta")
            appList.searchPaths = [appsFolder]
            appList.refresh()
            tryCompare(appList.filteredApps, "length", 2, 10000)
        }

        function init() {
            appList.filter.text = ""
            tryCompare(appList.filteredApps, "length", 2, 10000)
        }

        function test_cellWidth_data() {
            return [
                { tag: "700 wide", width: 700, card: 158, margin: 9, expected: 175 },
                { tag: "narrower than a card", width: 100, card: 158, margin: 9, expected: 100 },
                { tag: "rounds down to fit", width: 480, card: 158, margin: 9, expected: 240 },
            ]
        }

        function test_cellWidth(data) {
            var gallery = createTemporaryObject(galleryComponent, root)
            compare(gallery.calcCellWidth(data.width, data.card, data.margin), data.expected)
        }

        function test_cardsAndClicks() {
            var gallery = createTemporaryObject(galleryComponent, root)
            compare(gallery.noApps, false)
            compare(gallery.currentItem, null)
            var card = findChild(gallery.gridView, "galleryItem")
            tryVerify(function() { card = findChild(gallery.gridView, "galleryItem"); return card !== null })
            spy.clear()
            spy.target = gallery
            spy.signalName = "clicked"
            mouseClick(card, 10, 10)
            compare(spy.count, 1)
            verify(gallery.currentItem !== null)
            compare(gallery.currentItem.title, card.appInfo.title)
            compare(findChild(card, "downloadVeil").visible, false)
        }

        function test_noResults() {
            var gallery = createTemporaryObject(galleryComponent, root)
            gallery.currentIndex = 0
            verify(gallery.currentItem !== null)
            appList.filter.text = "no app is called this"
            tryCompare(appList.filteredApps, "length", 0, 10000)
            compare(gallery.noFilteredApps, true)
            compare(gallery.currentItem, null)
            var cover = findChild(gallery, "noResults")
            compare(cover.visible, true)
            compare(findChild(gallery, "noResultsText").text, "No results found")
        }

        // An app only on the portal: veiled, and its Download button waits for an update.
        function test_portalOnlyApp() {
            var itemId = "f0e1d2c3b4a5968778695a4b3c2d1e0f"
            Corvala.fileFolder(portalRoot).writeJsonFile("items/" + itemId + ".json", {
                id: itemId, title: "Remote", type: "Native Application", owner: "bob",
                modified: Date.now() - 3600 * 1000, typeKeywords: []
            })
            var list = createTemporaryObject(portalListComponent, root)
            Corvala.fileFolder(testFolder).makePath("nolocal")
            list.searchPaths = [testFolder + "/nolocal"]
            list.refresh(true)
            tryVerify(function() { return list.filteredApps.length === 1 }, 10000)
            var gallery = createTemporaryObject(galleryComponent, root, { appInfoList: list })
            var card = null
            tryVerify(function() { card = findChild(gallery.gridView, "galleryItem"); return card !== null })
            compare(card.appInfo.title, "Remote")
            compare(card.isLocal, false)
            compare(findChild(card, "downloadVeil").visible, true)
            compare(findChild(card, "downloadButton").enabled, card.isUpdateAvailable)
            Corvala.fileFolder(portalRoot).removeFile("items/" + itemId + ".json")
        }

        function test_privateGallery() {
            var gallery = createTemporaryObject(privateGalleryComponent, root,
                                                { referenceWidth: 200, cellMargin: 8 })
            compare(gallery.cells, 4)
            compare(gallery.cellWidth, 175)
            gallery.currentIndex = 1
            verify(gallery.currentItem !== null)
        }
    }
}
