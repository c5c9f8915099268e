import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The first view: Cloud Make or Local Make, each a panel with its "Select" button or the messages
// that keep it unavailable.
Item {
    id: view

    property var portal
    property var appInfo
    property bool localAvailable: appInfo ? appInfo.isValid : false
    property bool cloudAvailable: false
    property string cloudMessages: ""

    signal localMakeRequested()
    signal cloudMakeRequested()
    signal manageActiveBuilds()

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Choose a method")
            font.pixelSize: 22
        }

        RowLayout {
            spacing: 32

            MethodPanel {
                objectName: "cloudPanel"
                title: qsTr("Cloud Make")
                description: qsTr("Let Terrik create installation files.")
                available: view.cloudAvailable
                messages: view.cloudMessages
                onSelected: view.cloudMakeRequested()
            }

            MethodPanel {
                objectName: "localPanel"
                title: qsTr("Local Make")
                description: qsTr("Install development tools locally and generate installation files yourself.")
                available: view.localAvailable
                onSelected: view.localMakeRequested()
            }
        }
    }
}
