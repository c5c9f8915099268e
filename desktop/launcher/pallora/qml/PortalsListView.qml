import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

import "gallery.js" as Gallery

// The known portals to choose the active one from. The entry of the active portal is selected at start
// without being reported; later choices emit portalSelected. The first entry cannot be deleted.
ListView {
    id: listView

    property string portalUrl
    property var settings: Corvala.settings
    property alias portalsList: portalsListObject
    property alias publicPortalUrl: portalsListObject.publicPortalUrl
    property bool reporting: false
    readonly property bool canDeleteCurrent: currentIndex > 0

    signal portalSelected(var portalInfo)

    model: portalsListObject.model
    clip: true

    Component.onCompleted: {
        // The list's own start-up may come later: read now.
        portalsListObject.read()
        currentIndex = portalsListObject.find(portalUrl)
        reporting = true
    }

    function select(index) {
        currentIndex = index
        if (reporting && index >= 0)
            portalSelected(portalsListObject.entries()[index])
    }

    // Removes the current entry (never the first) and selects the first.
    function deleteCurrent() {
        if (!canDeleteCurrent)
            return false
        portalsListObject.remove(currentIndex)
        select(0)
        return true
    }

    PortalsList {
        id: portalsListObject

        settings: listView.settings
    }

    delegate: ItemDelegate {
        width: listView.width
        text: model.name + "\n" + model.url
        highlighted: ListView.isCurrentItem
        onClicked: listView.select(index)
        onDoubleClicked: listView.select(index)
        onPressAndHold: {
            if (Gallery.isWebLink(model.url))
                Qt.openUrlExternally(model.url)
        }
    }
}
