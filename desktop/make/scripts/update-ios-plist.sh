#!/bin/bash
# Writes the app's orientations, capabilities, usage texts, URL schemes and background modes into the
# iOS property list; a switch in front of a command turns it off ("#") or on (empty).
PLIST="@iOSPlistPath@"
EXPORT_PLIST="@iOSExportPlistPath@"
buddy() {
    /usr/libexec/PlistBuddy -c "$1" "$PLIST"
}
echo "Updating the property list of @installName@"

@iOSPhonePortrait@buddy "Add :UISupportedInterfaceOrientations: string UIInterfaceOrientationPortrait"
@iOSPhonePortrait@buddy "Add :UISupportedInterfaceOrientations: string UIInterfaceOrientationPortraitUpsideDown"
@iOSPhoneLandscape@buddy "Add :UISupportedInterfaceOrientations: string UIInterfaceOrientationLandscapeLeft"
@iOSPhoneLandscape@buddy "Add :UISupportedInterfaceOrientations: string UIInterfaceOrientationLandscapeRight"
@iOSTabletPortrait@buddy "Add :UISupportedInterfaceOrientations~ipad: string UIInterfaceOrientationPortrait"
@iOSTabletPortrait@buddy "Add :UISupportedInterfaceOrientations~ipad: string UIInterfaceOrientationPortraitUpsideDown"
@iOSTabletLandscape@buddy "Add :UISupportedInterfaceOrientations~ipad: string UIInterfaceOrientationLandscapeLeft"
@iOSTabletLandscape@buddy "Add :UISupportedInterfaceOrientations~ipad: string UIInterfaceOrientationLandscapeRight"

@iOSFileSharingEnabled@buddy "Add :UIFileSharingEnabled bool true"
@iOSInterAppFileSharingEnabled@buddy "Add :LSSupportsOpeningDocumentsInPlace bool true"

buddy "Add :UIStatusBarHidden bool @iOSPhoneHideStatusBar@"
buddy "Add :UIViewControllerBasedStatusBarAppearance bool @iOSPhoneViewBasedAppearance@"
buddy "Add :UIStatusBarHidden~ipad bool @iOSTabletHideStatusBar@"
buddy "Add :UIViewControllerBasedStatusBarAppearance~ipad bool @iOSTabletViewBasedAppearance@"

@iOSLocation@buddy "Add :NSLocationWhenInUseUsageDescription string '@locationUsageStr@'"
@iOSBackgroundLocation@buddy "Add :NSLocationAlwaysUsageDescription string '@locationAlwaysUsageStr@'"
@iOSBackgroundLocation@buddy "Add :NSLocationAlwaysAndWhenInUseUsageDescription string '@locationAlwaysAndWhenInUseUsageStr@'"
@iOSBluetooth@buddy "Add :NSBluetoothPeripheralUsageDescription string '@bluetoothUsageStr@'"
@iOSCamera@buddy "Add :NSCameraUsageDescription string '@cameraUsageStr@'"
@iOSMicrophone@buddy "Add :NSMicrophoneUsageDescription string '@microphoneUsageStr@'"
@iOSFaceID@buddy "Add :NSFaceIDUsageDescription string '@faceIDUsageStr@'"
buddy "Add :NSPhotoLibraryUsageDescription string '@photoLibraryUsageStr@'"

@iOSallowArbitraryLoads@buddy "Add :NSAppTransportSecurity dict"
@iOSallowArbitraryLoads@buddy "Add :NSAppTransportSecurity:NSAllowsArbitraryLoads bool @iOSallowArbitraryLoadsStr@"
@iOSallowArbitraryLoads@buddy "Set :NSAppTransportSecurity:NSAllowsArbitraryLoads @iOSallowArbitraryLoadsStr@"

@supportsPlistCustomURLScheme@buddy "Add CFBundleURLTypes array"
@supportsPlistCustomURLScheme@buddy "Add CFBundleURLTypes:0:CFBundleURLName string '@iOSBundleId@'"
@supportsPlistCustomURLScheme@buddy "Add CFBundleURLTypes:0:CFBundleURLSchemes array"
@supportsPlistCustomURLScheme@buddy "Add CFBundleURLTypes:0:CFBundleURLSchemes:0 string '@customURLScheme@'"

add_list() {
    local key="$1"
    shift
    buddy "Add $key array"
    local index=0
    for entry in "$@"; do
        buddy "Add $key:$index string $entry"
        index=$((index + 1))
    done
}
# shellcheck disable=SC2034
LAUNCH_SCHEMES=(@iOSlaunchUrlSchemes@
)
@supportslaunchUrlSchemes@add_list LSApplicationQueriesSchemes "${LAUNCH_SCHEMES[@]}"
# shellcheck disable=SC2034
PROTOCOLS=(@iOSProtocolStrings@
)
@iOSHighAccuracyLocation@add_list UISupportedExternalAccessoryProtocols "${PROTOCOLS[@]}"
# shellcheck disable=SC2034
MODES=(@iOSBackgroundModes@
)
@iOSBackgroundModeRequired@add_list UIBackgroundModes "${MODES[@]}"

TARGET_SDK="@iOSTargetSDK@"
BUILD_SWITCH="@iOSBuildApp@"
if [ "$TARGET_SDK" = "iphoneos" ] && [ "$BUILD_SWITCH" = "" ]; then
    UUID="$(/usr/libexec/PlistBuddy -c "Print:UUID" /dev/stdin <<< "$(security cms -D -i "@iOSProvisioningProfilePath@")")"
    /usr/libexec/PlistBuddy -c "Add provisioningProfiles:@iOSBundleId@ string $UUID" "$EXPORT_PLIST"
    /usr/libexec/PlistBuddy -c "Add teamID string '@iOSTeamId@'" "$EXPORT_PLIST"
fi
exit 0
