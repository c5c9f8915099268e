// A map app as a user of the installed suite writes it: the framework, the mapping module and the SQL
// module from the installed modules' folder, and Qt Location's "Pallora" provider from the installed
// plugins. Beside it lie the example map's document and GeoPackage. It reports what it read, saves a
// picture of the drawn map as "grab.png" beside itself and quits.
import QtQuick 2.15
import QtLocation 5.15
import Qelvo.TerrikRuntime 100.4
import Terrik.Corvala 1.0
import Terrik.Corvala.Sql 1.0

Rectangle {
    id: root

    width: 480
    height: 360
    color: "white"

    property bool grabbed: false

    FileInfo {
        id: geoPackage

        url: Qt.resolvedUrl("data.gpkg")
    }

    SqlDatabase {
        id: database

        databaseName: geoPackage.filePath
    }

    Plugin {
        id: provider

        name: "Pallora"
    }

    MapView {
        id: mapView

        anchors.fill: parent

        Map {
            id: map

            initUrl: Qt.resolvedUrl("map.json")
            onLoadStatusChanged: {
                if (loadStatus === Enums.LoadStatusFailedToLoad) {
                    console.log("map failed:", loadError ? loadError.message : "")
                    Qt.exit(3)
                }
            }
        }

        onDrawStatusChanged: {
            if (drawStatus !== Enums.DrawStatusCompleted || map.loadStatus !== Enums.LoadStatusLoaded
                    || root.grabbed)
                return
            for (let i = 0; i < map.operationalLayers.count; ++i) {
                if (map.operationalLayers.get(i).loadStatus !== Enums.LoadStatusLoaded)
                    return
            }
            root.grabbed = true
            mapView.grabToImage(function (result) {
                console.log("grab saved:", result.saveToFile(Qt.resolvedUrl("grab.png").toString().substring(7)))
                Qt.quit()
            })
        }
    }

    Component.onCompleted: {
        console.log("framework version:", Corvala.version)
        console.log("provider attached:", provider.isAttached)
        if (database.open()) {
            const query = database.query("SELECT count(*) AS places FROM places")
            if (query.first())
                console.log("places:", query.values.places)
        }
    }
}
