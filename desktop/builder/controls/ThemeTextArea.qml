import QtQuick 2.12
import QtQuick.Controls 2.12

// A text area in the theme's colours with a Cut, Copy and Paste menu on the right button.
TextArea {
    id: area

    property alias menu: contextMenu

    color: PalloraTheme.primaryForeground
    selectionColor: PalloraTheme.brandPurple200
    selectedTextColor: PalloraTheme.marluneGray050
    font.family: PalloraTheme.uiFont
    font.pointSize: PalloraTheme.baseFontSizePoint
    selectByMouse: true
    persistentSelection: contextMenu.visible
    wrapMode: TextEdit.Wrap

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 80
        color: PalloraTheme.tertiaryBackground
        border.color: area.activeFocus ? PalloraTheme.highlightBorderColor : PalloraTheme.primaryBorderColor
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onClicked: contextMenu.popup(area, mouse.x, mouse.y)
    }

    TextControlsContextMenu {
        id: contextMenu

        cutButton.enabled: area.selectedText.length > 0 && !area.readOnly
        copyButton.enabled: area.selectedText.length > 0
        pasteButton.enabled: area.canPaste && !area.readOnly
        onCut: area.cut()
        onCopy: area.copy()
        onPaste: area.paste()
    }
}
