import QtQuick 2.12
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// The earlier tools' check box: a rounded square that fills blue while checked.
CheckBoxStyle {
    id: checkStyle

    property color textColor: palette.text
    property bool textBold: false
    property color activeBackgroundColor: "#224f9fef"
    property color activeBorderColor: "#47b"

    property SystemPalette palette: SystemPalette {}

    indicator: Rectangle {
        implicitWidth: 16
        implicitHeight: 16
        radius: 3
        border.color: control.activeFocus ? checkStyle.activeBorderColor : "gray"
        color: control.activeFocus ? checkStyle.activeBackgroundColor : "white"

        Rectangle {
            visible: control.checked
            anchors.fill: parent
            anchors.margins: 4
            radius: 1
            color: "#555"
        }
    }

    label: Text {
        text: control.text
        color: checkStyle.textColor
        font.bold: checkStyle.textBold
    }
}
