import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Graphics"

    property var objects: []

    function make(source, version) {
        const object = Qt.createQmlObject("import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4")
                                          + "\n" + source, this)
        objects.push(object)
        return object
    }

    function cleanup() {
        for (const object of objects)
            object.destroy()
        objects = []
    }

    function failsToCreate(source, version, message) {
        let failed = ""
        try {
            make(source, version)
        } catch (e) {
            failed = e.qmlErrors[0].message
        }
        verify(failed.indexOf(message) >= 0, failed)
    }

    SignalSpy { id: spy }

    function spyOn(target, signalName) {
        spy.target = null
        spy.signalName = signalName
        spy.target = target
        spy.clear()
    }

    function test_versions() {
        failsToCreate("SelectionProperties {}", "100.3", "SelectionProperties is not a type")
        failsToCreate("GraphicsOverlay { overlayId: 'a' }", "100.1", "overlayId")
        failsToCreate("GraphicsOverlay { labelsEnabled: true }", "100.0", "labelsEnabled")
        for (const name of ["CalloutData", "LocationDisplay", "Location", "LocationToScreenResult",
            "IdentifyGraphicsOverlayResult", "IdentifyLayerResult"])
            failsToCreate(name + " {}", "100.4", "The Terrik type " + name + " is not creatable")
        verify(make("SelectionProperties {}"))
        compare(make("GraphicsOverlay { overlayId: 'a' }", "100.2").overlayId, "a")
    }

    function test_graphicSetters() {
        const graphic = make("Graphic {}")
        const symbol = make("SimpleMarkerSymbol { color: 'red' }")
        spyOn(graphic, "symbolChanged")
        graphic.symbol = symbol
        graphic.symbol = symbol
        compare(spy.count, 2)
        spyOn(graphic, "visibleChanged")
        graphic.visible = true
        compare(spy.count, 0)
        graphic.visible = false
        compare(spy.count, 1)
        spyOn(graphic, "zIndexChanged")
        graphic.zIndex = 0
        graphic.zIndex = 2
        graphic.zIndex = 2
        compare(spy.count, 1)
        verify(graphic.attributes !== graphic.attributes)
        compare(graphic.graphicsOverlay, null)
        verify(graphic.equals(graphic))
        verify(!graphic.equals(make("Graphic {}")))
        verify(!graphic.equals(null))
    }

    function test_geometryFollowing() {
        const graphic = make("Graphic {}")
        const a = make("Point { x: 1; y: 2 }")
        const b = make("Point { x: 3; y: 4 }")
        graphic.geometry = a
        graphic.geometry = b
        spyOn(graphic, "geometryChanged")
        // What a point says when its geometry is replaced.
        a.objectChanged()
        compare(spy.count, 0)
        compare(graphic.geometry.x, 3)
        b.objectChanged()
        compare(spy.count, 1)
        compare(graphic.geometry.x, 3)
        // Null keeps following the last point.
        graphic.geometry = null
        compare(graphic.geometry, null)
        b.objectChanged()
        compare(graphic.geometry.x, 3)
    }

    function test_declaredOverlay() {
        const overlay = make("GraphicsOverlay {\n" +
                             " Graphic { objectName: 'g1'; Point { x: 1; y: 2 } }\n" +
                             " Graphic { objectName: 'g2'; selected: true; Point { x: 3; y: 5 } }\n" +
                             " Graphic { objectName: 'g3'; SimpleMarkerSymbol {} Point { x: 2; y: 3 } } }")
        compare(overlay.graphics.count, 3)
        const g1 = overlay.objects[0], g2 = overlay.objects[1], g3 = overlay.objects[2]
        compare(g1.objectName, "g1")
        verify(overlay.graphics.get(0).equals(g1))
        verify(overlay.graphics.get(2).equals(g3))
        verify(g3.symbol !== null)
        compare(g1.graphicsOverlay, overlay)
        compare(g2.graphicsOverlay, g1.graphicsOverlay)
        const extent = overlay.extent
        compare([extent.xMin, extent.yMin, extent.xMax, extent.yMax], [1, 2, 3, 5])
        verify(overlay.sceneProperties !== null)
        overlay.sceneProperties = make("LayerSceneProperties {}")
        verify(overlay.sceneProperties !== overlay.sceneProperties)
        // A graphic appended after completion goes to the end at once.
        const late = make("Graphic { objectName: 'late' }")
        overlay.graphics.append(late)
        compare(overlay.graphics.count, 4)
        verify(overlay.graphics.get(3).equals(late))
    }

    function test_sceneProperties_data() {
        return [
            { tag: "declared bare", source: "GraphicsOverlay {}" },
            { tag: "declared with graphics", source: "GraphicsOverlay { Graphic { Point { x: 1; y: 2 } } }" },
        ]
    }

    // Without declared scene properties the overlay still has its own, draped: a new wrapper per read over
    // one placement.
    function test_sceneProperties(data) {
        const overlay = make(data.source)
        const first = overlay.sceneProperties
        const second = overlay.sceneProperties
        verify(first !== null && second !== null)
        verify(first !== second)
        compare(first.surfacePlacement, Enums.SurfacePlacementDraped)
        first.surfacePlacement = Enums.SurfacePlacementRelative
        compare(second.surfacePlacement, Enums.SurfacePlacementRelative)
        compare(overlay.sceneProperties.surfacePlacement, Enums.SurfacePlacementRelative)
        // Another overlay's are its own.
        compare(make("GraphicsOverlay {}").sceneProperties.surfacePlacement, Enums.SurfacePlacementDraped)
    }

    function test_selection() {
        const overlay = make("GraphicsOverlay { Graphic {} Graphic { selected: true } Graphic {} }")
        const g1 = overlay.objects[0], g2 = overlay.objects[1], g3 = overlay.objects[2]
        const spy1 = signalSpy.createObject(this, { target: g1, signalName: "selectedChanged" })
        const spy2 = signalSpy.createObject(this, { target: g2, signalName: "selectedChanged" })
        const spy3 = signalSpy.createObject(this, { target: g3, signalName: "selectedChanged" })
        overlay.selectGraphics(g1)
        verify(!g1.selected)
        overlay.selectGraphics([g1, g2, g3])
        compare([spy1.count, spy2.count, spy3.count], [1, 0, 1])
        verify(g1.selected && g2.selected && g3.selected)
        compare(overlay.selectedGraphics.length, 3)
        overlay.unselectGraphics([g2, "not a graphic", 5])
        compare(spy2.count, 1)
        verify(!g2.selected)
        overlay.unselectGraphics([g2])
        compare(spy2.count, 1)
        // A list property: the first element decides, the wrappers are the list's own.
        const other = make("GraphicsOverlay { Graphic { selected: true } }")
        overlay.clearSelection()
        compare([spy1.count, spy2.count, spy3.count], [1, 1, 1])
        compare(overlay.selectedGraphics.length, 0)
        overlay.selectGraphics(other.selectedGraphics)
        compare(other.selectedGraphics.length, 1)
        overlay.selectGraphics(overlay.selectedGraphics)
        // Declared graphics reached through a list are never freed by the call.
        overlay.selectGraphics([g1])
        overlay.unselectGraphics(overlay.selectedGraphics)
        verify(!g1.selected)
        compare(g1.objectName, "")
        compare(overlay.graphics.count, 3)
    }

    function test_scalesAndValues() {
        const overlay = make("GraphicsOverlay {}")
        spyOn(overlay, "minScaleChanged")
        overlay.minScale = NaN
        overlay.minScale = NaN
        compare(spy.count, 2)
        overlay.minScale = 5
        overlay.minScale = 5
        compare(spy.count, 3)
        spyOn(overlay, "selectionColorChanged")
        compare(overlay.selectionColor, Qt.rgba(0, 1, 1, 1))
        overlay.selectionColor = "cyan"
        compare(spy.count, 0)
        compare(overlay.opacity, 1)
        compare(overlay.visible, true)
        compare(overlay.renderingMode, Enums.GraphicsRenderingModeDynamic)
        compare(overlay.extent, null)
    }

    function test_rendererSymbolForGraphic() {
        const renderer = make("SimpleRenderer { SimpleMarkerSymbol { color: 'blue' } }")
        const graphic = make("Graphic { Point { x: 1; y: 1 } }")
        compare(renderer.symbolForGraphic(graphic).color, Qt.rgba(0, 0, 1, 1))
    }

    function test_viewOverlays() {
        const view = make("MapView { width: 100; height: 100\n" +
                          " GraphicsOverlay { objectName: 'first' }\n GraphicsOverlay { objectName: 'second' }\n" +
                          " SelectionProperties { color: 'green' } }")
        compare(view.graphicsOverlays.count, 2)
        compare(view.graphicsOverlays.get(0).objectName, "first")
        compare(view.graphicsOverlays.get(1).objectName, "second")
        verify(Qt.colorEqual(view.selectionProperties.color, "green"))
        verify(view.selectionProperties !== view.selectionProperties)
        const properties = make("SelectionProperties { color: 'red' }")
        spyOn(view, "selectionPropertiesChanged")
        view.selectionProperties = properties
        view.selectionProperties = properties
        compare(spy.count, 2)
        view.selectionProperties = null
        compare(view.selectionProperties, null)
    }

    function near(a, b) {
        return Math.abs(a.x - b.x) <= 0.5 && Math.abs(a.y - b.y) <= 0.5
    }

    function test_calloutData() {
        failsToCreate("CalloutData {}", "100.4", "The Terrik type CalloutData is not creatable")
        const view = make("MapView { width: 200; height: 100; Map { SpatialReference { wkid: 3857 } } }")
        tryVerify(() => !isNaN(view.mapScale), 5000)
        const callout = view.calloutData
        compare(callout, view.calloutData)
        compare(callout.screenPoint, Qt.point(0, 0))
        spyOn(callout, "titleChanged")
        callout.title = "a"
        callout.title = "a"
        compare(spy.count, 1)

        const point = make("Point { x: 1000; y: 2000; SpatialReference { wkid: 3857 } }")
        spyOn(callout, "locationChanged")
        callout.location = point
        callout.location = point
        compare(spy.count, 2)
        verify(callout.location !== callout.location)
        tryVerify(() => near(callout.screenPoint, view.locationToScreen(point)), 5000)
        verify(callout.screenPoint !== Qt.point(0, 0))
        view.setViewpointCenter(make("Point { x: 5000; y: -3000; SpatialReference { wkid: 3857 } }"))
        tryVerify(() => near(callout.screenPoint, view.locationToScreen(point)), 5000)

        // A geometry is no geo element: the element clears.
        const graphic = make("Graphic { Point { x: -2000; y: 500; SpatialReference { wkid: 3857 } } }")
        callout.geoElement = graphic
        verify(callout.geoElement.equals(graphic))
        tryVerify(() => near(callout.screenPoint, view.locationToScreen(graphic.geometry)), 5000)
        spyOn(callout, "geoElementChanged")
        callout.geoElement = point
        compare(callout.geoElement, null)
        compare(spy.count, 1)
    }

    function test_grids() {
        failsToCreate("TerrikGrid {}", "100.4", "The Terrik type TerrikGrid is not creatable")
        failsToCreate("BackgroundGrid { visible: false }", "100.2", "visible")
        compare(make("BackgroundGrid { visible: false }", "100.3").visible, false)
        const kinds = ["LatitudeLongitudeGrid", "UTMGrid", "MGRSGrid", "USNGGrid"]
        for (let i = 0; i < kinds.length; ++i)
            compare(make(kinds[i] + " {}").gridType, i)
        const grid = make("LatitudeLongitudeGrid {}")
        spyOn(grid, "labelPositionChanged")
        grid.labelPosition = grid.labelPosition
        compare(spy.count, 0)
        grid.labelPosition = Enums.GridLabelPositionTopLeft
        compare(spy.count, 1)
        grid.setLineSymbol(0, make("SimpleLineSymbol {}"))
        verify(grid.lineSymbol(0) !== null)
        grid.setLineSymbol(0, null)
        compare(grid.lineSymbol(0), null)
        compare(grid.textSymbol(0), null)
        const background = make("BackgroundGrid {}")
        spyOn(background, "gridLineWidthChanged")
        background.gridLineWidth = NaN
        background.gridLineWidth = NaN
        compare(spy.count, 2)
        const view = make("MapView { width: 100; height: 100; MGRSGrid {} }")
        compare(view.grid.gridType, Enums.GridTypeMGRSGrid)
        verify(view.grid !== view.grid)
        spyOn(view, "gridChanged")
        view.grid = null
        compare(spy.count, 1)
        compare(view.grid, null)
    }

    Component { id: signalSpy; SignalSpy {} }
}
