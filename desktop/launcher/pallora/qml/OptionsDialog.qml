import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

// The portal to sign in to, adding and removing portals, and the content settings of the New App
// dialog. The tool configuration is stored when the dialog closes.
PalloraDialog {
    id: dialog

    property var toolConfig: null
    property alias portalsView: portalsView
    property alias adder: adder
    property string failureText

    title: qsTr("Options")
    standardButtons: StandardButton.NoButton

    function choosePortal(info) {
        toolConfig.portalUrl = info.url
        toolConfig.portalName = info.name
        toolConfig.ignoreSslErrors = info.ignoreSslErrors
    }

    function closeAndSave() {
        toolConfig.save()
        close()
    }

    function addPortal(url, ignoreSsl) {
        failureText = ""
        adder.ignoreSslErrors = ignoreSsl === true
        adder.add(url)
    }

    function setContent(name, value) {
        toolConfig[name] = name === "contentPortalUrl" ? value : String(value).trim()
    }

    PortalAdder {
        id: adder

        portalsList: portalsView.portalsList
        onAdded: {
            portalsView.select(index)
            urlField.text = ""
            ignoreSslBox.checked = false
        }
        onFailed: {
            dialog.failureText = message
            messageBox.message(undefined, qsTr("Failed to add portal"), message)
        }
    }

    Private.MessageBox {
        id: messageBox
    }

    contentItem: ColumnLayout {
        TabBar {
            id: tabs

            TabButton { text: qsTr("Portal") }
            TabButton { text: qsTr("Content") }
        }

        StackLayout {
            currentIndex: tabs.currentIndex
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                PortalsListView {
                    id: portalsView

                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    portalUrl: dialog.toolConfig ? dialog.toolConfig.portalUrl : ""
                    publicPortalUrl: dialog.toolConfig ? dialog.toolConfig.defaultPortalUrl : ""
                    onPortalSelected: dialog.choosePortal(portalInfo)
                }
                RowLayout {
                    TextField {
                        id: urlField

                        Layout.fillWidth: true
                        placeholderText: qsTr("URL of your Portal for Terrik")
                    }
                    CheckBox {
                        id: ignoreSslBox

                        text: qsTr("Ignore SSL Errors")
                    }
                    Button {
                        text: qsTr("Add Portal")
                        enabled: /^http/i.test(urlField.text.trim()) && !adder.busy
                        onClicked: dialog.addPortal(urlField.text, ignoreSslBox.checked)
                    }
                }
                Label {
                    visible: adder.busy
                    text: qsTr("Adding Portal. Please Wait.")
                }
            }

            GridLayout {
                columns: 2

                Label { text: qsTr("Content Portal URL") }
                TextField {
                    text: dialog.toolConfig ? dialog.toolConfig.contentPortalUrl : ""
                    onTextEdited: dialog.setContent("contentPortalUrl", text)
                }
                Label { text: qsTr("Templates Group ID") }
                TextField {
                    text: dialog.toolConfig ? dialog.toolConfig.proFormaGroupId : ""
                    onTextEdited: dialog.setContent("proFormaGroupId", text)
                }
                Label { text: qsTr("Samples Group ID") }
                TextField {
                    text: dialog.toolConfig ? dialog.toolConfig.samplesGroupId : ""
                    onTextEdited: dialog.setContent("samplesGroupId", text)
                }
                Label { text: qsTr("Featured Apps Group ID") }
                TextField {
                    text: dialog.toolConfig ? dialog.toolConfig.featuredGroupId : ""
                    onTextEdited: dialog.setContent("featuredGroupId", text)
                }
            }
        }

        Button {
            text: qsTr("Close")
            onClicked: dialog.closeAndSave()
        }
    }
}
