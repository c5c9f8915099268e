import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "ImageObject"

    id: testCase

    // A 3 x 2 PNG of opaque red pixels, in base64 and in hexadecimal.
    readonly property string redPng: "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaAAAAEUlEQVR4nGP4z8DwH4YZkDkAm34L9XKwuTwAAAAASUVORK5CYII="
    readonly property string redPngHex: "89504e470d0a1a0a0000000d49484452000000030000000208060000009d74661a0000001149444154789c63f8cfc0f01f86199039009b7e0bf572b0b93c0000000049454e44ae426082"
    property int destroyedImages: 0

    Component {
        id: imageComponent
        ImageObject {}
    }

    Component {
        id: trackedComponent
        ImageObject {
            Component.onDestruction: ++testCase.destroyedImages
        }
    }

    Component {
        id: exifComponent
        ExifInfo {}
    }

    Component {
        id: viewComponent
        Image {
            asynchronous: true
            cache: false
        }
    }

    function bytesOf(hex) {
        const bytes = new Uint8Array(hex.length / 2)
        for (let i = 0; i < bytes.length; ++i)
            bytes[i] = parseInt(hex.substr(2 * i, 2), 16)
        return bytes.buffer
    }

    function newImage() {
        const image = createTemporaryObject(imageComponent, this)
        verify(image)
        return image
    }

    function test_asynchronousImageShowsTheObject() {
        const image = newImage()
        image.clear(48, 30)
        image.fill("orange")
        image.sync()
        verify(/^image:\/\/imageobject\/\d+:-?\d+$/.test(image.url.toString()))
        const view = createTemporaryObject(viewComponent, this, { source: image.url })
        tryCompare(view, "status", Image.Ready)
        compare(view.sourceSize.width, 48)
        compare(view.sourceSize.height, 30)

        image.rotate(90)
        view.source = image.url
        tryCompare(view, "sourceSize", Qt.size(30, 48))
        compare(view.status, Image.Ready)
    }

    function test_loadFromData_data() {
        return [
            { tag: "base64 text", data: redPng, result: true, width: 3 },
            { tag: "bytes", data: bytesOf(redPngHex), result: true, width: 3 },
            { tag: "plain object", data: { a: 1 }, result: false, width: 0 },
        ]
    }

    function test_loadFromData(data) {
        const image = newImage()
        if (!data.result)
            ignoreWarning(new RegExp("Unsupported variant type:"))
        compare(image.loadFromData(data.data), data.result)
        compare(image.width, data.width)
        if (data.result)
            compare(image.pixel(0, 0), Qt.rgba(1, 0, 0, 1))
    }

    function test_loadsAnotherObjectsUrl() {
        const source = newImage()
        verify(source.loadFromData(redPng))
        const target = newImage()
        verify(target.load(source.url))
        compare(target.width, 3)

        // Objects made by a script still reach their engine's providers.
        const made = source.scaled(6, 4)
        compare(made.width, 6)
        verify(made.load(source.url))
        compare(made.width, 3)

        // A URL names the content it was made for; once that is gone nothing is served.
        const oldUrl = made.url
        made.clear()
        compare(made.url.toString(), "")
        verify(!target.load(oldUrl))
        compare(target.width, 3)
    }

    function test_destroyedObjectsUrlFails() {
        const source = trackedComponent.createObject(this)
        verify(source.loadFromData(redPng))
        const url = source.url
        const destroyed = destroyedImages
        source.destroy()
        tryCompare(testCase, "destroyedImages", destroyed + 1)
        const target = newImage()
        verify(!target.load(url))
        verify(target.empty)
    }

    function test_geometryFromQml() {
        const image = newImage()
        image.clear(200, 100)
        compare(image.format, ImageObject.ImageFormatARGB32)
        compare(image.pixel(1, 1), Qt.rgba(0, 0, 0, 1))
        image.rotate(90)
        compare(image.size, Qt.size(100, 200))
        compare(image.copy(Qt.rect(0, 0, 5, 7)).size, Qt.size(5, 7))
        image.clip(Qt.rect(0, 0, 10, 20))
        compare(image.width, 10)
        compare(image.exifInfo.imageValue(ExifInfo.ImageLength), 20)
    }

    function test_exifInfoStaysWithItsImage() {
        // No script reference holds the record between the calls: only its image keeps it.
        const image = newImage()
        image.exifInfo.setImageValue(ExifInfo.ImageMake, "Pallcam")
        gc()
        compare(image.exifInfo.imageValue(ExifInfo.ImageMake), "Pallcam")
        compare(image.exifInfo, image.exifInfo)
    }

    function test_exifFromScriptValues() {
        const exif = createTemporaryObject(exifComponent, this)
        verify(!exif.isExifValid)
        exif.setGpsValue(ExifInfo.GpsVersionId, [2, 4, 0, 0])
        compare(exif.gpsValue(ExifInfo.GpsVersionId), [2, 4, 0, 0])
        exif.setImageValue(ExifInfo.ImageBitsPerSample, [8, 8, 8])
        compare(exif.imageValue(ExifInfo.ImageBitsPerSample), [8, 8, 8])
        exif.gpsLatitude = -33.8568
        fuzzyCompare(exif.gpsLatitude, -33.8568, 1e-6)
        compare(exif.gpsValue(ExifInfo.GpsLatitudeRef), "S")
        compare(exif.imageValue(ExifInfo.ImageModel), undefined)

        exif.values = { "ImageModel": "PC-1", "gpsaltitude": 5, "GpsAltitude": 7 }
        compare(exif.imageValue(ExifInfo.ImageModel), "PC-1")
        compare(exif.gpsAltitude, 7)
        compare(exif.gpsTags, [ExifInfo.GpsVersionId, ExifInfo.GpsAltitude])
        compare(exif.imageTagName(ExifInfo.ImageYCbCrPosition), "ImageYCbCrPosition")
    }
}
