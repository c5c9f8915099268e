import QtQuick 2.12
import QtQuick.Controls 2.12

Switch {
    id: control

    indicator: Rectangle {
        implicitWidth: 36
        implicitHeight: 18
        x: PalloraTheme.rtl ? control.width - width - control.rightPadding : control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        radius: 9
        color: control.checked ? PalloraTheme.brandPurple200 : PalloraTheme.palloraGray600
        opacity: control.enabled ? 1 : 0.5

        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: PalloraTheme.marluneGray050
        }
    }

    contentItem: Text {
        leftPadding: PalloraTheme.rtl ? 0 : control.indicator.width + control.spacing
        rightPadding: PalloraTheme.rtl ? control.indicator.width + control.spacing : 0
        text: control.text
        color: PalloraTheme.primaryForeground
        font.family: PalloraTheme.uiFont
        font.pointSize: PalloraTheme.baseFontSizePoint
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: PalloraTheme.rtl ? Text.AlignRight : Text.AlignLeft
    }
}
