import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil
import "signing.js" as Signing

// Universal Windows Platform: package name and product id in "deployment.uwp", publisher id and
// signing options in "appinfo.user".
SettingsTab {
    id: tab

    property alias packageName: packageField.text
    property alias productId: productField.text
    property alias publisherId: publisherField.text
    property alias signPackage: signBox.checked
    property alias certificate: certificateField.text
    // As on the Android page: "signPackage" is written only after a change of the box.
    property bool signPackageChanged: false
    // Made once, so the placeholder of an app without an item id stays put.
    readonly property string newUuid: Corvala.createUuidString(1)
    readonly property string packageDefault: SettingsUtil.uwpPackageDefault(appInfo ? appInfo.itemId : "", newUuid)

    name: "uwp"
    title: "Universal Windows Platform"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function generate() {
        productId = Corvala.createUuidString(1)
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        if (deployment.uwp && typeof deployment.uwp === "object") {
            packageName = deployment.uwp.packageName ? String(deployment.uwp.packageName) : ""
            productId = deployment.uwp.productID ? String(deployment.uwp.productID) : ""
        }
        var user = appFolder.settingsFile("appinfo.user")
        signPackage = Signing.read(user, "UWP/signPackage")
        certificate = Signing.read(user, "UWP/certPath")
        publisherId = Signing.read(user, "UWP/publisherId")
    }

    onApply: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        var uwp = SettingsUtil.copyObject(deployment.uwp)
        uwp.packageName = packageName
        uwp.productID = productId
        deployment.uwp = uwp
        appInfo.setValue("deployment", deployment)
        var user = appFolder.settingsFile("appinfo.user")
        if (signPackageChanged)
            Signing.write(user, "UWP/signPackage", signPackage)
        Signing.write(user, "UWP/certPath", certificate)
        Signing.write(user, "UWP/publisherId", publisherId)
        user.synchronize()
    }

    Column {
        width: parent.width
        spacing: tab.sf(6)

        Label { text: qsTr("Deployment"); font.pointSize: PalloraTheme.mediumFontSizePoint }

        Label { text: qsTr("Package Name") }
        ThemeTextField {
            id: packageField

            objectName: "packageNameField"
            width: Math.min(parent.width, tab.sf(400))
            placeholderText: text === "" ? tab.packageDefault : ""
        }

        Label { text: qsTr("Product ID") }
        Row {
            spacing: tab.sf(6)

            ThemeTextField {
                id: productField

                objectName: "productIdField"
                width: tab.sf(400)
                placeholderText: qsTr("Required")
                validator: RegExpValidator {
                    regExp: /[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}/
                }
            }

            MaterialButton {
                objectName: "generateButton"
                buttonType: PalloraTheme.outlineButton
                buttonText: qsTr("Generate")
                onClicked: tab.generate()
            }
        }

        Label { text: qsTr("Publisher ID") }
        ThemeTextField {
            id: publisherField

            objectName: "publisherIdField"
            width: Math.min(parent.width, tab.sf(400))
            placeholderText: qsTr("Required")
        }

        ThemeCheckBox {
            id: signBox

            objectName: "signPackageBox"
            text: qsTr("Sign Package")
            onCheckedChanged: tab.signPackageChanged = true
        }

        PathField {
            id: certificateField

            objectName: "uwpCertificateField"
            visible: signBox.checked
            label: qsTr("Certificate (.p12/.pfx) File")
            dialogTitle: qsTr("Select PKCS#12 Certificate")
            nameFilters: [qsTr("PKCS#12 Certificate (*.p12 *.pfx)")]
            fileExtensions: [".p12", ".pfx"]
        }
    }
}
