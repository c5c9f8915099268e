import QtQuick 2.12

TextMetrics {
    font.family: PalloraTheme.uiFont
    font.pointSize: PalloraTheme.baseFontSizePoint
}
