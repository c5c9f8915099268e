import QtQuick 2.12

// A label and its value side by side.
Item {
    id: root

    property alias label: labelText.text
    property alias value: valueText.text
    property alias font: valueText.font
    property alias color: labelText.color
    property alias valueColor: valueText.color

    signal clicked()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row

        spacing: 5

        Text {
            id: labelText

            color: "#4c4c4c"
            font: valueText.font
        }

        Text {
            id: valueText

            color: "black"
            font.pointSize: 12
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
