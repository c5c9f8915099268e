import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

// One app card of the gallery: thumbnail, title, age and the download and upload actions.
Rectangle {
    id: card

    readonly property real unit: Corvala.displayScaleFactor

    property var appInfo: null
    property int index: -1
    property var gallery: null
    property bool isCurrent: false
    property real galleryCardWidth: 158
    property real galleryCardHeight: 184
    property real galleryCardMargins: 2 * unit
    property bool contextMenuShown: false
    property bool newAppsGalleryItem: false
    property real thumbnailWidthRatio: galleryCardWidth / (200 * unit)
    property real thumbnailHeight: 133 * unit * thumbnailWidthRatio

    readonly property bool isLocal: appInfo ? appInfo.isLocal : false
    readonly property bool isUpdateAvailable: appInfo ? appInfo.isUpdateAvailable : false
    readonly property string owner: appInfo ? appInfo.owner : ""
    readonly property string signedInUser: gallery && gallery.portal && gallery.portal.signedIn
        ? gallery.portal.username : ""
    readonly property bool canUpload: appInfo !== null && (owner === ""
        || (owner === signedInUser && (!appInfo.isPublished || appInfo.isUpdatedLocally)))

    signal mouseEntered()
    signal mouseExited()

    objectName: "galleryItem"
    width: galleryCardWidth
    height: galleryCardHeight
    color: PalloraTheme.galleryCardBackground
    border.width: isCurrent ? 2 * unit : 1 * unit
    border.color: isCurrent ? PalloraTheme.highlightBorderColor : PalloraTheme.primaryBackground

    function relativeDate(date) {
        if (typeof formatRelativeDate === "function")
            return formatRelativeDate(date)
        return date ? Qt.formatDate(date, Qt.locale().dateFormat(Locale.ShortFormat)) : ""
    }

    Image {
        id: thumbnail

        anchors { left: parent.left; right: parent.right; top: parent.top; margins: card.galleryCardMargins }
        height: card.thumbnailHeight
        source: card.appInfo ? card.appInfo.thumbnail : ""
        fillMode: Image.PreserveAspectCrop
        clip: true

        Rectangle {
            objectName: "downloadVeil"
            anchors.fill: parent
            visible: !card.isLocal && !card.newAppsGalleryItem
            color: Qt.rgba(0, 0, 0, 0.6)

            PalloraIcon {
                anchors.centerIn: parent
                icon: PalloraTheme.icon.download
                color: "white"
                iconFontSizeMultiplier: 2
            }
        }
    }

    Text {
        id: titleText

        anchors { left: parent.left; right: parent.right; top: thumbnail.bottom; margins: 6 * card.unit }
        text: card.appInfo ? card.appInfo.title : ""
        color: PalloraTheme.primaryForeground
        font.family: PalloraTheme.uiFont
        font.pointSize: PalloraTheme.smallFontSizePoint
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }

    Row {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 * card.unit }
        height: 24 * card.unit
        visible: !card.newAppsGalleryItem
        spacing: 2 * card.unit

        Text {
            width: parent.width - 2 * 28 * card.unit - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: card.appInfo ? card.relativeDate(card.appInfo.modified) : ""
            color: PalloraTheme.secondaryForeground
            font.family: PalloraTheme.uiFont
            font.pointSize: PalloraTheme.xSmallFontSizePoint
            elide: Text.ElideRight
        }

        AppActionButton {
            objectName: "downloadButton"
            width: 28 * card.unit
            height: 24 * card.unit
            backgroundColor: PalloraTheme.buttonBackground
            action: PalloraAction {
                text: card.isUpdateAvailable ? qsTr("Update") : qsTr("Download")
                tooltip: card.isUpdateAvailable ? qsTr("Update Available") : text
                iconSource: card.isUpdateAvailable ? PalloraTheme.icon.refresh : PalloraTheme.icon.download
                enabled: card.isUpdateAvailable
                onTriggered: {
                    if (typeof downloadApp === "function")
                        downloadApp(card.appInfo)
                }
            }
        }

        AppActionButton {
            objectName: "uploadButton"
            width: 28 * card.unit
            height: 24 * card.unit
            backgroundColor: PalloraTheme.buttonBackground
            action: PalloraActionWithTool {
                text: qsTr("Upload")
                tooltip: text
                description: qsTr("Upload an app with other Terrik Online or Terrik Portal users")
                iconSource: PalloraTheme.icon.deploy_tool
                palloraToolName: "Upload"
                palloraToolCommand: "Pallship"
                palloraExecutableName: "Pallship"
                appContext: true
                currentApp: card.appInfo
                enabled: card.canUpload
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        enabled: !card.contextMenuShown
        hoverEnabled: !card.newAppsGalleryItem
        acceptedButtons: Qt.LeftButton | Qt.RightButton

        onEntered: card.mouseEntered()
        onExited: card.mouseExited()
        onClicked: {
            if (!card.gallery)
                return
            card.gallery.currentIndex = card.index
            card.gallery.gridView.positionViewAtIndex(card.index, GridView.Contain)
            card.gallery.clicked(card.appInfo, mouse.button)
            if (mouse.button === Qt.RightButton && !card.newAppsGalleryItem)
                card.gallery.rightClicked(card.appInfo, mouse.x, mouse.y)
        }
        onDoubleClicked: {
            if (card.gallery)
                card.gallery.doubleClicked(card.appInfo, mouse.button)
        }
        onPressAndHold: {
            if (card.gallery && !card.newAppsGalleryItem)
                card.gallery.pressAndHold(card.appInfo)
        }
    }
}
