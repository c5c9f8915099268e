import QtQuick 2.15
import QtTest 1.2
import Terrik.Corvala.Platform 1.0

// The module's QML face on the desktop, in a GUI application without widgets (the test runner's).
TestCase {
    id: testCase
    name: "Platform"

    // Spies on the singletons are made once: a destroyed spy would still be called by them.
    SignalSpy {
        id: firstSpy
    }

    SignalSpy {
        id: secondSpy
    }

    Component {
        id: documentDialog
        DocumentDialog {}
    }

    function watch(spy, target, signalName) {
        spy.target = target;
        spy.signalName = signalName;
        spy.clear();
        return spy;
    }

    function test_statusBarIsNotSupported() {
        verify(!StatusBar.supported);
        verify(!StatusBar.supportedOperation(StatusBar.StatusBarColor));
        verify(!StatusBar.supportedOperation(StatusBar.StatusBarTheme));
        verify(!StatusBar.supportedOperation(StatusBar.StatusBarVisible));
    }

    function test_statusBarSetters_data() {
        return [
            { tag: "color", property: "color", value: "red", changed: "colorChanged" },
            { tag: "visible", property: "visible", value: true, changed: "visibleChanged" },
            { tag: "theme", property: "theme", value: StatusBar.Dark, changed: "themeChanged" }
        ];
    }

    function test_statusBarSetters(data) {
        var error = watch(firstSpy, StatusBar, "error");
        var changed = watch(secondSpy, StatusBar, data.changed);
        StatusBar[data.property] = data.value;
        compare(error.count, 1);
        compare(error.signalArguments[0][0], StatusBar.StatusBarPlatformNotSupported);
        compare(changed.count, 0);
        compare(StatusBar.theme, StatusBar.Light);
        compare(StatusBar.visible, false);
    }

    function test_stayAwakeUnchanged() {
        var changed = watch(firstSpy, Platform, "stayAwakeChanged");
        var error = watch(secondSpy, Platform, "stayAwakeError");
        Platform.stayAwake = false;
        compare(changed.count, 1);
        compare(error.count, 0);
        compare(Platform.stayAwake, false);
    }

    function test_documentDialogNeedsWidgets() {
        var dialog = createTemporaryObject(documentDialog, testCase);
        verify(dialog);
        verify(!dialog.supported);
        var rejected = watch(firstSpy, dialog, "rejected");
        var accepted = watch(secondSpy, dialog, "accepted");
        ignoreWarning(/Platform not supported\. The document dialog needs a widgets application/);
        dialog.open();
        compare(rejected.count, 1);
        compare(rejected.signalArguments[0][0], DocumentDialog.DocumentDialogNotSupported);
        compare(accepted.count, 0);
    }

    function test_uncreatable_data() {
        return [
            { tag: "StatusBar", source: "import Terrik.Corvala.Platform 1.0; StatusBar {}" },
            { tag: "Platform", source: "import Terrik.Corvala.Platform 1.0; Platform {}" }
        ];
    }

    function test_uncreatable(data) {
        var object = null;
        try {
            object = Qt.createQmlObject(data.source, testCase);
        } catch (e) {
            verify(String(e.qmlErrors[0].message).indexOf("Element is not creatable.") >= 0, e.qmlErrors[0].message);
        }
        compare(object, null);
    }
}
