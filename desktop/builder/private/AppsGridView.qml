import QtQuick 2.12
import Terrik.Corvala 1.0

// The earlier app gallery: square cells, as many per row as suit the reference width.
Item {
    id: view

    readonly property real unit: Corvala.displayScaleFactor

    property AppInfoList appInfoList: null
    property bool infoButtonVisible: false
    property real infoButtonSize: 25 * unit
    property real referenceWidth: 200 * unit
    property real cellMargin: 8 * unit
    property int cells: calcCells(width)
    property real cellWidth: width / cells
    property real titleMargin: 45 * unit
    property real cellHeight: cellWidth
    property real titlePointSize: 12
    readonly property var currentItem: appInfoList && gridView.currentIndex >= 0
        && gridView.currentIndex < appInfoList.filteredApps.length
        ? appInfoList.filteredApps[gridView.currentIndex] : null
    property Component appDelegate: itemDelegate
    property alias delegate: gridView.delegate
    property alias highlight: gridView.highlight
    property alias highlightFollowsCurrentItem: gridView.highlightFollowsCurrentItem
    property alias gridView: gridView
    property alias currentIndex: gridView.currentIndex
    readonly property color highlightColor: typeof toolConfig !== "undefined" && toolConfig && toolConfig.highlightColor
        ? toolConfig.highlightColor : "#8000b2ff"

    signal clicked(var appInfo, var button)
    signal doubleClicked(var appInfo, var button)
    signal statusClicked(var appInfo, var status)
    signal pressAndHold(var appInfo)

    function calcCells(w) {
        if (w <= 0 || referenceWidth <= 0)
            return 1
        var padded = referenceWidth + cellMargin * Corvala.displayScaleFactor
        var c = Math.max(1, Math.round(w / referenceWidth))
        if (w / c > padded)
            c += 1
        if (c > 1 && w / c < 0.75 * padded)
            c -= 1
        return c
    }

    GridView {
        id: gridView

        anchors.fill: parent
        clip: true
        cellWidth: view.cellWidth
        cellHeight: view.cellHeight
        currentIndex: -1
        model: view.appInfoList ? view.appInfoList.filteredApps : []
        delegate: view.appDelegate
        highlightFollowsCurrentItem: true
        highlight: Rectangle {
            color: view.highlightColor
        }
    }

    Component {
        id: itemDelegate

        AppItemView {
            width: gridView.cellWidth
            height: gridView.cellHeight
            appInfo: modelData
            index: model.index
            gallery: view
        }
    }
}
