import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0

// A colour box of the Resources page: a click chooses a colour, a double right click resets to white.
Item {
    id: item

    property string label
    property color color: "white"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    width: sf(120)
    height: sf(120) + labelText.height

    Rectangle {
        id: box

        width: item.sf(120)
        height: width
        color: item.color
        border.color: PalloraTheme.primaryDividerColor

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: {
                if (mouse.button === Qt.LeftButton) {
                    colorDialog.color = item.color
                    colorDialog.open()
                }
            }
            onDoubleClicked: {
                if (mouse.button === Qt.RightButton)
                    item.color = "white"
            }
        }
    }

    Label {
        id: labelText

        anchors.top: box.bottom
        width: parent.width
        text: item.label
        horizontalAlignment: Text.AlignHCenter
    }

    Dialogs.ColorDialog {
        id: colorDialog

        objectName: "colorDialog"
        title: qsTr("Choose color")
        showAlphaChannel: false
        onAccepted: item.color = color
    }
}
