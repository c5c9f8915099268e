#!/bin/bash
# Packs the built Linux program with the kit's and the SDK's libraries and modules into an installer.
# Every command is traced and none ends the script: the program is built already, and a missing
# installer is reported below, not by the exit status.
set -x

INSTALL_NAME="@installName@"
QMAKE_PATH="@qmakePath@"
IFW_PATH="@ifwInstallPath@"
PALLORA_SDK_DIR="@sdkdir@"
PROJECT_PATH="@projectPath@"
USES_RUNTIME="@usesVelmoraRuntime@"
USES_BLUETOOTH="@usesBluetooth@"

ARCH="x64"
PALLORA_INSTALL_DIR="$(dirname "$PALLORA_SDK_DIR")"
KIT_BIN="$(dirname "$QMAKE_PATH")"
QT_DIR="$(dirname "$(dirname "$KIT_BIN")")"
KIT_DIR="$QT_DIR/gcc_64"
SDK_LIB="$PALLORA_SDK_DIR/linux/$ARCH/lib"
SDK_QML="$PALLORA_SDK_DIR/linux/$ARCH/qml"
ROOT_DIR="$(dirname "$PROJECT_PATH")"
BUILD_DIR="$ROOT_DIR/Intermediate/Linux/$ARCH"
OUTPUT_DIR="$ROOT_DIR/Output/Linux/$ARCH"
SCRIPTS_DIR="$ROOT_DIR/Scripts"
STAGING_DIR="$BUILD_DIR/Installer-$ARCH"
SETUPS_DIR="$ROOT_DIR/Output/Setups"
INSTALLER="$SETUPS_DIR/$INSTALL_NAME-Setup-$ARCH.run"
PACKAGE_DIR="$STAGING_DIR/packages/com.terrik.pallbuild"
DATA_DIR="$PACKAGE_DIR/data"

rm -rf "$STAGING_DIR"
rm -f "$INSTALLER"
mkdir -p "$STAGING_DIR" "$BUILD_DIR"
cp -R "$PROJECT_PATH/Installer/packages" "$STAGING_DIR/"
mkdir -p "$DATA_DIR/bin" "$DATA_DIR/lib" "$DATA_DIR/scripts" "$DATA_DIR/desktop"

# The kit's libraries, plug-ins and modules.
cp -P "$KIT_DIR"/lib/lib*.so* "$DATA_DIR/lib/"
if [ -d "$KIT_DIR/plugins" ]; then
    cp -R "$KIT_DIR/plugins/." "$DATA_DIR/bin/"
fi
if [ -d "$KIT_DIR/qml" ]; then
    cp -R "$KIT_DIR/qml" "$DATA_DIR/bin/"
fi
mkdir -p "$DATA_DIR/bin/qml"
for FILE in "$KIT_DIR/libexec/QtWebEngineProcess" "$KIT_DIR/resources/icudtl.dat" \
    "$KIT_DIR"/resources/qtwebengine_resources*.pak; do
    if [ -e "$FILE" ]; then
        cp "$FILE" "$DATA_DIR/bin/"
    fi
done
if [ "$USES_BLUETOOTH" = "true" ]; then
    if [ -e "$KIT_DIR/bin/sdpscanner" ]; then
        cp "$KIT_DIR/bin/sdpscanner" "$DATA_DIR/bin/"
    fi
    cp "$PROJECT_PATH/Installer/Linux/qt.conf" "$DATA_DIR/bin/"
fi

# Only the SDK's own modules travel, never older ones left in the kit.
rm -rf "$DATA_DIR/bin/qml/Terrik" "$DATA_DIR/bin/qml/Qelvo"
cp "$OUTPUT_DIR/$INSTALL_NAME" "$DATA_DIR/bin/"
for PATTERN in "libc++.so*" "libssl.so*" "libcrypto.so*"; do
    for FILE in "$SDK_LIB"/$PATTERN; do
        if [ -e "$FILE" ]; then
            cp -P "$FILE" "$DATA_DIR/lib/"
        fi
    done
done
# The libraries our modules link.
for FILE in "$SDK_LIB"/lib*.so*; do
    if [ -e "$FILE" ]; then
        cp -P "$FILE" "$DATA_DIR/lib/"
    fi
done

for CONTROLLER in silent-uninstall-controller.qs silent-install-controller.qs; do
    if [ -e "$PALLORA_INSTALL_DIR/$CONTROLLER" ]; then
        cp "$PALLORA_INSTALL_DIR/$CONTROLLER" "$DATA_DIR/"
    fi
done
cp "$SCRIPTS_DIR/silent-uninstall-install-apps-linux.sh" "$DATA_DIR/silent-uninstall-install-$INSTALL_NAME.sh"

if [ -d "$SDK_QML/Terrik" ]; then
    cp -R "$SDK_QML/Terrik" "$DATA_DIR/bin/qml/"
fi
if [ "$USES_RUNTIME" = "true" ]; then
    if [ -d "$SDK_QML/Qelvo" ]; then
        cp -R "$SDK_QML/Qelvo" "$DATA_DIR/bin/qml/"
    fi
    for LIBRARY in libQelvoCommonQt.so libvantrel.so; do
        if [ -e "$SDK_LIB/$LIBRARY" ]; then
            cp "$SDK_LIB/$LIBRARY" "$DATA_DIR/lib/"
        fi
    done
fi

for FILE in "$PROJECT_PATH"/Installer/Linux/*.desktop; do
    install -m 755 "$FILE" "$DATA_DIR/desktop/"
done
if [ -e "$PROJECT_PATH/Installer/Linux/appicon.png" ]; then
    cp "$PROJECT_PATH/Installer/Linux/appicon.png" "$DATA_DIR/desktop/.appicon.png"
fi
for FILE in "$PROJECT_PATH"/Installer/Linux/*.sh; do
    install -m 755 "$FILE" "$DATA_DIR/scripts/"
done

mkdir -p "$SETUPS_DIR"
if [ -x "$IFW_PATH/bin/binarycreator" ]; then
    "$IFW_PATH/bin/binarycreator" -r "$PALLORA_SDK_DIR/installer/translations/translations.qrc" \
        --offline-only -t "$IFW_PATH/bin/installerbase" -p "$STAGING_DIR/packages" \
        -c "$PROJECT_PATH/Installer/config/config.xml" -v "$INSTALLER"
else
    echo "Installer not made: the Qt installer framework's binarycreator was not found${IFW_PATH:+ in $IFW_PATH/bin}"
fi
if [ -e "$INSTALLER" ]; then
    chmod +x "$INSTALLER"
    echo "Installer created : $INSTALLER"
else
    echo "Installer create failed"
fi
