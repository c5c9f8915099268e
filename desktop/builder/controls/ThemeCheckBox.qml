import QtQuick 2.12
import QtQuick.Controls 2.12

CheckBox {
    id: control

    property string label
    property string tooltip
    property bool displayTooltip: tooltip !== ""

    text: label
    hoverEnabled: true
    ToolTip.visible: displayTooltip && hovered
    ToolTip.text: tooltip

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        color: control.checked ? PalloraTheme.brandPurple200 : "transparent"
        border.color: control.checked ? PalloraTheme.brandPurple200 : PalloraTheme.primaryBorderColor

        PalloraIcon {
            anchors.centerIn: parent
            visible: control.checked
            icon: PalloraTheme.icon.checkmark
            color: PalloraTheme.marluneGray050
            iconFontSizeMultiplier: 0.6
            iconImageSize: 12
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        color: PalloraTheme.primaryForeground
        font.family: PalloraTheme.uiFont
        font.pointSize: PalloraTheme.baseFontSizePoint
        verticalAlignment: Text.AlignVCenter
        opacity: control.enabled ? 1 : 0.5
    }
}
