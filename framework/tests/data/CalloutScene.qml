import QtQuick 2.15
import Terrik.Corvala 1.0
import Terrik.Corvala.Controls 1.0

Rectangle {
    property alias callout: callout

    width: 400
    height: 400
    color: "black"

    CalloutRectangle {
        id: callout

        x: 100
        y: 100
        width: 200
        height: 100
        tailWidth: 20
        tailColor: "red"
    }
}
