import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Corvala 1.0

App {
    id: app

    width: 480
    height: 320

    property int launchCount: 0

    Component.onCompleted: {
        launchCount = app.settings.numberValue("launchCount", 0) + 1
        app.settings.setValue("launchCount", launchCount)
        console.log("Hello started:", app.info.title, app.info.version, "launch", launchCount)
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: app.info.title
            font.pointSize: 22
            font.bold: true
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Version %1").arg(app.info.version)
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Launched %1 time(s)").arg(app.launchCount)
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Running on Pallora %1").arg(Corvala.version)
            color: "#555555"
        }

        Button {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Quit")
            onClicked: {
                console.log("Hello quits")
                Qt.quit()
            }
        }
    }
}
