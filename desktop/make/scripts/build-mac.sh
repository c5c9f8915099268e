#!/bin/bash
# Builds the macOS program of the project with the kit's qmake and make, then its installer.
set -e

INSTALL_NAME="@installName@"
PROJECT_PATH="@projectPath@"
QMAKE_PATH="@qmakePath@"
ROOT_DIR="$(dirname "$PROJECT_PATH")"
BUILD_DIR="$ROOT_DIR/Intermediate/OSX"
SCRIPTS_DIR="$ROOT_DIR/Scripts"

echo "Building $INSTALL_NAME"
mkdir -p "$BUILD_DIR"
cd "$BUILD_DIR"
"$QMAKE_PATH" "$PROJECT_PATH/PalloraApp.pro" -r -spec macx-clang "CONFIG+=release"
make clean
make -j"$(sysctl -n hw.ncpu)" all
sh "$SCRIPTS_DIR/build-installer-mac.sh"
