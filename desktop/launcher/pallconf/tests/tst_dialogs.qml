import QtQuick 2.12
import QtTest 1.12
import QtQuick.Window 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The Resources page's boxes with the real dialogs (Qt's own QML dialogs on this platform): a click on
// a box opens its dialog; what is chosen there and confirmed reaches the box, a cancel changes nothing.
TestCase {
    id: testCase

    name: "ResourceDialogs"
    when: windowShown
    width: 600
    height: 400

    readonly property int timeout: 20000

    Component {
        id: folderComponent

        FileFolder {}
    }

    // The first visible item under parent whose text is text (or, with a function, passes it).
    function findItem(parent, test) {
        var children = parent ? parent.children || [] : []
        for (var i = 0; i < children.length; i++) {
            var child = children[i]
            if (child.visible && (typeof test === "function" ? test(child) : child.text === test))
                return child
            var found = findItem(child, test)
            if (found)
                return found
        }
        return null
    }

    function createBox(file, properties) {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/" + file))
        compare(component.status, Component.Ready, component.errorString())
        // On the window's content item: the test case itself is an invisible item.
        var box = createTemporaryObject(component, testCase.Window.contentItem, properties)
        verify(box)
        waitForRendering(box)
        return box
    }

    // The offscreen platform leaves a dialog's own window at its first tiny size, its buttons outside it:
    // it gets the size a window system would give it, then an item is clicked once it lies inside.
    function clickInDialog(dialog, text) {
        var button = findItem(dialog.contentItem, text)
        verify(button, text)
        var window = button.Window.window
        if (window.width < 300 || window.height < 200) {
            window.width = 800
            window.height = 600
        }
        tryVerify(function() {
            var window = button.Window.window
            var at = button.mapToItem(null, 0, 0)
            return window && at.x >= 0 && at.y >= 0 && at.x + button.width <= window.width
                && at.y + button.height <= window.height
        }, timeout, text + " inside its window")
        mouseClick(button)
    }

    function openDialog(box, name) {
        var dialog = findChild(box, name)
        verify(dialog, name)
        mouseClick(box, box.sf(60), box.sf(60))
        tryCompare(dialog, "visible", true, timeout)
        return dialog
    }

    function test_colorDialog() {
        var box = createBox("ColorItem.qml", { label: "Background", color: "#ffffff" })
        // Cancel keeps the colour.
        var dialog = openDialog(box, "colorDialog")
        var field = findItem(dialog.contentItem, function(item) { return item.hasOwnProperty("text") && /^#/.test(item.text) && item.hasOwnProperty("echoMode") })
        verify(field, "hex field")
        field.text = "#3366cc"
        field.accepted()
        clickInDialog(dialog, "Cancel")
        tryCompare(dialog, "visible", false, timeout)
        verify(Qt.colorEqual(box.color, "#ffffff"), box.color)
        // A colour entered and confirmed with OK reaches the box.
        dialog = openDialog(box, "colorDialog")
        field.text = "#3366cc"
        field.accepted()
        clickInDialog(dialog, "OK")
        tryCompare(dialog, "visible", false, timeout)
        verify(Qt.colorEqual(box.color, "#3366cc"), box.color)
    }

    function test_imageFileDialog() {
        var root = Corvala.fileFolder(testFolder)
        root.removeFolder("dialogapp", true)
        root.makePath("dialogapp")
        var folder = createTemporaryObject(folderComponent, testCase, { path: root.filePath("dialogapp") })
        folder.writeTextFile("inside.png", "not really a picture")
        var box = createBox("ImageItem.qml", { label: "Thumbnail", appFolder: folder })
        var dialog = openDialog(box, "imageFileDialog")
        // The dialog starts in the app folder: its list shows the file; a click on its row and Open choose it.
        var field = findItem(dialog.contentItem, function(item) {
            return item.hasOwnProperty("echoMode") && item.text !== undefined && String(item.text).indexOf(folder.path) === 0 })
        verify(field, "path field in the app folder")
        clickInDialog(dialog, "Cancel")
        tryCompare(dialog, "visible", false, timeout)
        compare(box.source.toString(), "")
        dialog = openDialog(box, "imageFileDialog")
        var row = null
        tryVerify(function() { row = findItem(dialog.contentItem, "inside.png"); return row !== null }, timeout)
        clickInDialog(dialog, "inside.png")
        clickInDialog(dialog, "Open")
        tryCompare(dialog, "visible", false, timeout)
        compare(box.relativePath, "inside.png")
        compare(box.fileMissing, false)
    }
}
