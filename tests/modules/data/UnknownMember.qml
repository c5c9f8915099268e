// A member that the type does not have: qmllint must reject it.
import QtQuick 2.15
import Qelvo.TerrikRuntime 100.4

MapView {
    id: mapView

    Component.onCompleted: console.log(mapView.noSuchMember)
}
