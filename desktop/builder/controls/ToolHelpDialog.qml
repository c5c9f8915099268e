import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12

// A tool's help text with its links, and a button that closes it.
PalloraDialog {
    id: dialog

    property string toolInfoText

    title: qsTr("Help")
    width: 500
    height: 400

    Rectangle {
        anchors.fill: parent
        implicitWidth: 500
        implicitHeight: 400
        color: PalloraTheme.secondaryBackground

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12

            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                TextArea {
                    readOnly: true
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    text: dialog.toolInfoText
                    color: PalloraTheme.primaryForeground
                    font.family: PalloraTheme.uiFont
                    font.pointSize: PalloraTheme.baseFontSizePoint
                    onLinkActivated: Qt.openUrlExternally(link)
                }
            }

            MaterialButton {
                objectName: "closeButton"
                Layout.alignment: Qt.AlignHCenter
                buttonText: qsTr("Close")
                buttonType: PalloraTheme.filledButton
                onClicked: dialog.close()
            }
        }
    }
}
