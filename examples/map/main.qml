import QtQuick 2.15
import QtQuick.Controls 2.15
import Terrik.Corvala 1.0
import Qelvo.TerrikRuntime 100.4

App {
    id: app

    width: 640
    height: 480

    MapView {
        id: mapView

        anchors.fill: parent

        Map {
            initUrl: Qt.resolvedUrl("map.json")
            onLoadStatusChanged: {
                if (loadStatus === Enums.LoadStatusFailedToLoad)
                    console.warn("The map did not load:", loadError ? loadError.message : "")
            }
        }
    }

    Label {
        anchors { left: parent.left; top: parent.top; margins: 8 }
        padding: 4
        background: Rectangle { color: "#c0ffffff"; radius: 3 }
        text: isFinite(mapView.mapScale) ? "1:" + Math.round(mapView.mapScale).toLocaleString(Qt.locale(), "f", 0)
                                         : ""
    }
}
