import QtQuick 2.0
import QtTest 1.2
import Terrik.Corvala.Barcodes 1.0

TestCase {
    id: testCase
    name: "Barcodes"

    Component {
        id: decoderComponent
        BarcodeDecoder {}
    }

    Component {
        id: filterComponent
        BarcodeFilter {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_decoderDefaults() {
        var decoder = createTemporaryObject(decoderComponent, testCase)
        compare(decoder.status, BarcodeDecoder.Ready)
        compare(decoder.barcode, "")
        compare(decoder.barcodeType, BarcodeDecoder.BarcodeTypeNONE)
        compare(decoder.barcodeTypeString, "")
        compare(decoder.points.length, 0)
        compare(decoder.decodeHints, -1)
        compare(decoder.getBarcodeTypeString(12), "QR_CODE")
        compare(decoder.getBarcodeTypeString(BarcodeDecoder.BarcodeTypeNONE), "")
    }

    function test_enums_data() {
        return [
            { tag: "try harder", value: BarcodeDecoder.DecodeHintTryHarder, expected: -2147483648 },
            { tag: "QR hint", value: BarcodeDecoder.DecodeHintQR_CODE, expected: 0x1000 },
            { tag: "add-on hint", value: BarcodeDecoder.DecodeHintUPC_EAN_EXTENSION, expected: 0x20000 },
            { tag: "QR type", value: BarcodeDecoder.BarcodeTypeQR_CODE, expected: 12 },
            { tag: "add-on type", value: BarcodeDecoder.BarcodeTypeUPC_EAN_EXTENSION, expected: 17 },
            { tag: "Error status", value: BarcodeDecoder.Error, expected: 2 }
        ]
    }

    function test_enums(data) {
        compare(data.value, data.expected)
    }

    function test_decode_data() {
        return [
            { tag: "whole file", source: "data/hello.png", rect: undefined, barcode: "HELLO" },
            { tag: "0 x 0 rectangle", source: "data/hello.png", rect: Qt.rect(0, 0, 0, 0), barcode: "HELLO" },
            { tag: "rectangle in the quiet zone", source: "data/hello.png", rect: Qt.rect(0, 0, 15, 15), barcode: "" },
            { tag: "missing file", source: "data/missing.png", rect: undefined, barcode: "" },
            { tag: "network URL", source: "http://127.0.0.1/hello.png", rect: undefined, barcode: "" },
            { tag: "unknown provider", source: "image://nobody/hello", rect: undefined, barcode: "" }
        ]
    }

    function test_decode(data) {
        var decoder = createTemporaryObject(decoderComponent, testCase)
        var statusSpy = spyOn(decoder, "statusChanged")
        var pointsSpy = spyOn(decoder, "pointsChanged")
        var url = data.source.indexOf(":") > 0 ? data.source : Qt.resolvedUrl(data.source)
        if (data.rect === undefined)
            decoder.decode(url)
        else
            decoder.decode(url, data.rect)
        compare(decoder.barcode, data.barcode)
        compare(statusSpy.count, 2)
        if (data.barcode !== "") {
            compare(decoder.status, BarcodeDecoder.Ready)
            compare(decoder.barcodeType, BarcodeDecoder.BarcodeTypeQR_CODE)
            compare(decoder.barcodeTypeString, "QR_CODE")
            compare(decoder.points.length, 4)
            verify(decoder.points[0].x > 0 && decoder.points[0].y > 0)
            compare(pointsSpy.count, 2)
        } else {
            compare(decoder.status, BarcodeDecoder.Error)
            compare(decoder.barcodeType, BarcodeDecoder.BarcodeTypeNONE)
            compare(pointsSpy.count, 1)
        }
    }

    function test_decoderProperties() {
        var decoder = createTemporaryObject(decoderComponent, testCase, { source: "file:///x.png" })
        var rectSpy = spyOn(decoder, "boundingRectChanged")
        decoder.boundingRect = Qt.rect(1, 2, 3, 4)
        decoder.boundingRect = Qt.rect(1, 2, 3, 4)
        compare(rectSpy.count, 1)
        compare(decoder.boundingRect, Qt.rect(1, 2, 3, 4))
        compare(decoder.source, "file:///x.png")
        // source and boundingRect are only stored: decode() takes its own arguments.
        compare(decoder.status, BarcodeDecoder.Ready)
    }

    function test_filterDefaults() {
        var filter = createTemporaryObject(filterComponent, testCase)
        compare(filter.info, { "threshold": 3 })
        compare(filter.decodeHints, -1)
        compare(filter.orientation, 0)
        compare(filter.defaultBoundingRect, Qt.size(50, 18))
        compare(filter.active, true)
    }

    function test_filterHints() {
        var filter = createTemporaryObject(filterComponent, testCase)
        var spy = spyOn(filter, "decodeHintsChanged")
        filter.decodeHints = BarcodeDecoder.DecodeHintQR_CODE
        filter.decodeHints = BarcodeDecoder.DecodeHintQR_CODE
        compare(spy.count, 1)
        compare(filter.defaultBoundingRect, Qt.size(1, 1))
        filter.boundingRect = Qt.size(4, 3)
        compare(filter.boundingRect, Qt.size(4, 3))
    }

    function test_filterInfo() {
        var filter = createTemporaryObject(filterComponent, testCase)
        var spy = spyOn(filter, "infoChanged")
        filter.info = { "threshold": 1, "showClipRect": true }
        filter.info = filter.info
        compare(spy.count, 2)
        compare(filter.info.showClipRect, true)
    }
}
