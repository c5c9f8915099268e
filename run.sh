#!/usr/bin/env bash
# Builds everything and opens an app folder in the desktop player (default: examples/hello).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
# What building and running need; not the tests' peers.
install_missing_packages build run
configure_and_build "$BUILD_DIR"

APP="${1:-$ROOT/examples/hello}"
PLAYER="$BUILD_DIR/bin/Pallplay"
if [[ ! -x "$PLAYER" ]]; then
    echo "The player was not built: $PLAYER is missing." >&2
    exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found. Run it under a virtual X server:  xvfb-run -a ./run.sh ${1:-}"
    echo "or without a window:                              QT_QPA_PLATFORM=offscreen ./run.sh ${1:-}"
    exit 2
fi
# The offscreen platform has no OpenGL here: draw Qt Quick in software.
[[ "${QT_QPA_PLATFORM:-}" == offscreen* && -z "${QT_QUICK_BACKEND:-}" ]] && export QT_QUICK_BACKEND=software
# Qt WebEngine refuses its sandbox when run as root.
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
shift || true
exec "$PLAYER" "$APP" "$@"
