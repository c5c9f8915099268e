import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

// The app gallery: the filtered apps of an app list as cards.
Item {
    id: view

    readonly property real unit: Corvala.displayScaleFactor

    property AppInfoList appInfoList: null
    readonly property var currentItem: appInfoList && !noFilteredApps && gridView.currentIndex >= 0
        && gridView.currentIndex < appInfoList.filteredApps.length
        ? appInfoList.filteredApps[gridView.currentIndex] : null
    property Component appDelegate: galleryDelegate
    property var portal: null
    readonly property bool noApps: !appInfoList || appInfoList.apps.length === 0
    readonly property bool noFilteredApps: !appInfoList || appInfoList.filteredApps.length === 0
    property bool newAppsGallery: false
    property real referenceWidth: 200 * unit
    property real galleryCardSizeRatio: 1.0
    property real galleryItemFixedWidth: 158 * unit * galleryCardSizeRatio
    property real galleryItemFixedHeight: 200 * unit * galleryCardSizeRatio
    property real cellMargin: 9 * unit * galleryCardSizeRatio
    property real cellMinWidth: calcCellWidth(gridView.width, galleryItemFixedWidth, cellMargin)
    property real cellMinHeight: galleryItemFixedHeight + 1.6 * cellMargin
    property alias currentIndex: gridView.currentIndex
    property alias gridView: gridView

    signal clicked(var appInfo, var button)
    signal doubleClicked(var appInfo, var button)
    signal statusClicked(var appInfo, var status)
    signal pressAndHold(var appInfo)
    signal rightClicked(var appInfo, real x, real y)
    signal mouseEnteredGalleryItem()
    signal mouseExitedGalleryItem()

    // As many whole cards as fit, sharing the width; never narrower than a card with its margin.
    function calcCellWidth(gridWidth, fixedWidth, margin) {
        var padded = fixedWidth + margin
        if (gridWidth <= 0 || padded <= 0)
            return padded
        var n = Math.max(1, Math.round(gridWidth / padded))
        var w = gridWidth / n
        if (w < padded && n > 1) {
            n -= 1
            w = gridWidth / n
        }
        return w
    }

    GridView {
        id: gridView

        anchors.fill: parent
        clip: true
        cellWidth: view.cellMinWidth
        cellHeight: view.cellMinHeight
        model: view.appInfoList ? view.appInfoList.filteredApps : []
        delegate: view.appDelegate
        currentIndex: -1
        enabled: !(view.appInfoList && view.appInfoList.isRefreshing)
        ScrollBar.vertical: ScrollBar {}
    }

    Component {
        id: galleryDelegate

        Item {
            width: gridView.cellWidth
            height: gridView.cellHeight

            GalleryItem {
                anchors.centerIn: parent
                galleryCardWidth: view.galleryItemFixedWidth
                galleryCardHeight: view.galleryItemFixedHeight
                newAppsGalleryItem: view.newAppsGallery
                appInfo: modelData
                index: model.index
                gallery: view
                isCurrent: gridView.currentIndex === model.index
                onMouseEntered: view.mouseEnteredGalleryItem()
                onMouseExited: view.mouseExitedGalleryItem()
            }
        }
    }

    Rectangle {
        objectName: "noResults"
        anchors.fill: parent
        visible: view.appInfoList !== null && view.noFilteredApps
        color: PalloraTheme.primaryBackground

        Column {
            anchors.centerIn: parent
            spacing: 12 * view.unit

            Text {
                objectName: "noResultsText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("No results found")
                color: PalloraTheme.primaryForeground
                font.family: PalloraTheme.uiFont
                font.pointSize: PalloraTheme.largeFontSizePoint
            }

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200 * view.unit
                fillMode: Image.PreserveAspectFit
                source: PalloraTheme.noSearchResultsImage
            }
        }
    }
}
