import QtQuick 2.12
import Terrik.Corvala 1.0

// One app card of the earlier gallery.
Item {
    id: card

    readonly property real unit: Corvala.displayScaleFactor

    property var appInfo: null
    property int index: -1
    property var gallery: null
    property bool infoButtonVisible: gallery ? gallery.infoButtonVisible : false
    property real infoButtonSize: gallery ? gallery.infoButtonSize : 25 * unit
    property real titleMargin: gallery ? gallery.titleMargin : 45 * unit
    property real titlePointSize: gallery ? gallery.titlePointSize : 12
    readonly property bool isLocal: appInfo ? appInfo.isLocal : false
    readonly property bool isPublished: appInfo ? appInfo.isPublished : false
    readonly property bool isCodeSample: appInfo !== null && appInfo.itemInfo && appInfo.itemInfo.type === "Code Sample"

    Image {
        id: thumbnail

        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 4 * card.unit }
        height: parent.height - card.titleMargin
        source: card.appInfo ? card.appInfo.thumbnail : ""
        fillMode: Image.PreserveAspectCrop
        clip: true

        Rectangle {
            visible: card.isCodeSample
            anchors { right: parent.right; top: parent.top; margins: 4 * card.unit }
            width: 20 * card.unit
            height: width
            radius: width / 2
            color: "yellow"

            Text {
                anchors.centerIn: parent
                text: "!"
                font.bold: true
            }
        }
    }

    Text {
        anchors { left: parent.left; right: parent.right; top: thumbnail.bottom; margins: 4 * card.unit }
        text: card.appInfo ? card.appInfo.title : ""
        font.pointSize: card.titlePointSize
        font.italic: !card.isLocal && card.isPublished
        color: card.isLocal ? "#323232" : "grey"
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    StatusIndicator {
        anchors { right: parent.right; bottom: thumbnail.bottom; margins: 4 * card.unit }
        appInfo: card.appInfo
        onClicked: {
            if (card.gallery)
                card.gallery.statusClicked(card.appInfo, status)
        }
    }

    MouseArea {
        anchors.fill: parent
        z: -1
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (!card.gallery)
                return
            card.gallery.currentIndex = card.index
            card.gallery.clicked(card.appInfo, mouse.button)
        }
        onDoubleClicked: {
            if (card.gallery)
                card.gallery.doubleClicked(card.appInfo, mouse.button)
        }
        onPressAndHold: {
            if (card.gallery)
                card.gallery.pressAndHold(card.appInfo)
        }
    }

    Rectangle {
        objectName: "infoButton"
        visible: card.infoButtonVisible && (card.isLocal || card.isPublished)
        anchors { left: parent.left; top: parent.top; margins: 4 * card.unit }
        width: card.infoButtonSize
        height: width
        radius: width / 2
        color: "#a0ffffff"

        Text {
            anchors.centerIn: parent
            text: "i"
            font.bold: true
        }

        MouseArea {
            anchors.fill: parent
            // Acts as a right click on the card.
            onClicked: {
                if (!card.gallery)
                    return
                card.gallery.currentIndex = card.index
                card.gallery.clicked(card.appInfo, Qt.RightButton)
            }
        }
    }
}
