import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Renderer"

    property var objects: []

    function make(source, version) {
        const header = "import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4") + "\n"
        const object = Qt.createQmlObject(header + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function failure(source, version) {
        try {
            make(source, version)
        } catch (e) {
            return e.qmlErrors[0].message
        }
        return ""
    }

    // Every change signal of a simple renderer, by property name in the order they come.
    readonly property var rendererProperties: ["rotationExpression", "rotationType", "sceneProperties",
        "description", "label", "symbol"]

    function record(object, names) {
        const order = []
        for (const name of names)
            object[name + "Changed"].connect(() => order.push(name))
        return order
    }

    // A renderer with every property set, its symbol and scene properties declared inside it.
    function fullRenderer() {
        return make('SimpleRenderer {
            description: "Roads"; label: "All roads"
            rotationExpression: "[heading]"; rotationType: Enums.RotationTypeGeographic
            SimpleMarkerSymbol { color: "red"; size: 12; style: Enums.SimpleMarkerSymbolStyleSquare }
            RendererSceneProperties { extrusionMode: Enums.ExtrusionModeMaximum; rollExpression: "[r]" }
        }')
    }

    function test_types() {
        compare(failure("Renderer {}"), "The Terrik type Renderer is not creatable")
        compare(failure("SimpleRenderer {}", "100.0"), "")
        compare(failure("RendererSceneProperties {}", "100.0"), "")
        compare(failure("HeatmapRenderer {}", "100.2"), "The Terrik type HeatmapRenderer is not creatable")
        verify(failure("HeatmapRenderer {}", "100.1").indexOf("HeatmapRenderer is not a type") >= 0)
    }

    function test_declaredChildren() {
        const renderer = fullRenderer()
        compare(renderer.rendererType, Enums.RendererTypeSimpleRenderer)
        verify(renderer.symbol)
        compare(renderer.symbol.objectType, "SimpleMarkerSymbol")
        verify(Qt.colorEqual(renderer.symbol.color, "red"))
        compare(renderer.symbol.size, 12)
        verify(renderer.sceneProperties)
        compare(renderer.sceneProperties.extrusionMode, Enums.ExtrusionModeMaximum)
        compare(renderer.sceneProperties.rollExpression, "[r]")

        compare(renderer.objects.length, 2)
        compare(renderer.objects[0].objectType, "SimpleMarkerSymbol")
        verify(renderer.objects[0].equals(renderer.symbol))
        compare(renderer.objects[1].objectType, "RendererSceneProperties")
    }

    function test_readsAreNewWrappersOverOneObject() {
        const renderer = fullRenderer()
        const symbol = renderer.symbol
        const again = renderer.symbol
        verify(symbol !== again)
        verify(symbol.equals(again))
        symbol.color = "blue"
        verify(Qt.colorEqual(again.color, "blue"))

        const scene = renderer.sceneProperties
        const sceneAgain = renderer.sceneProperties
        verify(scene !== sceneAgain)
        scene.extrusionMode = Enums.ExtrusionModeBaseHeight
        compare(sceneAgain.extrusionMode, Enums.ExtrusionModeBaseHeight)
    }

    function test_setObjectsAreShared() {
        const renderer = make("SimpleRenderer {}")
        const marker = make('SimpleMarkerSymbol { color: "red" }')
        const scene = make("RendererSceneProperties {}")
        renderer.symbol = marker
        renderer.sceneProperties = scene
        marker.color = "green"
        scene.headingExpression = "[h]"
        verify(Qt.colorEqual(renderer.symbol.color, "green"))
        compare(renderer.sceneProperties.headingExpression, "[h]")
        verify(renderer.symbol.equals(marker))
        // Neither joins the renderer's children when set by a property.
        compare(renderer.objects.length, 0)
    }

    function test_changeSignals_data() {
        return [
            { tag: "label to its text", change: r => r.label = "All roads", emitted: [] },
            { tag: "label to a new text", change: r => r.label = "Other", emitted: ["label"] },
            { tag: "description to its text", change: r => r.description = "Roads", emitted: [] },
            { tag: "description to a new text", change: r => r.description = "Other", emitted: ["description"] },
            { tag: "rotationExpression to its text", change: r => r.rotationExpression = "[heading]", emitted: [] },
            { tag: "rotationExpression to a new text", change: r => r.rotationExpression = "[b]",
              emitted: ["rotationExpression"] },
            { tag: "rotationType to its value", change: r => r.rotationType = Enums.RotationTypeGeographic,
              emitted: [] },
            { tag: "rotationType to a new value", change: r => r.rotationType = Enums.RotationTypeArithmetic,
              emitted: ["rotationType"] },
            { tag: "sceneProperties to itself", change: r => r.sceneProperties = r.sceneProperties,
              emitted: ["sceneProperties"], scene: true },
            { tag: "sceneProperties to null", change: r => r.sceneProperties = null,
              emitted: ["sceneProperties"], scene: false },
            { tag: "symbol to itself", change: r => r.symbol = r.symbol, emitted: ["symbol"], symbol: true },
            { tag: "symbol to null", change: r => r.symbol = null, emitted: ["symbol"], symbol: false },
        ]
    }

    function test_changeSignals(data) {
        const renderer = fullRenderer()
        const order = record(renderer, rendererProperties)
        data.change(renderer)
        compare(order, data.emitted)
        if (data.scene !== undefined)
            compare(renderer.sceneProperties !== null, data.scene)
        if (data.symbol !== undefined)
            compare(renderer.symbol !== null, data.symbol)
    }

    function test_sceneProperties_data() {
        return [
            { tag: "extrusionMode", value: Enums.ExtrusionModeAbsoluteHeight, same: Enums.ExtrusionModeNone },
            { tag: "extrusionExpression", value: "[height]", same: "" },
            { tag: "headingExpression", value: "[h]", same: "" },
            { tag: "pitchExpression", value: "[p]", same: "" },
            { tag: "rollExpression", value: "[r]", same: "" },
        ]
    }

    function test_sceneProperties(data) {
        const scene = make("RendererSceneProperties {}")
        const order = record(scene, [data.tag])
        scene[data.tag] = data.same
        compare(order, [])
        scene[data.tag] = data.value
        scene[data.tag] = data.value
        compare(order, [data.tag])
        compare(scene[data.tag], data.value)
    }

    function test_clone() {
        const renderer = fullRenderer()
        const copy = renderer.clone()
        verify(copy && copy !== renderer)
        compare(copy.objectType, "SimpleRenderer")
        verify(copy.equals(renderer) && renderer.equals(copy))
        compare(copy.label, "All roads")
        compare(copy.sceneProperties.rollExpression, "[r]")

        // Shares nothing: a change to either side's symbol or scene properties stays there.
        copy.symbol.color = "blue"
        verify(Qt.colorEqual(renderer.symbol.color, "red"))
        verify(!copy.equals(renderer))
        copy.symbol.color = "red"
        verify(copy.equals(renderer))
        renderer.sceneProperties.rollExpression = "[roll]"
        compare(copy.sceneProperties.rollExpression, "[r]")
        verify(!renderer.equals(copy))
        renderer.sceneProperties.rollExpression = "[r]"
        verify(renderer.equals(copy))
        copy.label = "Other"
        verify(!renderer.equals(copy))
        verify(!renderer.equals(null))
    }

    function test_jsonOfAnotherRenderer() {
        const source = fullRenderer()
        const renderer = make("SimpleRenderer {}")
        const order = record(renderer, rendererProperties)
        renderer.json = source.json
        compare(order, rendererProperties)
        verify(renderer.equals(source))
        compare(renderer.description, "Roads")
        compare(renderer.label, "All roads")
        compare(renderer.rotationExpression, "[heading]")
        compare(renderer.rotationType, Enums.RotationTypeGeographic)
        compare(renderer.symbol.objectType, "SimpleMarkerSymbol")
        compare(renderer.symbol.style, Enums.SimpleMarkerSymbolStyleSquare)
        compare(renderer.sceneProperties.extrusionMode, Enums.ExtrusionModeMaximum)
        compare(JSON.stringify(renderer.json), JSON.stringify(source.json))
        // A copy, not the source's objects.
        renderer.symbol.size = 3
        compare(source.symbol.size, 12)
    }

    function test_unreadableJson_data() {
        return [
            { tag: "text", json: "garbage" },
            { tag: "number", json: 5 },
            { tag: "null", json: null },
            { tag: "array", json: [{ type: "simple" }] },
        ]
    }

    function test_unreadableJson(data) {
        const renderer = fullRenderer()
        const before = JSON.stringify(renderer.json)
        const order = record(renderer, rendererProperties)
        renderer.json = data.json
        compare(order, [])
        compare(JSON.stringify(renderer.json), before)
        compare(renderer.label, "All roads")
        compare(renderer.rendererType, Enums.RendererTypeSimpleRenderer)
    }

    function test_symbolForFeature() {
        const renderer = fullRenderer()
        compare(renderer.symbolForFeature(null), null)
    }
}
