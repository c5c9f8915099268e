import QtQuick 2.12
import QtQuick.Controls 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

import "settings.js" as SettingsUtil

// Publisher and short names, the URL scheme and the schemes the app may open.
SettingsTab {
    id: tab

    property alias publisherName: publisherField.text
    property alias shortcutName: shortcutField.text
    property alias urlScheme: urlSchemeField.text
    property alias launchUrlSchemes: launchField.text
    readonly property string trimmedUrlScheme: urlScheme.trim()
    readonly property bool urlSchemeAccepted: trimmedUrlScheme === "" || SettingsUtil.isValidUrlScheme(trimmedUrlScheme)

    name: "advanced"
    title: qsTr("Advanced Settings")

    function sf(value) {
        return value * Corvala.displayScaleFactor
    }

    onUpdate: {
        if (!appInfo || !appInfo.isValid)
            return
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        publisherName = typeof deployment.publisherName === "string" ? deployment.publisherName : ""
        shortcutName = typeof deployment.shortcutName === "string" ? deployment.shortcutName : ""
        var scheme = appInfo.value("urlScheme", "")
        urlScheme = typeof scheme === "string" ? scheme : ""
        launchUrlSchemes = SettingsUtil.joinList(appInfo.value("launchUrlSchemes", []), ",")
    }

    onApply: {
        if (!appInfo || !appInfo.isValid)
            return
        // Stored even when it fails the pattern; the build tool quotes it where it reaches scripts.
        appInfo.setValue("urlScheme", trimmedUrlScheme)
        appInfo.setValue("launchUrlSchemes", SettingsUtil.splitList(launchUrlSchemes))
        var deployment = SettingsUtil.copyObject(appInfo.value("deployment", {}))
        deployment.publisherName = publisherName
        deployment.shortcutName = shortcutName
        appInfo.setValue("deployment", deployment)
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

            Label { text: tab.title; font.pointSize: PalloraTheme.mediumFontSizePoint }

            Label { text: qsTr("Publisher Display Name") }
            ThemeTextField {
                id: publisherField

                objectName: "publisherField"
                width: Math.min(parent.width, tab.sf(400))
            }

            Label { text: qsTr("Short Name") }
            Label {
                width: parent.width
                wrapMode: Text.WordWrap
                color: PalloraTheme.secondaryForeground
                text: qsTr("The name shown under the app's icon on the iOS and Android home screens. When it is blank, the app's title is used.")
            }
            ThemeTextField {
                id: shortcutField

                objectName: "shortcutField"
                width: Math.min(parent.width, tab.sf(400))
                maximumLength: 50
            }

            Label { text: qsTr("URL Scheme") }
            ThemeTextField {
                id: urlSchemeField

                objectName: "urlSchemeField"
                width: Math.min(parent.width, tab.sf(400))
                placeholderText: qsTr("URL Scheme")
                color: tab.urlSchemeAccepted ? PalloraTheme.primaryForeground : "red"
            }
            Label {
                objectName: "urlSchemeError"
                visible: !tab.urlSchemeAccepted
                text: qsTr("The URL scheme is not valid.")
                color: "red"
                font.bold: true
            }

            Label { text: qsTr("Launch URL Schemes") }
            ThemeTextField {
                id: launchField

                objectName: "launchUrlSchemesField"
                width: Math.min(parent.width, tab.sf(400))
                placeholderText: "launch-url1, launch-url2"
            }
        }
    }
}
