import QtQuick 2.12
import QtQuick.Controls 2.12

// Covers its parent while a long task runs, with a title, a text and its progress.
Item {
    id: overlay

    property real percentage: 0
    property real secondsRemaining: 0
    property real backgroundOpacity: 0.9
    property alias activityText: activity.text
    property alias titleText: title.text
    property alias progressValue: progress.value

    function show(message) {
        titleText = message !== undefined ? message : ""
        percentage = 0
        secondsRemaining = 0
        visible = true
    }

    function hide() {
        visible = false
    }

    visible: false
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: PalloraTheme.useDarkTheme ? "black" : "white"
        opacity: overlay.backgroundOpacity
    }

    // Swallows all mouse input.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onWheel: wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        width: parent.width * 0.8
        spacing: 10

        PalloraBusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: overlay.visible && progress.value <= 0
            visible: progress.value <= 0
        }

        Text {
            id: title

            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: PalloraTheme.primaryForeground
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.largeFontSizePoint
        }

        Text {
            id: activity

            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: PalloraTheme.primaryForeground
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.baseFontSizePoint
        }

        PalloraProgressBar {
            id: progress

            width: parent.width
            from: 0
            to: 100
            value: overlay.percentage
            visible: value > 0
        }

        Text {
            width: parent.width
            visible: progress.visible
            horizontalAlignment: Text.AlignHCenter
            text: "%1%".arg(Math.round(overlay.percentage))
            color: PalloraTheme.primaryForeground
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.baseFontSizePoint
        }
    }
}
