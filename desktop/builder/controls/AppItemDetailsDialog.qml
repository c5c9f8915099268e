import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

// The details of one portal item.
PalloraDialog {
    id: dialog

    property AppInfo appInfo: null

    title: qsTr("Item Details")

    Rectangle {
        anchors.fill: parent
        implicitWidth: 420
        implicitHeight: 220
        color: PalloraTheme.secondaryBackground

        Column {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10

            Text {
                text: qsTr("Item details")
                color: PalloraTheme.primaryForeground
                font.family: PalloraTheme.uiFontDemi
                font.pointSize: PalloraTheme.mediumFontSizePoint
            }

            Text {
                width: parent.width
                text: dialog.appInfo ? dialog.appInfo.title : ""
                color: PalloraTheme.primaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.baseFontSizePoint
                elide: Text.ElideRight
            }
        }

        Row {
            anchors { right: parent.right; bottom: parent.bottom; margins: 12 }
            spacing: 8

            MaterialButton {
                buttonText: qsTr("Cancel")
                buttonType: PalloraTheme.outlineButton
                onClicked: dialog.close()
            }

            MaterialButton {
                buttonText: qsTr("Save")
                onClicked: dialog.close()
            }
        }
    }
}
