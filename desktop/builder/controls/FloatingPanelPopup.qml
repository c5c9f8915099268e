import QtQuick 2.12
import QtQuick.Controls 2.12
import QtGraphicalEffects 1.0

// The floating panel's look as a popup.
Popup {
    id: popup

    property real arrowInset: 10
    property real arrowWidth: 20
    property real arrowHeight: 18
    property bool arrowTopLeft: false
    property bool arrowTopCenter: !arrowTopLeft && !arrowTopRight
    property bool arrowTopRight: false
    property bool arrowLeftTop: false
    property bool arrowLeftCenter: false
    property bool arrowLeftBottom: false
    readonly property bool arrowOnLeft: arrowLeftTop || arrowLeftCenter || arrowLeftBottom
    readonly property bool arrowOnTop: !arrowOnLeft && (arrowTopLeft || arrowTopCenter || arrowTopRight)
    property alias arrow: arrowCanvas
    property color backgroundColor: PalloraTheme.floatingPanelBackground
    property color borderColor: PalloraTheme.floatingPanelBorderColor

    function drawArrow() {
        arrowCanvas.requestPaint()
    }

    topPadding: (arrowOnTop ? arrowHeight : 0) + 8
    leftPadding: (arrowOnLeft ? arrowHeight : 0) + 8
    onOpened: drawArrow()

    background: Item {
        DropShadow {
            anchors.fill: body
            source: body
            radius: 8
            samples: 17
            color: "#40000000"
        }

        Rectangle {
            id: body

            anchors.fill: parent
            anchors.topMargin: popup.arrowOnTop ? popup.arrowHeight : 0
            anchors.leftMargin: popup.arrowOnLeft ? popup.arrowHeight : 0
            color: popup.backgroundColor
            border.color: popup.borderColor
        }

        Canvas {
            id: arrowCanvas

            readonly property real along: popup.arrowOnLeft
                                          ? (popup.arrowLeftTop ? popup.arrowInset
                                                                : popup.arrowLeftBottom ? parent.height - popup.arrowInset - popup.arrowWidth
                                                                                        : (parent.height - popup.arrowWidth) / 2)
                                          : (popup.arrowTopLeft ? popup.arrowInset
                                                                : popup.arrowTopRight ? parent.width - popup.arrowInset - popup.arrowWidth
                                                                                      : (parent.width - popup.arrowWidth) / 2)

            x: popup.arrowOnLeft ? 0 : along
            y: popup.arrowOnLeft ? along : 0
            width: popup.arrowOnLeft ? popup.arrowHeight + 1 : popup.arrowWidth
            height: popup.arrowOnLeft ? popup.arrowWidth : popup.arrowHeight + 1

            onPaint: {
                var context = getContext("2d")
                context.reset()
                context.fillStyle = popup.backgroundColor
                context.beginPath()
                if (popup.arrowOnLeft) {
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
}
