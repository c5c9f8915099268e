import QtQuick 2.12
import Terrik.Corvala 1.0

import "devices.js" as Devices

// The Android SDK the virtual devices use: Qt Creator's SDK location when it names one, else
// ANDROID_HOME, else the platform's usual folder.
QtObject {
    id: sdk

    readonly property string homePath: Corvala.environment.value("HOME", "")
    readonly property bool isWindows: Qt.platform.os === "windows"
    readonly property string qtProjectFolder: isWindows
        ? Corvala.environment.value("APPDATA", "") + "/QtProject"
        : homePath + "/.config/QtProject"
    readonly property string qtCreatorPath: qtCreatorLocation()
    readonly property bool fromQtCreator: qtCreatorPath !== ""
    readonly property bool qtSDKPathValid: fromQtCreator && Corvala.fileFolder(qtCreatorPath).exists
    property string path: fromQtCreator ? qtCreatorPath : defaultLocation()
    readonly property var folder: Corvala.fileFolder(path)
    readonly property bool installed: path !== "" && folder.exists && folder.folder("platform-tools").exists
                                      && folder.folder("tools").exists
    // The AVD configurations ("avd/<name>.ini") live in the user's ".android" folder.
    property string configFolder: homePath + "/.android"

    function qtCreatorLocation() {
        var qtProject = Corvala.fileFolder(qtProjectFolder)
        if (!qtProject.fileExists("QtCreator.ini"))
            return ""
        return String(qtProject.settingsFile("QtCreator.ini").value("AndroidConfigurations/SDKLocation", "") || "")
    }

    function defaultLocation() {
        var home = Corvala.environment.value("ANDROID_HOME", "")
        if (home !== "")
            return home
        if (isWindows) {
            var appData = Corvala.fileFolder(Corvala.environment.value("APPDATA", ""))
            var local = appData.path + "/../Local/Android/sdk"
            if (Corvala.fileFolder(local).exists)
                return local
            var programs = Corvala.environment.value("ProgramFiles(x86)", "") || Corvala.environment.value("ProgramFiles", "")
            var installed = programs + "/Android/android-sdk"
            return programs !== "" && Corvala.fileFolder(installed).exists ? installed : ""
        }
        if (Qt.platform.os === "osx")
            return homePath + "/Library/Android/sdk"
        return homePath + "/Android/Sdk"
    }

    function readConfigIni(relPath) {
        var text = Corvala.fileFolder(configFolder).readTextFile(relPath)
        return Devices.parseIni(text)
    }

    function parseIni(text) {
        return Devices.parseIni(text)
    }
}
