#!/usr/bin/env bash
# Installs what is missing, configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PALLORA_BUILD_DIR:-$ROOT/build}"

install_missing_packages() {
    local missing=()
    local pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$ROOT/scripts/deps.txt"
    if ((${#missing[@]})); then
        echo "Installing missing packages: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# configure_and_build [BUILD_DIR [CMAKE_ARGS...]]
configure_and_build() {
    local dir="${1:-$BUILD_DIR}"
    shift || true
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        cmake -S "$ROOT" -B "$dir" "${generator[@]}" "${launcher[@]}" \
            -DCMAKE_BUILD_TYPE="${PALLORA_BUILD_TYPE:-RelWithDebInfo}" "$@"
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
