#!/bin/bash
# Builds the Android package of the project (ARMv7) with the kit's qmake, make and androiddeployqt.
# Passwords come from the environment the build tool gives this script only.
set -e

INSTALL_NAME="@installName@"
PROJECT_PATH="@projectPath@"
QMAKE_PATH="@qmakePath@"
PALLORA_SDK_DIR="@sdkdir@"
TARGET_NAME="@androidTargetName@"
APK_NAME="@apkName@"
USES_WEBVIEW="@usesCorvalaWebView@"
export ANDROID_NDK_HOST="darwin-x86_64"
JOBS="$(sysctl -n hw.ncpu)"
export ANDROID_NDK_ROOT="@androidndkPath@"
export ANDROID_NDK_PLATFORM="android-19"
export ANDROID_NDK_TOOLCHAIN_VERSION="4.9"
export ANDROID_NDK_TOOLCHAIN_PREFIX="arm-linux-androideabi"
export ANDROID_SDK_ROOT="@androidsdkPath@"
export JAVA_HOME="@jdkPath@"
export PATH="$JAVA_HOME/bin:$PATH"

KIT_BIN="$(dirname "$QMAKE_PATH")"
ROOT_DIR="$(dirname "$PROJECT_PATH")"
BUILD_DIR="$ROOT_DIR/Intermediate/android"
DEPLOY_DIR="$BUILD_DIR/$TARGET_NAME/android-build"
OUTPUT_DIR="$ROOT_DIR/Output/android"

mkdir -p "$BUILD_DIR"
cd "$BUILD_DIR"
"$QMAKE_PATH" "$PROJECT_PATH/PalloraApp.pro" -r -spec android-g++ "CONFIG+=release"
/usr/bin/make clean
/usr/bin/make -j"$JOBS"
mkdir -p "$DEPLOY_DIR"
/usr/bin/make install INSTALL_ROOT="$DEPLOY_DIR"

if [ "$USES_WEBVIEW" = "true" ]; then
    mkdir -p "$DEPLOY_DIR/libs"
    cp "$PALLORA_SDK_DIR/android/armv7/jar/CorvalaWebView.jar" "$DEPLOY_DIR/libs/"
fi

"$KIT_BIN/androiddeployqt" --input "$BUILD_DIR/android-lib$TARGET_NAME.so-deployment-settings.json" \
    --output "$DEPLOY_DIR" --gradle --deployment bundled --android-platform "android-@androidCompileSdkVersion@" \
    --jdk "$JAVA_HOME" --verbose@androidSignOptions@

mkdir -p "$OUTPUT_DIR"
cp "$DEPLOY_DIR/build/outputs/apk/$APK_NAME" "$OUTPUT_DIR/$INSTALL_NAME.apk"
rm -rf "$DEPLOY_DIR"
echo "Android package created : $OUTPUT_DIR/$INSTALL_NAME.apk"
