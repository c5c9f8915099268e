import QtQuick 2.12
import QtTest 1.12

import "../qml/devices.js" as Devices

// The virtual-device tools' output as the main GUI reads it, and what a sync copies.
TestCase {
    name: "DeviceOutput"

    function test_deviceList() {
        compare(Devices.parseDeviceList("List of devices attached\nemulator-5554\tdevice\nabc\toffline\nxyz\tunauthorized\n\n"),
                ["emulator-5554"])
        compare(Devices.parseDeviceList(""), [])
    }

    function test_properties_data() {
        return [
            { tag: "emulator", serial: "emulator-5554", emulator: true, id: "5554" },
            { tag: "device", serial: "R58M12345", emulator: false, id: undefined },
        ]
    }

    function test_properties(data) {
        var p = Devices.parseProperties("[ro.product.model]: [Pixel 4]\n[ro.product.cpu.abi]: [x86]\nnoise\n", data.serial)
        compare(p["ro.product.model"], "Pixel 4")
        compare(p.serial, data.serial)
        compare(p.emulator, data.emulator)
        compare(p.emulatorId, data.id)
    }

    function test_playerSuffix_data() {
        return [
            { tag: "x86_64 then x86", props: { "ro.product.cpu.abilist": "x86_64,x86" }, suffix: "x86" },
            { tag: "arm64 list", props: { "ro.product.cpu.abilist": "arm64-v8a,armeabi-v7a" }, suffix: "armv7" },
            { tag: "single abi", props: { "ro.product.cpu.abi": "armeabi-v7a" }, suffix: "armv7" },
            { tag: "unknown", props: { "ro.product.cpu.abi": "mips" }, suffix: "" },
            { tag: "none", props: {}, suffix: "" },
        ]
    }

    function test_playerSuffix(data) {
        compare(Devices.playerSuffix(data.props), data.suffix)
    }

    function test_ini() {
        var ini = Devices.parseIni("avd.ini.displayname=Pixel 4\npath.rel = avd/a=b.avd\nno line\n")
        compare(ini["avd.ini.displayname"], "Pixel 4")
        // Split at the last "=".
        compare(ini["path.rel = avd/a"], "b.avd")
    }

    function test_shellQuote_data() {
        return [
            { tag: "plain", path: "/sdcard/Apps", quoted: "'/sdcard/Apps'" },
            { tag: "blank", path: "/sdcard/My Apps", quoted: "'/sdcard/My Apps'" },
            { tag: "quote", path: "/sdcard/it's", quoted: "'/sdcard/it'\\''s'" },
            { tag: "shell text", path: "/x; rm -rf /", quoted: "'/x; rm -rf /'" },
        ]
    }

    function test_shellQuote(data) {
        compare(Devices.shellQuote(data.path), data.quoted)
    }

    function listing() {
        return "/sdcard/Apps/app:\n"
            + "-rw-rw---- root sdcard_rw 120 2026-01-02 10:11 main.qml\n"
            + "-rw-rw---- 1 root sdcard_rw 50 2026-01-02 10:11 same.js\n"
            + "drwxrwx--x root sdcard_rw 4096 2026-01-02 10:11 sub\n\n"
            + "/sdcard/Apps/app/sub:\n"
            + "-rw-rw---- root sdcard_rw 7 2026-01-02 10:12 my file.txt\n"
            + "-rw-rw---- root sdcard_rw 9 2026-01-02 10:12 remoteonly.txt\n"
    }

    function test_listing() {
        var files = Devices.parseListing(listing(), "/sdcard/Apps")
        compare(Object.keys(files).sort(), ["app/main.qml", "app/same.js", "app/sub/my file.txt", "app/sub/remoteonly.txt"])
        compare(files["app/main.qml"].size, 120)
        compare(files["app/main.qml"].date, new Date(2026, 0, 2, 10, 11, 59, 999).getTime())
    }

    function test_sync() {
        var remote = Devices.parseListing(listing(), "/sdcard/Apps")
        var old = new Date(2026, 0, 1).getTime()
        var newer = new Date(2026, 0, 3).getTime()
        var local = [
            { path: "app/main.qml", size: 120, modified: old },        // same size, not newer
            { path: "app/same.js", size: 51, modified: old },          // resized, though older
            { path: "app\\sub\\my file.txt", size: 7, modified: newer }, // newer
            { path: "app/new.qml", size: 1, modified: old },           // missing
            { path: "app/main.qmlc", size: 1, modified: newer },
            { path: "app/lib.JSC", size: 1, modified: newer },
        ]
        var actions = Devices.syncActions(local, remote, false)
        compare(actions.map(function(a) { return a.type + ":" + a.path }),
                ["1:app/same.js", "1:app/sub/my file.txt", "1:app/new.qml", "3:"])
        var withDelete = Devices.syncActions(local, remote, true)
        verify(withDelete.some(function(a) { return a.type === 2 && a.path === "app/sub/remoteonly.txt" }))
        compare(Devices.syncActions([{ path: "app/main.qml", size: 120, modified: old }], remote, false), [])
    }

    function test_simulators() {
        var state = Devices.parseSimulators(JSON.stringify({ devices: {
            "iOS 16": [{ name: "A", udid: "1", state: "Shutdown" }],
            "iOS 17": [{ name: "B", udid: "2", state: "Booted" }, { name: "C", udid: "3", state: "Booted" }]
        } }))
        compare(state.bootedOsName, "iOS 17")
        compare(state.bootedDevice.udid, "2")
        compare(Devices.parseSimulators("not json").bootedDevice, null)
    }

    function test_consoleCommands() {
        compare(Devices.consoleCommands("s3cret\nsecond line\n"), ["auth s3cret", "redir add udp:1900:1900"])
        compare(Devices.consoleCommands(""), ["redir add udp:1900:1900"])
    }
}
