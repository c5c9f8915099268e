import QtQuick 2.0
import QtMultimedia 5.15
import Terrik.Corvala.VideoFilters 1.0

// The scene of tst_gui_videofilters.cpp, which sets frameSource.
Item {
    width: 64
    height: 48
    property int frameInfoCount: 0
    property int triggers: 0
    property var motionInfo: ({})

    VideoOutput {
        anchors.fill: parent
        source: frameSource
        filters: [ infoFilter, motionFilter ]
    }

    VideoInfoFilter {
        id: infoFilter
        objectName: "info"
        onFrameInfoChanged: frameInfoCount += 1
    }

    MotionFilter {
        id: motionFilter
        interval: 0
        onTriggered: triggers += 1
        onInfoChanged: motionInfo = info
    }
}
