#!/bin/bash
# Builds the Linux program of the project, then its installer.
set -e

INSTALL_NAME="@installName@"
PROJECT_PATH="@projectPath@"
QMAKE_PATH="@qmakePath@"
ROOT_DIR="$(dirname "$PROJECT_PATH")"
BUILD_DIR="$ROOT_DIR/Intermediate/Linux"
SCRIPTS_DIR="$ROOT_DIR/Scripts"

echo "Building $INSTALL_NAME"
mkdir -p "$BUILD_DIR"
cd "$BUILD_DIR"
"$QMAKE_PATH" "$PROJECT_PATH/PalloraApp.pro" -r -spec linux-g++ "CONFIG+=release"
make clean
make all
sh "$SCRIPTS_DIR/build-installer-linux64.sh"
