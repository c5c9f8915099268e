import QtQuick 2.12
import QtQuick.Controls 2.12

RadioButton {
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
        radius: 9
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        color: "transparent"
        border.color: control.checked ? PalloraTheme.brandPurple200 : PalloraTheme.primaryBorderColor

        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: PalloraTheme.brandPurple200
            visible: control.checked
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
