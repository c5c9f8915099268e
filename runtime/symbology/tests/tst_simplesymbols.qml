import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.2

// What scripts see of the simple symbols: bindings follow every change, JSON included; outlines are new
// wrappers at every read over one shared line.
TestCase {
    name: "SimpleSymbols"

    Component {
        id: markerComponent
        SimpleMarkerSymbol {
            color: "red"
            size: 12
            SimpleLineSymbol { width: 2; color: "blue" }
        }
    }

    Component {
        id: fillComponent
        SimpleFillSymbol {
            color: "#3366cc"
            style: Enums.SimpleFillSymbolStyleCross
            SimpleLineSymbol { width: 1.5; style: Enums.SimpleLineSymbolStyleDot; markerStyle: Enums.SimpleLineSymbolMarkerStyleArrow }
        }
    }

    function test_bindingsFollowJson() {
        const source = createTemporaryObject(markerComponent, this, { angle: 45, style: Enums.SimpleMarkerSymbolStyleTriangle })
        const target = createTemporaryObject(markerComponent, this)
        const view = createTemporaryQmlObject("import QtQml 2.15; QtObject { property var symbol; property real angle: symbol.angle; property int style: symbol.style; property real outlineWidth: symbol.outline ? symbol.outline.width : -1 }", this)
        view.symbol = target
        compare(view.angle, 0)
        target.json = source.json
        compare(view.angle, 45)
        compare(view.style, Enums.SimpleMarkerSymbolStyleTriangle)
        verify(target.equals(source))
        verify(!target.equals(null))
        target.outline = null
        compare(view.outlineWidth, -1)
    }

    function test_outlinesAreSharedWrappers() {
        const fill = createTemporaryObject(fillComponent, this)
        const first = fill.outline
        const second = fill.outline
        verify(first !== second)
        compare(first.symbolType, Enums.SymbolTypeSimpleLineSymbol)
        compare(first.markerStyle, Enums.SimpleLineSymbolMarkerStyleArrow)
        first.width = 4
        compare(second.width, 4)
        compare(fill.json.outline.width, 4)

        const marker = createTemporaryObject(markerComponent, this)
        marker.outline = first
        compare(marker.outline.width, 4)
        first.color = "green"
        compare(marker.outline.color.toString(), "#008000")
    }

    function test_jsonRoundTrip() {
        const fill = createTemporaryObject(fillComponent, this)
        const json = fill.json
        compare(json.style, Enums.SimpleFillSymbolStyleCross)
        const copy = createTemporaryObject(fillComponent, this, { color: "white" })
        verify(!copy.equals(fill))
        copy.json = json
        verify(copy.equals(fill))
        compare(copy.color.toString(), "#3366cc")
        copy.json = "garbage"
        verify(copy.equals(fill))
    }
}
