import QtQuick 2.12
import QtQuick.Controls 2.12

BusyIndicator {
    id: control

    property real dimension: 50

    contentItem: Item {
        implicitWidth: control.dimension
        implicitHeight: control.dimension
        opacity: control.running ? 1 : 0

        Behavior on opacity {
            OpacityAnimator { duration: 250 }
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: PalloraTheme.primaryBackground
            opacity: 0.8
        }

        Item {
            id: dots

            anchors.centerIn: parent
            width: control.dimension - 10
            height: width

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1250
                loops: Animation.Infinite
                running: control.running && control.visible
            }

            Repeater {
                model: 6

                Rectangle {
                    readonly property real angle: index / 6 * 2 * Math.PI

                    width: control.dimension * 0.16
                    height: width
                    radius: width / 2
                    color: PalloraTheme.brandPurple200
                    x: (dots.width - width) / 2 + Math.cos(angle) * (dots.width - width) / 2
                    y: (dots.height - height) / 2 + Math.sin(angle) * (dots.height - height) / 2
                }
            }
        }
    }
}
