import QtQuick 2.12
import QtQuick.Controls 1.4

// A cover over the whole window while an item goes to or comes from the portal.
Rectangle {
    id: cover

    property string message
    property real percentage: 0
    property real secondsRemaining: 0

    function show(text) {
        message = text || ""
        percentage = 0
        secondsRemaining = 0
        visible = true
        busy.running = true
    }

    function hide() {
        visible = false
        busy.running = false
    }

    // Halves round upward; a minute or less reads in seconds.
    function niceSeconds(seconds) {
        if (seconds <= 1)
            return ""
        var minutes = Math.round(seconds / 60 + 0.5)
        if (minutes > 1)
            return qsTr("%1 minutes").arg(minutes)
        return qsTr("%1 seconds").arg(seconds)
    }

    anchors.fill: parent
    color: "#80000000"
    visible: false

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width
        height: column.height + 40
        color: "#e0ffffff"

        Column {
            id: column

            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 10

            Text {
                width: parent.width
                text: cover.message
                font.pointSize: 32
                font.bold: true
                color: "black"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            BusyIndicator {
                id: busy

                anchors.horizontalCenter: parent.horizontalCenter
                visible: cover.percentage <= 0
                running: false
            }

            ProgressBar {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width * 0.6
                visible: cover.percentage > 0
                minimumValue: 0
                maximumValue: 100
                value: cover.percentage
            }

            Text {
                width: parent.width
                visible: cover.percentage > 0
                text: Math.round(cover.percentage) + "%"
                font.pointSize: 32
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                width: parent.width
                visible: cover.secondsRemaining > 0
                text: cover.secondsRemaining <= 1
                    ? qsTr("Almost done")
                    : qsTr("Estimated %1 remaining").arg(cover.niceSeconds(cover.secondsRemaining))
                font.pointSize: 20
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
