import QtQuick 2.12
import QtQuick.Controls 2.12

ComboBox {
    id: control

    // The height of the open list; -1 for the list's natural height.
    property real dropdownHeight: -1

    font.family: PalloraTheme.uiFont
    font.pointSize: PalloraTheme.baseFontSizePoint

    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 32
        color: PalloraTheme.tertiaryBackground
        border.color: control.activeFocus ? PalloraTheme.highlightBorderColor : PalloraTheme.primaryBorderColor
    }

    contentItem: Text {
        leftPadding: 8
        rightPadding: control.indicator.width + 8
        text: control.displayText
        font: control.font
        color: PalloraTheme.primaryForeground
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ItemDelegate {
        width: control.width
        highlighted: control.highlightedIndex === index
        contentItem: Text {
            text: control.textRole ? (Array.isArray(control.model) ? modelData[control.textRole] : model[control.textRole])
                                   : modelData
            font: control.font
            color: PalloraTheme.primaryForeground
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: highlighted ? PalloraTheme.appActionButtonHoverBackground : "transparent"
        }
    }

    popup: Popup {
        y: control.height
        width: control.width
        padding: 1
        height: control.dropdownHeight >= 0 ? control.dropdownHeight : contentItem.implicitHeight + 2

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            color: PalloraTheme.floatingPanelBackground
            border.color: PalloraTheme.floatingPanelBorderColor
        }
    }
}
