import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "ValueRenderers"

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

    function count(object, signalName) {
        const spy = Qt.createQmlObject("import QtTest 1.15; SignalSpy {}", this)
        spy.target = object
        spy.signalName = signalName
        objects.push(spy)
        return spy
    }

    function test_declaredUniqueValueRenderer() {
        const renderer = make(`UniqueValueRenderer {
            fieldNames: ["kind"]
            UniqueValue { label: "a"; values: ["A"]; SimpleFillSymbol { color: "red" } }
            UniqueValue { label: "b"; values: ["B"]; SimpleFillSymbol { color: "blue" } }
            SimpleFillSymbol { color: "green" }
        }`)
        compare(renderer.uniqueValues.count, 2)
        compare(renderer.uniqueValues.get(0).label, "a")
        compare(renderer.uniqueValues.get(1).label, "b")
        verify(Qt.colorEqual(renderer.defaultSymbol.color, "green"))
        compare(renderer.objects.length, 3)
        verify(renderer.uniqueValues === renderer.uniqueValues)
        // The declared value and the list entry share one entry.
        renderer.objects[0].label = "changed"
        compare(renderer.uniqueValues.get(0).label, "changed")
        // The JSON form carries the entries back.
        const json = renderer.json
        compare(json.type, "uniqueValue")
        compare(json.uniqueValueInfos.length, 2)
        compare(json.uniqueValueInfos[1].values, ["B"])
    }

    function test_valuesCompareByElement() {
        const value = make(`UniqueValue { values: ["A", 2] }`)
        const spy = count(value, "valuesChanged")
        value.values = ["A", 2]
        compare(spy.count, 0)
        value.values = [2, "A"]
        compare(spy.count, 1)
        const renderer = make(`UniqueValueRenderer { fieldNames: ["a", "b"] }`)
        const fields = count(renderer, "fieldNamesChanged")
        renderer.fieldNames = ["a", "b"]
        compare(fields.count, 0)
        renderer.fieldNames = ["b", "a"]
        compare(fields.count, 1)
    }

    function test_garbageJsonKeepsEntry_data() {
        return [{tag: "unique value", source: `UniqueValue { label: "kept" }`},
            {tag: "class break", source: `ClassBreak { label: "kept" }`}]
    }

    function test_garbageJsonKeepsEntry(data) {
        const entry = make(data.source)
        const spy = count(entry, "labelChanged")
        entry.json = "garbage"
        entry.json = [1, 2]
        compare(entry.label, "kept")
        compare(spy.count, 0)
        entry.json = {label: "new"}
        compare(entry.label, "new")
        compare(spy.count, 1)
    }

    function test_cloneAndEquals() {
        const value = make(`UniqueValue { label: "x"; values: ["1"] }`)
        const copy = value.clone()
        verify(copy !== value)
        verify(value.equals(copy))
        verify(!value.equals(null))
        copy.label = "y"
        compare(value.label, "x")
        verify(!value.equals(copy))
    }

    function test_classBreaksRenderer() {
        const renderer = make(`ClassBreaksRenderer {
            fieldName: "pop"
            ClassBreak { label: "low"; minValue: 0; maxValue: 10 }
            ClassBreak { label: "mid"; minValue: 10; maxValue: 100 }
            ClassBreak { label: "high"; minValue: 100; maxValue: 1000 }
            SimpleFillSymbol { color: "green" }
        }`, "100.2")
        compare(renderer.classBreaks.count, 3)
        compare(renderer.classBreaks.get(2).label, "high")
        verify(renderer.defaultSymbol !== null)
        compare(renderer.backgroundFillSymbol, null)

        const minSpy = count(renderer, "minValueChanged")
        renderer.minValue = 5
        renderer.minValue = 5
        compare(minSpy.count, 1)
        renderer.minValue = NaN
        renderer.minValue = NaN
        compare(minSpy.count, 3)

        const fill = make(`SimpleFillSymbol {}`)
        const background = count(renderer, "backgroundFillSymbolChanged")
        renderer.backgroundFillSymbol = fill
        renderer.backgroundFillSymbol = fill
        compare(background.count, 2)
    }

    function test_revisionTwoMembers() {
        verify(failure(`ClassBreaksRenderer { backgroundFillSymbol: null }`, "100.1") !== "")
        verify(make(`ClassBreaksRenderer { backgroundFillSymbol: null }`, "100.2") !== null)
    }

    function test_pictureTypes() {
        verify(failure(`PictureFillSymbol {}`, "100.0").indexOf("is not a type") >= 0)
        verify(make(`PictureFillSymbol {}`, "100.1") !== null)
        verify(failure(`PictureMarkerSymbol { requestConfiguration: null }`, "100.0") !== "")
        verify(make(`PictureMarkerSymbol { requestConfiguration: null }`, "100.1") !== null)
        // A line declared inside a picture fill is only kept: the outline stays as it was.
        const fill = make(`PictureFillSymbol { SimpleLineSymbol {} }`, "100.1")
        compare(fill.objects.length, 1)
        compare(fill.outline, null)
    }

    function test_textSymbol() {
        const symbol = make(`TextSymbol { text: "WW"; color: "red"; size: 20 }`)
        compare(symbol.symbolType, Enums.SymbolTypeTextSymbol)
        const spy = count(symbol, "textChanged")
        symbol.text = "WW"
        compare(spy.count, 0)
        symbol.text = "VV"
        compare(spy.count, 1)

        const names = ["angle", "angleAlignment", "leaderOffsetX", "leaderOffsetY", "offsetX", "offsetY",
            "rotationType", "backgroundColor", "color", "fontDecoration", "fontFamily", "fontStyle",
            "fontWeight", "horizontalAlignment", "size", "text", "verticalAlignment", "outlineColor",
            "outlineWidth", "haloColor", "haloWidth", "kerningEnabled"]
        const order = []
        for (const name of names)
            symbol[name + "Changed"].connect(() => order.push(name))
        const other = make(`TextSymbol { text: "other"; haloWidth: 2; fontWeight: Enums.FontWeightBold }`)
        symbol.json = other.json
        compare(order, names)
        compare(symbol.text, "other")
        compare(symbol.fontWeight, Enums.FontWeightBold)

        // After JSON of another kind the text getters read empty and the setters do nothing.
        symbol.json = make(`SimpleMarkerSymbol {}`).json
        compare(symbol.text, "")
        symbol.text = "ignored"
        compare(symbol.text, "")
    }
}
