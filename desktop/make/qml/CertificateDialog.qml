import QtQuick 2.15
import QtQuick.Controls 2.15

// Asks whether to go on with a cloud build service whose certificate is not trusted.
Dialog {
    id: dialog

    property alias text: message.text

    objectName: "certificateDialog"
    title: qsTr("Untrusted certificate")
    modal: true
    anchors.centerIn: parent
    width: 520

    Label {
        id: message

        width: parent ? parent.width : 480
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        Button {
            text: qsTr("Proceed")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }

        Button {
            text: qsTr("Back to safety")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
