import QtQuick 2.12
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import Terrik.Corvala 1.0

// A rounded button of the earlier tools. With an activateDelay it must be held that long: the progress
// runs to 1 while pressed, back to 0 when released early, and at 1 the button checks and activates.
Button {
    id: button

    property real textPointSize: 13
    property color backgroundColor: "#fefefe"
    property color textColor: "black"
    property color borderColor: "#a6a8ab"
    property color disabledBackgroundColor: backgroundColor
    property color disabledTextColor: "lightgrey"
    property color disabledBorderColor: "darkgrey"
    property color hoveredBackgroundColor: "#e1f0fb"
    property color hoveredTextColor: textColor
    property color pressedBackgroundColor: "#90cdf2"
    property color pressedTextColor: textColor
    property real radius: height / 2
    property real labelSpacing: 5 * Corvala.displayScaleFactor
    property int activateDelay: 0
    property color activateColor: "#ff4a4d"
    readonly property real progress: holder.progress

    signal activated()

    // The check state follows the hold, not the click.
    checkable: false

    QtObject {
        id: holder

        property real progress: 0
        // Set while checked is changed here, so that the change is not taken as one from code.
        property bool activating: false
    }

    NumberAnimation {
        id: progressAnimation

        target: holder
        property: "progress"
        onStopped: {
            if (holder.progress >= 1 && button.pressed)
                button.activate()
        }
    }

    function animateTo(value, duration) {
        progressAnimation.stop()
        progressAnimation.to = value
        progressAnimation.duration = Math.max(0, duration)
        progressAnimation.start()
    }

    function activate() {
        holder.activating = true
        checked = true
        holder.activating = false
        forceActiveFocus()
        activated()
    }

    onPressedChanged: {
        if (pressed) {
            if (checked) {
                holder.activating = true
                checked = false
                holder.activating = false
                progressAnimation.stop()
                holder.progress = 0
                return
            }
            if (activateDelay <= 0) {
                holder.progress = 1
                activate()
                return
            }
            animateTo(1, (1 - holder.progress) * activateDelay)
        } else if (!checked && holder.progress < 1) {
            animateTo(0, holder.progress * 0.3 * activateDelay)
        }
    }

    onCheckedChanged: {
        if (holder.activating)
            return
        progressAnimation.stop()
        holder.progress = checked ? 1 : 0
    }

    style: ButtonStyle {
        background: Rectangle {
            implicitWidth: 100
            implicitHeight: 30
            radius: button.radius
            border.color: control.enabled ? button.borderColor : button.disabledBorderColor
            color: !control.enabled ? button.disabledBackgroundColor
                : control.pressed ? button.pressedBackgroundColor
                : control.hovered ? button.hoveredBackgroundColor : button.backgroundColor
            clip: true

            Rectangle {
                visible: button.activateDelay > 0
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
                width: parent.width * button.progress
                radius: button.radius
                color: button.activateColor
            }
        }
        label: Row {
            spacing: button.labelSpacing

            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: control.iconSource
                visible: source != ""
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font.pointSize: button.textPointSize
                color: !control.enabled ? button.disabledTextColor
                    : control.pressed ? button.pressedTextColor
                    : control.hovered ? button.hoveredTextColor : button.textColor
            }
        }
    }
}
