import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Window 2.12
import Terrik.Corvala 1.0
import Terrik.Corvala.WebView 1.0

import "../Private/portalutil.js" as PortalUtil

// The portal's own sign-in page in a modal window; the page's title hands back the code.
Window {
    id: dialog

    property url authorizationUrl
    property string authorizationCode
    // The page's view, for those who need its state (tests, a tool's own progress).
    readonly property alias webView: webView
    property color bannerColor: PalloraTheme.brandPurple200

    signal accepted()
    signal rejected()

    function open() {
        authorizationCode = ""
        show()
    }

    function accept() {
        close()
        accepted()
    }

    function reject() {
        close()
        rejected()
    }

    title: qsTr("Sign In")
    width: 640
    height: 480
    modality: Qt.ApplicationModal
    color: PalloraTheme.primaryBackground

    onVisibleChanged: {
        if (visible)
            webView.url = authorizationUrl
    }

    Rectangle {
        id: banner

        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        color: dialog.bannerColor

        Text {
            anchors.centerIn: parent
            text: dialog.title
            color: "white"
            font.family: PalloraTheme.uiFontDemi
            font.pointSize: PalloraTheme.mediumFontSizePoint
        }

        MouseArea {
            anchors.fill: parent
            onPressAndHold: dialog.reject()
        }
    }

    WebView {
        id: webView

        anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: parent.bottom }

        // The title is read once a page has loaded, when the URL is the page's own and no longer the
        // one that redirected to it, and on later changes of a loaded page's title.
        function readTitle() {
            var result = PortalUtil.readSignInTitle(title, url, dialog.authorizationUrl)
            if (!result)
                return
            if (result.code !== undefined) {
                dialog.authorizationCode = result.code
                dialog.accept()
            } else if (result.denied) {
                dialog.reject()
            }
        }

        onTitleChanged: {
            if (!loading)
                readTitle()
        }

        onLoadingChanged: {
            if (loading)
                return
            forceActiveFocus()
            readTitle()
        }
    }

    PalloraProgressBar {
        anchors { left: parent.left; right: parent.right; top: banner.bottom }
        height: 3
        visible: webView.loading
        from: 0
        to: 100
        value: webView.loadProgress
    }

    PalloraBusyIndicator {
        anchors.centerIn: webView
        running: webView.loading
        visible: running
    }
}
