# iOS build settings. Device builds (pallora_iphoneos) read the provisioning profile's UUID.
CONFIG @iOSbitcodeConfig@= bitcode
@usesQtWebView@QT += webview
@usesQtWebView@DEFINES += PALLORA_QT_WEBVIEW_BACKEND

QMAKE_INFO_PLIST = $$PWD/Info.plist
QMAKE_IOS_DEPLOYMENT_TARGET = @iOSMinimumVersion@
QMAKE_APPLE_TARGETED_DEVICE_FAMILY = @iOSTargetedDevices@
QMAKE_TARGET_BUNDLE_PREFIX = @iOSBundleIdPrefix@
QMAKE_BUNDLE = @iOSBundleIdName@
QMAKE_ASSET_CATALOGS = $$PWD/Images.xcassets
QMAKE_ASSET_CATALOGS_APP_ICON = AppIcon
QMAKE_ASSET_CATALOGS_LAUNCH_IMAGE = LaunchImage

bundleId.name = PRODUCT_BUNDLE_IDENTIFIER
bundleId.value = @iOSBundleId@
QMAKE_MAC_XCODE_SETTINGS += bundleId

pallora_iphoneos {
    QMAKE_CODE_SIGN_IDENTITY = "@iOSCodeSignIdentity@"
    PROFILE_PLIST = $$OUT_PWD/../Intermediate/ios/App.plist
    system(security cms -D -i "@iOSProvisioningProfilePath@" > "$$PROFILE_PLIST")
    PROFILE_UUID = $$system(/usr/libexec/PlistBuddy -c "Print UUID" "$$PROFILE_PLIST")
    provisioning.name = PROVISIONING_PROFILE
    provisioning.value = $$PROFILE_UUID
    team.name = DEVELOPMENT_TEAM
    team.value = @iOSTeamId@
    QMAKE_MAC_XCODE_SETTINGS += provisioning team
}

pallora-terrik-runtime-toolkit {
    QT += webview
    SOURCES += $$PWD/TerrikRuntimeToolkitPlugin.cpp
    HEADERS += $$PWD/TerrikRuntimeToolkitPlugin.h
}

pallora-background-audio: OBJECTIVE_SOURCES += $$PWD/AppDelegate.mm

pallora-depends-qtlocation {
    QTPLUGIN += TerrikGeoServices GeoPositionInfoSourceFactoryCoreLocation
}

LIBS += -framework AVFoundation
@usesDevicesPlugin@LIBS += -framework ExternalAccessory
@usesAuthenticationPlugin@LIBS += -framework LocalAuthentication
@usesCorvalaPlugin@LIBS += -framework SystemConfiguration
@usesInterAppCommunicationPlugin@LIBS += -framework MessageUI
@usesLocalNotificationPlugin@LIBS += -framework UserNotifications
@usesCorvalaWebViewModule@LIBS += -framework SafariServices
