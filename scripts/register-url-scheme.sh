#!/bin/sh
# Makes the built Pallora the handler of "terrik-pallora" links for the current user:
# copies the desktop entry the build wrote and names it the scheme's default.
# Usage: scripts/register-url-scheme.sh [build folder]   (default: build)
set -eu
build=${1:-build}
entry="$build/share/applications/pallora.desktop"
if [ ! -f "$entry" ]; then
    echo "No desktop entry at $entry: build Pallora first" >&2
    exit 1
fi
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
cp "$entry" "$applications/pallora.desktop"
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$applications" || true
fi
xdg-mime default pallora.desktop x-scheme-handler/terrik-pallora
