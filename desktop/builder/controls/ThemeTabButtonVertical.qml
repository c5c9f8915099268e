import QtQuick 2.12
import QtQuick.Controls 2.12

// An entry of a vertical tab bar, indented by its menu level, with an optional sub-menu arrow.
TabButton {
    id: control

    property string buttonText
    property bool current: checked
    property int menuLevel: 0
    property bool hasSubmenu: false
    property bool subMenuOpen: false
    property bool hasView: true
    property real buttonTextSize: PalloraTheme.baseFontSizePoint
    property color backgroundColor: "transparent"
    property color highlightColor: PalloraTheme.palloraPurple100
    property color indicatorColor: PalloraTheme.secondaryDividerColor

    text: buttonText
    implicitHeight: 36

    contentItem: Row {
        leftPadding: 12 + control.menuLevel * 16
        spacing: 6
        layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font.family: control.current ? PalloraTheme.uiFontDemi : PalloraTheme.uiFont
            font.pointSize: control.buttonTextSize
            color: control.current && control.hasView ? control.highlightColor : PalloraTheme.primaryForeground
        }

        PalloraIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.hasSubmenu
            icon: PalloraTheme.icon.chevron
            rotation: control.subMenuOpen ? 0 : (PalloraTheme.rtl ? 90 : -90)
            iconFontSizeMultiplier: 0.6
            iconImageSize: 12
        }
    }

    background: Rectangle {
        color: control.backgroundColor

        Rectangle {
            anchors.left: parent.left
            width: 3
            height: parent.height
            color: control.current && control.hasView ? control.highlightColor : control.indicatorColor
        }
    }
}
