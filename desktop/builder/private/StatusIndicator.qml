import QtQuick 2.12
import Terrik.Corvala 1.0

// The state of an app against the portal: not yet published, an update to download, a local change.
Item {
    id: indicator

    property AppInfo appInfo: null
    property real size: 20 * Corvala.displayScaleFactor
    property bool showLocalUpdate: false
    property bool showUnpublished: true
    property bool showCursor: false
    readonly property bool unpublished: appInfo !== null && appInfo.isLocal && !appInfo.isPublished
    readonly property bool updateAvailable: appInfo !== null && appInfo.isUpdateAvailable
    readonly property bool updatedLocally: appInfo !== null && appInfo.isUpdatedLocally
    readonly property string source: unpublished && showUnpublished ? "images/uploadIndicator.png"
        : updateAvailable ? "images/downloadIndicator.png"
        : updatedLocally && showLocalUpdate ? "images/uploadIndicator.png" : ""
    readonly property color highlight: typeof toolConfig !== "undefined" && toolConfig && toolConfig.highlightColor
        ? toolConfig.highlightColor : "#8000b2ff"

    // 1 an update to download, 2 a local change to upload, else 0.
    signal clicked(int status)

    width: size
    height: size
    visible: source !== ""

    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: width / 2
        color: indicator.highlight
        visible: mouseArea.containsMouse || mouseArea.pressed
    }

    Image {
        anchors.fill: parent
        source: indicator.source
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: !indicator.showCursor ? Qt.ArrowCursor
            : indicator.updateAvailable && indicator.updatedLocally && indicator.showLocalUpdate ? Qt.SizeVerCursor
            : indicator.updateAvailable ? Qt.PointingHandCursor
            : indicator.updatedLocally ? Qt.UpArrowCursor : Qt.ArrowCursor
        onClicked: {
            if (indicator.updateAvailable)
                indicator.clicked(1)
            else if (indicator.updatedLocally && indicator.showLocalUpdate)
                indicator.clicked(2)
            else
                indicator.clicked(0)
        }
    }
}
