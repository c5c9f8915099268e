import QtQuick 2.12

// A label above a value.
Item {
    id: root

    property alias label: labelText.text
    property alias value: valueText.text
    property alias font: valueText.font
    property alias color: labelText.color
    property alias valueColor: valueText.color

    signal clicked()

    implicitWidth: Math.max(labelText.implicitWidth, valueText.implicitWidth)
    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: parent.width

        Text {
            id: labelText

            width: parent.width
            color: PalloraTheme.secondaryForeground
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.smallFontSizePoint
            elide: Text.ElideRight
        }

        Text {
            id: valueText

            width: parent.width
            color: PalloraTheme.primaryForeground
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.baseFontSizePoint
            wrapMode: Text.Wrap
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
