import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0 as Controls
import Terrik.Pallforge.Private 1.0 as Private
import Terrik.Corvala.Desktop 1.0 as Desktop

// Every type of the desktop tools' window modules loads and instantiates (windows: tst_windows).
Item {
    id: root

    width: 800
    height: 600

    TestCase {
        name: "PallforgeTypes"
        when: windowShown

        function create(imports, body) {
            var object = createTemporaryQmlObject("import QtQuick 2.12\n" + imports + "\n" + body, root)
            verify(object, body)
            return object
        }

        function test_privateTypes_data() {
            return [
                { tag: "Portal", body: "Portal {}" },
                { tag: "PortalRequest", body: "PortalRequest {}" },
                { tag: "PortalItem", body: "PortalItem {}" },
                { tag: "ItemProgress", body: "ItemProgress {}" },
                { tag: "SignInButton", body: "SignInButton {}" },
                { tag: "AppToolConfig", body: "AppToolConfig {}" },
                { tag: "AppsGridView", body: "AppsGridView { width: 400; height: 300 }" },
                { tag: "AppItemView", body: "AppItemView { width: 100; height: 100 }" },
                { tag: "StatusIndicator", body: "StatusIndicator {}" },
                { tag: "AppsDialog", body: "AppsDialog {}" },
                { tag: "AppSummary", body: "AppSummary {}" },
                { tag: "SideBar", body: "SideBar {}" },
                { tag: "ToolSideBar", body: "ToolSideBar { height: 400 }" },
                { tag: "StyledButton", body: "StyledButton { text: \"x\" }" },
                { tag: "StyledTabView", body: "StyledTabView { width: 300; height: 200 }" },
                { tag: "StyledText", body: "StyledText { text: \"x\" }" },
                { tag: "ImageButton", body: "ImageButton { width: 40; height: 40 }" },
                { tag: "CheckBoxEx", body: "CheckBoxEx { text: \"x\" }" },
                { tag: "CheckBoxStyleEx", body: "Item { CheckBoxEx { style: CheckBoxStyleEx { textBold: true } } }" },
                { tag: "LabelValue", body: "LabelValue { label: \"a\"; value: \"b\" }" },
                { tag: "MessageBox", body: "MessageBox {}" },
            ]
        }

        function test_privateTypes(data) {
            create("import Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Private 1.0", data.body)
        }

        function test_controlsTypes_data() {
            return [
                { tag: "AppToolConfig", body: "AppToolConfig {}" },
                { tag: "UserButton", body: "UserButton {}" },
                { tag: "PalloraActionWithTool", body: "PalloraActionWithTool {}" },
                { tag: "PalloraVersionCheck", body: "PalloraVersionCheck {}" },
                { tag: "ToolHelpDialog", body: "ToolHelpDialog {}" },
                { tag: "AppsGridView", body: "AppsGridView { width: 400; height: 300 }" },
                { tag: "GalleryItem", body: "GalleryItem {}" },
                { tag: "AppsDialog", body: "AppsDialog {}" },
                { tag: "AppSummary", body: "AppSummary {}" },
                { tag: "AppItemDetailsDialog", body: "AppItemDetailsDialog {}" },
            ]
        }

        function test_controlsTypes(data) {
            create("import Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Controls 1.0", data.body)
        }

        function test_twitterKeysIsASingletonWithoutSecrets() {
            compare(Private.TwitterKeys.twitterConsumerKey, "")
            compare(Private.TwitterKeys.twitterSecretKey, "")
            var failed = false
            try {
                Qt.createQmlObject("import Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Private 1.0\nTwitterKeys {}", root)
            } catch (e) {
                failed = true
            }
            verify(failed, "a singleton cannot be declared")
        }

        function test_sideBarHidesItself() {
            var bar = create("import Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Private 1.0",
                             "SideBar { height: 200; autoHide: true; autoHideTimeout: 50; animationDuration: 20 }")
            compare(bar.visible, false)
            bar.show()
            compare(bar.visible, true)
            tryCompare(bar, "x", 0)
            tryCompare(bar, "visible", false)
            compare(bar.x, -bar.width)
        }

        function test_desktopModule() {
            var info = create("import Terrik.Corvala.Desktop 1.0", "Item { property var info: DesktopInfo {} }").info
            compare(info.platformName, Qt.platform.os)
            compare(info.isLinux, Qt.platform.os === "linux")
        }
    }
}
