import QtQuick 2.12
import Terrik.Corvala 1.0

import "gallery.js" as Gallery

// Downloads the portal item a "terrik-pallora" link names. A link never retargets the shared sign-in
// without consent: a host other than the current portal's is asked about first, and the download
// asks the usual question.
Item {
    id: panel

    property var portal: null
    property string portalHost
    property string portalUsername
    property string itemId
    // The window that downloads and selects: downloadApp, selectApp and messageBox; the parent by default.
    property var mainWindow: parent
    // True once the link's portal is agreed to; sign-in changes download only after that.
    readonly property bool accepted: agreed
    property bool agreed: false

    property AppInfo appInfo: AppInfo {}

    signal declined()

    Component.onCompleted: start()

    function currentHost() {
        var match = /^[a-z][a-z0-9+.-]*:\/\/([^\/:?#]+)/i.exec(portal ? String(portal.url) : "")
        return match ? match[1].toLowerCase() : ""
    }

    function start() {
        var host = Gallery.validHost(portalHost)
        if (!host) {
            console.warn("Ignoring a link with an empty or malformed host:", JSON.stringify(portalHost))
            return
        }
        if (host.toLowerCase() === currentHost()) {
            proceed()
            return
        }
        mainWindow.messageBox.confirmYesNo(qsTr("Open App"), qsTr("Open app from %1?").arg(host), function() {
            portal.url = "https://" + host
            proceed()
        }, function() {
            declined()
        })
    }

    function proceed() {
        agreed = true
        if (portal.signedIn)
            downloadItem()
        else if (!portal.busy)
            portal.signIn()
    }

    function downloadItem() {
        appInfo.itemId = itemId
        appInfo.title = itemId
        var id = itemId
        mainWindow.downloadApp(appInfo, function() {
            mainWindow.selectApp(id)
        })
    }

    Connections {
        target: panel.portal
        ignoreUnknownSignals: true

        function onSignedInChanged() {
            if (panel.agreed && panel.portal.signedIn)
                panel.downloadItem()
        }
    }
}
