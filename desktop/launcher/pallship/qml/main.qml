import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "uploader.js" as Uploader

// Pallship, the upload tool: publishes the open app as a portal item or updates it.
AppWindow {
    id: appWindow

    readonly property bool published: appInfo.isValid && appInfo.isPublished
    readonly property string owner: appInfo.isValid && appInfo.itemInfo.owner ? String(appInfo.itemInfo.owner) : ""
    readonly property bool isOwner: portal.signedIn && owner !== "" && owner === portal.username
    // The action waiting for a sign-in: "add", "update" or "".
    property string pendingAction
    property alias uploader: uploaderObject
    property alias errorBox: errorBoxObject
    property alias toast: toastObject

    appTitle: "Pallora " + qsTr("Upload")
    appDisplayTitle: qsTr("Upload")
    appIcon: PalloraTheme.icon.deploy_tool
    appButtons.sourceComponent: helpButtonComponent

    function warningText() {
        if (portal.busy || (portal.signedIn && isOwner))
            return ""
        if (!portal.signedIn)
            return qsTr("Please sign in to proceed")
        if (owner !== "")
            return qsTr("You are not logged in as the app's owner: %1").arg(owner)
        return qsTr("No App chosen")
    }

    function startAction() {
        var action = published ? "update" : "add"
        if (!portal.signedIn) {
            pendingAction = action
            portal.signIn()
            return
        }
        runAction(action)
    }

    function onSignedIn() {
        if (!portal.signedIn || pendingAction === "")
            return
        var action = pendingAction
        if (action === "update" && !isOwner)
            return
        pendingAction = ""
        runAction(action)
    }

    function runAction(action) {
        toastObject.hide()
        actionButton.turning = true
        var marker = uploaderObject.detectRuntime()
        if (marker === 2) {
            twoRuntimesBox.confirmYesNo(qsTr("Two Terrik Runtime versions detected"),
                                        qsTr("Two Terrik Runtime versions are detected.\nThis can cause inconsistent behavior, and is not supported by Pallora.\n\nDo you want to continue?"),
                                        function() { proceed(action) }, function() { Qt.quit() })
            return
        }
        proceed(action)
    }

    function proceed(action) {
        progressOverlay.show(action === "add" ? qsTr("Uploading ") + appInfo.title : qsTr("Updating %1").arg(appInfo.title))
        if (action === "add")
            uploaderObject.add()
        else
            uploaderObject.update()
    }

    function followAccess() {
        if (published)
            uploaderObject.sharing = Uploader.sharingOf(appInfo.itemInfo.access)
    }

    Connections {
        target: appWindow.portal
        function onSignedInChanged() { appWindow.onSignedIn() }
    }

    Connections {
        target: appWindow.appInfo
        function onPathChanged() { appWindow.followAccess() }
        function onStatusChanged() { appWindow.followAccess() }
    }

    AppUploader {
        id: uploaderObject

        appInfo: appWindow.appInfo
        portal: appWindow.portal
        onStatusTextChanged: progressOverlay.activityText = statusText
        onProgressChanged: progressOverlay.percentage = progress * 100
        onSucceeded: {
            progressOverlay.hide()
            actionButton.turning = false
            toastObject.messageType = toastObject.success
            toastObject.message = message
            toastObject.show()
        }
        onFailed: {
            progressOverlay.hide()
            actionButton.turning = false
            errorBoxObject.message(null, qsTr("Error"), error && error.message ? String(error.message) : "",
                             error && error.code !== undefined && error.code !== "" ? qsTr("Code: %1").arg(error.code) : "",
                             error && error.details ? String(error.details) : "")
        }
    }

    ColumnLayout {
        anchors { fill: parent; margins: appWindow.sf(10) }
        spacing: appWindow.sf(8)

        AppSummary {
            Layout.fillWidth: true
            Layout.preferredHeight: appWindow.sf(133)
            appInfo: appWindow.appInfo
        }

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: PalloraTheme.primaryDividerColor
        }

        Label {
            text: qsTr("Sharing options")
            font.pointSize: PalloraTheme.mediumFontSizePoint
            color: PalloraTheme.primaryForeground
        }

        Repeater {
            model: [{ value: "private", label: qsTr("Not shared (Private)") },
                    { value: "org", label: qsTr("My organization") },
                    { value: "public", label: qsTr("Everyone (Public)") }]

            delegate: ThemeRadioButton {
                objectName: "sharing_" + modelData.value
                text: modelData.label
                checked: uploaderObject.sharing === modelData.value
                onToggled: if (checked) uploaderObject.sharing = modelData.value
            }
        }

        ThemeCheckBox {
            id: commentBox

            objectName: "commentBox"
            text: qsTr("Comment (optional)")
            checked: uploaderObject.commentEnabled
            onToggled: uploaderObject.commentEnabled = checked
        }

        ThemeTextArea {
            objectName: "commentArea"
            Layout.fillWidth: true
            Layout.preferredHeight: appWindow.sf(appWindow.appWindowAtMinimumHeight ? 130 : 160)
            enabled: commentBox.checked
            text: uploaderObject.comment
            wrapMode: TextEdit.Wrap
            onTextChanged: uploaderObject.comment = text
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: appWindow.sf(50)
            spacing: appWindow.sf(10)

            Label {
                objectName: "warningText"
                Layout.fillWidth: true
                text: appWindow.warningText()
                color: PalloraTheme.palloraRed1
                elide: Text.ElideRight
            }

            ToastNotification {
                id: toastObject

                objectName: "toast"
                Layout.preferredWidth: appWindow.sf(230)
                showDismissButton: true
                hideAutomatically: false
            }

            MaterialButton {
                id: actionButton

                property bool turning: false

                objectName: "actionButton"
                buttonType: PalloraTheme.filledButton
                buttonText: appWindow.published ? qsTr("Update") : qsTr("Upload")
                iconSource: appWindow.published || progressOverlay.visible ? PalloraTheme.icon.refresh : PalloraTheme.icon.plus
                enabled: !appWindow.published || !appWindow.portal.signedIn || appWindow.isOwner
                tooltip: appWindow.published ? qsTr("Update item")
                              : appWindow.portal.isPortal ? qsTr("Add to Terrik Portal") : qsTr("Add to Terrik Online")
                onClicked: appWindow.startAction()

                RotationAnimator on rotation {
                    running: actionButton.turning
                    from: 0
                    to: 360
                    duration: 1250
                    loops: Animation.Infinite
                    onRunningChanged: if (!running) actionButton.rotation = 0
                }
            }
        }
    }

    ActivityOverlay {
        id: progressOverlay

        anchors.fill: parent
        backgroundOpacity: 0.4
        z: 150
    }

    ActivityOverlay {
        objectName: "signingInOverlay"
        anchors.fill: parent
        visible: appWindow.portal.busy
        activityText: qsTr("Signing in")
        z: 160
    }

    MessageBox {
        id: twoRuntimesBox

        width: appWindow.sf(400)
        height: appWindow.sf(200)
    }

    MessageBox {
        id: errorBoxObject
    }

    Component {
        id: helpButtonComponent

        MaterialButton {
            buttonType: PalloraTheme.textButton
            buttonText: qsTr("Help")
            onClicked: helpDialog.open()
        }
    }

    ToolHelpDialog {
        id: helpDialog

        width: appWindow.sf(500)
        height: appWindow.sf(500)
        title: qsTr("Upload Help")
        toolInfoText: appWindow.currentInfoText
    }
}
