#!/usr/bin/env bash
# Installs what is missing, configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PALLORA_BUILD_DIR:-$ROOT/build}"
# Paths below the checkout are hashed relative to it, so every clone shares one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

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

# configure_only BUILD_DIR [CMAKE_ARGS...]: configures BUILD_DIR when it has no cache yet.
configure_only() {
    local dir="$1"
    shift
    [[ -f "$dir/CMakeCache.txt" ]] && return 0
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" "${launcher[@]}" \
        -DCMAKE_BUILD_TYPE="${PALLORA_BUILD_TYPE:-RelWithDebInfo}" "$@"
}

# configure_and_build [BUILD_DIR [CMAKE_ARGS...]]
configure_and_build() {
    local dir="${1:-$BUILD_DIR}"
    shift || true
    configure_only "$dir" "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
