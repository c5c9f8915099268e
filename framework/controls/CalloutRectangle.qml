import QtQuick 2.2
import QtGraphicalEffects 1.0
import Terrik.Corvala 1.0

// A rounded rectangle with a glow and a tail that points at (originX, originY) in the parent's coordinates.
Rectangle {
    id: callout

    property real originX: 0
    property real originY: 0
    // Half the width of the tail's base.
    property real tailWidth: 20 * Corvala.displayScaleFactor
    property color tailColor: color
    property alias glow: glow

    color: "white"
    radius: 6
    border.color: "darkgrey"

    onOriginXChanged: tailCanvas.requestPaint()
    onOriginYChanged: tailCanvas.requestPaint()
    onTailWidthChanged: tailCanvas.requestPaint()
    onXChanged: tailCanvas.requestPaint()
    onYChanged: tailCanvas.requestPaint()
    onWidthChanged: tailCanvas.requestPaint()
    onHeightChanged: tailCanvas.requestPaint()
    Component.onCompleted: tailCanvas.requestPaint()

    // The glow and the tail are children with a negative z: that stacks them right below the rectangle
    // and above everything else of the parent, which siblings in the parent cannot be in QML.
    RectangularGlow {
        id: glow

        anchors.fill: parent
        z: -2
        glowRadius: 6
        spread: 0.3
        color: "#80000000"
        cornerRadius: callout.radius + glowRadius
    }

    // Covers the parent's area and draws in the parent's coordinates.
    Canvas {
        id: tailCanvas

        // Whether the segments p1-p2 and p3-p4 cross, both parameters within 0 and 1.
        function crosses(p1, p2, p3, p4) {
            var d = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x)
            if (d === 0)
                return false
            var t = ((p3.x - p1.x) * (p4.y - p3.y) - (p3.y - p1.y) * (p4.x - p3.x)) / d
            var u = ((p3.x - p1.x) * (p2.y - p1.y) - (p3.y - p1.y) * (p2.x - p1.x)) / d
            return t >= 0 && t <= 1 && u >= 0 && u <= 1
        }

        // Start and end of the tail's base along an edge from low to high, the origin at o.
        function base(low, high, o) {
            var r = callout.radius
            var tw = callout.tailWidth
            var start = o < low ? low + r : o > high ? high - r - 2 * tw : o - tw
            var end = start + 2 * tw
            return [Math.min(Math.max(start, low + r), high - r), Math.min(Math.max(end, low + r), high - r)]
        }

        // The base on the first edge, in the order top, bottom, left, right, that the line from the
        // origin to the centre crosses; the right edge when none is crossed. The tip is the origin.
        function tail() {
            var left = callout.x
            var top = callout.y
            var right = callout.x + callout.width
            var bottom = callout.y + callout.height
            var origin = Qt.point(callout.originX, callout.originY)
            var centre = Qt.point(left + callout.width / 2, top + callout.height / 2)
            var bw = callout.border.width
            var b

            if (crosses(origin, centre, Qt.point(left, top), Qt.point(right, top))) {
                b = base(left, right, origin.x)
                return [Qt.point(b[0], top + bw), Qt.point(b[1], top + bw), origin]
            }
            if (crosses(origin, centre, Qt.point(left, bottom), Qt.point(right, bottom))) {
                b = base(left, right, origin.x)
                return [Qt.point(b[0], bottom - bw), Qt.point(b[1], bottom - bw), origin]
            }
            if (crosses(origin, centre, Qt.point(left, top), Qt.point(left, bottom))) {
                b = base(top, bottom, origin.y)
                return [Qt.point(left + bw, b[0]), Qt.point(left + bw, b[1]), origin]
            }
            b = base(top, bottom, origin.y)
            return [Qt.point(right - bw, b[0]), Qt.point(right - bw, b[1]), origin]
        }

        x: -callout.x
        y: -callout.y
        z: -1
        width: callout.parent ? callout.parent.width : 0
        height: callout.parent ? callout.parent.height : 0

        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var points = tail()
            ctx.beginPath()
            ctx.moveTo(points[0].x, points[0].y)
            ctx.lineTo(points[1].x, points[1].y)
            ctx.lineTo(points[2].x, points[2].y)
            ctx.closePath()
            ctx.fillStyle = callout.tailColor
            ctx.fill()
            if (callout.border.width > 0) {
                ctx.strokeStyle = callout.border.color
                ctx.lineWidth = callout.border.width
                ctx.stroke()
            }
        }
    }
}
