import QtQuick 2.12
import QtQuick.Controls 2.12

// Cut, Copy and Paste for a text control; an item that is not enabled is hidden.
ThemeMenu {
    id: menu

    property alias cutButton: cutItem
    property alias copyButton: copyItem
    property alias pasteButton: pasteItem

    signal cut()
    signal copy()
    signal paste()

    MenuItem {
        id: cutItem

        text: qsTr("Cut")
        visible: enabled
        height: enabled ? implicitHeight : 0
        onTriggered: menu.cut()
    }

    MenuItem {
        id: copyItem

        text: qsTr("Copy")
        visible: enabled
        height: enabled ? implicitHeight : 0
        onTriggered: menu.copy()
    }

    MenuItem {
        id: pasteItem

        text: qsTr("Paste")
        visible: enabled
        height: enabled ? implicitHeight : 0
        onTriggered: menu.paste()
    }
}
