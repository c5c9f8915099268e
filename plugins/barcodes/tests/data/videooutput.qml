import QtQuick 2.0
import QtMultimedia 5.15
import Terrik.Corvala.Barcodes 1.0

// The scene of tst_gui_barcodefilter.cpp, which sets frameSource.
Item {
    width: 640
    height: 480
    // Every decoded() as "barcode type typeName pointCount".
    property var barcodes: []

    VideoOutput {
        anchors.fill: parent
        source: frameSource
        filters: [ barcodeFilter ]
    }

    BarcodeFilter {
        id: barcodeFilter
        objectName: "filter"
        info: { "threshold": 1 }
        onDecoded: barcodes = barcodes.concat([barcode + " " + barcodeType + " " + barcodeTypeString + " " + points.length])
    }
}
