import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

import "MakeRules.js" as Rules
import "CloudMakeIcons.js" as CloudMakeIcons

// The status of one platform build: title, Cancel, progress and remaining time while it runs, the
// status icon and text, and the progress bar or the failure reason.
Frame {
    id: record

    property string platform: ""
    property string platformName: ""
    property var buildId: ""
    property string status: ""
    property string statusText: ""
    property string icon: "process1"
    property color iconColor: palette.windowText
    property real progress: 0
    property real estimatedTimeRemaining: -1
    property string finishedTime: ""
    property string message2: ""
    // Set by Cancel; a failed status counts as finished too.
    property bool cancelled: false
    readonly property bool finished: cancelled || status === "failed" || status === "success"

    signal cancelRequested(var buildId, string platform)

    function cancel() {
        if (finished)
            return;
        cancelRequested(buildId, platform);
        cancelled = true;
    }

    implicitWidth: 340

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: record.platformName
                font.bold: true
                wrapMode: Text.WordWrap
            }

            Label {
                objectName: "progressText"
                visible: !record.finished
                text: Rules.percentText(record.progress)
            }

            Label {
                objectName: "timeText"
                visible: !record.finished
                text: Rules.remainingTimeText(record.estimatedTimeRemaining)
            }

            Button {
                objectName: "cancelButton"
                visible: !record.finished || record.cancelled
                enabled: !record.finished
                text: qsTr("Cancel")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Cancel Build")
                onClicked: record.cancel()
            }
        }

        RowLayout {
            Label {
                visible: record.finishedTime.length > 0
                text: record.finishedTime
            }

            Label {
                text: CloudMakeIcons.glyph(record.icon)
                color: record.iconColor
            }

            Label {
                objectName: "statusText"
                text: record.statusText
            }
        }

        ProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            visible: !record.cancelled && (record.message2.length === 0 || record.message2 === "cancelled")
            value: record.progress
        }

        Label {
            objectName: "reasonText"
            Layout.fillWidth: true
            visible: record.message2.length > 0 && record.message2 !== "cancelled"
            text: record.message2
            color: record.status === "failed" ? "#FF6D3B" : palette.windowText
            wrapMode: Text.WordWrap
        }
    }
}
