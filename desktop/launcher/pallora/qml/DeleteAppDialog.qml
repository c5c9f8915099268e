import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

// Deletes the selected app locally, or locally and its portal item.
PalloraDialog {
    id: dialog

    property AppInfo currentAppInfo: null
    property var portal: null
    property var appInfoList: null
    property bool localAndCloud: false
    readonly property bool cloudAllowed: currentAppInfo !== null && currentAppInfo.isPublished && portal !== null
        && portal.signedIn && String(currentAppInfo.owner) === String(portal.username)

    signal onlineItemDeleted()
    signal onlineItemDeleteError(var error)

    title: qsTr("Delete App")
    standardButtons: Dialog.NoButton

    onVisibleChanged: {
        localAndCloud = false
        busyOverlay.visible = false
    }

    // Deletes as chosen; returns true when the portal item is being deleted too.
    function deleteApp() {
        if (!currentAppInfo)
            return false
        var folder = Corvala.fileFolder(currentAppInfo.path)
        if (folder.exists)
            folder.removeFolder()
        if (localAndCloud && cloudAllowed) {
            busyOverlay.visible = true
            portalItem.deleteItem(currentAppInfo.itemId)
            return true
        }
        if (appInfoList)
            appInfoList.refresh(false)
        close()
        return false
    }

    ColumnLayout {
        anchors.fill: parent
        Label {
            text: qsTr("Delete %1 from:").arg(dialog.currentAppInfo ? dialog.currentAppInfo.title : "")
        }
        RadioButton {
            text: qsTr("Local only")
            checked: !dialog.localAndCloud
            onClicked: dialog.localAndCloud = false
        }
        RadioButton {
            text: qsTr("Local and Cloud")
            enabled: dialog.cloudAllowed
            checked: dialog.localAndCloud
            onClicked: dialog.localAndCloud = true
        }
        RowLayout {
            Button {
                text: qsTr("Delete")
                onClicked: dialog.deleteApp()
            }
            Button {
                text: qsTr("Cancel")
                onClicked: dialog.close()
            }
        }
        Label {
            id: busyOverlay

            visible: false
            text: qsTr("Deleting cloud app. Please wait.")
        }
    }

    Private.PortalItem {
        id: portalItem

        portal: dialog.portal
        onDeleted: {
            dialog.onlineItemDeleted()
            dialog.close()
        }
        onFailed: {
            console.warn("Error deleting online item:", JSON.stringify(error))
            dialog.onlineItemDeleteError(error)
            dialog.close()
        }
    }
}
