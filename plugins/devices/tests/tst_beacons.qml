import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala.Devices 1.0

// The beacon types as QML sees them, on the desktop.
TestCase {
    id: testCase

    name: "Beacons"

    Component {
        id: agentComponent

        BeaconDiscoveryAgent {}
    }

    Component {
        id: regionComponent

        BeaconRegion {}
    }

    SignalSpy {
        id: spy
    }

    function test_beaconNotCreatable() {
        var error = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala.Devices 1.0\nBeacon {}", testCase)
        } catch (e) {
            error = e.qmlErrors[0].message
        }
        compare(error, "The Terrik type Beacon is not creatable")
    }

    function test_desktopAgent() {
        var agent = createTemporaryObject(agentComponent, testCase)
        verify(agent)
        compare(agent.supported, false)
        compare(agent.error, "This platform is currently unsupported for beacon monitoring and ranging")
        var region = createTemporaryObject(regionComponent, testCase, { identifier: "r", uuid: "u" })
        agent.startMonitoringBeaconsInRegion(region)
        agent.startRangingBeaconsInRegion(region)
        agent.stopRangingBeaconsInRegion(region)
        agent.stopMonitoringBeaconsInRegion(region)
        compare(BeaconDiscoveryAgent.Inside, 1)
        compare(BeaconDiscoveryAgent.Unknown, -1)
    }

    function test_regionSettersEmitEveryTime_data() {
        return [
            { tag: "uuid" },
            { tag: "majorNumber" },
            { tag: "minorNumber" },
            { tag: "identifier" }
        ]
    }

    function test_regionSettersEmitEveryTime(data) {
        var region = createTemporaryObject(regionComponent, testCase)
        spy.target = region
        spy.signalName = data.tag + "Changed"
        spy.clear()
        region[data.tag] = "12"
        region[data.tag] = "12"
        compare(spy.count, 2)
        compare(region[data.tag], "12")
    }
}
