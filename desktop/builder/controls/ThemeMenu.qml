import QtQuick 2.12
import QtQuick.Controls 2.12

Menu {
    id: menu

    property real menuItemHeight: 35

    delegate: MenuItem {
        id: item

        implicitHeight: menu.menuItemHeight
        contentItem: Text {
            leftPadding: item.icon.source.toString() !== "" ? 24 : 0
            text: item.text
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.baseFontSizePoint
            color: item.enabled ? PalloraTheme.primaryForeground : PalloraTheme.disabledGray
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: item.highlighted ? PalloraTheme.appActionButtonHoverBackground : "transparent"
        }
    }

    background: Rectangle {
        implicitWidth: 180
        color: PalloraTheme.floatingPanelBackground
        border.color: PalloraTheme.floatingPanelBorderColor
    }
}
