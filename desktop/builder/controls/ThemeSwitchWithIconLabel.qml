import QtQuick 2.12
import QtQuick.Controls 2.12

// A switch whose label may carry an icon of the theme.
ThemeSwitch {
    id: control

    // An entry of PalloraTheme.icon; empty for none.
    property string customIcon
    property bool boldText: customIcon === ""
    property alias controlIcon: icon

    contentItem: Row {
        leftPadding: PalloraTheme.rtl ? 0 : control.indicator.width + control.spacing
        spacing: 6
        layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

        PalloraIcon {
            id: icon

            anchors.verticalCenter: parent.verticalCenter
            visible: control.customIcon !== ""
            icon: control.customIcon
            iconFontSizeMultiplier: 0.8
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            color: PalloraTheme.primaryForeground
            font.family: control.boldText ? PalloraTheme.uiFontBold : PalloraTheme.uiFont
            font.bold: control.boldText
            font.pointSize: PalloraTheme.baseFontSizePoint
        }
    }
}
