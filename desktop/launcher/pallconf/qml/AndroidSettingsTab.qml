import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil
import "signing.js" as Signing

// Android: the package name in "deployment" and the signing options in "appinfo.user".
SettingsTab {
    id: tab

    property alias packageName: packageField.text
    property alias signApk: signBox.checked
    property alias keyStorePath: keyStoreField.text
    property alias keyAlias: aliasField.text
    property alias keyStoreValid: keyStoreField.valid
    // Set by any change of the box since the program started, a load of a stored true included;
    // only then is "signApk" written.
    property bool signApkChanged: false
    readonly property string defaultIdentifier: SettingsUtil.defaultAppId(appInfo ? appInfo.itemId : "")

    name: "android"
    title: "Android"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        if (deployment.android && deployment.android.packageName !== undefined && deployment.android.packageName !== null)
            packageName = String(deployment.android.packageName)
        var user = appFolder.settingsFile("appinfo.user")
        signApk = Signing.read(user, "Android/signApk")
        keyStorePath = Signing.read(user, "Android/keyStorePath")
        keyAlias = Signing.read(user, "Android/keyAlias")
    }

    onApply: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        var android = SettingsUtil.copyObject(deployment.android)
        android.packageName = packageName
        deployment.android = android
        appInfo.setValue("deployment", deployment)
        var user = appFolder.settingsFile("appinfo.user")
        if (signApkChanged)
            Signing.write(user, "Android/signApk", signApk)
        Signing.write(user, "Android/keyStorePath", keyStorePath)
        Signing.write(user, "Android/keyAlias", keyAlias)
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
                text: qsTr("Learn more about <a href=\"%1\">signing Android apps</a>.").arg("https://doc.pallora.qelvo.com/signing-android.html")
                textFormat: Text.StyledText
                linkColor: PalloraTheme.hyperlinkColor
                onLinkActivated: Qt.openUrlExternally(link)
            }

            Label { text: qsTr("Package Name") }
            ThemeTextField {
                id: packageField

                objectName: "packageNameField"
                width: Math.min(parent.width, tab.sf(400))
                placeholderText: text === "" ? tab.defaultIdentifier : ""
                validator: RegExpValidator { regExp: /[A-Za-z][A-Za-z0-9_$]*(\.[A-Za-z][A-Za-z0-9_$]*){1,3}/ }
            }

            ThemeCheckBox {
                id: signBox

                objectName: "signApkBox"
                text: qsTr("Sign Package")
                onCheckedChanged: tab.signApkChanged = true
            }

            Column {
                visible: signBox.checked
                spacing: tab.sf(6)

                PathField {
                    id: keyStoreField

                    objectName: "keyStoreField"
                    label: qsTr("KeyStore File")
                    dialogTitle: qsTr("Select KeyStore File")
                    nameFilters: [qsTr("KeyStore File (*.keystore)")]
                    fileExtensions: [".keystore"]
                }

                Label { text: qsTr("Key Alias") }
                ThemeTextField {
                    id: aliasField

                    objectName: "keyAliasField"
                    width: tab.sf(400)
                }
            }
        }
    }
}
