import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The detail pane of one received message. What the sender wrote is plain text: it is escaped where it
// goes into the rich-text lines and shown as plain text elsewhere.
Rectangle {
    id: view

    property var message: null

    signal hideRequested()

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function escaped(value) {
        return String(value === undefined || value === null ? "" : value).replace(/&/g, "&amp;").replace(/</g, "&lt;")
            .replace(/>/g, "&gt;").replace(/"/g, "&quot;")
    }

    function field(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    // The top line as rich text with every value escaped.
    function headerText() {
        if (!message)
            return ""
        var received = message.dateTime ? Qt.formatDateTime(message.dateTime, Qt.DefaultLocaleShortDate) : ""
        var parts = [qsTr("Received at <b>%1</b> from <b>%2</b>").arg(escaped(received)).arg(escaped(message.address)),
                     qsTr("Timestamp: <b>%1</b>").arg(escaped(message.timestamp)),
                     qsTr("Host Name: <b>%1</b>").arg(escaped(message.hostname))]
        if (field(message.appName) !== "")
            parts.push(qsTr("App Name: <b>%1</b>").arg(escaped(message.appName)))
        if (field(message.processId) !== "")
            parts.push(qsTr("Process ID: <b>%1</b>").arg(escaped(message.processId)))
        if (field(message.messageId) !== "")
            parts.push(qsTr("Message ID: <b>%1</b>").arg(escaped(message.messageId)))
        return parts.join("&nbsp;&nbsp;")
    }

    color: PalloraTheme.primaryBackground

    ColumnLayout {
        anchors { fill: parent; margins: view.sf(6) }
        spacing: view.sf(4)

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "headerLine"
                Layout.fillWidth: true
                text: view.headerText()
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                font.pointSize: PalloraTheme.smallFontSizePoint
                color: PalloraTheme.primaryForeground
            }

            MaterialButton {
                objectName: "hideButton"
                Layout.preferredWidth: view.sf(100)
                buttonType: PalloraTheme.outlineButton
                buttonText: qsTr("Hide")
                onClicked: view.hideRequested()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: view.message !== null && view.field(view.message.structuredData) !== ""

            Label { text: qsTr("Data"); color: PalloraTheme.secondaryForeground }
            Label {
                objectName: "dataLine"
                Layout.fillWidth: true
                text: "<b>[%1]</b>".arg(view.message ? view.escaped(view.message.structuredData) : "")
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: PalloraTheme.primaryForeground
            }
        }

        Label { text: qsTr("Message"); color: PalloraTheme.secondaryForeground }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            ThemeTextArea {
                objectName: "messageArea"
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: view.message ? view.field(view.message.message) : ""
            }
        }
    }
}
