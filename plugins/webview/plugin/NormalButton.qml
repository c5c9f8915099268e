import QtQuick 2.15
import QtGraphicalEffects 1.0

// An icon button of the browser panel: a tinted icon over a background that shows hover and press.
Item {
    id: button

    property url imageSource: ""
    property bool isMirrored: false
    property color imageColor: "black"
    property real imageRotation: 0
    property color transitionColor: "black"
    property real normalOpacity: 0.0
    property real hoverOpacity: 0.12
    property real pressOpacity: 0.12
    // The panel's scale factor for device-independent sizes.
    property real scaleFactor: 1

    signal clicked()

    Rectangle {
        id: background
        anchors.fill: parent
        color: button.transitionColor
        radius: 2 * button.scaleFactor
        opacity: button.normalOpacity
    }

    Image {
        id: icon
        width: 24 * button.scaleFactor
        height: width
        anchors.centerIn: parent
        source: button.imageSource
        fillMode: Image.PreserveAspectFit
        mirror: button.isMirrored
        visible: false
    }

    // Only the icon's alpha matters: the overlay gives it its colour, and turns with it.
    ColorOverlay {
        anchors.fill: icon
        source: icon
        color: button.imageColor
        rotation: button.imageRotation
    }

    states: [
        State {
            name: "Hovering"
            PropertyChanges { target: background; opacity: button.hoverOpacity }
        },
        State {
            name: "Pressed"
            PropertyChanges { target: background; opacity: button.pressOpacity }
        }
    ]

    transitions: [
        Transition {
            from: ""
            to: "Hovering"
            NumberAnimation { target: background; property: "opacity"; duration: 200 }
        },
        Transition {
            from: "*"
            to: "Pressed"
            NumberAnimation { target: background; property: "opacity"; duration: 200 }
        }
    ]

    onEnabledChanged: state = ""

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: button.state = "Hovering"
        onExited: button.state = ""
        onPressed: button.state = "Pressed"
        onReleased: button.state = containsMouse ? "Hovering" : ""
        onClicked: button.clicked()
    }
}
