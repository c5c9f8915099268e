import QtQuick 2.12
import QtQuick.Controls 2.12
import QtGraphicalEffects 1.0

// A button in one of the theme's button styles, with an optional icon before its text.
AppActionButton {
    id: button

    property bool useElevation: false
    property real elevation: 8
    property real buttonTextPointSize: PalloraTheme.baseFontSizePoint
    // One of the theme's button styles.
    property var buttonType: PalloraTheme.filledButton
    property bool useButtonImage: action !== null && iconSource !== ""
    property bool useIconOnly: false
    property bool compressedHorizontalStyle: false
    property alias buttonTextElement: label
    property alias buttonIcon: icon
    property alias textMetricWidth: metrics.width

    readonly property bool focusedLook: pressed || activeFocus

    buttonText: action && action.displayName ? action.displayName : qsTr("Button")
    implicitWidth: Math.max(row.implicitWidth + (compressedHorizontalStyle ? 10 : 30) * unit, 40 * unit)
    implicitHeight: 36 * unit

    background: Item {
        DropShadow {
            anchors.fill: frame
            source: frame
            radius: button.elevation
            samples: 17
            color: PalloraTheme.useDarkTheme ? "#80000000" : "#30000000"
            visible: button.useElevation && !button.pressed
        }

        Rectangle {
            id: frame

            anchors.fill: parent
            radius: button.buttonType.borderRadius
            color: !button.enabled ? button.buttonType.backgroundColorDisabled
                                   : button.focusedLook ? button.buttonType.backgroundColorFocused
                                                        : button.buttonType.backgroundColor
            border.color: !button.enabled ? button.buttonType.borderColorDisabled
                                          : button.focusedLook ? button.buttonType.borderColorFocused
                                                               : button.buttonType.borderColor
            border.width: button.pressed ? button.buttonType.borderWidthFocused : button.buttonType.borderWidth
        }
    }

    contentItem: Item {
        Row {
            id: row

            anchors.centerIn: parent
            spacing: 8 * button.unit
            layoutDirection: PalloraTheme.rtl ? Qt.RightToLeft : Qt.LeftToRight

            PalloraIcon {
                id: icon

                anchors.verticalCenter: parent.verticalCenter
                visible: button.useButtonImage
                icon: button.iconSource
                color: label.color
                iconFontSizeMultiplier: button.iconFontSizeMultiplier
                iconImageSize: button.iconImageSize
            }

            Text {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                visible: !button.useIconOnly
                text: button.buttonText
                font.family: PalloraTheme.uiFont
                font.pointSize: button.buttonTextPointSize
                horizontalAlignment: Text.AlignHCenter
                color: !button.enabled ? button.buttonType.textColorDisabled
                                       : button.focusedLook ? button.buttonType.textColorFocused
                                                            : button.buttonType.textColor
            }
        }

        TextMetrics {
            id: metrics

            font: label.font
            text: label.text
        }
    }
}
