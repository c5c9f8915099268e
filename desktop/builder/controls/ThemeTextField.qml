import QtQuick 2.12
import QtQuick.Controls 2.12

// A text field in the theme's colours with a Cut, Copy and Paste menu on the right button.
TextField {
    id: field

    property bool useBorder: true
    property string placeholderTextCustom
    property alias menu: contextMenu

    placeholderText: placeholderTextCustom
    color: PalloraTheme.primaryForeground
    placeholderTextColor: PalloraTheme.palloraGray300
    selectionColor: PalloraTheme.brandPurple200
    selectedTextColor: PalloraTheme.marluneGray050
    font.family: PalloraTheme.uiFont
    font.pointSize: PalloraTheme.baseFontSizePoint
    selectByMouse: true
    // The selection stays visible while the menu is open.
    persistentSelection: contextMenu.visible
    horizontalAlignment: PalloraTheme.rtl ? TextInput.AlignRight : TextInput.AlignLeft

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 32
        color: PalloraTheme.tertiaryBackground
        border.width: field.useBorder ? 1 : 0
        border.color: field.activeFocus ? PalloraTheme.highlightBorderColor : PalloraTheme.primaryBorderColor
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onClicked: contextMenu.popup(field, mouse.x, mouse.y)
    }

    TextControlsContextMenu {
        id: contextMenu

        cutButton.enabled: field.selectedText.length > 0 && !field.readOnly
                           && field.echoMode === TextInput.Normal
        copyButton.enabled: field.selectedText.length > 0 && field.echoMode === TextInput.Normal
        pasteButton.enabled: field.canPaste && !field.readOnly
        onCut: field.cut()
        onCopy: field.copy()
        onPaste: field.paste()
    }
}
