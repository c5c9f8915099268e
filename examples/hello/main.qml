import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Corvala 1.0

App {
    id: app

    width: 480
    height: 360

    property int launchCount: 0
    readonly property Logging logging: Corvala.logging

    Component.onCompleted: {
        launchCount = app.settings.numberValue("launchCount", 0) + 1
        app.settings.setValue("launchCount", launchCount)
        logToFile.checked = app.settings.boolValue("logToFile", false)
        console.log("Hello started:", app.info.title, app.info.version, "launch", launchCount)
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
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

        Switch {
            id: logToFile

            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Write the log to a file")
            onToggled: app.settings.setValue("logToFile", checked)
            onCheckedChanged: {
                app.logging.enabled = checked
                console.log("Logging to file:", app.logging.enabled, app.logging.outputLocation)
            }
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            visible: app.logging.enabled
            text: Corvala.resolvedPath(app.logging.outputLocation)
            wrapMode: Text.WrapAnywhere
            font.pointSize: 8
            color: "#555555"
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
                app.logging.enabled = false
                Qt.quit()
            }
        }
    }
}
