import QtQuick 2.12
import QtTest 1.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0

// The stored portal list: its default, its stored form and the version rule.
TestCase {
    id: testCase

    name: "PortalsList"

    property var store: null

    function init() {
        var folder = Corvala.fileFolder(testFolder)
        folder.removeFile("portals.ini")
        store = folder.settingsFile("portals.ini")
    }

    function createList() {
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/PortalsList.qml"))
        compare(component.status, Component.Ready, component.errorString())
        return createTemporaryObject(component, testCase, { settings: store, publicPortalUrl: "https://public.example" })
    }

    function test_defaultEntry_data() {
        return [
            { tag: "nothing stored", stored: undefined },
            { tag: "empty text", stored: "" },
            { tag: "not JSON", stored: "{oops" },
            { tag: "an object", stored: JSON.stringify({ url: "https://x.example" }) },
            { tag: "an empty array", stored: "[]" },
            { tag: "no entries", stored: "[1, \"a\", null]" },
        ]
    }

    function test_defaultEntry(data) {
        if (data.stored !== undefined)
            store.setValue("Portal/portals", data.stored)
        var list = createList()
        compare(list.count, 1)
        compare(list.entries(), [{ url: "https://public.example", name: "Terrik Online", ignoreSslErrors: false,
                                   isPortal: false, supportsOAuth: true }])
    }

    function test_appendWritesFiveMembers() {
        var list = createList()
        var index = list.append({ url: "https://portal.example/portal", name: "Mine", isPortal: true,
                                  supportsOAuth: false, ignoreSslErrors: true, extra: "dropped" })
        compare(index, 1)
        var stored = JSON.parse(store.value("Portal/portals", ""))
        verify(Array.isArray(stored))
        compare(stored.length, 2)
        compare(Object.keys(stored[1]).sort(), ["ignoreSslErrors", "isPortal", "name", "supportsOAuth", "url"])
        compare(stored[1].url, "https://portal.example/portal")
        compare(stored[1].isPortal, true)

        // A trailing "/" makes another portal.
        compare(list.find("https://portal.example/portal"), 1)
        compare(list.find("https://portal.example/portal/"), -1)

        // Read back by a new list, with the defaults of missing members.
        store.setValue("Portal/portals", JSON.stringify([{ url: "https://a.example", name: "A" }]))
        var again = createList()
        compare(again.entries(), [{ url: "https://a.example", name: "A", ignoreSslErrors: false, isPortal: false,
                                    supportsOAuth: true }])
        again.remove(0)
        compare(JSON.parse(store.value("Portal/portals", "")), [])
        again.remove(5)
    }

    SignalSpy {
        id: selectedSpy

        signalName: "portalSelected"
    }

    function test_view() {
        store.setValue("Portal/portals", JSON.stringify([
            { url: "https://public.example", name: "Terrik Online", isPortal: false, supportsOAuth: true },
            { url: "https://mine.example/portal", name: "Mine", isPortal: true }]))
        var component = Qt.createComponent(Qt.resolvedUrl("../qml/PortalsListView.qml"))
        compare(component.status, Component.Ready, component.errorString())
        selectedSpy.clear()
        var view = createTemporaryObject(component, testCase, { settings: store, portalUrl: "https://mine.example/portal",
                                                               width: 300, height: 300 })
        selectedSpy.target = view
        // The active portal is selected at start and not reported.
        compare(view.currentIndex, 1)
        compare(selectedSpy.count, 0)
        view.select(0)
        compare(selectedSpy.count, 1)
        compare(selectedSpy.signalArguments[0][0].url, "https://public.example")
        // The first entry stays.
        verify(!view.deleteCurrent())
        view.select(1)
        verify(view.deleteCurrent())
        compare(view.currentIndex, 0)
        compare(JSON.parse(store.value("Portal/portals", "")).length, 1)
    }

    function test_version_data() {
        return [
            { tag: "3.9", version: "3.9", supported: false },
            { tag: "3.10", version: "3.10", supported: true },
            { tag: "6.1", version: "6.1", supported: true },
            { tag: "3", version: "3", supported: false },
            { tag: "4", version: "4", supported: true },
            { tag: "garbage", version: "x.y", supported: false },
            { tag: "missing", version: undefined, supported: false },
        ]
    }

    function test_version(data) {
        var list = createList()
        compare(list.isSupportedVersion(data.version), data.supported)
    }
}
