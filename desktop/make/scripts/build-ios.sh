#!/bin/bash
# Builds the iOS package of the project: an archive exported as a signed .ipa for devices, or an .app
# for the simulator.
set -e

INSTALL_NAME="@installName@"
PROJECT_PATH="@projectPath@"
QMAKE_PATH="@qmakePath@"
PROFILE="@iOSProvisioningProfilePath@"
IDENTITY="@iOSCodeSignIdentity@"
SDK="@iOSTargetSDK@"
CONFIG="@iOSPalloraConfig@"
TARGET_NAME="@iOSTargetName@"
ROOT_DIR="$(dirname "$PROJECT_PATH")"
OUTPUT_DIR="$ROOT_DIR/Output/iOS"
BUILD_DIR="$ROOT_DIR/Intermediate/iOS"

mkdir -p "$OUTPUT_DIR" "$BUILD_DIR"
cd "$BUILD_DIR"
"$QMAKE_PATH" "$PROJECT_PATH/PalloraApp.pro" -r -spec macx-ios-clang "CONFIG+=release" "CONFIG+=$SDK" "CONFIG+=$CONFIG"

if [ "$SDK" = "iphoneos" ]; then
    UUID="$(/usr/libexec/PlistBuddy -c "Print:UUID" /dev/stdin <<< "$(security cms -D -i "$PROFILE")")"
    ARCHIVE="$BUILD_DIR/Release-iphoneos/$INSTALL_NAME.xcarchive"
    xcodebuild -scheme PalloraApp -sdk "$SDK" -archivePath "$ARCHIVE" -configuration Release \
        "PROVISIONING_PROFILE=$UUID" "CODE_SIGN_IDENTITY=$IDENTITY" archive
    xcodebuild -exportArchive -archivePath "$ARCHIVE" -exportOptionsPlist "$PROJECT_PATH/iOS/ExportOptions.plist" \
        -exportPath "$OUTPUT_DIR"
    mv "$OUTPUT_DIR/PalloraApp.ipa" "$OUTPUT_DIR/$INSTALL_NAME.ipa"
else
    xcodebuild clean -project "$TARGET_NAME.xcodeproj" -configuration Release -alltargets
    xcodebuild -target "$TARGET_NAME" -sdk "$SDK" -configuration Release
    rm -rf "${OUTPUT_DIR:?}/$INSTALL_NAME.app"
    cp -R "Release-$SDK/$TARGET_NAME.app" "$OUTPUT_DIR/$INSTALL_NAME.app"
fi
