import QtQuick 2.12
import QtGraphicalEffects 1.0

// A panel with a triangular arrow at one of its edges, pointing at what it belongs to.
Item {
    id: panel

    property Component contentItem
    property real arrowInset: 10
    property real arrowWidth: 20
    property real arrowHeight: 18
    property bool useDropShadow: true
    property bool arrowTopLeft: false
    property bool arrowTopCenter: !arrowTopLeft && !arrowTopRight
    property bool arrowTopRight: false
    property bool arrowLeftTop: false
    property bool arrowLeftCenter: false
    property bool arrowLeftBottom: false
    readonly property bool arrowOnLeft: arrowLeftTop || arrowLeftCenter || arrowLeftBottom
    readonly property bool arrowOnTop: !arrowOnLeft && (arrowTopLeft || arrowTopCenter || arrowTopRight)
    property color background: "#fff"
    property color borderColor: "transparent"

    function show() {
        visible = true
        arrow.requestPaint()
    }

    function hide() {
        visible = false
        arrow.clear()
    }

    visible: false

    DropShadow {
        anchors.fill: body
        source: body
        radius: 8
        samples: 17
        color: "#40000000"
        visible: panel.useDropShadow
    }

    Rectangle {
        id: body

        anchors.fill: parent
        anchors.topMargin: panel.arrowOnTop ? panel.arrowHeight : 0
        anchors.leftMargin: panel.arrowOnLeft ? panel.arrowHeight : 0
        color: panel.background
        border.color: panel.borderColor

        Loader {
            anchors.fill: parent
            sourceComponent: panel.contentItem
        }
    }

    Canvas {
        id: arrow

        function clear() {
            if (available) {
                var context = getContext("2d")
                context.reset()
                requestPaint()
            }
        }

        readonly property real along: panel.arrowOnLeft
                                      ? (panel.arrowLeftTop ? panel.arrowInset
                                                            : panel.arrowLeftBottom ? panel.height - panel.arrowInset - panel.arrowWidth
                                                                                    : (panel.height - panel.arrowWidth) / 2)
                                      : (panel.arrowTopLeft ? panel.arrowInset
                                                            : panel.arrowTopRight ? panel.width - panel.arrowInset - panel.arrowWidth
                                                                                  : (panel.width - panel.arrowWidth) / 2)

        x: panel.arrowOnLeft ? 0 : along
        y: panel.arrowOnLeft ? along : 0
        width: panel.arrowOnLeft ? panel.arrowHeight + 1 : panel.arrowWidth
        height: panel.arrowOnLeft ? panel.arrowWidth : panel.arrowHeight + 1
        visible: panel.visible

        onPaint: {
            var context = getContext("2d")
            context.reset()
            if (!panel.visible)
                return
            context.fillStyle = panel.background
            context.beginPath()
            if (panel.arrowOnLeft) {
                context.moveTo(width, 0)
                context.lineTo(0, height / 2)
                context.lineTo(width, height)
            } else {
                context.moveTo(0, height)
                context.lineTo(width / 2, 0)
                context.lineTo(width, height)
            }
            context.closePath()
            context.fill()
        }
    }
}
