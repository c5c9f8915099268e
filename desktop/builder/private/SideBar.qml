import QtQuick 2.12

// A bar that slides in from the left edge and out again, optionally hiding itself after a while.
Rectangle {
    id: bar

    property real offset: 0
    property bool autoHide: false
    property int autoHideTimeout: 3000
    property int animationDuration: 250
    property color lineColor: "lightgrey"
    property real lineWidth: 1

    function toggle() {
        if (visible && !hideAnimation.running)
            hide()
        else
            show()
    }

    function show() {
        hideAnimation.stop()
        stopTimer()
        x = -(width + offset)
        visible = true
        showAnimation.start()
    }

    function hide() {
        showAnimation.stop()
        stopTimer()
        hideAnimation.start()
    }

    function startTimer() {
        if (autoHide && autoHideTimeout > 0)
            hideTimer.restart()
    }

    function stopTimer() {
        hideTimer.stop()
    }

    visible: false
    width: 130
    color: "#B0000000"

    NumberAnimation {
        id: showAnimation

        target: bar
        property: "x"
        to: 0
        duration: bar.animationDuration
        easing.type: Easing.InCubic
        onStopped: {
            if (bar.x === 0)
                bar.startTimer()
        }
    }

    SequentialAnimation {
        id: hideAnimation

        NumberAnimation {
            target: bar
            property: "x"
            to: -(bar.width + bar.offset)
            duration: bar.animationDuration
            easing.type: Easing.OutCubic
        }
        PropertyAction {
            target: bar
            property: "visible"
            value: false
        }
    }

    Timer {
        id: hideTimer

        interval: bar.autoHideTimeout
        repeat: false
        onTriggered: bar.hide()
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: bar.autoHide
        z: -1
        onEntered: bar.stopTimer()
        onExited: bar.startTimer()
        onClicked: {
            if (bar.autoHide)
                bar.hide()
        }
    }

    Rectangle {
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: bar.lineWidth
        color: bar.lineColor
    }
}
