import QtQuick 2.12
import QtQuick.Controls 2.12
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
    property alias messageBox: messageBox
    property string failureText

    title: qsTr("Options")
    standardButtons: Dialog.NoButton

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
            usernameField.text = ""
            passwordField.text = ""
            credentialDialog.invalidShown = false
        }
        onFailed: {
            dialog.failureText = message
            messageBox.message(undefined, qsTr("Failed to add portal"), message)
        }
        onCredentialsRequired: credentialDialog.open()
    }

    // Asked for by an https portal: the self request goes again with these.
    function sendCredentials(username, password) {
        adder.username = username
        adder.password = password
        credentialDialog.invalidShown = true
        credentialDialog.close()
        adder.add(adder.portalUrl)
    }

    function cancelCredentials() {
        usernameField.text = ""
        passwordField.text = ""
        credentialDialog.invalidShown = false
        credentialDialog.close()
    }

    function deletePortal() {
        messageBox.confirmYesNo(qsTr("Delete Portal"), qsTr("Are you sure you want to delete?"), function() {
            portalsView.deleteCurrent()
        })
    }

    PalloraDialog {
        id: credentialDialog

        objectName: "credentialDialog"
        // Beside this dialog, not in it: it opens also while this one is closed.
        parent: dialog.parent
        property bool invalidShown: false
        property alias usernameField: usernameField
        property alias passwordField: passwordField

        title: qsTr("Portal Credential")
        standardButtons: Dialog.NoButton

        ColumnLayout {
            anchors.fill: parent
            Label { text: qsTr("Username") }
            ThemeTextField {
                id: usernameField

                Layout.fillWidth: true
            }
            Label { text: qsTr("Password") }
            ThemeTextField {
                id: passwordField

                Layout.fillWidth: true
                echoMode: TextInput.Password
            }
            Label {
                visible: credentialDialog.invalidShown
                text: qsTr("Invalid username or password.")
            }
            RowLayout {
                Button {
                    text: qsTr("OK")
                    onClicked: dialog.sendCredentials(usernameField.text, passwordField.text)
                }
                Button {
                    text: qsTr("Cancel")
                    onClicked: dialog.cancelCredentials()
                }
            }
        }
    }
    property alias credentialDialog: credentialDialog

    Private.MessageBox {
        id: messageBox
    }

    ColumnLayout {
        anchors.fill: parent
        TabBar {
            id: tabs

            TabButton { text: qsTr("Portal") }
            TabButton { text: qsTr("Content") }
        }

        StackLayout {
            currentIndex: tabs.currentIndex
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                ColumnLayout {
                    anchors.fill: parent
                    PortalsListView {
                        id: portalsView

                        Layout.fillWidth: true
                        Layout.preferredHeight: 200
                        portalUrl: dialog.toolConfig ? dialog.toolConfig.portalUrl : ""
                        publicPortalUrl: dialog.toolConfig ? dialog.toolConfig.defaultPortalUrl : ""
                        onPortalSelected: dialog.choosePortal(portalInfo)
                    }
                    Button {
                        objectName: "deletePortalButton"
                        text: qsTr("Delete Portal")
                        visible: portalsView.canDeleteCurrent
                        onClicked: dialog.deletePortal()
                    }
                    RowLayout {
                        ThemeTextField {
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
                }

                ActivityOverlay {
                    objectName: "addingOverlay"
                    visible: adder.busy
                    titleText: qsTr("Adding Portal. Please Wait.")
                }
            }

            GridLayout {
                columns: 2

                Label { text: qsTr("Content Portal URL") }
                ThemeTextField {
                    text: dialog.toolConfig ? dialog.toolConfig.contentPortalUrl : ""
                    onTextEdited: dialog.setContent("contentPortalUrl", text)
                }
                Label { text: qsTr("Templates Group ID") }
                ThemeTextField {
                    text: dialog.toolConfig ? dialog.toolConfig.proFormaGroupId : ""
                    onTextEdited: dialog.setContent("proFormaGroupId", text)
                }
                Label { text: qsTr("Samples Group ID") }
                ThemeTextField {
                    text: dialog.toolConfig ? dialog.toolConfig.samplesGroupId : ""
                    onTextEdited: dialog.setContent("samplesGroupId", text)
                }
                Label { text: qsTr("Featured Apps Group ID") }
                ThemeTextField {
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
