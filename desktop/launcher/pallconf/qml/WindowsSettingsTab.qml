import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil
import "signing.js" as Signing

// Windows: the signing options of "appinfo.user" and the rendering engine in "display.windows".
SettingsTab {
    id: tab

    readonly property var engines: [
        { text: qsTr("Default"), value: "default" },
        { text: qsTr("Angle"), value: "angle" },
        { text: qsTr("OpenGL"), value: "opengl" }
    ]
    property alias signApp: signBox.checked
    property alias certificate: certificateField.text
    property alias engineIndex: engineBox.currentIndex
    readonly property string renderingEngine: engines[Math.max(0, engineBox.currentIndex)].value

    name: "windows"
    title: "Windows"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function engineIndexOf(value) {
        for (var i = 0; i < engines.length; ++i) {
            if (engines[i].value === value)
                return i
        }
        return 0
    }

    function load() {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var user = appFolder.settingsFile("appinfo.user")
        signApp = Signing.read(user, "Windows/signApp")
        certificate = Signing.read(user, "Windows/certificate")
        var display = SettingsUtil.copyObject(appInfo.value("display", {}))
        var windows = SettingsUtil.copyObject(display.windows)
        engineBox.currentIndex = engineIndexOf(windows.renderingEngine || "default")
    }

    onUpdate: load()

    onApply: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var user = appFolder.settingsFile("appinfo.user")
        Signing.write(user, "Windows/signApp", signApp)
        Signing.write(user, "Windows/certificate", certificate)
        user.synchronize()
        var display = SettingsUtil.copyObject(appInfo.value("display", {}))
        var windows = SettingsUtil.copyObject(display.windows)
        windows.renderingEngine = renderingEngine
        display.windows = windows
        appInfo.setValue("display", display)
    }

    Connections {
        target: tab.appInfo
        function onPathChanged() { tab.load() }
    }

    Column {
        width: parent.width
        spacing: tab.sf(6)

        Label { text: qsTr("Deployment"); font.pointSize: PalloraTheme.mediumFontSizePoint }

        ThemeCheckBox {
            id: signBox

            objectName: "signAppBox"
            text: qsTr("Sign Application")
        }

        PathField {
            id: certificateField

            objectName: "windowsCertificateField"
            visible: signBox.checked
            label: qsTr("Certificate (.p12/.pfx) File")
            dialogTitle: qsTr("Select PKCS#12 Certificate")
            nameFilters: [qsTr("PKCS#12 Certificate (*.p12 *.pfx)")]
            fileExtensions: [".p12", ".pfx"]
        }

        Label {
            text: qsTr("Platform Specific Settings and Capabilities")
            font.pointSize: PalloraTheme.mediumFontSizePoint
        }
        Label { text: qsTr("Graphics Rendering Engine") }
        ThemeComboBox {
            id: engineBox

            objectName: "renderingEngineBox"
            width: tab.sf(250)
            model: tab.engines
            textRole: "text"
        }
    }
}
