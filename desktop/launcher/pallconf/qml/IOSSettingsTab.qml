import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil
import "signing.js" as Signing

// iOS: the bundle id, the accessory capabilities and the signing options of "appinfo.user".
SettingsTab {
    id: tab

    readonly property var distributionMethods: [
        { text: qsTr("Development"), value: "development", description: qsTr("Distribute to members of your team.") },
        { text: qsTr("App Store"), value: "app-store", description: qsTr("Distribute through the App Store.") },
        { text: qsTr("Enterprise"), value: "enterprise", description: qsTr("Distribute to your organization") },
        { text: qsTr("Ad Hoc"), value: "ad-hoc", description: qsTr("Install on designated devices.") }
    ]
    readonly property bool onMacOS: Qt.platform.os === "osx"
    property alias bundleId: bundleField.text
    property alias provisioningProfile: profileField.text
    property alias certificate: certificateField.text
    property alias certificateValid: certificateField.valid
    property alias distributionIndex: methodBox.currentIndex
    readonly property string distributionMethod: distributionMethods[Math.max(0, methodBox.currentIndex)].value
    readonly property string distributionText: distributionMethods[Math.max(0, methodBox.currentIndex)].text
    readonly property string distributionDescription: distributionMethods[Math.max(0, methodBox.currentIndex)].description
    property alias codeSignIdentity: identityField.text
    property alias teamId: teamField.text
    property alias protocolStrings: protocolField.text
    property alias backgroundExternalAccessory: accessorySwitch.checked
    readonly property string defaultIdentifier: SettingsUtil.defaultAppId(appInfo ? appInfo.itemId : "")

    name: "ios"
    title: "iOS"

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    function methodIndex(value) {
        for (var i = 0; i < distributionMethods.length; ++i) {
            if (distributionMethods[i].value === value)
                return i
        }
        return 0
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        if (deployment.ios && deployment.ios.bundleId !== undefined && deployment.ios.bundleId !== null)
            bundleId = String(deployment.ios.bundleId)
        var capabilities = SettingsUtil.copyObject(appInfo.value("capabilities", {}))
        if (capabilities.ios && typeof capabilities.ios === "object") {
            var strings = capabilities.ios.externalAccessoryProtocolStrings
            if (Array.isArray(strings) && strings.length > 0)
                protocolStrings = strings.join(",")
            backgroundExternalAccessory = capabilities.ios.backgroundExternalAccessory === true
        }
        var user = appFolder.settingsFile("appinfo.user")
        provisioningProfile = Signing.read(user, "IOS/provisioningProfile")
        certificate = Signing.read(user, "IOS/certificate")
        methodBox.currentIndex = methodIndex(Signing.read(user, "IOS/distributionMethod"))
        codeSignIdentity = Signing.read(user, "IOS/codeSignIdentity")
        teamId = Signing.read(user, "IOS/teamId")
    }

    onApply: {
        if (!appInfo || !appInfo.isValid || !appFolder)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        var ios = SettingsUtil.copyObject(deployment.ios)
        ios.bundleId = bundleId
        deployment.ios = ios
        appInfo.setValue("deployment", deployment)
        var capabilities = SettingsUtil.copyObject(appInfo.value("capabilities", {}))
        var iosCapabilities = SettingsUtil.copyObject(capabilities.ios)
        iosCapabilities.externalAccessoryProtocolStrings = SettingsUtil.splitList(protocolStrings)
        iosCapabilities.backgroundExternalAccessory = backgroundExternalAccessory
        capabilities.ios = iosCapabilities
        appInfo.setValue("capabilities", capabilities)
        var user = appFolder.settingsFile("appinfo.user")
        Signing.write(user, "IOS/provisioningProfile", provisioningProfile)
        Signing.write(user, "IOS/certificate", certificate)
        Signing.write(user, "IOS/distributionMethod", distributionMethod)
        Signing.write(user, "IOS/codeSignIdentity", codeSignIdentity)
        Signing.write(user, "IOS/teamId", teamId)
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
                text: qsTr("Learn more about <a href=\"%1\">signing iOS apps</a>.").arg("https://doc.pallora.qelvo.com/signing-ios.html")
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

            PathField {
                id: profileField

                objectName: "provisioningProfileField"
                label: qsTr("Provisioning Profile")
                dialogTitle: qsTr("Select Provisioning Profile")
                nameFilters: [qsTr("Provisioning Profile (*.mobileprovision)")]
                fileExtensions: [".mobileprovision"]
            }

            Label { text: qsTr("Distribution Method") }
            Row {
                spacing: tab.sf(10)

                ThemeComboBox {
                    id: methodBox

                    objectName: "distributionMethodBox"
                    width: tab.sf(200)
                    model: tab.distributionMethods
                    textRole: "text"
                }

                Label {
                    objectName: "distributionDescription"
                    anchors.verticalCenter: parent.verticalCenter
                    text: tab.distributionDescription
                }
            }

            Label { text: qsTr("Cloud Make"); font.pointSize: PalloraTheme.mediumFontSizePoint }
            PathField {
                id: certificateField

                objectName: "iosCertificateField"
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
                Label { text: qsTr("Team ID") }
                ThemeTextField { id: teamField; width: tab.sf(400) }
            }

            Label {
                text: qsTr("Platform Specific Settings and Capabilities")
                font.pointSize: PalloraTheme.mediumFontSizePoint
            }
            Label { text: qsTr("External Accessory Protocol Strings") }
            Label {
                width: parent.width
                wrapMode: Text.WordWrap
                color: PalloraTheme.secondaryForeground
                text: qsTr("Add external accessory protocol strings that are required to communicate with MFi compliant external GNSS receivers. Use a comma separated list.")
            }
            ThemeTextField {
                id: protocolField

                objectName: "protocolStringsField"
                width: Math.min(parent.width, tab.sf(400))
            }
            Label { text: qsTr("Enable Background External Accessories") }
            Label {
                width: parent.width
                wrapMode: Text.WordWrap
                color: PalloraTheme.secondaryForeground
                text: qsTr("Allows the app to communicate with an accessory that delivers data at regular intervals in the background.")
            }
            ThemeSwitch {
                id: accessorySwitch

                objectName: "backgroundAccessorySwitch"
                text: checked ? qsTr("Enabled") : qsTr("Disabled")
            }
        }
    }
}
