import QtQuick 2.15
import QtQuick.Controls 2.15

// Opens a target's signing popup; warns while a needed password is empty.
ToolButton {
    property bool missing: false

    objectName: "keyButton"
    text: missing ? "\u26A0" : "\u26BF"
    ToolTip.visible: hovered
    ToolTip.text: missing ? qsTr("Passwords or keys missing") : qsTr("Update password or keys")
}
