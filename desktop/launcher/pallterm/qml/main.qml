import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// Pallterm, the console: receives the syslog lines of running apps and announces where to send them.
AppWindow {
    id: appWindow

    property alias consoleBody: consoleView

    appTitle: "Pallora " + qsTr("Console")
    appDisplayTitle: qsTr("Console")
    appIcon: PalloraTheme.icon.console_tool
    appRequired: false
    showSignInButton: false
    appButtons.sourceComponent: helpButtonComponent

    ConsoleView {
        id: consoleView

        objectName: "consoleView"
        anchors.fill: parent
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
        title: qsTr("Console Help")
        toolInfoText: appWindow.currentInfoText
    }
}
