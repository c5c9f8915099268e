import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0

// An image box of the Resources page: the picture, its label and pixel size; a click chooses a file,
// a double right click clears it.
Item {
    id: item

    property string label
    property url source
    property var appFolder: null
    property var messageBox: null
    readonly property string relativePath: source.toString() === "" || !appFolder ? ""
        : appFolder.relativeFilePath(Corvala.resolvedPath(source))
    readonly property bool fileMissing: source.toString() !== "" && !Corvala.fileInfo(Corvala.resolvedPath(source)).exists

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    // The file dialog's choice: shown at once; a file outside the app folder is copied into its top
    // level or, refused, clears the image.
    function choose(fileUrl) {
        var path = Corvala.resolvedPath(fileUrl)
        source = Corvala.resolvedPathUrl(path)
        if (!appFolder || appFolder.relativeFilePath(path).indexOf("../") !== 0)
            return
        var copy = function() {
            var name = Corvala.fileInfo(path).fileName
            appFolder.removeFile(name)
            if (appFolder.copyFile(path, appFolder.filePath(name)))
                item.source = appFolder.fileUrl(name)
        }
        var clear = function() { item.source = "" }
        if (messageBox)
            messageBox.confirmYesNo(qsTr("Copy File?"),
                                    qsTr("The file you selected is outside of the project folder. For the app to work cross platform, the file must be in the project folder. Do you want to copy the file to the project folder?"),
                                    copy, clear)
    }

    function reset() {
        source = ""
    }

    width: sf(120)
    height: sf(120) + labelColumn.height

    Rectangle {
        id: box

        width: item.sf(120)
        height: width
        border.color: PalloraTheme.primaryDividerColor
        color: "transparent"

        Image {
            id: image

            anchors { fill: parent; margins: item.sf(2) }
            fillMode: Image.PreserveAspectFit
            source: item.fileMissing ? "" : item.source
            cache: false
        }

        Label {
            anchors.centerIn: parent
            width: parent.width - item.sf(8)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            visible: item.source.toString() === "" || item.fileMissing
            text: item.source.toString() === "" ? qsTr("No Image") : qsTr("No file: ") + item.relativePath
            color: PalloraTheme.secondaryForeground
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: {
                if (mouse.button === Qt.LeftButton)
                    fileDialog.open()
            }
            onDoubleClicked: {
                if (mouse.button === Qt.RightButton)
                    item.reset()
            }
        }
    }

    Column {
        id: labelColumn

        anchors.top: box.bottom
        width: parent.width

        Label {
            width: parent.width
            text: item.label
            horizontalAlignment: Text.AlignHCenter
        }

        Label {
            width: parent.width
            visible: image.status === Image.Ready
            text: "(" + image.sourceSize.width + " x " + image.sourceSize.height + ")"
            horizontalAlignment: Text.AlignHCenter
            color: PalloraTheme.secondaryForeground
        }
    }

    Dialogs.FileDialog {
        id: fileDialog

        objectName: "imageFileDialog"
        title: qsTr("Choose image")
        nameFilters: [qsTr("Images (*.png *.jpeg *.gif)"), qsTr("PNG images (*.png)"), qsTr("JPEG images (*.jpeg)"),
                      qsTr("GIF images (*.gif)")]
        folder: item.appFolder ? item.appFolder.url : ""
        onAccepted: item.choose(fileUrl)
    }
}
