import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// Copies a local app under a new title; the window runs the copy.
PalloraDialog {
    id: dialog

    objectName: "duplicateAppDialog"

    property AppInfo appInfo: null
    // Called with the app and the new title when the user creates the copy.
    property var createCopy: null
    property alias titleText: titleField.text

    signal appStarted()

    title: qsTr("Duplicate App")
    standardButtons: Dialog.NoButton

    onVisibleChanged: if (visible) titleField.text = appInfo ? appInfo.title : ""

    function create() {
        var newTitle = titleField.text.trim()
        if (newTitle === "" || !appInfo)
            return
        close()
        appStarted()
        if (typeof createCopy === "function")
            createCopy(appInfo, newTitle)
    }

    ColumnLayout {
        anchors.fill: parent
        Label {
            text: dialog.appInfo ? dialog.appInfo.title : ""
        }
        Label {
            textFormat: Text.RichText
            text: !dialog.appInfo ? "" : (dialog.appInfo.description || dialog.appInfo.snippet || qsTr("<No description>"))
        }
        ThemeTextField {
            id: titleField

            placeholderText: qsTr("Enter title")
            onAccepted: dialog.create()
        }
        RowLayout {
            Button {
                text: qsTr("Create")
                enabled: titleField.text.trim() !== ""
                onClicked: dialog.create()
            }
            Button {
                text: qsTr("Cancel")
                onClicked: {
                    titleField.text = ""
                    dialog.close()
                }
            }
        }
    }
}
