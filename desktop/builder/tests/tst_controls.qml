import QtQuick 2.12
import QtQuick.Controls 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The themed controls of the desktop tools, in a real engine.
Item {
    id: root

    width: 600
    height: 400

    Component {
        id: actionButton

        AppActionButton {
            width: 80
            height: 60
            action: PalloraAction {
                iconSource: PalloraTheme.icon.refresh
                tooltip: "Refresh"
                displayName: "Refresh"
            }
        }
    }

    Component {
        id: toastComponent

        ToastNotification {
            width: 300
        }
    }

    Component {
        id: messageBoxComponent

        MessageBox {}
    }

    Component {
        id: inlineEditComponent

        InlineStyledTextEdit {
            width: 300
            height: 40
        }
    }

    Component {
        id: pathFieldComponent

        ThemeTextFieldWithFilePathValidation {
            width: 300
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function test_everyTypeInstantiates_data() {
            return [
                { tag: "AppActionButton", body: "AppActionButton {}" },
                { tag: "MaterialButton", body: "MaterialButton {}" },
                { tag: "PalloraBusyIndicator", body: "PalloraBusyIndicator {}" },
                { tag: "PalloraProgressBar", body: "PalloraProgressBar { value: 0.5 }" },
                { tag: "ActivityOverlay", body: "ActivityOverlay {}" },
                { tag: "ToastNotification", body: "ToastNotification {}" },
                { tag: "FloatingPanel", body: "FloatingPanel { contentItem: Component { Item {} } }" },
                { tag: "FloatingPanelPopup", body: "FloatingPanelPopup {}" },
                { tag: "ThemeTextField", body: "ThemeTextField {}" },
                { tag: "ThemeTextArea", body: "ThemeTextArea {}" },
                { tag: "ThemeTextFieldWithFilePathValidation", body: "ThemeTextFieldWithFilePathValidation {}" },
                { tag: "InlineStyledTextEdit", body: "InlineStyledTextEdit {}" },
                { tag: "LabelValue", body: "LabelValue { label: 'a'; value: 'b' }" },
                { tag: "ThemeMenu", body: "ThemeMenu {}" },
                { tag: "TextControlsContextMenu", body: "TextControlsContextMenu {}" },
                { tag: "ThemeCheckBox", body: "ThemeCheckBox { label: 'a' }" },
                { tag: "ThemeRadioButton", body: "ThemeRadioButton { label: 'a' }" },
                { tag: "ThemeSwitch", body: "ThemeSwitch {}" },
                { tag: "ThemeSwitchWithIconLabel", body: "ThemeSwitchWithIconLabel { customIcon: PalloraTheme.icon.key }" },
                { tag: "ThemeComboBox", body: "ThemeComboBox { model: ['a', 'b'] }" },
                { tag: "ThemeTabButton", body: "ThemeTabButton { buttonText: 'a' }" },
                { tag: "ThemeTabButtonVertical", body: "ThemeTabButtonVertical { buttonText: 'a'; hasSubmenu: true }" },
                { tag: "PalloraDialog", body: "PalloraDialog {}" },
                { tag: "MessageBox", body: "MessageBox {}" },
                { tag: "PalloraAction", body: "PalloraAction {}" },
                { tag: "PalloraIcon", body: "PalloraIcon { icon: PalloraTheme.icon.qr_code }" },
                { tag: "ThemeTextMetrics", body: "ThemeTextMetrics { text: 'a' }" },
                { tag: "QRCode", body: "QRCode { value: 'a' }" }
            ]
        }

        function test_everyTypeInstantiates(data) {
            var object = createTemporaryQmlObject(
                        "import QtQuick 2.12\nimport Terrik.Pallforge.Controls 1.0\n" + data.body, root)
            verify(object !== null, data.tag)
        }

        function test_disabledActionButton() {
            var button = createTemporaryObject(actionButton, root)
            spy.target = button
            spy.signalName = "clicked"
            spy.clear()
            compare(button.opacity, 1)
            compare(button.iconSource, PalloraTheme.icon.refresh)
            compare(button.tooltip, "Refresh")
            mouseClick(button)
            compare(spy.count, 1)

            button.action.enabled = false
            compare(button.enabled, false)
            compare(button.opacity, 0.25)
            mouseClick(button)
            compare(spy.count, 1)
        }

        function test_materialButtonTakesTheActionsName() {
            var button = createTemporaryQmlObject(
                        "import Terrik.Pallforge.Controls 1.0\nMaterialButton { action: PalloraAction { displayName: 'Build' } }",
                        root)
            compare(button.buttonText, "Build")
            compare(button.buttonTextElement.text, "Build")
            var bare = createTemporaryQmlObject("import Terrik.Pallforge.Controls 1.0\nMaterialButton {}", root)
            compare(bare.buttonText, "Button")
            verify(bare.textMetricWidth > 0)
        }

        function test_toastHidesAfterItsTimeAndAFade() {
            var toast = createTemporaryObject(toastComponent, root, { hideAutomatically: true, hideAfter: 300 })
            var shown = Date.now()
            toast.show()
            compare(toast.visible, true)
            compare(toast.opacity, 1)
            // Fading: still shown, no longer opaque.
            tryVerify(function() { return toast.opacity < 1 && toast.opacity > 0 }, 5000)
            verify(toast.visible)
            tryCompare(toast, "visible", false, 10000)
            verify(Date.now() - shown >= 1250, "hidden after " + (Date.now() - shown) + " ms")
        }

        function test_toastWithoutFadeHidesAtOnce() {
            var toast = createTemporaryObject(toastComponent, root, { useFadeAnimation: false })
            toast.show()
            toast.hide()
            compare(toast.visible, false)
        }

        function test_messageBox_data() {
            return [
                { tag: "message accepted", accept: true, withRejected: false, expected: "accepted" },
                { tag: "message rejected, only onAccepted", accept: false, withRejected: false, expected: "accepted" },
                { tag: "message rejected, with onRejected", accept: false, withRejected: true, expected: "rejected" }
            ]
        }

        function test_messageBox(data) {
            var box = createTemporaryObject(messageBoxComponent, root)
            var calls = []
            box.message(null, "Title", "Text", undefined, undefined,
                        function() { calls.push("accepted") },
                        data.withRejected ? function() { calls.push("rejected") } : undefined)
            compare(box.title, "Title")
            compare(box.text, "Text")
            compare(box.informativeText, "")
            compare(box.detailedText, "")
            tryCompare(box, "opened", true)
            if (data.accept)
                box.accept()
            else
                box.reject()
            compare(calls, [data.expected])
            tryCompare(box, "visible", false)
            compare(box.acceptReject, false)
        }

        function test_messageBoxYesNo_data() {
            return [
                { tag: "yes", button: "yesButton", expected: "yes" },
                { tag: "no", button: "noButton", expected: "no" }
            ]
        }

        function test_messageBoxYesNo(data) {
            var box = createTemporaryObject(messageBoxComponent, root)
            var calls = []
            box.confirmYesNo("Delete", "Delete the app?", function() { calls.push("yes") },
                             function() { calls.push("no") })
            compare(box.yesNo, true)
            tryCompare(box, "opened", true)
            var button = findChild(box.footer, data.button)
            var yes = findChild(box.footer, "yesButton")
            var no = findChild(box.footer, "noButton")
            verify(button.visible)
            // Clicked once laid out, as a user would.
            tryVerify(function() { return yes.x !== no.x })
            verify(!findChild(box.footer, "okButton").visible)
            mouseClick(button)
            compare(calls, [data.expected])
            compare(box.yesNo, false)
            tryCompare(box, "visible", false)
        }

        function test_inlineEdit_data() {
            return [
                { tag: "changed", before: "My App", typed: "New Name", emitted: ["New Name"], text: "New Name" },
                { tag: "emptied keeps the old text", before: "My App", typed: "", emitted: ["My App"], text: "My App" },
                { tag: "both empty", before: "", typed: "", emitted: [], text: "" },
                { tag: "unchanged", before: "Same", typed: "Same", emitted: [], text: "Same" }
            ]
        }

        function test_inlineEdit(data) {
            var edit = createTemporaryObject(inlineEditComponent, root, { text: data.before })
            var emitted = []
            edit.editComplete.connect(function(newText) { emitted.push(newText) })
            edit.toggleEditing()
            compare(edit.editing, true)
            compare(edit.originalText, data.before)
            edit.text = data.typed
            keyClick(Qt.Key_Return)
            compare(edit.editing, false)
            compare(emitted, data.emitted)
            compare(edit.text, data.text)
        }

        function test_inlineEditBothEmptyGivesApp() {
            var edit = createTemporaryObject(inlineEditComponent, root, { text: "" })
            var emitted = []
            edit.editComplete.connect(function(newText) { emitted.push(newText) })
            edit.toggleEditing()
            edit.text = "x"
            edit.text = ""
            edit.originalText = ""
            edit.text = " "
            edit.text = ""
            // Nothing typed that stays: an empty title is not a change.
            edit.toggleEditing()
            compare(emitted, [])
        }

        function test_filePathValidation_data() {
            var existing = Qt.resolvedUrl("tst_controls.qml").toString().replace("file://", "")
            return [
                { tag: "existing file", text: existing, test: false, extensions: [], valid: true },
                { tag: "existing file, extension listed", text: existing, test: true, extensions: [".qml"], valid: true },
                { tag: "existing file, other extension", text: existing, test: true, extensions: [".png"], valid: false },
                { tag: "extension compared exactly", text: existing, test: true, extensions: ["qml"], valid: false },
                { tag: "missing file", text: existing + ".missing", test: false, extensions: [], valid: false }
            ]
        }

        function test_filePathValidation(data) {
            var field = createTemporaryObject(pathFieldComponent, root,
                                              { testFileExtension: data.test, fileExtensions: data.extensions })
            field.text = data.text
            compare(field.valid, data.valid)
            compare(Qt.colorEqual(field.color, PalloraTheme.palloraRed1), !data.valid)
        }

        function test_contextMenuItemsFollowTheField() {
            var field = createTemporaryQmlObject(
                        "import Terrik.Pallforge.Controls 1.0\nThemeTextField { text: 'hello world' }", root)
            compare(field.menu.cutButton.enabled, false)
            compare(field.menu.cutButton.height, 0)
            compare(field.menu.copyButton.enabled, false)
            field.select(0, 5)
            compare(field.menu.cutButton.enabled, true)
            verify(field.menu.cutButton.height > 0)
            compare(field.menu.copyButton.enabled, true)
            field.readOnly = true
            field.select(0, 5)
            compare(field.menu.cutButton.enabled, false)
            compare(field.menu.cutButton.height, 0)
            compare(field.menu.copyButton.enabled, true)
            compare(field.menu.pasteButton.enabled, false)
        }

        function test_activityOverlay() {
            var overlay = createTemporaryQmlObject(
                        "import Terrik.Pallforge.Controls 1.0\nActivityOverlay { percentage: 40; secondsRemaining: 9 }",
                        root)
            overlay.show("Downloading")
            compare(overlay.visible, true)
            compare(overlay.titleText, "Downloading")
            compare(overlay.percentage, 0)
            compare(overlay.secondsRemaining, 0)
            overlay.percentage = 25
            compare(overlay.progressValue, 25)
            overlay.hide()
            compare(overlay.visible, false)
        }
    }
}
