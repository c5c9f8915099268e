import QtQuick 2.15

Rectangle {
    objectName: "optionsRoot"
    width: 320
    height: 240

    Text {
        anchors.centerIn: parent
        text: "kiosk: " + (Qt.application.arguments.indexOf("--kiosk") >= 0 || Qt.application.arguments.indexOf("-kiosk") >= 0)
    }
}
