import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0

// The studio window on a real display: its popups open on a mouse click, take clicks of their own and
// close again. One window for the whole case; only buttons that start nothing outside are clicked.
Item {
    id: root

    width: 800
    height: 600

    TestCase {
        id: testCase

        name: "StudioPopups"
        when: windowShown

        readonly property int timeout: 20000
        property var window: null
        property var app: null

        function initTestCase() {
            commandLine.options = {}
            // The gallery's one app, there before the window: a folder written later would make the
            // window's folder watcher refresh the gallery while a test clicks its card.
            var list = createTemporaryQmlObject("import Terrik.Corvala 1.0; AppInfoList {}", testCase)
            var apps = Corvala.fileFolder(list.folderPath(AppInfoList.Apps))
            apps.removeFolder("popups", true)
            apps.makePath("popups")
            app = apps.folder("popups")
            app.writeJsonFile("appinfo.json", { title: "Popups" })
            app.writeJsonFile("iteminfo.json", { title: "Popups", type: "Native Application" })
            var component = Qt.createComponent(Qt.resolvedUrl("../../qml/main.qml"))
            compare(component.status, Component.Ready, component.errorString())
            window = component.createObject(root)
            verify(window)
            window.show()
            window.requestActivate()
            tryCompare(window, "active", true, timeout)
        }

        function cleanupTestCase() {
            window.destroy()
            app.removeFolder()
        }

        // The first visible item under parent whose text is text.
        function itemWithText(parent, text) {
            var children = parent.children || []
            for (var i = 0; i < children.length; i++) {
                if (children[i].visible && children[i].text === text)
                    return children[i]
                var found = itemWithText(children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function clickItem(item) {
            verify(item)
            tryCompare(item, "visible", true, timeout)
            mouseClick(item)
        }

        // A press outside a popup closes it; the gallery's header label does nothing on a click.
        function closeByClickOutside(popup) {
            mouseClick(findChild(window, "galleryHeader"))
            tryCompare(popup, "visible", false, timeout)
        }

        function test_preferences() {
            var panel = findChild(window, "preferencesPanel")
            clickItem(findChild(window, "preferencesButton"))
            tryCompare(panel, "opened", true, timeout)
            var before = window.galleryCardSizeRatio
            clickItem(findChild(panel.contentItem, before === 1.2 ? "cardNormal" : "cardLarge"))
            tryVerify(function() { return window.galleryCardSizeRatio !== before }, timeout)
            clickItem(findChild(panel.contentItem, before === 1.2 ? "cardLarge" : "cardNormal"))
            tryVerify(function() { return window.galleryCardSizeRatio !== (before === 1.2 ? 1.0 : 1.2) }, timeout)
            closeByClickOutside(panel)
        }

        function test_filters() {
            var panel = findChild(window, "filterPanel")
            clickItem(findChild(window, "filterButton"))
            tryCompare(panel, "opened", true, timeout)
            clickItem(itemWithText(panel.contentItem, "Local"))
            tryCompare(window, "filterCount", 1, timeout)
            compare(findChild(window, "filterButton").highlighted, true)
            clickItem(itemWithText(panel.contentItem, "Clear All"))
            tryCompare(window, "filterCount", 0, timeout)
            closeByClickOutside(panel)
        }

        function test_virtualDeviceMenu() {
            // No SDK in this home: the menu offers its help entry.
            var menu = window.deviceManager.menu
            clickItem(findChild(window, "virtualDeviceButton"))
            tryCompare(menu, "opened", true, timeout)
            verify(itemWithText(menu.contentItem, "Android SDK not installed.\nClick for more information."))
            closeByClickOutside(menu)
        }

        function test_contextMenuAndDuplicate() {
            tryVerify(function() { return window.selectMatching("", app.path) }, timeout)
            var card = null
            tryVerify(function() {
                card = findChild(window.appsView, "galleryItem")
                return card !== null && card.visible
            }, timeout)
            waitForRendering(card)
            mouseClick(card, card.width / 2, card.height / 2, Qt.RightButton)
            var menu = findChild(window, "contextMenu")
            tryCompare(menu, "opened", true, timeout)
            // The menu's own entry opens the Duplicate App dialog, which Cancel closes.
            // Its list lays the entries out after opening: click once Duplicate sits below the shown ones.
            var duplicate = null
            var above = 0
            for (var i = 0; i < menu.count && !duplicate; i++) {
                if (menu.itemAt(i).text === "Duplicate")
                    duplicate = menu.itemAt(i)
                else if (menu.itemAt(i).visible)
                    above += menu.itemAt(i).height
            }
            verify(duplicate)
            tryCompare(duplicate, "y", above, timeout)
            clickItem(duplicate)
            tryCompare(menu, "visible", false, timeout)
            var dialog = null
            tryVerify(function() {
                dialog = findChild(window, "duplicateAppDialog")
                return dialog !== null && dialog.visible
            }, timeout)
            clickItem(itemWithText(dialog.contentItem, "Cancel"))
            tryCompare(dialog, "visible", false, timeout)
        }

        function test_about() {
            var about = findChild(window, "aboutDialog")
            clickItem(itemWithText(findChild(window, "toolbar"), "About"))
            tryCompare(about, "visible", true, timeout)
            about.close()
            tryCompare(about, "visible", false, timeout)
        }
    }
}
