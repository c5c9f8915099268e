import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// One method of the chooser: title, description and "Select", or a red panel with the reasons it is
// not available.
Frame {
    id: panel

    property string title
    property string description
    property bool available: false
    property string messages: ""

    signal selected()

    implicitWidth: 300
    implicitHeight: 260
    opacity: available || messages.length ? 1 : 0.6

    MouseArea {
        anchors.fill: parent
        enabled: panel.available
        onClicked: panel.selected()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            text: panel.title
            font.bold: true
            font.pixelSize: 20
        }

        Label {
            Layout.fillWidth: true
            text: panel.description
            wrapMode: Text.WordWrap
        }

        Item {
            Layout.fillHeight: true
        }

        Button {
            visible: panel.messages.length === 0
            text: qsTr("Select")
            enabled: panel.available
            onClicked: panel.selected()
        }

        Rectangle {
            visible: panel.messages.length > 0
            Layout.fillWidth: true
            implicitHeight: messageText.implicitHeight + 16
            color: "#FF6D3B"

            Label {
                id: messageText

                anchors.fill: parent
                anchors.margins: 8
                text: panel.messages
                color: "white"
                wrapMode: Text.WordWrap
                textFormat: Text.RichText
            }
        }
    }
}
