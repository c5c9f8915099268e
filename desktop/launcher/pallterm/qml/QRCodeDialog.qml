import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The syslog URL large enough for a phone's camera, with the URL itself to copy; a click closes it.
Popup {
    id: dialog

    property string url

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    width: sf(500)
    height: sf(500)
    modal: true
    padding: sf(10)
    anchors.centerIn: Overlay.overlay
    background: Rectangle { color: "white" }

    contentItem: Item {
        MouseArea {
            anchors.fill: parent
            onClicked: dialog.close()
        }

        Column {
            anchors.fill: parent
            spacing: dialog.sf(8)

            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.StyledText
                text: qsTr("Scan this code in <b>Pallora Player</b> to send diagnostics to this console.")
            }

            QRCode {
                objectName: "dialogQrCode"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, parent.height - dialog.sf(90))
                height: width
                level: "L"
                value: dialog.url
            }

            ThemeTextField {
                width: parent.width
                horizontalAlignment: TextInput.AlignHCenter
                selectByMouse: true
                text: dialog.url
            }
        }
    }
}
