import QtQml 2.12

// What a desktop tool asks of the system it runs on: which desktop it is.
QtObject {
    readonly property string platformName: Qt.platform.os
    readonly property bool isMac: platformName === "osx" || platformName === "macos"
    readonly property bool isWindows: platformName === "windows"
    readonly property bool isLinux: platformName === "linux" || platformName === "unix"
}
