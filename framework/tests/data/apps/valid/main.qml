import QtQuick 2.15

Rectangle {
    objectName: "validRoot"
    width: 320
    height: 240
    color: "steelblue"

    Text {
        objectName: "greeting"
        anchors.centerIn: parent
        text: "Hello from the valid app"
        color: "white"
    }
}
