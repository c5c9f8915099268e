#!/bin/bash
# Replaces an installed copy of the app by the installer given as the one argument.
INSTALL_NAME="@installName@"

if [ "$#" -ne 1 ]; then
    echo "To uninstall and install, Please type the Installer file name. eg silent-uninstall-install-apps-linux.sh ${INSTALL_NAME}-Setup-x64.run"
    exit 0
fi

INSTALL_DIR="$HOME/Applications/Terrik/$INSTALL_NAME"
SCRIPT_DIR="$(cd "$(dirname "$0")" && pwd)"
if [ -d "$INSTALL_DIR" ]; then
    "$INSTALL_DIR/Uninstall $INSTALL_NAME" --script "$SCRIPT_DIR/silent-uninstall-controller.qs"
else
    echo "App is not installed. Installing App"
fi
chmod +x "$1"
"$1" --script "$SCRIPT_DIR/silent-install-controller.qs"
