import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "RasterRenderers"

    property var objects: []

    function make(source) {
        const object = Qt.createQmlObject("import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.0\n" + source, this)
        objects.push(object)
        return object
    }

    function spy(object, signalName) {
        const s = Qt.createQmlObject("import QtTest 1.15; SignalSpy {}", this)
        s.target = object
        s.signalName = signalName
        objects.push(s)
        return s
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function test_types_data() {
        return [{tag: "BlendRenderer", type: 1}, {tag: "ColormapRenderer", type: 2},
            {tag: "HillshadeRenderer", type: 3}, {tag: "RGBRenderer", type: 4}]
    }

    function test_types(data) {
        compare(make(data.tag + " {}").rendererType, data.type)
    }

    function test_hillshadeDefaults() {
        for (const renderer of [make("HillshadeRenderer {}"), make("BlendRenderer {}")]) {
            compare(renderer.altitude, 45)
            compare(renderer.azimuth, 315)
            compare(renderer.zFactor, 1)
            compare(renderer.pixelSizeFactor, 1)
            compare(renderer.pixelSizePower, 1)
            compare(renderer.slopeType, Enums.SlopeTypeNone)
            compare(renderer.outputBitDepth, 8)
        }
    }

    function test_plainSetters() {
        const renderer = make("BlendRenderer {}")
        const slope = spy(renderer, "slopeTypeChanged")
        renderer.slopeType = Enums.SlopeTypeNone
        compare(slope.count, 0)
        renderer.slopeType = Enums.SlopeTypeScaled
        compare(slope.count, 1)
        const z = spy(renderer, "zFactorChanged")
        renderer.zFactor = 1
        compare(z.count, 0)
        renderer.zFactor = NaN
        renderer.zFactor = NaN
        compare(z.count, 2)
        const gammas = spy(renderer, "gammasChanged")
        renderer.gammas = [1.5]
        renderer.gammas = [1.5]
        compare(gammas.count, 1)
        compare(renderer.gammas, [1.5])

        const rgb = make("RGBRenderer {}")
        const bands = spy(rgb, "bandIndexesChanged")
        rgb.bandIndexes = [2, 1, 0]
        rgb.bandIndexes = [2, 1, 0]
        compare(bands.count, 1)
        rgb.bandIndexes = [0, 1, 2]
        compare(bands.count, 2)
        const sharpen = spy(rgb, "pansharpenTypeChanged")
        rgb.pansharpenType = Enums.PansharpenTypeBrovey
        rgb.pansharpenType = Enums.PansharpenTypeBrovey
        compare(sharpen.count, 1)
    }

    function test_colormapFollowed() {
        const colormap = make("Colormap {}")
        const renderer = make("ColormapRenderer {}")
        const colors = spy(colormap, "colorsChanged")
        const object = spy(colormap, "objectChanged")
        colormap.colors = []
        compare(colors.count, 0)
        compare(object.count, 0)

        const changed = spy(renderer, "colormapChanged")
        renderer.colormap = colormap
        compare(changed.count, 1)
        verify(renderer.colormap === colormap)
        colormap.colors = ["red", "notacolour", "#00ff00"]
        compare(colors.count, 1)
        compare(object.count, 1)
        compare(changed.count, 1)
        compare(colormap.colors, ["red", "notacolour", "#00ff00"])
        // The same list again still makes a new colormap.
        colormap.colors = ["red", "notacolour", "#00ff00"]
        compare(colors.count, 2)
        verify(renderer.colormap === colormap)

        renderer.colormap = null
        compare(changed.count, 2)
        compare(renderer.colormap, null)
        colormap.colors = ["blue"]
        compare(renderer.colormap, null)
    }

    function test_elevationAndPanchromaticRasters() {
        const blend = make("BlendRenderer {}")
        const raster = make("Raster {}")
        const changed = spy(blend, "elevationRasterChanged")
        blend.elevationRaster = null
        compare(changed.count, 0)
        compare(blend.elevationRaster, null)
        blend.elevationRaster = raster
        blend.elevationRaster = raster
        compare(changed.count, 2)
        verify(blend.elevationRaster === raster)
        blend.elevationRaster = null
        compare(changed.count, 2)
        verify(blend.elevationRaster === raster)

        const rgb = make("RGBRenderer {}")
        const pan = spy(rgb, "panchromaticRasterChanged")
        rgb.panchromaticRaster = null
        compare(pan.count, 0)
        rgb.panchromaticRaster = raster
        compare(pan.count, 1)
        verify(rgb.panchromaticRaster === raster)
    }

    function test_declaredChildren() {
        const blend = make("BlendRenderer { Raster { id: dem } ColorRampElevation { id: ramp } }")
        verify(blend.elevationRaster !== null)
        verify(blend.elevationRaster === blend.objects[0])
        verify(blend.colorRamp === blend.objects[1])
        compare(blend.colorRamp.size, 256)

        const rgb = make("RGBRenderer { Raster {} MinMaxStretchParameters { minValues: [20]; maxValues: [220] } }")
        verify(rgb.panchromaticRaster === rgb.objects[0])
        compare(rgb.stretchParameters.minValues, [20])
        compare(rgb.stretchParameters.maxValues, [220])
    }
}
