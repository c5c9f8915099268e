import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

// A tool button driven by a PalloraAction: its icon, text, tooltip and enabled state.
AbstractButton {
    id: button

    readonly property real unit: Corvala.displayScaleFactor

    property string iconSource: action && action.iconSource !== undefined ? action.iconSource : ""
    property string buttonText: ""
    property string tooltip: action && action.tooltip !== undefined ? action.tooltip : ""
    property color backgroundColor: "#eee"
    property color hoverBackgroundColor: PalloraTheme.appActionButtonHoverBackground
    property bool useHoverState: true
    property bool usePressedState: true
    property bool displayTooltip: tooltip !== ""
    property color textColor: "#000"
    property real buttonRadius: 0
    property real iconFontSizeMultiplier: 1.0
    property real iconImageSize: 21
    property bool useHorizontalLayout: false
    property bool noHorizontalPadding: false
    property alias buttonIcon: verticalIcon
    property alias horizontalButtonIcon: horizontalIcon

    signal triggered()

    enabled: action ? action.enabled : true
    opacity: enabled ? 1 : 0.25
    hoverEnabled: true
    implicitWidth: useHorizontalLayout ? horizontalRow.implicitWidth : Math.max(verticalColumn.implicitWidth, 40 * unit)
    implicitHeight: useHorizontalLayout ? 30 * unit : verticalColumn.implicitHeight

    onClicked: triggered()

    ToolTip.visible: displayTooltip && hovered
    ToolTip.text: tooltip

    background: Rectangle {
        radius: button.buttonRadius
        color: (button.hovered && button.useHoverState) || (button.pressed && button.usePressedState)
               ? button.hoverBackgroundColor : button.backgroundColor
    }

    contentItem: Item {
        Column {
            id: verticalColumn

            visible: !button.useHorizontalLayout
            anchors.centerIn: parent
            width: parent.width

            PalloraIcon {
                id: verticalIcon

                anchors.horizontalCenter: parent.horizontalCenter
                icon: button.iconSource
                color: PalloraTheme.primaryForeground
                iconFontSizeMultiplier: button.iconFontSizeMultiplier
                iconImageSize: button.iconImageSize
            }

            Text {
                width: parent.width
                height: 25 * button.unit
                visible: button.buttonText !== ""
                text: button.buttonText
                color: button.textColor
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.smallFontSizePoint
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Row {
            id: horizontalRow

            visible: button.useHorizontalLayout
            height: parent.height
            layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

            Item { width: 5 * button.unit; height: 1 }

            Item {
                width: button.noHorizontalPadding ? button.height * 0.75 : button.height
                height: parent.height

                PalloraIcon {
                    id: horizontalIcon

                    anchors.centerIn: parent
                    icon: button.iconSource
                    color: PalloraTheme.primaryForeground
                    iconFontSizeMultiplier: button.iconFontSizeMultiplier
                    iconImageSize: button.iconImageSize
                }
            }

            Item { width: button.noHorizontalPadding ? 0 : 10 * button.unit; height: 1 }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.buttonText
                color: button.textColor
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.baseFontSizePoint
            }
        }
    }
}
