import QtQuick 2.12
import Terrik.Pallforge 1.0

// Paints its value as a QR code symbol: whole-pixel modules from the top-left corner.
Canvas {
    id: canvas

    property color background: "white"
    property color foreground: "black"
    // "L", "M", "Q" or "H" in any case; anything else counts as "L".
    property string level: "L"
    property string value

    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onBackgroundChanged: requestPaint()
    onForegroundChanged: requestPaint()
    onLevelChanged: requestPaint()
    onValueChanged: requestPaint()

    onPaint: {
        var context = getContext("2d")
        var side = Math.min(width, height)
        context.fillStyle = background
        context.fillRect(0, 0, side, side)

        // No modules for an empty text or one too long for the largest symbol.
        var symbol = Pallforge.qrCode(value, level)
        var n = symbol.size
        if (n <= 0) {
            // Nothing of an earlier symbol stays beside the square.
            context.clearRect(0, 0, width, height)
            context.fillRect(0, 0, side, side)
            return
        }

        var px = Math.floor(side / n)
        context.clearRect(0, 0, width, height)
        context.fillStyle = background
        context.fillRect(0, 0, px * (n + 8), px * (n + 8))
        context.fillStyle = foreground
        for (var row = 0; row < n; ++row) {
            var modules = symbol.modules[row]
            for (var column = 0; column < n; ++column) {
                if (modules[column])
                    context.fillRect(px * column, px * row, px, px)
            }
        }
    }
}
