import QtQml 2.15
import Terrik.Corvala 1.0

import "MakeRules.js" as Rules

// The one set of values that fills the "@key@" variables of the template and the scripts. App texts
// that land inside code or scripts get escaped twins or are dropped when they are not what they claim.
QtObject {
    id: projectProperties

    property var make
    property var pallbuild
    readonly property PropertySet set: PropertySet {}

    function value(key, defaultValue) {
        return set.value(key, defaultValue);
    }

    function setValue(key, value) {
        var values = {};
        values[key] = value;
        set.json = values;
    }

    function fillVariables(text) {
        return set.fillVariables(text);
    }

    function on(flag) {
        return flag ? "" : "#";
    }

    function text(value) {
        return value === undefined || value === null ? "" : String(value);
    }

    // Launch schemes, protocol strings and bundle ids: only letters, digits, "-" and "." pass.
    function safeIdentifier(value, what) {
        var result = text(value);
        if (result.length && !Rules.isSafeIdentifier(result)) {
            make.logFile("Dropped " + what + ": " + result);
            return "";
        }
        return result;
    }

    // A text inside double quotes of a shell script.
    function shellQuoted(value) {
        return "\"" + text(value).replace(/[\\"$`]/g, "\\$&") + "\"";
    }

    // Android signing: passwords never reach the script's text; it reads them from the environment
    // the runner gives it. False when the signing input is invalid (logged).
    function readAndroidSigning() {
        var sign = false;
        var keyStore = text(make.signing.keystore);
        var alias = text(make.signing.alias);
        if (make.silentBuild) {
            sign = keyStore.length > 0;
        } else if (make.appFolder.fileExists("appinfo.user")) {
            var user = make.appFolder.settingsFile("appinfo.user");
            sign = user.boolValue("Android/signApk", false);
            keyStore = keyStore || text(user.value("Android/keyStorePath", ""));
            alias = alias || text(user.value("Android/keyAlias", ""));
        }
        var v = {};
        v.apkName = "android-build-debug.apk";
        v.androidSignOptions = "";
        var config = pallbuild.androidconfig;
        v.androidndkPath = make.ndkPathOverride || text(config.ndkLocation);
        v.androidsdkPath = text(config.sdkLocation);
        v.jdkPath = text(config.openJDKLocation);
        var valid = true;
        if (sign) {
            if (!pallbuild.fileExists(keyStore)) {
                make.logFile("KeyStore file not found at " + keyStore);
                valid = false;
            } else if (!text(make.signing.storepass).length || !alias.length || !text(make.signing.keypass).length) {
                make.logFile("Invalid Signing Options");
                valid = false;
            } else {
                // Batch scripts read the environment as %NAME%, shell scripts as $NAME.
                var batch = make.hostName === "windows";
                var variable = function (name) { return batch ? "\"%" + name + "%\"" : "\"$" + name + "\""; };
                v.androidSignOptions = " --sign " + shellQuoted(keyStore) + " " + shellQuoted(alias)
                        + " --storepass " + variable("PALLORA_KEYSTORE_PASSWORD")
                        + " --keypass " + variable("PALLORA_KEY_PASSWORD");
                v.apkName = "android-build-release-signed.apk";
            }
        }
        set.json = v;
        return valid;
    }

    // Android manifest and Java switches from the capabilities, the display and the device types.
    function readAndroid(flags) {
        var info = make.appInfo.json;
        var capabilities = info.capabilities || {};
        var android = (info.deployment || {}).android || {};
        var has = function (key, fallback) {
            return capabilities[key] !== undefined ? !!capabilities[key] : fallback;
        };
        var v = {};
        var xml = function (name, on) {
            v[name + "StartTag"] = on ? "" : "<!--";
            v[name + "EndTag"] = on ? "" : "-->";
        };
        var java = function (name, on) {
            v[name + "StartTag"] = on ? "" : "/*";
            v[name + "EndTag"] = on ? "" : "*/";
        };
        var beacon = has("beacon", false);
        var bluetooth = has("bluetooth", false);
        var highAccuracy = has("highAccuracyLocation", false);
        var backgroundLocation = typeof android.backgroundLocation === "boolean" ? android.backgroundLocation
                                                                                 : has("backgroundLocation", false);
        xml("audio", has("audio", false));
        xml("bluetooth", bluetooth || beacon);
        xml("camera", has("camera", false));
        xml("location", has("location", true) || (highAccuracy && bluetooth) || beacon);
        xml("microphone", has("microphone", false));
        xml("network", has("network", true));
        xml("storage", has("storage", false) || !!(flags && flags.usesPlatformPlugin));
        xml("vibration", has("vibration", false));
        java("androidVibration", has("vibration", false));
        v.androidVibrationCommentTag = has("vibration", false) ? "" : "//";
        xml("localNotification", has("localnotification", false));
        java("androidLocalNotification", has("localnotification", false));
        v.androidLocalNotificationCommentTag = has("localnotification", false) ? "" : "//";
        xml("backgroundLocation", backgroundLocation);
        xml("backgroundRunning", backgroundLocation || beacon);
        java("androidBackgroundLocation", backgroundLocation);
        xml("biometricAuthentication", has("biometricAuthentication", false));
        java("androidBiometricAuthentication", has("biometricAuthentication", false));
        xml("bluetoothAdmin", highAccuracy || bluetooth || beacon);
        var interApp = !!(flags && flags.usesInterAppCommunicationPlugin);
        xml("interAppCommunication", interApp);
        java("androidInterAppCommunication", interApp);
        java("androidGooglePlayServicesSecurityProvider", android.enableGooglePlayServiceSecurityProvider === true);
        xml("beacon", beacon);
        java("androidBeacon", beacon);
        v.backupValue = capabilities.backup === undefined
                ? "" : "android:allowBackup=\"" + (capabilities.backup ? "true" : "false") + "\"";

        var display = info.display || {};
        var orientation = function (prefix, device) {
            var d = display[device] || {};
            v[prefix + "Portrait"] = d.portrait === undefined ? "//" : (d.portrait ? "" : "//");
            v[prefix + "Landscape"] = d.landscape === undefined ? "//" : (d.landscape ? "" : "//");
            v[prefix + "HideStatusBar"] = d.showStatusBar === false ? "" : "//";
            v[prefix + "BothOrientations"] = (d.portrait === false) !== (d.landscape === false) ? "false" : "true";
        };
        orientation("androidPhone", "phone");
        orientation("androidTablet", "tablet");

        var types = Array.isArray(info.devicesTypes) ? info.devicesTypes : [];
        var phone = types.indexOf("phone") >= 0;
        var tablet = types.indexOf("tablet") >= 0;
        v.AndroidDeviceStartTag = "";
        v.AndroidDeviceEndTag = "";
        v.AndroidPhoneStartTag = "<!--";
        v.AndroidPhoneEndTag = "-->";
        v.AndroidTabletStartTag = "<!--";
        v.AndroidTabletEndTag = "-->";
        if (phone !== tablet) {
            v.AndroidDeviceStartTag = "<!--";
            v.AndroidDeviceEndTag = "-->";
            v[(phone ? "AndroidPhone" : "AndroidTablet") + "StartTag"] = "";
            v[(phone ? "AndroidPhone" : "AndroidTablet") + "EndTag"] = "";
        }
        set.json = v;
    }

    function setPluginKeys(flags) {
        var v = {};
        v.usesCorvalaPlugin = on(flags.usesCorvalaPlugin);
        v.usesMultimediaPlugin = on(flags.usesMultimediaPlugin);
        v.usesSpeechPlugin = on(flags.usesSpeechPlugin);
        v.usesLocationPlugin = on(flags.usesLocationPlugin);
        v.usesDevicesPlugin = on(flags.usesDevicesPlugin);
        v.usesAuthenticationPlugin = on(flags.usesAuthenticationPlugin);
        v.usesInterAppCommunicationPlugin = on(flags.usesInterAppCommunicationPlugin);
        v.usesLocalNotificationPlugin = on(flags.usesLocalNotificationPlugin);
        v.usesPlatformPlugin = on(flags.usesPlatformPlugin);
        v.usesQtQuick2Controls = on(flags.usesQtQuick2ControlsPlugin);
        v.enableVelmoraRuntimeConfig = on(flags.usesVelmoraRuntimePlugin);
        v.enableVelmoraRuntimeToolKitConfig = on(flags.usesVelmoraRuntimeToolkitPlugin);
        v.usesVelmoraRuntime = flags.usesVelmoraRuntimePlugin ? "true" : "false";
        v.usesWebViewModule = on(flags.usesWebViewPlugin);
        v.usesQtWebView = on(flags.usesQtWebViewPlugin);
        v.usesWidgetsModule = on(flags.usesChartsPlugin || flags.usesAuthenticationPlugin
                                 || flags.usesQtLabsPlatformPlugin || flags.usesPlatformPlugin);
        v.usesCorvalaWebView = flags.usesCorvalaWebViewPlugin ? "true" : "false";
        v.usesCorvalaWebViewModule = on(flags.usesCorvalaWebViewPlugin);
        var bluetooth = flags.usesBluetoothPlugin || flags.usesDevicesPlugin;
        v.usesBluetooth = bluetooth ? "true" : "false";
        v.usesDevicesPluginBool = flags.usesDevicesPlugin ? "true" : "false";
        var capabilities = make.appInfo.json.capabilities || {};
        v.usesBluetoothModule = on(bluetooth || capabilities.bluetooth === true);
        set.json = v;
    }

    // False when a platform reader found invalid signing input.
    function fill() {
        var valid = true;
        var target = make.selectedTarget;
        if (target === "android" || target === "androidarmv8" || target === "androidx86")
            valid = readAndroidSigning();
        fillGeneral();
        readAndroid(make.importFlags());
        readDesktopSigning(make.importFlags());
        readIOS(make.importFlags());
        valid = readWindows() && valid;
        valid = readUWP(make.importFlags()) && valid;
        return valid;
    }

    // Windows rendering engine, device plugins and signing checks. False when signing input is invalid.
    function readWindows() {
        var v = { winOpenGL: "#", winAngle: "#", winDefaultRendering: "" };
        var devices = make.toolsFolder + "/qml/Terrik/Corvala/Devices/";
        v.windows7DevicesPluginExists = pallbuild.fileExists(devices + "CorvalaDevicesPluginWin7.dll") ? "true" : "false";
        v.windows10DevicesPluginExists = pallbuild.fileExists(devices + "CorvalaDevicesPluginWin10.dll") ? "true" : "false";
        var target = make.selectedTarget;
        var windows = target === "win32" || target === "win64";
        if (!windows) {
            set.json = v;
            return true;
        }
        make.logFile("windows7DevicesPluginExists: " + v.windows7DevicesPluginExists);
        make.logFile("windows10DevicesPluginExists: " + v.windows10DevicesPluginExists);
        var display = (make.appInfo.json.display || {}).windows || {};
        var engine = typeof display.renderingEngine === "string" ? display.renderingEngine
                                                                  : text(Corvala.settings.value("LocalMake/windowsRenderingEngine", "default"));
        make.logFile("windows renderingEngine: " + engine);
        if (engine === "default" || engine === "angle" || engine === "opengl") {
            v.winDefaultRendering = engine === "default" ? "" : "#";
            v.winAngle = engine === "angle" ? "" : "#";
            v.winOpenGL = engine === "opengl" ? "" : "#";
        }
        set.json = v;
        var certificate = text(value("windowsCertificateFile", ""));
        var signOn = value("windowsSignApp", "") === "rem ";
        if (signOn)
            make.logFile("Windows Certificate: " + certificate);
        if (!signOn || make.outputType !== "build")
            return true;
        if (!pallbuild.fileExists(certificate)) {
            make.logFile("Windows Certificate not found at " + certificate);
            return false;
        }
        if (!text(make.signing.wincertpass).length) {
            make.logFile("Password is empty");
            return false;
        }
        return true;
    }

    // The Universal package's architecture, colours, capabilities, identity and signing. False when the
    // signing certificate is missing for a build.
    function readUWP(flags) {
        var info = make.appInfo.json;
        var capabilities = info.capabilities || {};
        var uwpCapabilities = capabilities.uwp || {};
        var resources = info.resources || {};
        var deployment = info.deployment || {};
        var target = make.selectedTarget;
        var v = {};
        var usesRuntime = !!(flags && (flags.usesVelmoraRuntimePlugin || flags.usesVelmoraRuntimeToolkitPlugin));
        v.copyVelmoraRuntimePlugin = usesRuntime && target !== "uwparm" ? "true" : "false";
        v.uwpTargetDeviceFamily = target === "uwparm" ? "Windows.Mobile" : "Windows.Desktop";
        v.uwpArchVersion = "0";
        var hashColor = function (color) {
            // A function replacement: "$$" in a replacement text would collapse.
            return Rules.escapeXml(text(color).replace("#", function () { return "$$$${LITERAL_HASH}"; }));
        };
        v.uwpSplashScreenBackground = resources.launchImageBackgroundColor
                ? hashColor(resources.launchImageBackgroundColor) : "$$$${LITERAL_HASH}ffffff";
        v.uwpSetAppIconBackground = resources.appIconBackgroundColor ? "" : "#";
        v.uwpAppIconBackground = resources.appIconBackgroundColor ? hashColor(resources.appIconBackgroundColor) : "";
        var has = function (map, key) { return map[key] === true ? "" : "#"; };
        v.uwpLocation = has(capabilities, "location");
        v.uwpCamera = has(capabilities, "camera");
        v.uwpMicrophone = has(capabilities, "microphone");
        v.uwpNetwork = has(capabilities, "network");
        v.uwpEnterpriseAuthentication = has(capabilities, "enterpriseAuthentication");
        v.uwpBluetooth = has(capabilities, "bluetooth");
        v.uwpPicturesLibrary = has(uwpCapabilities, "picturesLibrary");
        v.uwpVideosLibrary = has(uwpCapabilities, "videosLibrary");
        v.uwpMusicLibrary = has(uwpCapabilities, "musicLibrary");
        v.uwpRemovableStorage = has(uwpCapabilities, "removableStorage");
        v.uwpPhoneCall = has(uwpCapabilities, "phoneCall");
        v.uwpSharedUserCertificates = has(uwpCapabilities, "sharedUserCertificates");
        v.uwpDocumentsLibrary = "#";
        var uwp = deployment.uwp && typeof deployment.uwp === "object" ? deployment.uwp : null;
        var xmlText = function (given, fallback) { return Rules.escapeXml(typeof given === "string" ? given : fallback); };
        v.uwpPackageName = xmlText(uwp && uwp.packageName, "");
        v.uwpProductId = xmlText(uwp && uwp.productID, "");
        v.uwpMinimumVersion = xmlText(uwp && uwp.minimumVersion, "10.0.10042.0");
        v.uwpMaxVersionTested = xmlText(uwp && uwp.maxVersionTested, "10.0.14393.0");
        v.uwpPublisher = xmlText(deployment.publisherName, "");
        if (uwp)
            v.uwpStoreDisplayName = Rules.xmlDisplayName(uwp.displayName || info.title || make.appInfo.title);
        var publisherName = text(make.signing.uwppublishername);
        if (publisherName.length) {
            v.uwpPublisher = Rules.escapeXml(publisherName);
            if (target.indexOf("uwp") === 0)
                make.logFile("Publisher Display Name set to " + publisherName);
        }
        set.json = v;
        if (target.indexOf("uwp") !== 0)
            return true;
        if (text(value("uwpPublisherId", "")).length)
            make.logFile("Publisher ID set to " + text(value("uwpPublisherId", "")));
        var certificate = text(value("uwpCertFile", ""));
        if (make.outputType === "build" && value("signUWPApp", "") === "rem " && !pallbuild.fileExists(certificate)) {
            make.logFile("Certificate not found at " + certificate);
            return false;
        }
        return true;
    }

    // iOS capability switches, usage texts, device types and the bundle id's parts.
    function readIOS(flags) {
        var info = make.appInfo.json;
        var capabilities = info.capabilities || {};
        var ios = (info.deployment || {}).ios || {};
        var has = function (key, fallback) {
            return capabilities[key] !== undefined ? !!capabilities[key] : fallback;
        };
        var v = {};
        var beacon = has("beacon", false);
        var interApp = capabilities.interAppFileSharing !== undefined && !!capabilities.interAppFileSharing;
        var fileSharing = capabilities.fileSharing !== undefined ? !!capabilities.fileSharing : has("storage", false);
        v.iOSFileSharingEnabled = on(fileSharing || interApp);
        v.iOSInterAppFileSharingEnabled = on(interApp);
        var backgroundLocation = has("backgroundLocation", false) || beacon;
        v.iOSBackgroundLocation = on(backgroundLocation);
        v.iOSLocation = on(has("location", true) || beacon);
        var bluetooth = has("bluetooth", false) || beacon;
        v.iOSBluetooth = on(bluetooth);
        v.iOSCamera = on(!!(flags && flags.usesMultimediaPlugin) || has("camera", false));
        v.iOSMicrophone = on(has("microphone", false));
        v.iOSFaceID = on(has("biometricAuthentication", false));
        var protocols = Array.isArray(ios.externalAccessoryProtocolStrings) ? ios.externalAccessoryProtocolStrings : [];
        var protocolText = "";
        for (var i = 0; i < protocols.length; ++i) {
            var entry = safeIdentifier(protocols[i], "protocol string");
            if (entry.length)
                protocolText += "\n\"" + entry + "\"";
        }
        var highAccuracy = has("highAccuracyLocation", false);
        v.iOSHighAccuracyLocation = on(highAccuracy && protocolText.length > 0);
        v.iOSProtocolStrings = highAccuracy ? protocolText : "";
        var modes = [];
        if (has("backgroundLocation", false))
            modes.push("location");
        if (has("bluetooth", false) && has("backgroundBluetoothCentral", false))
            modes.push("bluetooth-central");
        if (typeof ios.backgroundExternalAccessory === "boolean" ? ios.backgroundExternalAccessory : highAccuracy)
            modes.push("external-accessory");
        if (has("backgroundAudio", false))
            modes.push("audio");
        if (beacon && !has("backgroundLocation", false))
            modes.push("location");
        v.iOSBackgroundModeRequired = on(modes.length > 0);
        v.iOSBackgroundModes = modes.map(function (mode) { return "\"" + mode + "\""; }).join("\n");
        var ats = ios.appTransportSecurity || {};
        v.iOSallowArbitraryLoads = "";
        v.iOSallowArbitraryLoadsStr = ats.allowArbitraryLoads === false ? "false" : "true";

        var name = text(value("appiOSDisplayName", "")) || "This App";
        var keys = info.usageDescriptionKeys || {};
        var usage = function (key, sentence) {
            var given = typeof keys[key] === "string" && keys[key].length ? keys[key] : sentence.arg(name);
            return given.replace(/[\\'"$`]/g, "\\$&");
        };
        v.locationUsageStr = usage("locationWhenInUseUsageDescription",
                                   "%1 uses your location when the app is in use to capture your current position.");
        var always = "%1 uses your location when the app is running or in the background to capture your current position.";
        v.locationAlwaysUsageStr = usage("locationAlwaysUsageDescription", always);
        v.locationAlwaysAndWhenInUseUsageStr = usage("locationAlwaysAndWhenInUseUsageDescription",
                                                     keys.locationAlwaysUsageDescription || always);
        v.bluetoothUsageStr = usage("bluetoothUsageDescription", "%1 uses Bluetooth to scan and connect to external devices.");
        v.cameraUsageStr = usage("cameraUsageDescription", "%1 uses your camera to take photos or video to be used in the app.");
        v.microphoneUsageStr = usage("microphoneUsageDescription", "%1 uses the microphone to record audio for playback and submission.");
        v.photoLibraryUsageStr = usage("photoLibraryUsageDescription", "%1 uses your photo library to select photos for use in the app.");
        v.faceIDUsageStr = usage("faceIDUsageDescription", "%1 uses Face ID permission to authenticate using facial recognition.");

        var types = Array.isArray(info.devicesTypes) ? info.devicesTypes : [];
        var phone = types.indexOf("phone") >= 0;
        var tablet = types.indexOf("tablet") >= 0;
        v.iOSTargetedDevices = phone && !tablet ? "1" : (tablet && !phone ? "2" : "1,2");
        var bundleId = text(value("iOSBundleId", ""));
        var dot = bundleId.lastIndexOf(".");
        v.iOSBundleIdPrefix = dot >= 0 ? bundleId.substring(0, dot) : "com.qelvo";
        v.iOSBundleIdName = dot >= 0 ? bundleId.substring(dot + 1) : "palloraapp";
        set.json = v;
    }

    // Windows, Universal, macOS and iOS signing and architecture keys. Passwords stay out: the scripts
    // read them from the environment the runner gives them.
    function readDesktopSigning(flags) {
        var signing = make.signing;
        var user = make.appFolder && make.appFolder.fileExists("appinfo.user")
                   ? make.appFolder.settingsFile("appinfo.user") : null;
        var userText = function (key) { return user ? text(user.value(key, "")) : ""; };
        var v = {};
        var windowsOn = make.windowsSignOn || text(signing.wincertpath).length > 0;
        v.windowsSignApp = windowsOn ? "rem " : "";
        // The paths as given for the checks, escaped for the scripts as the other signing values are.
        v.windowsCertificateFile = text(signing.wincertpath) || userText("Windows/certificate");
        v.windowsCertificate = batchSafe(v.windowsCertificateFile);
        var target = make.selectedTarget;
        v.uwpArch = target === "uwp32" ? "x86" : (target === "uwparm" ? "arm" : "x64");
        v.uwpVCvarsArch = target === "uwp32" ? "x86" : (target === "uwparm" ? "x86_arm" : "x64");
        v.copyVelmoraRuntimePlugin = flags.usesVelmoraRuntimePlugin && target !== "uwparm" ? "true" : "false";
        var uwpOn = make.silentBuild ? text(signing.uwpcertpath).length > 0 : make.uwpSignOn;
        v.signUWPApp = uwpOn ? "rem " : "";
        v.uwpCertFile = text(signing.uwpcertpath);
        v.uwpCertPath = batchSafe(v.uwpCertFile);
        v.uwpPublisherId = text(signing.uwppublisherid);
        v.uwpPublisherName = text(signing.uwppublishername);
        var macOn = user ? user.boolValue("MacOS/signApp", false) : false;
        macOn = macOn || text(signing.macidentity).length > 0;
        v.macSignApp = macOn ? "" : "#";
        v.macCodeSignIdentity = shellSafe(text(signing.macidentity) || userText("MacOS/codeSignIdentity"));
        v.iOSProvisioningProfilePath = shellSafe(text(signing.iosprovisioningprofile) || userText("IOS/provisioningProfile"));
        v.iOSCodeSignIdentity = shellSafe(text(signing.identity) || userText("IOS/codeSignIdentity"));
        v.iOSTeamId = safeIdentifier(text(signing.iosteamid) || userText("IOS/teamId"), "iOS team id");
        v.iOSPlistPath = make.projectPath + "/iOS/Info.plist";
        v.iOSExportPlistPath = make.projectPath + "/iOS/ExportOptions.plist";
        v.osxPlistPath = make.projectPath + "/Mac/Info.plist";
        set.json = v;
    }

    // Text placed inside double quotes of a shell script: no quote, backslash, dollar or backtick.
    function shellSafe(value) {
        return text(value).replace(/["\\$`]/g, "");
    }

    // Text placed inside double quotes of a batch script: no quote or line end, and "%" doubled so that
    // it names no variable (a Windows path holds neither of the first two).
    function batchSafe(value) {
        return text(value).replace(/["\r\n]/g, "").replace(/%/g, "%%");
    }

    function fillGeneral() {
        var info = make.appInfo.json;
        var deployment = info.deployment || {};
        var android = deployment.android || {};
        var ios = deployment.ios || {};
        var macos = deployment.macos || {};
        var capabilities = info.capabilities || {};
        var capability = function (key, fallback) {
            return capabilities[key] !== undefined ? !!capabilities[key] : fallback;
        };
        var title = text(make.appInfo.title);
        var shortcut = text(deployment.shortcutName) || title;
        var itemId = text(make.appInfo.itemId);
        var defaultId = itemId.length ? "com.qelvo.app" + itemId : "com.qelvo.palloraapp";
        var v = {};

        v.mainFile = text(info.mainFile);
        v.mainFile_cpp = Rules.escapeCpp(v.mainFile);
        v.appDisplayName = title;
        v.appDisplayName_cpp = Rules.escapeCpp(title);
        v.appDisplayName_js = Rules.escapeJs(title);
        v.appDisplayName_desktop = Rules.escapeDesktop(title);
        v.appXMLDisplayName = Rules.xmlDisplayName(title);
        v.uwpStoreDisplayName = Rules.xmlDisplayName(title);
        v.appAndroidDisplayName = Rules.androidDisplayName(shortcut);
        v.appiOSDisplayName = Rules.xmlDisplayName(shortcut);
        v.appUWPDisplayName = Rules.xmlDisplayName(shortcut);
        v.projectPath = make.projectPath;
        v.installName = Rules.installName(title);
        v.sdkdir = pallbuild.pallforgeSDKPath();
        v.palloraVersion = typeof productVersion !== "undefined" ? text(productVersion) : "";
        v.productUrl = text(deployment.productUrl);
        v.productUrl_xml = Rules.escapeXml(v.productUrl);
        v.publisherName = text(deployment.publisherName);
        v.publisherName_xml = Rules.escapeXml(v.publisherName);
        v.organizationName = text(info.organizationName) || "MyOrganization";
        v.organizationName_cpp = Rules.escapeCpp(v.organizationName);
        v.organizationDomain = text(info.organizationDomain) || "example.com";
        v.organizationDomain_cpp = Rules.escapeCpp(v.organizationDomain);
        var major = make.appInfo.majorVersion, minor = make.appInfo.minorVersion, micro = make.appInfo.microVersion;
        v.appVersion = major + "." + minor + "." + micro;
        v.appMajorVersion = String(major);
        v.appMinorVersion = String(minor);
        v.appMicroVersion = String(micro);
        v.currentDate = Qt.formatDate(new Date(), "yyyy-MM-dd");
        v.appVersionCode = String(Rules.versionCode(major, minor, micro, make.targetOS));
        v.androidPackageName = safeIdentifier(text(android.packageName) || defaultId, "Android package name")
                               || defaultId;
        v.androidMinSdkVersion = String(typeof android.minimumSdkVersion === "number" ? android.minimumSdkVersion : 19);
        v.androidTargetSdkVersion = String(typeof android.targetSdkVersion === "number" ? android.targetSdkVersion
                                           : Corvala.settings.value("LocalMake/targetAndroidVersion", 26));
        v.androidCompileSdkVersion = String(typeof android.compileSdkVersion === "number" ? android.compileSdkVersion
                                            : Corvala.settings.value("LocalMake/compileAndroidVersion", 26));
        v.androidTargetName = "PalloraApp";
        v.windowsTargetName = "PalloraApp";
        v.iOSTargetName = "PalloraApp";
        v.iOSBundleId = safeIdentifier(text(ios.bundleId) || defaultId, "iOS bundle id") || defaultId;
        v.iOSMinimumVersion = text(ios.minimumVersion) || "10.0";
        v.iOSTargetSDK = make.selectedTarget === "iossim" ? "iphonesimulator" : "iphoneos";
        v.iOSPalloraConfig = make.selectedTarget === "iossim" ? "pallora_iphonesimulator" : "pallora_iphoneos";
        v.iOSBuildApp = make.outputType === "build" ? "" : "#";
        v.iOSDistributionMethod = text(make.signing.iosdistributionmethod) || "enterprise";
        v.macBundleId = safeIdentifier(text(macos.bundleId) || defaultId, "macOS bundle id") || defaultId;
        v.ifwInstallPath = text(Corvala.settings.value("IFW/installPath", ""));
        v.showDesktopSplash = "";
        v.singleInstanceMode = info.multipleInstances === false ? "" : "#";
        v.desktopWidgetSupport = on(capability("localnotification", false));
        v.backgroundAudioRequired = on(capability("backgroundAudio", false));
        v.androidNetworkConfig = android.trustUserCertificates === true
                ? "android:networkSecurityConfig=\"@xml/network_security_config\"" : "";
        v.appReleaseType = make.releaseType;
        v.supportsReleaseType = make.releaseType.length ? "" : "#";
        v.windows7DevicesPluginExists = "false";
        v.windows10DevicesPluginExists = "false";

        // A scheme that is not a scheme counts as none.
        var scheme = info.urlScheme === false || info.urlScheme === undefined ? "" : text(info.urlScheme);
        if (scheme.length && !Rules.isUrlScheme(scheme)) {
            make.logFile("Dropped URL scheme: " + scheme);
            scheme = "";
        }
        v.customURLScheme = scheme;
        v.supportsCustomURLScheme = scheme.length ? "true" : "false";
        v.linuxCustomUrl = scheme.length ? "MimeType=x-scheme-handler/" + scheme : "";
        v.linuxCustomUrlparameter = scheme.length ? " %u" : "";
        v.supportsPlistCustomURLScheme = scheme.length ? "" : "#";
        v.supportsUWPCustomURLScheme = scheme.length ? "" : "#";
        v.customURLSchemeStartTag = scheme.length ? "" : "<!--";
        v.customURLSchemeEndTag = scheme.length ? "" : "-->";
        var launch = Array.isArray(info.launchUrlSchemes) ? info.launchUrlSchemes : [];
        var launchText = "";
        var kept = 0;
        for (var i = 0; i < launch.length; ++i) {
            var entry = safeIdentifier(launch[i], "launch URL scheme");
            if (entry.length) {
                launchText += "\n\"" + entry + "\"";
                ++kept;
            }
        }
        v.supportslaunchUrlSchemes = kept ? "" : "#";
        v.iOSlaunchUrlSchemes = launchText;
        make.logFile("launchUrlSchemes: " + launchText);

        // Make, display and keyboard.
        var makeOptions = info.make || {};
        v.compileQml = "#";
        v.enableQuickCompiler = "+";
        if (typeof makeOptions.compileQml === "boolean") {
            v.compileQml = makeOptions.compileQml ? "" : "#";
            v.enableQuickCompiler = makeOptions.compileQml ? "+" : "-";
        }
        var license = makeOptions.license || {};
        var showApp = license.showLicense === true && typeof license.path === "string"
                      && make.appFolder.fileExists(license.path);
        var showLicense = makeOptions.showQelvoLicense === true || showApp;
        v.licenseStartTag = showLicense ? "" : "<!--";
        v.licenseEndTag = showLicense ? "" : "-->";
        var display = info.display || {};
        v.enableHighDPI = display.enableHighDpi === true ? "" : "//";
        v.usesStatusBar = display.statusBar === true ? "" : "#";
        var keyboard = info.virtualKeyBoard === undefined ? "default" : info.virtualKeyBoard;
        v.enableVirtualKeyboard = keyboard === "application" || keyboard === "desktop" ? "" : "#";
        v.disableDesktopConfig = keyboard === "application" ? "" : "#";
        v.iOSbitcodeConfig = "-";
        v.iOSEnableBitcode = "false";
        set.json = v;
    }
}
