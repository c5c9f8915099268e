import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0

// Picks one app from the gallery; a double click on a card picks it at once.
PalloraDialog {
    id: dialog

    property AppInfoList appInfoList: null
    property alias appInfo: grid.currentItem
    property alias appsGridView: grid

    title: qsTr("Apps")
    width: 600
    height: 400
    standardButtons: Dialog.Ok | Dialog.Cancel

    onVisibleChanged: {
        if (visible && appInfoList)
            appInfoList.refresh()
    }

    AppsGridView {
        id: grid

        anchors.fill: parent
        appInfoList: dialog.appInfoList
        onDoubleClicked: {
            dialog.accept()
            dialog.close()
        }
    }
}
