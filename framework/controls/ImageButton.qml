import QtQuick 2.2
import QtGraphicalEffects 1.0

// An image that acts as a button, glowing while pressed, hovered or checked.
Rectangle {
    id: button

    property alias source: image.source
    property alias image: image
    property alias glow: glow
    property bool checked: false
    property color checkedColor: "#00b2ff"
    property color pressedColor: "lightgrey"
    property color hoverColor: "grey"
    property color glowColor: "transparent"

    signal clicked()
    signal doubleClicked()
    signal pressAndHold()

    width: 32
    height: 32
    color: "transparent"

    Image {
        id: image

        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignVCenter
    }

    Glow {
        id: glow

        anchors.fill: image
        source: image
        radius: 12
        samples: 16
        spread: 0.75
        visible: button.enabled
                 && (mouseArea.pressed || mouseArea.hovered || button.checked
                     || !Qt.colorEqual(button.glowColor, "transparent"))
        color: mouseArea.pressed ? button.pressedColor
                                 : mouseArea.hovered ? button.hoverColor
                                                     : button.checked ? button.checkedColor : button.glowColor
    }

    MouseArea {
        id: mouseArea

        property bool hovered: false

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.enabled && containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor

        onEntered: hovered = true
        onExited: hovered = false
        onClicked: {
            if (button.enabled)
                button.clicked()
        }
        onDoubleClicked: {
            if (button.enabled)
                button.doubleClicked()
        }
        onPressAndHold: {
            if (button.enabled)
                button.pressAndHold()
        }
    }
}
