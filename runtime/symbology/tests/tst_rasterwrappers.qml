import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "RasterWrappers"

    property var objects: []

    function make(source, version) {
        const header = "import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4") + "\n"
        const object = Qt.createQmlObject(header + source, this)
        objects.push(object)
        return object
    }

    function failure(source, version) {
        try {
            make(source, version)
        } catch (e) {
            return e.qmlErrors[0].message
        }
        return ""
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function spy(object, signalName) {
        const s = Qt.createQmlObject("import QtTest 1.15; SignalSpy {}", this)
        s.target = object
        s.signalName = signalName
        objects.push(s)
        return s
    }

    function test_notCreatable_data() {
        return [{tag: "RasterRenderer", source: "RasterRenderer {}", version: "100.4"},
            {tag: "BaseStretchRenderer", source: "BaseStretchRenderer {}", version: "100.4"},
            {tag: "StretchParameters", source: "StretchParameters {}", version: "100.4"},
            {tag: "RasterFunctionArguments at 100.0", source: "RasterFunctionArguments {}", version: "100.0"}]
    }

    function test_notCreatable(data) {
        compare(failure(data.source, data.version), "The Terrik type " + data.tag.split(" ")[0] + " is not creatable")
    }

    function test_versions() {
        verify(make("RasterFunctionArguments {}", "100.2") !== null)
        verify(failure("RenderingRule {}", "100.0").indexOf("is not a type") >= 0)
        verify(make("RenderingRule {}", "100.1") !== null)
        verify(failure("RasterLayer { timeOffset: null }", "100.2") !== "")
        verify(make("RasterLayer { timeOffset: null }", "100.3") !== null)
    }

    function test_rasterFunctionJsonOnlyInDeclaration() {
        const declared = make(`RasterFunction { json: {"function": "sum", "rasters": ["a", "b"]} }`)
        compare(declared.arguments.rasterNames, ["a", "b"])
        declared.json = {"function": "mul", "rasters": ["x"]}
        compare(declared.error.message, "Error:  Cannot change the json of a RasterFunction after it is instantiated")
        compare(declared.arguments.rasterNames, ["a", "b"])
        compare(declared.json, null)
    }

    function test_rasterHoldsFunction() {
        const raster = make(`Raster { RasterFunction { json: {"function": "sum", "rasters": ["a"]} } }`)
        verify(raster.rasterFunction !== null)
        verify(raster.rasterFunction === raster.objects[0])
        const changed = spy(raster, "rasterFunctionChanged")
        raster.rasterFunction = null
        compare(changed.count, 0)
        verify(raster.rasterFunction !== null)
        compare(raster.path.toString(), "")
        const path = spy(raster, "pathChanged")
        raster.path = "file:///tmp/a.tif"
        raster.path = "file:///tmp/a.tif"
        compare(path.count, 1)
    }

    function test_missingRasterFails() {
        const raster = make(`Raster { path: "file:///nonexistent/none.tif" }`)
        raster.load()
        tryCompare(raster, "loadStatus", Enums.LoadStatusFailedToLoad, 10000)
        verify(raster.loadError.message.indexOf("/nonexistent/none.tif") >= 0)
        // After a failed load the path may change again.
        raster.path = "file:///nonexistent/other.tif"
        compare(raster.path, "file:///nonexistent/other.tif")
    }

    function test_stretchRenderer() {
        const renderer = make(`StretchRenderer {
            gammas: [1.5]
            PercentClipStretchParameters { min: 2; max: 3 }
            ColorRampDemScreen {}
            Item {}
        }`)
        compare(renderer.rendererType, Enums.RasterRendererTypeStretchRenderer)
        compare(renderer.stretchParameters.stretchParametersType, Enums.StretchParametersTypePercentClipStretchParameters)
        compare(renderer.stretchParameters.max, 3)
        verify(renderer.stretchParameters !== renderer.stretchParameters)
        verify(renderer.colorRamp === renderer.objects[1])
        compare(renderer.objects.length, 3)
        const gammas = spy(renderer, "gammasChanged")
        renderer.gammas = [1.5]
        compare(gammas.count, 0)
        renderer.gammas = [NaN]
        renderer.gammas = [NaN]
        compare(gammas.count, 2)
        const ramp = spy(renderer, "colorRampChanged")
        renderer.colorRamp = null
        compare(ramp.count, 1)
        compare(renderer.colorRamp, null)
    }

    function test_colourRampSizes() {
        const ramp = make(`ColorRampElevation {}`)
        compare(ramp.size, 256)
        const size = spy(ramp, "sizeChanged")
        const object = spy(ramp, "objectChanged")
        ramp.size = -1
        compare(size.count, 0)
        ramp.size = 256
        ramp.size = 256
        compare(size.count, 2)
        compare(object.count, 2)
    }

    function test_rasterLayer() {
        const layer = make(`RasterLayer {
            Raster { id: r; path: "file:///nonexistent/none.tif" }
            StretchRenderer {}
        }`)
        verify(layer.raster === layer.objects[0])
        compare(layer.renderer.rendererType, Enums.RasterRendererTypeStretchRenderer)
        const rasterChanged = spy(layer, "rasterChanged")
        layer.raster = null
        compare(rasterChanged.count, 0)
        compare(layer.error, null)
    }
}
