import QtQuick 2.12
import QtQuick.Controls 2.12
import QtGraphicalEffects 1.0
import Terrik.Corvala 1.0

// The header's button of the signed-in user (or "Sign In"): picture, name and a chevron to the panel.
AppActionButton {
    id: button

    property var portal: null
    property bool useRtl: PalloraTheme.rtl
    property color buttonBackround: "transparent"
    readonly property bool signedIn: portal ? portal.signedIn : false
    readonly property string userName: !signedIn ? qsTr("Sign In")
        : portal.user ? (portal.user.firstName || portal.user.fullName || portal.username) : qsTr("Signed In")
    readonly property string userImage: signedIn ? String(portal.userThumbnailUrl) : PalloraTheme.defaultUserImage
    readonly property bool showUserImage: width > 60 * unit && userImage !== PalloraTheme.defaultUserImage

    useHoverState: false
    usePressedState: false
    backgroundColor: buttonBackround
    implicitWidth: 160 * unit
    implicitHeight: 50 * unit

    contentItem: Item {
        Row {
            id: row

            anchors.fill: parent
            anchors.leftMargin: 5 * button.unit
            anchors.rightMargin: 5 * button.unit
            spacing: 6 * button.unit
            layoutDirection: button.useRtl ? Qt.RightToLeft : Qt.LeftToRight

            Item {
                width: 32 * button.unit
                height: parent.height
                visible: button.showUserImage || (button.portal && button.portal.busy)

                Image {
                    id: userPicture

                    anchors.centerIn: parent
                    width: 32 * button.unit
                    height: width
                    source: button.showUserImage ? button.userImage : ""
                    fillMode: Image.PreserveAspectCrop
                    visible: false
                }

                Rectangle {
                    id: circle

                    anchors.fill: userPicture
                    radius: width / 2
                    visible: false
                }

                OpacityMask {
                    anchors.fill: userPicture
                    source: userPicture
                    maskSource: circle
                    visible: button.showUserImage && !busy.running
                }

                PalloraBusyIndicator {
                    id: busy

                    anchors.centerIn: parent
                    dimension: 28 * button.unit
                    running: button.portal ? button.portal.busy : false
                    visible: running
                }
            }

            Text {
                objectName: "userName"
                width: row.width - 32 * button.unit - 18 * button.unit - 2 * row.spacing
                height: parent.height
                text: button.userName
                color: PalloraTheme.primaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.baseFontSizePoint
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 10
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: button.useRtl ? Text.AlignRight : Text.AlignLeft
            }

            PalloraIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: PalloraTheme.icon.chevron
                iconImageSize: 18 * button.unit
                rotation: 90
            }
        }
    }
}
