import QtQuick 2.15
import QtQuick.Controls 1.4

Rectangle {
    id: page

    width: 640
    height: 300
    color: "white"

    Rectangle {
        id: titleStrip

        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: titleText.implicitHeight + 20
        color: "#d94c1d"

        Text {
            id: titleText

            anchors.centerIn: parent
            text: qsTr("Pallplay Error")
            color: "white"
            font { bold: true; pointSize: 18 }
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Text {
        id: summary

        anchors { left: parent.left; right: parent.right; top: titleStrip.bottom; margins: 10 }
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("The app failed to run due to %1 error(s)").arg(player.errors.length)
    }

    TableView {
        id: table

        anchors { left: parent.left; right: parent.right; top: summary.bottom; bottom: parent.bottom; margins: 10 }
        model: player.errors

        TableViewColumn { id: descriptionColumn; role: "description"; title: qsTr("Description") }
        TableViewColumn { role: "line"; title: qsTr("Line"); width: 50 }
        TableViewColumn {
            role: "column"
            title: qsTr("Column")
            width: 65
            // The row's own "column" (its index in a table model) would hide the error's.
            delegate: Text {
                text: modelData && modelData.column !== undefined ? modelData.column : ""
                color: styleData.textColor
                elide: styleData.elideMode
                horizontalAlignment: styleData.textAlignment
                verticalAlignment: Text.AlignVCenter
                leftPadding: 4
                rightPadding: 4
            }
        }
        TableViewColumn { id: sourceColumn; role: "url"; title: qsTr("Source") }
    }

    Timer {
        id: resizeTimer

        interval: 250
        onTriggered: {
            descriptionColumn.resizeToContents()
            sourceColumn.resizeToContents()
        }
    }

    Component.onCompleted: resizeTimer.start()
}
