import QtQuick 2.12
import QtQuick.Controls 2.12

// A text that its edit button, Enter or Return (or a click on it) turns into a field and back.
Item {
    id: root

    readonly property bool dirty: field.text !== originalText
    property bool editing: false
    property bool editable: true
    property bool useClickOnTextToEdit: false
    property real textSize: 10
    property string originalText
    property alias text: field.text

    signal editComplete(string newText)

    function toggleEditing() {
        if (!editing) {
            originalText = field.text
            editing = true
            field.forceActiveFocus()
            field.selectAll()
            return
        }
        editing = false
        field.deselect()
        if (!dirty)
            return
        // An emptied field keeps the old text.
        var newText = field.text !== "" ? field.text : originalText !== "" ? originalText : "App"
        field.text = newText
        originalText = newText
        editComplete(newText)
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(field.implicitHeight, editButton.implicitHeight)

    Row {
        id: row

        anchors.fill: parent
        spacing: 4
        layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

        ThemeTextField {
            id: field

            width: root.width - editButton.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            readOnly: !root.editing
            useBorder: root.editing
            font.pointSize: root.textSize
            background.visible: root.editing
            Keys.onReturnPressed: root.toggleEditing()
            Keys.onEnterPressed: root.toggleEditing()

            MouseArea {
                anchors.fill: parent
                enabled: root.editable && root.useClickOnTextToEdit && !root.editing
                onClicked: root.toggleEditing()
            }
        }

        AppActionButton {
            id: editButton

            anchors.verticalCenter: parent.verticalCenter
            visible: root.editable
            width: 30
            height: 30
            backgroundColor: "transparent"
            action: PalloraAction {
                iconSource: root.editing ? PalloraTheme.icon.checkmark : PalloraTheme.icon.pencil
                tooltip: root.editing ? qsTr("Save Changes") : qsTr("Edit Title")
                onTriggered: root.toggleEditing()
            }
        }
    }
}
