import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// App icon and launch image: the paths relative to the app folder and the background colour go into
// "resources"; other keys of it stay.
SettingsTab {
    id: tab

    property alias appIcon: appIconItem.source
    property alias launchImageOverlay: overlayItem.source
    property alias launchImageBackground: backgroundItem.source
    property alias launchImageBackgroundColor: colorItem.color
    property alias messageBox: messageBoxObject
    // Named so tests and the dialogs reach them.
    property alias appIconItem: appIconItem
    property alias overlayItem: overlayItem
    property alias backgroundItem: backgroundItem
    property alias colorItem: colorItem

    name: "resources"
    title: qsTr("Resources")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function resolved(resources, key, defaultName) {
        var path = typeof resources[key] === "string" && resources[key] !== "" ? resources[key] : defaultName
        return appFolder.fileUrl(path)
    }

    function relative(source) {
        return source.toString() === "" ? "" : appFolder.relativeFilePath(Corvala.resolvedPath(source))
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid || !appFolder || appFolder.path === "")
            return
        var resources = SettingsUtil.copyObject(appInfo.value("resources", {}))
        appIcon = resolved(resources, "appIcon", "appicon.png")
        launchImageBackground = resolved(resources, "launchImageBackground", "launchimage-background.png")
        launchImageOverlay = resolved(resources, "launchImageOverlay", "launchimage-overlay.png")
        launchImageBackgroundColor = typeof resources.launchImageBackgroundColor === "string"
            && resources.launchImageBackgroundColor !== "" ? resources.launchImageBackgroundColor : "white"
    }

    onApply: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var resources = SettingsUtil.copyObject(appInfo.value("resources", {}))
        resources.appIcon = relative(appIcon)
        resources.launchImageOverlay = relative(launchImageOverlay)
        resources.launchImageBackground = relative(launchImageBackground)
        resources.launchImageBackgroundColor = launchImageBackgroundColor.toString()
        appInfo.setValue("resources", resources)
    }

    Connections {
        target: tab.appInfo
        function onPathChanged() {
            if (tab.appInfo.isValid)
                tab.update()
        }
    }

    MessageBox {
        id: messageBoxObject
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: parent.width
            spacing: tab.sf(10)

            Label { text: qsTr("App Icon"); font.pointSize: PalloraTheme.mediumFontSizePoint }

            ImageItem {
                id: appIconItem

                objectName: "appIconItem"
                label: qsTr("Image")
                appFolder: tab.appFolder
                messageBox: messageBoxObject
            }

            Label { text: qsTr("Launch Image"); font.pointSize: PalloraTheme.mediumFontSizePoint }

            Row {
                spacing: tab.sf(20)

                ImageItem {
                    id: overlayItem

                    objectName: "overlayItem"
                    label: qsTr("Overlay image")
                    appFolder: tab.appFolder
                    messageBox: messageBoxObject
                }

                ImageItem {
                    id: backgroundItem

                    objectName: "backgroundItem"
                    label: qsTr("Background image")
                    appFolder: tab.appFolder
                    messageBox: messageBoxObject
                }

                ColorItem {
                    id: colorItem

                    objectName: "colorItem"
                    label: qsTr("Background color")
                }
            }

            Label { text: qsTr("Launch Image Preview"); font.pointSize: PalloraTheme.mediumFontSizePoint }

            Row {
                spacing: tab.sf(20)

                Repeater {
                    model: [{ w: 100, ratio: 16 / 9 }, { w: 200, ratio: 9 / 16 }]

                    delegate: Rectangle {
                        width: tab.sf(modelData.w)
                        height: width * modelData.ratio
                        color: tab.launchImageBackgroundColor
                        clip: true

                        Image {
                            id: previewBackground

                            anchors.fill: parent
                            fillMode: Image.PreserveAspectCrop
                            source: tab.launchImageBackground
                            cache: false
                        }

                        Image {
                            id: previewOverlay

                            anchors.fill: parent
                            fillMode: Image.PreserveAspectFit
                            source: tab.launchImageOverlay
                            cache: false
                        }

                        Image {
                            anchors.centerIn: parent
                            width: parent.width / 3
                            height: width
                            fillMode: Image.PreserveAspectFit
                            visible: previewBackground.status !== Image.Ready && previewOverlay.status !== Image.Ready
                            source: visible ? tab.appIcon : ""
                            cache: false
                        }
                    }
                }
            }

            Label {
                text: qsTr("Double right-click on images to reset to default")
                color: PalloraTheme.secondaryForeground
            }
        }
    }
}
