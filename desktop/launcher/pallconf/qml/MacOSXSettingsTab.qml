import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil
import "signing.js" as Signing

// macOS: the bundle id and the signing options of "appinfo.user".
SettingsTab {
    id: tab

    readonly property bool onMacOS: Qt.platform.os === "osx"
    property alias bundleId: bundleField.text
    property alias signApp: signBox.checked
    property alias certificate: certificateField.text
    property alias codeSignIdentity: identityField.text
    readonly property string defaultIdentifier: SettingsUtil.defaultAppId(appInfo ? appInfo.itemId : "")

    name: "macos"
    title: "macOS"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        if (deployment.macos && deployment.macos.bundleId !== undefined && deployment.macos.bundleId !== null)
            bundleId = String(deployment.macos.bundleId)
        var user = appFolder.settingsFile("appinfo.user")
        signApp = Signing.read(user, "MacOS/signApp")
        certificate = Signing.read(user, "MacOS/certificate")
        codeSignIdentity = Signing.read(user, "MacOS/codeSignIdentity")
    }

    onApply: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        var macos = SettingsUtil.copyObject(deployment.macos)
        macos.bundleId = bundleId
        deployment.macos = macos
        appInfo.setValue("deployment", deployment)
        var user = appFolder.settingsFile("appinfo.user")
        Signing.write(user, "MacOS/signApp", signApp)
        Signing.write(user, "MacOS/certificate", certificate)
        Signing.write(user, "MacOS/codeSignIdentity", codeSignIdentity)
        user.synchronize()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: parent.width
            spacing: tab.sf(6)

            Label { text: qsTr("Deployment"); font.pointSize: PalloraTheme.mediumFontSizePoint }
            Label {
                text: qsTr("Learn more about <a href=\"%1\">signing macOS apps</a>.").arg("https://doc.pallora.qelvo.com/signing-macos.html")
                textFormat: Text.StyledText
                linkColor: PalloraTheme.hyperlinkColor
                onLinkActivated: Qt.openUrlExternally(link)
            }

            Label { text: qsTr("Bundle Id") }
            ThemeTextField {
                id: bundleField

                objectName: "bundleIdField"
                width: Math.min(parent.width, tab.sf(400))
                placeholderText: text === "" ? tab.defaultIdentifier : ""
            }

            ThemeCheckBox {
                id: signBox

                objectName: "signAppBox"
                text: qsTr("Sign Application")
            }

            Column {
                visible: signBox.checked
                spacing: tab.sf(6)

                Label { text: qsTr("Cloud Make"); font.pointSize: PalloraTheme.mediumFontSizePoint }
                PathField {
                    id: certificateField

                    objectName: "macCertificateField"
                    label: qsTr("Certificate (.p12) File")
                    dialogTitle: qsTr("Select PKCS#12 Certificate")
                    nameFilters: [qsTr("PKCS#12 Certificate (*.p12)")]
                    fileExtensions: [".p12"]
                }

                Column {
                    visible: tab.onMacOS
                    spacing: tab.sf(6)

                    Label { text: qsTr("Local Make"); font.pointSize: PalloraTheme.mediumFontSizePoint }
                    Label { text: qsTr("Code Signing Identity") }
                    ThemeTextField { id: identityField; width: tab.sf(400) }
                }
            }
        }
    }
}
