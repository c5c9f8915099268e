import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0

// The selected app's details and actions beside the gallery. A local app's title is edited in place.
Pane {
    id: panel

    // The gallery's selected app (an AppInfo of the app list).
    property var appInfo: null
    // The main window's actions, by name.
    property var actions: ({})
    readonly property bool hasApp: appInfo !== null && appInfo !== undefined
    readonly property bool isLocal: hasApp && appInfo.isLocal

    palette.windowText: PalloraTheme.primaryForeground
    background: Rectangle {
        color: PalloraTheme.secondaryBackground
    }

    signal titleEdited(string title)
    signal showQrCode()

    // An app without the date (read as the start of 1970) has none to show.
    function shortDate(date) {
        return date && !isNaN(date.getTime()) && date.getTime() > 0
            ? date.toLocaleDateString(Qt.locale(), Locale.ShortFormat) : qsTr("unknown")
    }

    // A non-empty new title is written to the app's description.
    function commitTitle(text) {
        var title = String(text).trim()
        if (!isLocal || title === "" || title === appInfo.title)
            return false
        appInfo.title = title
        appInfo.write()
        titleEdited(title)
        return true
    }

    ColumnLayout {
        anchors.fill: parent
        visible: panel.hasApp

        ThemeTextField {
            id: titleField

            objectName: "sidePanelTitle"
            Layout.fillWidth: true
            text: panel.hasApp ? panel.appInfo.title : ""
            readOnly: !panel.isLocal
            font.bold: true
            onEditingFinished: {
                if (!panel.commitTitle(text))
                    text = Qt.binding(function() { return panel.hasApp ? panel.appInfo.title : "" })
            }
        }
        Label {
            objectName: "sidePanelVersion"
            text: panel.hasApp ? qsTr("Version: %1").arg(panel.appInfo.version) : ""
        }
        Label {
            objectName: "sidePanelOwner"
            visible: panel.hasApp && panel.appInfo.owner !== ""
            text: panel.hasApp ? qsTr("By %1").arg(panel.appInfo.owner) : ""
        }
        Label {
            text: panel.hasApp ? qsTr("Last modified: %1").arg(panel.shortDate(panel.appInfo.modified)) : ""
        }
        Label {
            text: panel.hasApp ? qsTr("Created: %1").arg(panel.shortDate(panel.appInfo.created)) : ""
        }

        // Download or Update for an app not here or out of date, else Upload.
        Button {
            objectName: "sidePanelMainButton"
            Layout.fillWidth: true
            readonly property var panelAction: panel.hasApp && (!panel.appInfo.isLocal || panel.appInfo.isUpdateAvailable)
                                          ? panel.actions.download : panel.actions.deploy
            text: panelAction ? panelAction.text : ""
            enabled: panelAction ? panelAction.enabled : false
            onClicked: panelAction.trigger()
        }

        Flow {
            Layout.fillWidth: true
            spacing: 4

            Repeater {
                model: panel.isLocal
                       ? ["viewOnline", "qrCode", "settings", "player", "edit", "make", "files", "duplicate", "delete"]
                       : ["viewOnline", "qrCode"]

                delegate: Button {
                    readonly property var panelAction: modelData === "qrCode" ? null : panel.actions[modelData]
                    objectName: "sidePanel_" + modelData
                    text: modelData === "qrCode" ? qsTr("QR Code") : (panelAction ? panelAction.text : "")
                    enabled: modelData === "qrCode" ? true : (panelAction ? panelAction.enabled : false)
                    onClicked: {
                        if (modelData === "qrCode")
                            panel.showQrCode()
                        else
                            panelAction.trigger()
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
