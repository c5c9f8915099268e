import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Module"

    function createdOrError(version, source) {
        try {
            const header = "import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n"
            const object = Qt.createQmlObject(header + source, this)
            object.destroy()
            return ""
        } catch (e) {
            return e.qmlErrors[0].message
        }
    }

    function test_enums_data() {
        return [
            { tag: "TaskStatusReady", value: Enums.TaskStatusReady, expected: 0 },
            { tag: "TaskStatusErrored", value: Enums.TaskStatusErrored, expected: 3 },
            { tag: "LoadStatusLoaded", value: Enums.LoadStatusLoaded, expected: 0 },
            { tag: "LoadStatusNotLoaded", value: Enums.LoadStatusNotLoaded, expected: 3 },
            { tag: "LoadStatusUnknown", value: Enums.LoadStatusUnknown, expected: -1 },
            { tag: "LocatorAttributeTypeString", value: Enums.LocatorAttributeTypeString, expected: 10 },
            { tag: "LocatorAttributeTypeInt", value: Enums.LocatorAttributeTypeInt, expected: 2 },
            { tag: "LocatorAttributeTypeDouble", value: Enums.LocatorAttributeTypeDouble, expected: 6 },
            { tag: "LocatorAttributeTypeBool", value: Enums.LocatorAttributeTypeBool, expected: 1 },
            { tag: "ErrorDomainTypeTerrikServer", value: Enums.ErrorDomainTypeTerrikServer, expected: 1 },
            { tag: "ExtendedErrorTypeNone", value: Enums.ExtendedErrorTypeNone, expected: -1 },
            { tag: "GeometryTypeMultipoint", value: Enums.GeometryTypeMultipoint, expected: 5 },
            { tag: "LayerViewStatusError", value: Enums.LayerViewStatusError, expected: 16 },
            { tag: "WmsVersionV130", value: Enums.WmsVersionV130, expected: 130 },
            { tag: "RasterTypeGeoPackageRaster", value: Enums.RasterTypeGeoPackageRaster, expected: 2 },
            { tag: "PortalItemTypeUnknown", value: Enums.PortalItemTypeUnknown, expected: -1 },
            { tag: "PortalPrivilegeTypeRasteranalysis", value: Enums.PortalPrivilegeTypeRasteranalysis,
              expected: 48 },
            { tag: "EncPointSymbolizationTypePaperChart", value: Enums.EncPointSymbolizationTypePaperChart,
              expected: 1 },
            { tag: "scoped form", value: Enums.LoadStatus.LoadStatusFailedToLoad, expected: 2 },
        ]
    }

    function test_enums(data) {
        compare(data.value, data.expected)
    }

    function test_enumsUnderTheFirstVersion() {
        const object = Qt.createQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\n"
                                          + "QtObject { property var ready: Enums.TaskStatusReady; "
                                          + "property var unknown: Enums.LoadStatusUnknown; "
                                          + "property var text: Enums.LocatorAttributeTypeString }", this)
        verify(object.ready === 0)
        verify(object.unknown === -1)
        verify(object.text === 10)
        object.destroy()
    }

    function test_uncreatable_data() {
        return [
            { tag: "RuntimeObject" },
            { tag: "Enums" },
            { tag: "GeodatabaseDataset" },
        ]
    }

    function test_uncreatable(data) {
        compare(createdOrError("100.0", data.tag + " {}"), "The Terrik type " + data.tag + " is not creatable")
    }

    // Qt checks an import's minor version for what a declaration writes, so the members that came with
    // 100.3 are tried as bindings and handlers.
    function test_errorRevision_data() {
        const rows = []
        const members = [
            "message: \"m\"",
            "additionalMessage: \"a\"",
            "extendedErrorType: Enums.ExtendedErrorTypeNetworkError",
            "onMessageChanged: {}",
        ]
        const versions = { "100.0": false, "100.1": false, "100.2": false, "100.3": true, "100.4": true }
        for (const member of members) {
            for (const version in versions)
                rows.push({ tag: version + " " + member, version: version, member: member,
                            known: versions[version] })
        }
        return rows
    }

    function test_errorRevision(data) {
        const message = createdOrError(data.version, "Error { " + data.member + " }")
        if (data.known)
            compare(message, "")
        else
            verify(message.indexOf("is not available in Qelvo.TerrikRuntime") >= 0, message)
    }

    function test_errorMembersFromTheDeclaration() {
        const error = Qt.createQmlObject("import Qelvo.TerrikRuntime 100.3\n"
                                         + "Error { message: \"Lost\"; additionalMessage: \"on the way\"; "
                                         + "extendedErrorType: Enums.ExtendedErrorTypeFileIOError }", this)
        compare(error.message, "Lost")
        compare(error.additionalMessage, "on the way")
        compare(error.extendedErrorType, Enums.ExtendedErrorTypeFileIOError)
        compare(error.objectType, "Error")
        error.destroy()
    }

    Error {
        id: error
        QtObject { objectName: "first" }
        QtObject { objectName: "second" }
    }

    SignalSpy {
        id: messageSpy
        target: error
        signalName: "messageChanged"
    }

    function test_errorCreatedInQml() {
        compare(error.code, 25)
        compare(error.domain, Enums.ErrorDomainTypeTerrikRuntime)
        compare(error.extendedErrorType, Enums.ExtendedErrorTypeNone)
        compare(error.error, null)

        messageSpy.clear()
        error.message = error.message
        compare(messageSpy.count, 0)
        error.message = "Changed"
        compare(messageSpy.count, 1)
        compare(error.message, "Changed")
    }

    function test_declaredChildren() {
        compare(error.objects.length, 2)
        compare(error.objects[0].objectName, "first")
        compare(error.objects[1].objectName, "second")
    }
}
