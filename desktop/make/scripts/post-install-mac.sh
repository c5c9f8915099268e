#!/bin/bash
# Integrates the Pallora SDK into the local Qt kits: replaces the old Terrik and Qelvo modules and the
# geo-services plugin of each kit with the SDK's, and adds the SDK's qmake feature file. Run by hand.
set -e
PALLORA_SDK_DIR="%sdk%"

for QT_DIR in "$HOME"/Qt?.?.?/*/; do
    for KIT in clang_64 ios android_armv7 android_armv8 android_x86; do
        KIT_DIR="$QT_DIR$KIT"
        [ -d "$KIT_DIR" ] || continue
        case "$KIT" in
            clang_64) SDK_PLATFORM="OSX/x64" ;;
            ios) SDK_PLATFORM="iOS/universal" ;;
            android_armv7) SDK_PLATFORM="android/armv7" ;;
            android_armv8) SDK_PLATFORM="android/armv8" ;;
            android_x86) SDK_PLATFORM="android/x86" ;;
        esac
        echo "Updating $KIT_DIR"
        rm -rf "$KIT_DIR/qml/Terrik" "$KIT_DIR/qml/Qelvo"
        rm -f "$KIT_DIR"/plugins/geoservices/*Pallora-GeoServices*
        cp -R "$PALLORA_SDK_DIR/$SDK_PLATFORM/qml/." "$KIT_DIR/qml/"
        mkdir -p "$KIT_DIR/plugins/geoservices"
        cp "$PALLORA_SDK_DIR/$SDK_PLATFORM/plugins/geoservices/"*Pallora-GeoServices* "$KIT_DIR/plugins/geoservices/"
        if [ -d "$PALLORA_SDK_DIR/$SDK_PLATFORM/plugins/position" ]; then
            mkdir -p "$KIT_DIR/plugins/position"
            cp "$PALLORA_SDK_DIR/$SDK_PLATFORM/plugins/position/"* "$KIT_DIR/plugins/position/"
        fi
        if [ -d "$PALLORA_SDK_DIR/$SDK_PLATFORM/jar" ]; then
            mkdir -p "$KIT_DIR/jar"
            cp "$PALLORA_SDK_DIR/$SDK_PLATFORM/jar/"*.jar "$KIT_DIR/jar/"
        fi
        mkdir -p "$KIT_DIR/mkspecs/features"
        cp "$PALLORA_SDK_DIR/ideintegration/terrik_pallora_qml.prf" "$KIT_DIR/mkspecs/features/"
    done
done
