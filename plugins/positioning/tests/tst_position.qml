import QtQuick 2.15
import QtTest 1.15
import QtPositioning 5.15
import Terrik.Corvala.Positioning 1.0

TestCase {
    id: testCase
    name: "Position"

    Component {
        id: positionComponent
        Position {}
    }

    // Records the order of the signals that Connections sees, revision signals included.
    Component {
        id: recorderComponent
        QtObject {
            property var target
            property var names: []
            property Connections connections: Connections {
                target: recorder.target
                function onHdopChanged() { recorder.names.push("hdopChanged") }
                function onHdopValidChanged() { recorder.names.push("hdopValidChanged") }
                function onSpeedChanged() { recorder.names.push("speedChanged") }
                function onDirectionChanged() { recorder.names.push("directionChanged") }
                function onVerticalSpeedChanged() { recorder.names.push("verticalSpeedChanged") }
                function onMagneticVariationChanged() { recorder.names.push("magneticVariationChanged") }
            }
            id: recorder
        }
    }

    function test_freshPosition() {
        var position = createTemporaryObject(positionComponent, testCase)
        var doubles = ["speed", "horizontalAccuracy", "verticalAccuracy", "direction", "verticalSpeed",
                       "magneticVariation", "hdop", "pdop", "vdop", "differentialAge", "positionAccuracy",
                       "geoidSeparation", "latitudeError", "longitudeError", "altitudeError"]
        for (var i = 0; i < doubles.length; ++i) {
            verify(isNaN(position[doubles[i]]), doubles[i])
            compare(position[doubles[i] + "Valid"], false, doubles[i] + "Valid")
        }
        var flags = ["latitudeValid", "longitudeValid", "altitudeValid", "fixTypeValid",
                     "referenceStationIdValid", "satellitesVisibleValid", "satellitesInUseValid",
                     "accuracyTypeValid"]
        for (var j = 0; j < flags.length; ++j)
            compare(position[flags[j]], false, flags[j])
        compare(position.fixType, 0)
        compare(position.referenceStationId, -1)
        compare(position.satellitesVisible, 0)
        compare(position.satellitesInUse, 0)
        compare(position.accuracyType, -1)
        compare(position.coordinate.isValid, false)
    }

    function test_satelliteCounts_data() {
        return [
            { tag: "0", count: 0, valid: false },
            { tag: "1", count: 1, valid: true },
            { tag: "63", count: 63, valid: true },
            { tag: "64", count: 64, valid: false },
        ]
    }

    function test_satelliteCounts(data) {
        var position = createTemporaryObject(positionComponent, testCase)
        position.satellitesVisible = data.count
        compare(position.satellitesVisible, data.count)
        compare(position.satellitesVisibleValid, data.valid)
        position.satellitesInUse = data.count
        compare(position.satellitesInUseValid, data.valid)
    }

    function test_valueThenValidity() {
        var position = createTemporaryObject(positionComponent, testCase)
        var recorder = createTemporaryObject(recorderComponent, testCase, { target: position })
        position.hdop = 1.2
        recorder.names = []
        position.hdop = NaN
        compare(recorder.names, ["hdopChanged", "hdopValidChanged"])
        compare(position.hdopValid, false)
        position.hdop = NaN
        compare(recorder.names, ["hdopChanged", "hdopValidChanged"])

        recorder.names = []
        position.speed = 3.5
        position.speed = 3.5
        compare(recorder.names, ["speedChanged"])
    }

    // The revision 1 and 2 signals reach Connections and bindings, though Position has no revision.
    function test_revisionSignals() {
        var position = createTemporaryObject(positionComponent, testCase)
        var recorder = createTemporaryObject(recorderComponent, testCase, { target: position })
        position.direction = 84.4
        position.verticalSpeed = 1.5
        position.magneticVariation = -3.1
        compare(recorder.names, ["directionChanged", "verticalSpeedChanged", "magneticVariationChanged"])

        var bound = createTemporaryQmlObject(
                    "import QtQml 2.15; QtObject { property var source; property bool valid: source.magneticVariationValid; property bool directionKnown: source.directionValid }",
                    testCase)
        bound.source = position
        compare(bound.valid, true)
        compare(bound.directionKnown, true)
        position.magneticVariation = NaN
        compare(bound.valid, false)
        position.direction = NaN
        compare(bound.directionKnown, false)
    }

    function test_revisionHandlersInADeclaration() {
        var failed = false
        try {
            Qt.createQmlObject("import Terrik.Corvala.Positioning 1.0; Position { onDirectionChanged: {} }",
                               testCase)
        } catch (e) {
            failed = true
            verify(e.qmlErrors[0].message.indexOf("is not available in Terrik.Corvala.Positioning 1.0") >= 0,
                   e.qmlErrors[0].message)
        }
        verify(failed)
    }

    function test_coordinate() {
        var position = createTemporaryObject(positionComponent, testCase)
        var latitudeSpy = createTemporaryQmlObject("import QtTest 1.15; SignalSpy { signalName: \"latitudeValidChanged\" }",
                                                   testCase)
        latitudeSpy.target = position
        position.coordinate = QtPositioning.coordinate(48.1173, 11.516667, 545.4)
        compare(latitudeSpy.count, 1)
        compare(position.latitudeValid, true)
        compare(position.altitudeValid, true)
        fuzzyCompare(position.coordinate.longitude, 11.516667, 1e-9)
    }
}
