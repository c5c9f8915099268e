import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// The item description: thumbnail, identity, version, title, summary, rich-text description, tags,
// licence and credits. Plain fields store when editing finishes; the rich texts on Apply.
SettingsTab {
    id: tab

    property var portal: null
    readonly property bool editable: appInfo !== null && appInfo.isValid && appInfo.isEditable
    readonly property bool fieldsEnabled: appInfo !== null && appInfo.isValid
    property alias messageBox: messageBoxObject

    name: "details"
    title: qsTr("Details")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    // An app without the date (read as the start of 1970) has none to show.
    function dateText(date) {
        return date && !isNaN(date.getTime()) && date.getTime() > 0
            ? date.toLocaleString(Qt.locale(), Locale.ShortFormat) : qsTr("unknown")
    }

    function storeVersion(which, text) {
        var number = parseInt(text, 10)
        appInfo[which + "Version"] = isNaN(number) ? 0 : number
    }

    function storeTags(text) {
        appInfo.tags = text.split(",")
        tagsField.text = SettingsUtil.joinList(appInfo.tags, ", ")
    }

    // The file dialog's choice: a yes/no question, then the copy onto the app's thumbnail.
    function chooseThumbnail(fileUrl) {
        var path = Corvala.resolvedPath(fileUrl)
        var relative = appFolder ? appFolder.relativeFilePath(path) : path
        var text = relative.indexOf("../") === 0
            ? qsTr("The image you have selected is outside the project folder. A copy of this image will replace your current thumbnail.png")
            : qsTr("A copy of this image will replace your current thumbnail.png")
        messageBoxObject.confirmYesNo(qsTr("Copy File?"), text, function() { copyThumbnail(path) })
    }

    function copyThumbnail(path) {
        var target = appInfo.thumbnail.toString() !== "" ? Corvala.resolvedPath(appInfo.thumbnail) : ""
        if (target === "") {
            console.log("Target error")
            return false
        }
        if (!Pallforge.copyImage(path, target, 200, 133, "white")) {
            console.log("Error copying image")
            return false
        }
        thumbnailImage.source = ""
        thumbnailImage.source = appInfo.thumbnail
        return true
    }

    onUpdate: {
        if (!appInfo)
            return
        titleField.text = appInfo.title
        snippetField.text = appInfo.snippet
        descriptionArea.text = appInfo.description
        tagsField.text = SettingsUtil.joinList(appInfo.tags, ", ")
        licenseArea.text = appInfo.licenseInfo
        creditsField.text = appInfo.accessInformation
        majorField.text = appInfo.majorVersion
        minorField.text = appInfo.minorVersion
        microField.text = appInfo.microVersion
        thumbnailImage.source = ""
        thumbnailImage.source = appInfo.thumbnail
    }

    onApply: {
        if (!appInfo || !appInfo.isValid)
            return
        appInfo.description = SettingsUtil.storedRichText(descriptionArea.text)
        appInfo.licenseInfo = SettingsUtil.storedRichText(licenseArea.text)
    }

    Dialogs.FileDialog {
        id: thumbnailDialog

        title: qsTr("Choose thumbnail")
        nameFilters: [qsTr("PNG images (*.png)")]
        folder: tab.appFolder ? tab.appFolder.url : ""
        onAccepted: tab.chooseThumbnail(fileUrl)
    }

    MessageBox {
        id: messageBoxObject
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Row {
            id: content

            width: parent.width
            spacing: tab.sf(20)

            Column {
                width: tab.sf(210)
                spacing: tab.sf(6)

                Image {
                    id: thumbnailImage

                    objectName: "thumbnail"
                    width: tab.sf(200)
                    height: tab.sf(133)
                    fillMode: Image.PreserveAspectFit
                    cache: false

                    MouseArea {
                        anchors.fill: parent
                        onClicked: thumbnailDialog.open()
                    }
                }

                Label {
                    width: parent.width
                    text: qsTr("Click thumbnail to change image")
                    wrapMode: Text.WordWrap
                    color: PalloraTheme.secondaryForeground

                    MouseArea {
                        anchors.fill: parent
                        onClicked: thumbnailDialog.open()
                    }
                }

                Label {
                    visible: tab.appInfo !== null && tab.appInfo.itemId !== ""
                    text: qsTr("Item ID:") + " " + (tab.appInfo ? tab.appInfo.itemId : "")
                    width: parent.width
                    wrapMode: Text.WrapAnywhere
                }

                Label {
                    visible: tab.appInfo !== null && !!tab.appInfo.itemInfo.owner
                    text: qsTr("Owner:") + " " + (tab.appInfo && tab.appInfo.itemInfo.owner ? tab.appInfo.itemInfo.owner : "")
                }

                Label {
                    text: qsTr("Created:") + " " + tab.dateText(tab.appInfo ? tab.appInfo.created : null)
                }

                Label {
                    text: qsTr("Modified:") + " " + tab.dateText(tab.appInfo ? tab.appInfo.modified : null)
                }

                MaterialButton {
                    buttonType: PalloraTheme.outlineButton
                    buttonText: qsTr("View item online")
                    enabled: tab.appInfo !== null && tab.appInfo.isPublished && tab.portal !== null
                    onClicked: Qt.openUrlExternally(tab.portal.owningSystemUrl + "/home/item.html?id=" + tab.appInfo.itemId)
                }

                Label { text: qsTr("Version") }

                Row {
                    spacing: tab.sf(4)

                    ThemeTextField {
                        id: majorField

                        objectName: "majorField"
                        width: tab.sf(50)
                        enabled: tab.fieldsEnabled
                        readOnly: !tab.editable
                        onEditingFinished: tab.storeVersion("major", text)
                    }
                    ThemeTextField {
                        id: minorField

                        objectName: "minorField"
                        width: tab.sf(50)
                        enabled: tab.fieldsEnabled
                        readOnly: !tab.editable
                        onEditingFinished: tab.storeVersion("minor", text)
                    }
                    ThemeTextField {
                        id: microField

                        objectName: "microField"
                        width: tab.sf(80)
                        enabled: tab.fieldsEnabled
                        readOnly: !tab.editable
                        onEditingFinished: tab.storeVersion("micro", text)
                    }
                }
            }

            Column {
                width: content.width - tab.sf(230)
                spacing: tab.sf(6)

                Label { text: qsTr("Title") }
                ThemeTextField {
                    id: titleField

                    objectName: "titleField"
                    width: parent.width
                    enabled: tab.fieldsEnabled
                    readOnly: !tab.editable
                    onEditingFinished: tab.appInfo.title = text
                }

                Label { text: qsTr("Summary") }
                ThemeTextField {
                    id: snippetField

                    objectName: "snippetField"
                    width: parent.width
                    enabled: tab.fieldsEnabled
                    readOnly: !tab.editable
                    onEditingFinished: tab.appInfo.snippet = text
                }

                Label { text: qsTr("Description") }
                ThemeTextArea {
                    id: descriptionArea

                    objectName: "descriptionArea"
                    width: parent.width
                    height: tab.sf(150)
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    enabled: tab.fieldsEnabled
                    readOnly: !tab.editable
                    onLinkActivated: Qt.openUrlExternally(link)
                }

                Label { text: qsTr("Tags") }
                ThemeTextField {
                    id: tagsField

                    objectName: "tagsField"
                    width: parent.width
                    enabled: tab.fieldsEnabled
                    readOnly: !tab.editable
                    onEditingFinished: tab.storeTags(text)
                }
                Label {
                    text: qsTr("Separate tags with ,")
                    color: PalloraTheme.secondaryForeground
                }

                Label { text: qsTr("Access and Use Constraints") }
                ThemeTextArea {
                    id: licenseArea

                    objectName: "licenseArea"
                    width: parent.width
                    height: tab.sf(100)
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    enabled: tab.fieldsEnabled
                    readOnly: !tab.editable
                    onLinkActivated: Qt.openUrlExternally(link)
                }

                Label { text: qsTr("Credits") }
                ThemeTextField {
                    id: creditsField

                    objectName: "creditsField"
                    width: parent.width
                    enabled: tab.fieldsEnabled
                    readOnly: !tab.editable
                    onEditingFinished: tab.appInfo.accessInformation = text
                }
            }
        }
    }
}
