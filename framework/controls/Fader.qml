import QtQuick 2.2

// Fades its target to a low opacity after a while at full opacity; start() brings it back.
Item {
    id: fader

    property Item target: parent
    property int timeoutDuration: 3000
    property int animationDuration: 3000
    property real minumumOpacity: 0.35
    property real maximumOpacity: 1

    function start() {
        if (!enabled)
            return
        timer.stop()
        animation.stop()
        if (target)
            target.opacity = maximumOpacity
        timer.start()
    }

    function stop() {
        timer.stop()
        animation.stop()
        if (target)
            target.opacity = maximumOpacity
    }

    visible: false

    onEnabledChanged: enabled ? start() : stop()
    Component.onCompleted: start()

    Timer {
        id: timer

        interval: fader.timeoutDuration
        repeat: false
        onTriggered: animation.start()
    }

    NumberAnimation {
        id: animation

        target: fader.target
        property: "opacity"
        to: fader.minumumOpacity
        duration: fader.animationDuration
        easing.type: Easing.OutCubic
    }
}
