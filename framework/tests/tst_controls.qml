import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0
import Terrik.Corvala.Controls 1.0

Rectangle {
    id: root

    width: 400
    height: 400
    color: "black"

    Component {
        id: calloutScene

        Item {
            property alias callout: callout

            width: 400
            height: 400

            CalloutRectangle {
                id: callout

                x: 100
                y: 100
                width: 200
                height: 100
                tailWidth: 20
            }
        }
    }

    Component {
        id: faderHost

        Rectangle {
            property alias fader: fader

            width: 10
            height: 10
            opacity: 0.8

            Fader {
                id: fader

                timeoutDuration: 50
                animationDuration: 100
            }
        }
    }

    Component {
        id: imageButton

        ImageButton {
            x: 10
            y: 10
            source: "qrc:/images/defaultThumbnail.png"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    TestCase {
        name: "CalloutRectangle"
        when: windowShown

        function test_defaults() {
            var scene = createTemporaryObject(calloutScene, root)
            var callout = scene.callout
            verify(Qt.colorEqual(callout.color, "white"))
            compare(callout.radius, 6)
            verify(Qt.colorEqual(callout.border.color, "darkgrey"))
            compare(callout.originX, 0)
            compare(callout.originY, 0)
            var plain = createTemporaryQmlObject(
                        "import Terrik.Corvala.Controls 1.0; CalloutRectangle { tailWidth: 5; color: 'green' }", root)
            verify(Qt.colorEqual(plain.tailColor, "green"))
            plain.color = "blue"
            verify(Qt.colorEqual(plain.tailColor, "blue"))

            var glow = callout.glow
            compare(glow.glowRadius, 6)
            compare(glow.spread, 0.3)
            verify(Qt.colorEqual(glow.color, "#80000000"))
            compare(glow.cornerRadius, 12)
            compare(glow.width, callout.width)
            compare(glow.height, callout.height)
            verify(glow.visible)
            callout.visible = false
            verify(!glow.visible)
        }
    }

    TestCase {
        name: "Fader"
        when: windowShown

        // The fader's timer and animation that are running: with none, its target's opacity stays.
        function runningParts(fader) {
            var running = 0
            for (var i = 0; i < fader.resources.length; ++i)
                running += fader.resources[i].running ? 1 : 0
            return running
        }

        function test_fadesTargetAfterTimeout() {
            var host = createTemporaryObject(faderHost, root)
            compare(host.fader.target, host)
            compare(host.opacity, 1)
            tryCompare(host, "opacity", 0.35, 2000)
            host.fader.start()
            compare(host.opacity, 1)
            tryCompare(host, "opacity", 0.35, 2000)
        }

        function test_defaults() {
            var fader = createTemporaryQmlObject(
                        "import Terrik.Corvala.Controls 1.0; Fader { enabled: false }", root)
            compare(fader.target, root)
            compare(fader.timeoutDuration, 3000)
            compare(fader.animationDuration, 3000)
            compare(fader.minumumOpacity, 0.35)
            compare(fader.maximumOpacity, 1)
            verify(!fader.visible)
        }

        function test_disabledNeverChangesOpacity() {
            var host = createTemporaryQmlObject(
                        "import QtQuick 2.15; import Terrik.Corvala.Controls 1.0;"
                        + "Item { property alias fader: f; opacity: 0.8;"
                        + "Fader { id: f; enabled: false; timeoutDuration: 10; animationDuration: 10 } }", root)
            host.fader.start()
            compare(runningParts(host.fader), 0)
            compare(host.opacity, 0.8)
        }

        function test_disablingRestoresAtOnce() {
            var host = createTemporaryObject(faderHost, root)
            host.fader.animationDuration = 5000
            tryVerify(function() { return host.opacity < 0.95 }, 3000)
            compare(runningParts(host.fader), 1)
            host.fader.enabled = false
            compare(host.opacity, 1)
            compare(runningParts(host.fader), 0)

            host.opacity = 0.5
            host.fader.minumumOpacity = 0.2
            host.fader.animationDuration = 50
            host.fader.enabled = true
            compare(host.opacity, 1)
            tryCompare(host, "opacity", 0.2, 2000)
        }

        function test_stopHoldsFullOpacity() {
            var host = createTemporaryObject(faderHost, root)
            host.fader.maximumOpacity = 0.9
            host.fader.start()
            compare(host.opacity, 0.9)
            compare(runningParts(host.fader), 1)
            host.fader.stop()
            compare(runningParts(host.fader), 0)
            compare(host.opacity, 0.9)
        }
    }

    TestCase {
        name: "ImageButton"
        when: windowShown

        function mouseArea(button) {
            for (var i = 0; i < button.children.length; ++i) {
                if (button.children[i].cursorShape !== undefined)
                    return button.children[i]
            }
            return null
        }

        function test_defaults() {
            var button = createTemporaryObject(imageButton, root)
            compare(button.width, 32)
            compare(button.height, 32)
            verify(Qt.colorEqual(button.color, "transparent"))
            compare(button.checked, false)
            verify(Qt.colorEqual(button.checkedColor, "#00b2ff"))
            verify(Qt.colorEqual(button.pressedColor, "lightgrey"))
            verify(Qt.colorEqual(button.hoverColor, "grey"))
            verify(Qt.colorEqual(button.glowColor, "transparent"))
            compare(button.image.fillMode, Image.PreserveAspectFit)
            compare(button.image.source, button.source)
            compare(button.glow.radius, 12)
            compare(button.glow.samples, 16)
            compare(button.glow.spread, 0.75)
            verify(!button.glow.visible)
        }

        function test_glow_data() {
            return [
                { tag: "idle", checked: false, glowColor: "transparent", action: "", visible: false },
                { tag: "checked", checked: true, glowColor: "transparent", action: "", visible: true,
                  color: "#00b2ff" },
                { tag: "glow colour set", checked: false, glowColor: "orange", action: "", visible: true,
                  color: "orange" },
                { tag: "hovered over checked", checked: true, glowColor: "orange", action: "hover",
                  visible: true, color: "grey" },
                { tag: "pressed over hovered", checked: true, glowColor: "orange", action: "press",
                  visible: true, color: "lightgrey" },
            ]
        }

        function test_glow(data) {
            var button = createTemporaryObject(imageButton, root)
            button.checked = data.checked
            button.glowColor = data.glowColor
            if (data.action === "hover") {
                mouseMove(button, 16, 16)
            } else if (data.action === "press") {
                mouseMove(button, 16, 16)
                mousePress(button, 16, 16)
            }
            compare(button.glow.visible, data.visible)
            if (data.visible)
                verify(Qt.colorEqual(button.glow.color, data.color), "glow colour " + button.glow.color)
            if (data.action === "press")
                mouseRelease(button, 16, 16)
            if (data.action !== "")
                mouseMove(root, 300, 300)
        }

        function test_hoverAndCursor() {
            var button = createTemporaryObject(imageButton, root)
            var area = mouseArea(button)
            verify(area)
            mouseMove(button, 16, 16)
            tryCompare(button.glow, "visible", true)
            compare(area.cursorShape, Qt.PointingHandCursor)
            mouseMove(root, 300, 300)
            tryCompare(button.glow, "visible", false)
            compare(area.cursorShape, Qt.ArrowCursor)
        }

        function test_signals_data() {
            return [
                { tag: "enabled", enabled: true, count: 1 },
                { tag: "disabled", enabled: false, count: 0 },
            ]
        }

        function test_signals(data) {
            var button = createTemporaryObject(imageButton, root)
            button.enabled = data.enabled
            button.checked = true
            var clicked = createTemporaryObject(spyComponent, root, { target: button, signalName: "clicked" })
            var doubleClicked = createTemporaryObject(spyComponent, root,
                                                      { target: button, signalName: "doubleClicked" })
            var held = createTemporaryObject(spyComponent, root, { target: button, signalName: "pressAndHold" })

            mouseClick(button, 16, 16)
            compare(clicked.count, data.count)
            mouseDoubleClickSequence(button, 16, 16)
            compare(doubleClicked.count, data.count)
            mousePress(button, 16, 16)
            // A disabled button never takes the press, so no hold can follow it.
            compare(mouseArea(button).pressed, data.enabled)
            if (data.enabled)
                held.wait(3000)
            mouseRelease(button, 16, 16)
            compare(held.count, data.count)

            // A disabled button shows no glow, not even a checked one.
            compare(button.glow.visible, data.enabled)
            mouseMove(root, 300, 300)
        }
    }
}
