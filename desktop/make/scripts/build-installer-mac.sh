#!/bin/bash
# Packs the built macOS bundle with the kit's and the SDK's modules into an installer on a disk image,
# signed when signing is on.
set -e

INSTALL_NAME="@installName@"
QMAKE_PATH="@qmakePath@"
IFW_PATH="@ifwInstallPath@"
PALLORA_SDK_DIR="@sdkdir@"
PROJECT_PATH="@projectPath@"
USES_RUNTIME="@usesVelmoraRuntime@"
SIGN_IDENTITY="@macCodeSignIdentity@"
SIGN_SWITCH="@macSignApp@"
SIGN_APP="no"
if [ "$SIGN_SWITCH" = "" ] && [ "$SIGN_IDENTITY" != "" ]; then
    SIGN_APP="yes"
fi

ARCH="x64"
PALLORA_INSTALL_DIR="$(dirname "$PALLORA_SDK_DIR")"
KIT_BIN="$(dirname "$QMAKE_PATH")"
QT_DIR="$(dirname "$(dirname "$KIT_BIN")")"
KIT_DIR="$QT_DIR/clang_64"
ROOT_DIR="$(dirname "$PROJECT_PATH")"
BUILD_DIR="$ROOT_DIR/intermediate/OSX/$ARCH"
OUTPUT_DIR="$ROOT_DIR/output/osx/$ARCH"
SCRIPTS_DIR="$ROOT_DIR/Scripts"
STAGING_DIR="$BUILD_DIR/Installer-$ARCH"
DMG_DIR="$STAGING_DIR/dmg"
SETUPS_DIR="$ROOT_DIR/output/Setups"
DMG="$SETUPS_DIR/$INSTALL_NAME-Setup.dmg"
INSTALLER="$DMG_DIR/Install"
DATA_DIR="$STAGING_DIR/packages/com.terrik.pallbuild/data"
BUNDLE="$DATA_DIR/$INSTALL_NAME.app"
MACDEPLOYQT="$KIT_DIR/bin/macdeployqt"

if [ ! -x "$MACDEPLOYQT" ]; then
    echo "MacDeployTool not found in $MACDEPLOYQT"
fi

rm -rf "$STAGING_DIR"
rm -f "$DMG"
mkdir -p "$STAGING_DIR"
cp -R "$PROJECT_PATH/Installer/packages" "$STAGING_DIR/"
mkdir -p "$DATA_DIR"
cp -R "$OUTPUT_DIR/$INSTALL_NAME.app" "$DATA_DIR/"
cp "$PALLORA_INSTALL_DIR/silent-uninstall-controller.qs" "$PALLORA_INSTALL_DIR/silent-install-controller.qs" "$DATA_DIR/"
cp "$SCRIPTS_DIR/silent-uninstall-install-apps-mac.sh" "$DATA_DIR/silent-uninstall-install-$INSTALL_NAME.sh"

mkdir -p "$BUNDLE/Contents/Resources" "$BUNDLE/Contents/Plugins/position" "$BUNDLE/Contents/Frameworks"
cp -R "$KIT_DIR/qml" "$BUNDLE/Contents/Resources/"
if [ "$USES_RUNTIME" = "false" ]; then
    rm -rf "$BUNDLE/Contents/Resources/qml/Qelvo"
fi
cp -R "$KIT_DIR/plugins/." "$BUNDLE/Contents/Plugins/"
cp "$PALLORA_SDK_DIR/OSX/$ARCH/plugins/position/libPallora-CoreLocation.dylib" "$BUNDLE/Contents/Plugins/position/"
if [ -x "$MACDEPLOYQT" ]; then
    (cd "$KIT_DIR/bin" && ./macdeployqt "$BUNDLE" -verbose=0)
fi

if [ "$USES_RUNTIME" = "true" ]; then
    cp -p "$PALLORA_SDK_DIR/OSX/$ARCH/lib/libQelvoCommonQt.dylib" "$PALLORA_SDK_DIR/OSX/$ARCH/lib/libvantrel.dylib" \
        "$BUNDLE/Contents/Frameworks/"
    install_name_tool -change libQelvoCommonQt.dylib @executable_path/../Frameworks/libQelvoCommonQt.dylib \
        "$BUNDLE/Contents/Resources/qml/Qelvo/TerrikRuntime/libTerrikRuntimePlugin.dylib"
    install_name_tool -change ../../output/macos_x64_release/bin/libvantrel.dylib @rpath/libvantrel.dylib \
        "$BUNDLE/Contents/Frameworks/libQelvoCommonQt.dylib"
fi

if [ "$SIGN_APP" = "yes" ]; then
    codesign --force --deep --verify --verbose --sign "$SIGN_IDENTITY" "$BUNDLE"
fi

mkdir -p "$DMG_DIR"
"$IFW_PATH/bin/binarycreator" -r "$PALLORA_SDK_DIR/installer/translations/translations.qrc" --verbose --offline-only \
    -t "$IFW_PATH/bin/installerbase" -p "$STAGING_DIR/packages" -c "$PROJECT_PATH/Installer/config/config.xml" \
    "$INSTALLER"
mv "$INSTALLER.app" "$DMG_DIR/Install $INSTALL_NAME.app"
if [ "$SIGN_APP" = "yes" ]; then
    codesign --force --verify --verbose --sign "$SIGN_IDENTITY" "$DMG_DIR/Install $INSTALL_NAME.app"
fi

mkdir -p "$SETUPS_DIR"
SIZE="$(du -s -k "$STAGING_DIR/packages" | cut -f1)"
hdiutil create "$DMG" -size "${SIZE}k" -srcfolder "$DMG_DIR" -volname "$INSTALL_NAME"
if [ "$SIGN_APP" = "yes" ]; then
    codesign --force --verify --verbose --sign "$SIGN_IDENTITY" "$DMG"
    codesign --verify --verbose "$DMG"
fi
echo "Installer created : $DMG"
