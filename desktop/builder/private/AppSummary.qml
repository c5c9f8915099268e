import QtQuick 2.12
import Terrik.Corvala 1.0

// The active app in a banner: thumbnail, title, version and owner.
Rectangle {
    id: summary

    readonly property real unit: Corvala.displayScaleFactor

    property AppInfo appInfo: null

    color: "transparent"
    implicitHeight: 75 * unit

    Row {
        anchors.fill: parent
        anchors.margins: 4 * summary.unit
        spacing: 8 * summary.unit

        Image {
            width: height * 4 / 3
            height: parent.height
            source: summary.appInfo ? summary.appInfo.thumbnail : ""
            fillMode: Image.PreserveAspectCrop
            clip: true
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter

            Text {
                text: summary.appInfo ? summary.appInfo.title : ""
                font.pointSize: 16
                color: "#323232"
            }

            Text {
                text: qsTr("Version %1").arg(summary.appInfo ? summary.appInfo.version : "")
                color: "#4c4c4c"
            }

            Text {
                text: qsTr("Owner <b>%1</b>").arg(summary.appInfo ? summary.appInfo.owner : "")
                textFormat: Text.StyledText
                color: "#4c4c4c"
            }
        }
    }
}
