import QtQuick 2.12
import QtQuick.Dialogs 1.3
import Terrik.Corvala 1.0

// Picks one app from the earlier gallery; a double click picks it at once.
Dialog {
    id: dialog

    property AppInfoList appInfoList: null
    property alias appInfo: grid.currentItem
    property alias appsGridView: grid

    title: qsTr("Apps")
    width: 600
    height: 400
    standardButtons: StandardButton.Ok | StandardButton.Cancel

    onVisibleChanged: {
        if (visible && appInfoList)
            appInfoList.refresh()
    }

    AppsGridView {
        id: grid

        width: 600
        height: 360
        referenceWidth: 150
        appInfoList: dialog.appInfoList
        onDoubleClicked: {
            dialog.accept()
            dialog.close()
        }
    }
}
