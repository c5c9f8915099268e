import QtQuick 2.15

// A line of text that shows for a while at the bottom of its cell.
Item {
    id: toast

    property int intervalTime: 1500
    // The panel's scale factor for device-independent sizes.
    property real scaleFactor: 1
    readonly property alias text: label.text

    height: 0
    clip: true
    state: "default"

    function displayToast(message) {
        label.text = message;
        state = "displayToast";
        timer.restart();
    }

    function reset() {
        state = "default";
        label.text = "";
    }

    Rectangle {
        anchors.fill: parent
        color: "#323232"
    }

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 24 * toast.scaleFactor
        anchors.rightMargin: 24 * toast.scaleFactor
        color: "white"
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Qt.platform.os === "android" ? Text.AlignLeft : Text.AlignHCenter
        clip: true
        elide: Text.ElideRight
    }

    Timer {
        id: timer
        interval: toast.intervalTime
        onTriggered: toast.reset()
    }

    states: [
        State {
            name: "default"
            PropertyChanges { target: toast; height: 0; opacity: 0 }
        },
        State {
            name: "displayToast"
            PropertyChanges { target: toast; height: 48 * toast.scaleFactor; opacity: 1 }
        }
    ]

    transitions: Transition {
        NumberAnimation { properties: "height,opacity"; duration: 200 }
    }
}
