import QtQuick 2.12
import Terrik.Corvala 1.0

import "devices.js" as Devices

// The Android SDK the virtual devices use: the path given, else ANDROID_HOME.
QtObject {
    property string path: Corvala.environment.value("ANDROID_HOME", "")
    readonly property var folder: Corvala.fileFolder(path)
    readonly property bool installed: path !== "" && folder.exists
    // The AVD configurations ("avd/<name>.ini") live in the user's ".android" folder.
    property string configFolder: Corvala.environment.value("ANDROID_SDK_HOME", Corvala.environment.value("HOME", "")) + "/.android"

    function readConfigIni(relPath) {
        var text = Corvala.fileFolder(configFolder).readTextFile(relPath)
        return Devices.parseIni(text)
    }

    function parseIni(text) {
        return Devices.parseIni(text)
    }
}
