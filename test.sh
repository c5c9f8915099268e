#!/usr/bin/env bash
# Builds everything and runs every test through CTest; then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests once more (PALLORA_SANITIZE_PASS=0 skips that pass).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing_packages
"$ROOT/scripts/check-format.sh"
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

cache_before=$(ccache_counts)
trap 'ccache_report "$cache_before"' EXIT
configure_and_build "$BUILD_DIR"
(cd "$BUILD_DIR" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")

if [[ "${PALLORA_SANITIZE_PASS:-1}" != 0 ]]; then
    echo "Sanitizer pass (AddressSanitizer, UndefinedBehaviorSanitizer)"
    configure_and_build "$BUILD_DIR-sanitize" -DPALLORA_SANITIZE=ON
    (cd "$BUILD_DIR-sanitize" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
fi
