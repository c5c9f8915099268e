import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Corvala 1.0
import Terrik.Pallforge.Controls 1.0

// The cloud build service's base URL: a stored one, or empty for the default.
Dialog {
    id: dialog

    property string defaultBaseUrl: ""

    signal serviceUrlStored()

    function refresh() {
        urlField.text = String(Corvala.settings.value("CloudMake/serviceUrl", "") || "");
    }

    objectName: "cloudMakeSettingsDialog"
    title: qsTr("Cloud Make Settings")
    modal: true
    anchors.centerIn: parent
    standardButtons: Dialog.Ok | Dialog.Cancel

    onAboutToShow: refresh()
    onAccepted: {
        var url = urlField.text.trim();
        if (url.length)
            Corvala.settings.setValue("CloudMake/serviceUrl", url);
        else
            Corvala.settings.remove("CloudMake/serviceUrl");
        serviceUrlStored();
    }

    ColumnLayout {
        Label {
            text: qsTr("Cloud Make Service URL")
        }

        ThemeTextField {
            id: urlField

            objectName: "serviceUrlField"
            Layout.preferredWidth: 420
            placeholderText: dialog.defaultBaseUrl
            selectByMouse: true
        }
    }
}
