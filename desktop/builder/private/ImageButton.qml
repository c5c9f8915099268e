import QtQuick 2.12
import QtGraphicalEffects 1.0

// An image that acts as a button, glowing while hovered, pressed or checked.
Rectangle {
    id: button

    property alias source: image.source
    property alias glow: glowEffect
    property alias containsMouse: mouseArea.containsMouse
    property bool checked: false
    property color checkedColor: highlight
    property color hoverColor: highlight
    property color pressedColor: "lightgrey"
    property color glowColor: "transparent"
    readonly property color highlight: typeof toolConfig !== "undefined" && toolConfig && toolConfig.highlightColor
        ? toolConfig.highlightColor : "#8000b2ff"

    signal clicked()

    color: mouseArea.pressed ? pressedColor : mouseArea.containsMouse ? hoverColor : checked ? checkedColor : "transparent"
    opacity: enabled ? 1 : 0.4

    Image {
        id: image

        anchors.fill: parent
        anchors.margins: 2
        fillMode: Image.PreserveAspectFit
    }

    Glow {
        id: glowEffect

        anchors.fill: image
        source: image
        radius: 4
        samples: 9
        color: button.glowColor
        visible: button.glowColor.a > 0
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
