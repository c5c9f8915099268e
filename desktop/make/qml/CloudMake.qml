import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Terrik.Corvala 1.0

// Cloud Make's configuration: the targets as check boxes kept per app in "appinfo.user", their
// signing passwords (in memory only), the e-mail notifications and "Analyze Build".
Item {
    id: view

    property var appFolder
    property var appInfo
    property var portal
    property bool deviceInfoAvailable: false
    property bool deviceDesktop: true
    property bool deviceMobile: true
    property bool appUsesRuntime: false
    property bool enableUWP: false
    property string statusBaseUrl: ""
    property string defaultBaseUrl: ""
    property bool requestBusy: false
    property bool certificateDialogOpen: false
    readonly property bool showIOSSim: Corvala.settings.boolValue("CloudMake/targetiOSSim", false)
    readonly property bool uwpAllowed: !appUsesRuntime || enableUWP

    property var userSettings: null
    property string notifications: "normal"
    property var checks: ({})
    property int buildsRunning: 0

    // Signing as "appinfo.user" tells, and the passwords entered here.
    property bool androidSign: false
    property bool windowsSign: false
    property bool uwpSign: false
    property bool iosSign: false
    property bool macSign: false
    property string androidStorePassword: ""
    property string androidKeyPassword: ""
    property string windowsPassword: ""
    property string uwpPassword: ""
    property string iosPassword: ""
    property string macPassword: ""

    // Label, platform name, per-app key, group, needs mobile (else desktop), signing kind, beta.
    readonly property var targetRows: [
        { label: qsTr("ARMv7"), platform: "android", key: "CloudMake/targetAndroid", group: "Android", mobile: true, signing: "android" },
        { label: qsTr("x86"), platform: "androidx86", key: "CloudMake/targetAndroidx86", group: "Android", mobile: true, signing: "android" },
        { label: qsTr("iOS"), platform: "ios", key: "CloudMake/targetiOS", group: "Apple", mobile: true, signing: "ios" },
        { label: qsTr("iOS Simulator"), platform: "iossim", key: "CloudMake/targetiOSSim", group: "Apple", mobile: true, signing: "" },
        { label: qsTr("macOS"), platform: "macos", key: "CloudMake/targetMacOS", group: "Apple", mobile: false, signing: "macos" },
        { label: qsTr("32 bit"), platform: "win32", key: "CloudMake/targetWin32", group: "Windows", mobile: false, signing: "windows" },
        { label: qsTr("64 bit"), platform: "win64", key: "CloudMake/targetWin64", group: "Windows", mobile: false, signing: "windows" },
        { label: qsTr("Universal 32 bit"), platform: "uwp32", key: "CloudMake/targetUWP32", group: "Windows", mobile: false, signing: "uwp", beta: true },
        { label: qsTr("Universal 64 bit"), platform: "uwp64", key: "CloudMake/targetUWP64", group: "Windows", mobile: false, signing: "uwp", beta: true },
        { label: qsTr("Universal ARM"), platform: "uwparm", key: "CloudMake/targetUWPARM", group: "Windows", mobile: true, signing: "uwp", beta: true },
        { label: qsTr("Ubuntu (64 bit)"), platform: "linux64", key: "CloudMake/targetLinux64", group: "Linux", mobile: false, signing: "" }
    ]

    signal goBack()
    signal analyseAndBuild(var values)
    signal serviceUrlStored()

    function rowsOf(group) {
        return targetRows.filter(function (row) { return row.group === group; });
    }

    function rowEnabled(row) {
        var device = row.mobile ? deviceMobile : deviceDesktop;
        if (row.signing === "uwp")
            return device && uwpAllowed;
        return device;
    }

    function rowShown(row) {
        return row.platform !== "iossim" || showIOSSim;
    }

    function isChecked(platform) {
        return checks[platform] === true;
    }

    function setChecked(row, checked) {
        var next = {};
        for (var key in checks)
            next[key] = checks[key];
        next[row.platform] = checked;
        checks = next;
        if (userSettings)
            userSettings.setValue(row.key, checked);
    }

    function anyChecked(platforms) {
        for (var i = 0; i < platforms.length; ++i) {
            if (isChecked(platforms[i]))
                return true;
        }
        return false;
    }

    function signingOn(kind) {
        switch (kind) {
        case "android": return androidSign;
        case "windows": return windowsSign;
        case "uwp": return uwpSign;
        case "ios": return iosSign;
        case "macos": return macSign;
        }
        return false;
    }

    function passwordsMissing(kind) {
        switch (kind) {
        case "android": return !androidStorePassword.length || !androidKeyPassword.length;
        case "windows": return !windowsPassword.length;
        case "uwp": return !uwpPassword.length;
        case "ios": return !iosPassword.length;
        case "macos": return !macPassword.length;
        }
        return false;
    }

    readonly property bool valid: {
        var shownChecked = false;
        for (var i = 0; i < targetRows.length; ++i) {
            if (rowShown(targetRows[i]) && isChecked(targetRows[i].platform))
                shownChecked = true;
        }
        var ok = function (platforms, kind) {
            return !anyChecked(platforms) || !signingOn(kind) || !passwordsMissing(kind);
        };
        return shownChecked && ok([ "android", "androidx86" ], "android") && ok([ "ios" ], "ios")
               && ok([ "macos" ], "macos") && ok([ "win32", "win64" ], "windows")
               && ok([ "uwp32", "uwp64", "uwparm" ], "uwp");
    }
    readonly property bool canAnalyse: valid && !requestBusy && !certificateDialogOpen && !(portal && portal.busy)

    function readUserSettings() {
        userSettings = appFolder && appFolder.path ? appFolder.settingsFile("appinfo.user") : null;
        if (!userSettings)
            return;
        var stored = userSettings.value("CloudMake/notifications", "");
        notifications = stored === "none" || stored === "normal" || stored === "" || stored === undefined
                        || stored === null ? String(stored || "normal") : "verbose";
        if (stored && String(stored) !== notifications)
            userSettings.setValue("CloudMake/notifications", notifications);
        androidSign = userSettings.boolValue("Android/signApk", false);
        windowsSign = userSettings.boolValue("Windows/signApp", false)
                      && String(userSettings.value("Windows/certificate", "") || "").length > 0;
        uwpSign = userSettings.boolValue("UWP/signPackage", false);
        iosSign = String(userSettings.value("IOS/provisioningProfile", "") || "").length > 0
                  && String(userSettings.value("IOS/certificate", "") || "").length > 0;
        macSign = userSettings.boolValue("MacOS/signApp", false);
    }

    // Each box from its key, unchecked where the app's device types leave the target out.
    function readTargets() {
        if (!userSettings)
            return;
        var next = {};
        for (var i = 0; i < targetRows.length; ++i) {
            var row = targetRows[i];
            var device = row.mobile ? deviceMobile : deviceDesktop;
            next[row.platform] = device && userSettings.boolValue(row.key, false);
        }
        checks = next;
    }

    function setNotifications(value) {
        notifications = value;
        if (userSettings)
            userSettings.setValue("CloudMake/notifications", value);
    }

    function collect() {
        var platforms = [];
        for (var i = 0; i < targetRows.length; ++i) {
            if (rowShown(targetRows[i]) && isChecked(targetRows[i].platform))
                platforms.push(targetRows[i].platform);
        }
        var value = function (key) { return userSettings ? String(userSettings.value(key, "") || "") : ""; };
        var targetFlags = {
            android: anyChecked([ "android", "androidx86" ]),
            ios: anyChecked([ "ios", "iossim" ]),
            macos: isChecked("macos"),
            windows: anyChecked([ "win32", "win64" ]),
            uwp: anyChecked([ "uwp32", "uwp64", "uwparm" ]),
            linux: isChecked("linux64")
        };
        return {
            platforms: platforms,
            targets: targetFlags,
            notifications: notifications,
            signing: {
                androidSign: androidSign,
                androidKeyStore: value("Android/keyStorePath"),
                androidKeyAlias: value("Android/keyAlias"),
                androidStorePassword: androidStorePassword,
                androidKeyPassword: androidKeyPassword,
                iosProvisioningProfile: value("IOS/provisioningProfile"),
                iosCertificate: value("IOS/certificate"),
                iosDistributionMethod: value("IOS/distributionMethod"),
                iosPassword: iosPassword,
                macSign: macSign,
                macCertificate: value("MacOS/certificate"),
                macPassword: macPassword,
                windowsSign: windowsSign,
                windowsCertificate: value("Windows/certificate"),
                windowsPassword: windowsPassword,
                uwpSign: uwpSign,
                uwpCertPath: value("UWP/certPath"),
                uwpPassword: uwpPassword,
                uwpPublisherId: value("UWP/publisherId"),
                uwpPublisherName: value("UWP/publisherName")
            }
        };
    }

    function analyse() {
        if (canAnalyse)
            analyseAndBuild(collect());
    }

    function openSigning(kind, anchorItem) {
        var labels = {
            android: [ qsTr("Android KeyStore Password"), qsTr("Android Key Password") ],
            windows: [ qsTr("Windows Certificate Password") ],
            uwp: [ qsTr("Windows Universal Platform Certificate Password") ],
            ios: [ qsTr("iOS Certificate Password") ],
            macos: [ qsTr("MacOS Certificate Password") ]
        };
        var values = {
            android: [ androidStorePassword, androidKeyPassword ],
            windows: [ windowsPassword ],
            uwp: [ uwpPassword ],
            ios: [ iosPassword ],
            macos: [ macPassword ]
        };
        signingPopup.kind = kind;
        signingPopup.labels = labels[kind];
        signingPopup.passwords = values[kind];
        signingPopup.parent = anchorItem;
        signingPopup.y = anchorItem.height;
        signingPopup.open();
    }

    function setPassword(kind, index, text) {
        switch (kind) {
        case "android":
            if (index === 0)
                androidStorePassword = text;
            else
                androidKeyPassword = text;
            break;
        case "windows": windowsPassword = text; break;
        case "uwp": uwpPassword = text; break;
        case "ios": iosPassword = text; break;
        case "macos": macPassword = text; break;
        }
    }

    Component.onCompleted: {
        readUserSettings();
        if (deviceInfoAvailable)
            readTargets();
    }
    onAppFolderChanged: readUserSettings()
    onDeviceInfoAvailableChanged: {
        if (deviceInfoAvailable)
            readTargets();
    }
    onDeviceDesktopChanged: {
        if (deviceInfoAvailable)
            readTargets();
    }
    onDeviceMobileChanged: {
        if (deviceInfoAvailable)
            readTargets();
    }

    SigningPopup {
        id: signingPopup

        property string kind: ""

        objectName: "cloudSigningPopup"
        onPasswordEdited: view.setPassword(kind, index, text)
    }

    CloudMakeSettingsDialog {
        id: settingsDialog

        defaultBaseUrl: view.defaultBaseUrl
        onServiceUrlStored: view.serviceUrlStored()
    }

    property alias settingsDialog: settingsDialog

    CloudMakeApiLiaison {
        id: liaison

        portal: view.portal
        baseUrl: view.statusBaseUrl
        autoRequery: true
        autoRequeryInterval: 8000
        onBuildsInProgress: view.buildsRunning = builds.length
        onNoBuildsInProgress: view.buildsRunning = 0
    }

    function refreshBuilds() {
        if (appInfo && appInfo.itemId && statusBaseUrl.length)
            liaison.getBuildStatusByItemId(appInfo.itemId);
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true

            Button {
                text: qsTr("Go Back")
                onClicked: view.goBack()
            }

            Label {
                Layout.fillWidth: true
                text: qsTr("Cloud Make configuration")
                font.pixelSize: 20
            }

            ToolButton {
                objectName: "cloudSettingsButton"
                text: "\u2699"
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Cloud Make Settings")
                onClicked: settingsDialog.open()
            }
        }

        Rectangle {
            objectName: "buildsBand"
            Layout.fillWidth: true
            visible: view.buildsRunning > 0
            color: "purple"
            implicitHeight: bandRow.implicitHeight + 8

            RowLayout {
                id: bandRow

                anchors.fill: parent
                anchors.margins: 4

                Label {
                    Layout.fillWidth: true
                    color: "white"
                    text: qsTr("%1 builds in progress for %2").arg(view.buildsRunning)
                          .arg(view.appInfo ? view.appInfo.title : "")
                }

                ToolButton {
                    text: "\u21BB"
                    onClicked: view.refreshBuilds()
                }
            }
        }

        Label {
            text: qsTr("Select target platform(s)")
        }

        GridLayout {
            columns: 4
            columnSpacing: 24

            Repeater {
                model: [ "Android", "Apple", "Windows", "Linux" ]

                delegate: ColumnLayout {
                    Layout.alignment: Qt.AlignTop

                    property string group: modelData

                    Label {
                        text: group
                        font.bold: true
                    }

                    Repeater {
                        model: view.rowsOf(group)

                        delegate: PlatformSelectorCheckBox {
                            id: cloudSelector

                            objectName: "cloud_" + modelData.platform
                            text: modelData.label
                            platformName: modelData.platform
                            settingsKey: modelData.key
                            beta: modelData.beta === true
                            visible: view.rowShown(modelData)
                            boxEnabled: view.rowEnabled(modelData)
                            checked: view.isChecked(modelData.platform)
                            signingOn: modelData.signing.length > 0 && view.signingOn(modelData.signing)
                            passwordsMissing: view.passwordsMissing(modelData.signing)
                            onToggled: view.setChecked(modelData, checked)
                            onKeyClicked: view.openSigning(modelData.signing, cloudSelector)
                        }
                    }
                }
            }
        }

        Label {
            text: qsTr("Email Notifications")
        }

        RowLayout {
            objectName: "notificationButtons"

            Repeater {
                model: [ { label: qsTr("None"), value: "none" }, { label: qsTr("Normal"), value: "normal" },
                         { label: qsTr("Verbose"), value: "verbose" } ]

                delegate: RadioButton {
                    objectName: "notify_" + modelData.value
                    text: modelData.label
                    checked: view.notifications === modelData.value
                    onToggled: view.setNotifications(modelData.value)
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        Button {
            objectName: "analyzeButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Analyze Build")
            enabled: view.canAnalyse
            onClicked: view.analyse()
        }
    }
}
