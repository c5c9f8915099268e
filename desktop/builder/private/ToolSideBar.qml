import QtQuick 2.12
import QtQuick.Controls 1.4
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The older tool window's side bar: the tool's name, its help text, the signed-in user, the version and
// the portal. A "tool://<name>" link in the help text starts that desktop program.
SideBar {
    id: sideBar

    readonly property real unit: Corvala.displayScaleFactor

    property var toolConfig: null
    property var portal: null
    property string toolShortName
    property alias bannerHeight: banner.height
    property alias infoText: infoTextItem.text
    readonly property string toolsFolder: typeof toolsPath !== "undefined" ? String(toolsPath) : ""
    readonly property string version: typeof productVersion !== "undefined" ? String(productVersion) : ""
    // The processes of the tools started from links: held here, so that they live on whatever happens to
    // the side bar's text or visibility.
    property var toolProcesses: []

    // A program name of the tools folder, nothing that reaches outside it.
    function isToolName(name) {
        return name !== "" && name.indexOf("/") < 0 && name.indexOf("\\") < 0 && name.indexOf("..") < 0
    }

    function openLink(link) {
        var text = String(link)
        if (text.indexOf("tool://") !== 0) {
            Qt.openUrlExternally(link)
            return
        }
        var name = decodeURIComponent(text.substring(7))
        if (!isToolName(name)) {
            console.warn("Not a tool name:", name)
            return
        }
        var process = Pallforge.run(toolsFolder + "/" + name)
        toolProcesses = toolProcesses.concat([process])
    }

    width: 230 * unit
    color: toolConfig ? toolConfig.backgroundColor : "#efeeef"

    Rectangle {
        id: banner

        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 75 * sideBar.unit
        color: sideBar.toolConfig ? sideBar.toolConfig.bannerColor : "#7213b4"

        Text {
            anchors { fill: parent; margins: 8 * sideBar.unit }
            text: sideBar.toolShortName
            color: sideBar.toolConfig ? sideBar.toolConfig.bannerTextColor : "white"
            font.pointSize: 22
            minimumPointSize: 18
            fontSizeMode: Text.Fit
            verticalAlignment: Text.AlignVCenter
        }
    }

    Flickable {
        id: infoFlickable

        anchors { left: parent.left; right: parent.right; top: banner.bottom; bottom: footer.top
                  margins: 8 * sideBar.unit }
        contentHeight: infoTextItem.paintedHeight
        clip: true

        Text {
            id: infoTextItem

            objectName: "infoText"
            width: infoFlickable.width
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            color: sideBar.toolConfig ? sideBar.toolConfig.textColor : "#4c4c4c"
            onLinkActivated: sideBar.openLink(link)
        }
    }

    Column {
        id: footer

        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 * sideBar.unit }
        spacing: 4 * sideBar.unit

        Row {
            spacing: 6 * sideBar.unit
            visible: sideBar.portal !== null && sideBar.portal.signedIn

            Image {
                width: 40 * sideBar.unit
                height: width
                source: sideBar.portal ? sideBar.portal.userThumbnailUrl : ""
                fillMode: Image.PreserveAspectCrop
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: sideBar.portal && sideBar.portal.user ? sideBar.portal.user.fullName : ""
                font.pointSize: 14

                MouseArea {
                    anchors.fill: parent
                    onPressAndHold: sideBar.portal.signOut()
                }
            }
        }

        SignInButton {
            visible: sideBar.portal !== null && !sideBar.portal.signedIn && !sideBar.portal.busy
            portal: sideBar.portal
        }

        BusyIndicator {
            visible: running
            running: sideBar.portal !== null && sideBar.portal.busy
        }

        Text {
            text: qsTr("Version %1").arg(sideBar.version)
            color: sideBar.toolConfig ? sideBar.toolConfig.textColor : "#4c4c4c"
        }

        Text {
            width: parent.width
            visible: sideBar.toolConfig !== null && sideBar.toolConfig.showPortalUrl
            text: sideBar.toolConfig ? qsTr("Portal: <a href=\"%1\">%1</a>").arg(sideBar.toolConfig.portalUrl) : ""
            elide: Text.ElideRight
            onLinkActivated: Qt.openUrlExternally(link)
        }
    }
}
