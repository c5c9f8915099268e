import QtQuick 2.12
import QtQuick.Controls 2.12

// A flat bar; empty colours take the theme's.
ProgressBar {
    id: control

    property string backgroundColor: ""
    property string indicatorColor: ""

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 6
        color: control.backgroundColor !== "" ? control.backgroundColor : PalloraTheme.primaryButtonForeground
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: 6

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            color: control.indicatorColor !== "" ? control.indicatorColor : PalloraTheme.brandPurple200
        }
    }
}
