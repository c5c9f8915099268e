import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "BinaryData"

    Component {
        id: binaryComponent
        BinaryData {}
    }

    function bytesOf(values) {
        const data = createTemporaryObject(binaryComponent, this)
        data.data = new Uint8Array(values).buffer
        return data
    }

    function test_newObject() {
        const data = createTemporaryObject(binaryComponent, this)
        verify(data.isNull)
        verify(data.isEmpty)
        compare(data.size, 0)
        compare(data.base64, "")
        compare(data.textEncoding, BinaryData.TextEncodingUtf8)
    }

    function test_dataAt_data() {
        return [
            { tag: "uint8 ff", bytes: [0xff], offset: 0, type: BinaryData.TypeUInt8, order: BinaryData.LittleEndian, value: 255 },
            { tag: "int8 ff", bytes: [0xff], offset: 0, type: BinaryData.TypeInt8, order: BinaryData.LittleEndian, value: -1 },
            { tag: "uint16 little-endian", bytes: [1, 2], offset: 0, type: BinaryData.TypeUInt16, order: BinaryData.LittleEndian, value: 513 },
            { tag: "uint16 big-endian", bytes: [1, 2], offset: 0, type: BinaryData.TypeUInt16, order: BinaryData.BigEndian, value: 258 },
            { tag: "uint16 platform order", bytes: [1, 2], offset: 0, type: BinaryData.TypeUInt16, order: BinaryData.PlatformByteOrder, value: 513 },
            { tag: "uint32 unsigned", bytes: [0xff, 0xff, 0xff, 0xff], offset: 0, type: BinaryData.TypeUInt32, order: BinaryData.LittleEndian, value: 4294967295 },
            { tag: "int32 at offset", bytes: [9, 0xfe, 0xff, 0xff, 0xff], offset: 1, type: BinaryData.TypeInt32, order: BinaryData.LittleEndian, value: -2 },
            { tag: "uint64 as number", bytes: [0, 0, 0, 0, 0, 1, 0, 0], offset: 0, type: BinaryData.TypeUInt64, order: BinaryData.LittleEndian, value: 1099511627776 },
        ]
    }

    function test_dataAt(row) {
        const data = bytesOf(row.bytes)
        compare(data.dataAt(row.offset, row.type, row.order), row.value)
    }

    function test_defaultsReadOneByte() {
        compare(bytesOf([0xff, 1]).dataAt(0), 255)
    }

    function test_readPastTheEnd_data() {
        return [
            { tag: "uint16 one byte short", offset: 1, type: BinaryData.TypeUInt16 },
            { tag: "offset at the end", offset: 2, type: BinaryData.TypeUInt8 },
            { tag: "negative offset", offset: -1, type: BinaryData.TypeUInt8 },
            { tag: "double on two bytes", offset: 0, type: BinaryData.TypeDouble },
        ]
    }

    function test_readPastTheEnd(row) {
        const data = bytesOf([1, 2])
        ignoreWarning(new RegExp("outside the 2 bytes of data"))
        compare(data.dataAt(row.offset, row.type), undefined)
    }

    function test_writeAndReadBack_data() {
        return [
            { tag: "int16 big-endian", type: BinaryData.TypeInt16, order: BinaryData.BigEndian, value: -300 },
            { tag: "uint32 little-endian", type: BinaryData.TypeUInt32, order: BinaryData.LittleEndian, value: 4000000000 },
            { tag: "single", type: BinaryData.TypeSingle, order: BinaryData.LittleEndian, value: 0.5 },
            { tag: "double big-endian", type: BinaryData.TypeDouble, order: BinaryData.BigEndian, value: Math.PI },
        ]
    }

    function test_writeAndReadBack(row) {
        const data = createTemporaryObject(binaryComponent, this)
        const sizeSpy = createTemporaryObject(spyComponent, this, { target: data, signalName: "sizeChanged" })
        compare(data.setDataAt(2, row.value, row.type, row.order), -1)
        compare(sizeSpy.count, 1)
        compare(data.dataAt(2, row.type, row.order), row.value)
        compare(data.dataAt(0), 0)
    }

    function test_writeRefusals() {
        const data = bytesOf([1])
        compare(data.setDataAt(0, undefined), 0)
        compare(data.setDataAt(0, null), 0)
        compare(data.setDataAt(-1, 5), 0)
        compare(data.dataAt(0), 1)
    }

    function test_growsOnWritePastTheEnd() {
        const data = bytesOf([1, 2, 3, 4])
        data.setDataAt(10, 1, BinaryData.TypeUInt32)
        compare(data.size, 14)
        compare(data.dataAt(10, BinaryData.TypeUInt32), 1)
    }

    function test_arrayBufferRoundTrip() {
        const data = bytesOf([0, 128, 255])
        const view = new Uint8Array(data.data)
        compare(view.length, 3)
        compare(view[1], 128)
        compare(data.base64, "AID/")
    }

    function test_base64() {
        const data = createTemporaryObject(binaryComponent, this)
        data.base64 = "AQID"
        compare(data.size, 3)
        verify(!data.isNull)
        compare(data.dataAt(2), 3)
    }

    function test_text_data() {
        return [
            { tag: "utf-8", encoding: BinaryData.TextEncodingUtf8, text: "grüß €", size: 10 },
            { tag: "latin-1", encoding: BinaryData.TextEncodingLatin1, text: "grüß", size: 4 },
            { tag: "utf-16", encoding: BinaryData.TextEncodingUtf16, text: "ab", size: 4 },
        ]
    }

    function test_text(row) {
        const data = createTemporaryObject(binaryComponent, this)
        data.setStringData(row.text, row.encoding)
        compare(data.size, row.size)
        compare(data.stringData(row.encoding), row.text)

        // Text written through `data` follows textEncoding.
        const other = createTemporaryObject(binaryComponent, this, { textEncoding: row.encoding })
        other.data = row.text
        compare(other.size, row.size)
    }

    function test_fillAndSize() {
        const data = createTemporaryObject(binaryComponent, this)
        data.fill(0, 16)
        compare(data.size, 16)
        compare(data.dataAt(15), 0)
        data.fill(7)
        compare(data.dataAt(3), 7)
        data.size = 2
        compare(data.base64, "Bwc=")
        data.clear()
        verify(data.isNull)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
