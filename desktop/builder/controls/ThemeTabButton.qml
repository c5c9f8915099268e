import QtQuick 2.12
import QtQuick.Controls 2.12

TabButton {
    id: control

    property string buttonText
    property bool current: checked

    text: buttonText

    contentItem: Text {
        text: control.text
        font.family: control.current ? PalloraTheme.uiFontDemi : PalloraTheme.uiFont
        font.pointSize: PalloraTheme.baseFontSizePoint
        color: control.current ? PalloraTheme.primaryForeground : PalloraTheme.secondaryForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        color: "transparent"

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 3
            color: PalloraTheme.highlightBorderColor
            visible: control.current
        }
    }
}
