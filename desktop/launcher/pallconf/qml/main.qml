import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// Pallconf, the settings editor: the shared tool window around the settings view of the open app.
AppWindow {
    id: appWindow

    appTitle: "Pallora " + qsTr("Settings")
    appDisplayTitle: qsTr("Settings") + (appInfo.isValid
        ? " | <span style=\"font-size:%1pt\">%2</span>".arg(PalloraTheme.smallFontSizePoint).arg(escaped(appInfo.title)) : "")
    appIcon: PalloraTheme.icon.settings_tool
    appButtons.sourceComponent: helpButtonComponent

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    SettingsView {
        id: settingsView

        objectName: "settingsView"
        anchors.fill: parent
        appInfo: appWindow.appInfo
        appFolder: appWindow.appFolder
        portal: appWindow.portal
        options: typeof commandLine !== "undefined" && commandLine && commandLine.options ? commandLine.options : ({})
    }

    Component {
        id: helpButtonComponent

        MaterialButton {
            buttonType: PalloraTheme.textButton
            buttonText: qsTr("Help")
            onClicked: helpDialog.open()
        }
    }

    ToolHelpDialog {
        id: helpDialog

        width: appWindow.sf(500)
        height: appWindow.sf(500)
        title: qsTr("Settings Help")
        toolInfoText: appWindow.currentInfoText
    }
}
