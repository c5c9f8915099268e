#!/usr/bin/env bash
# Installs what is missing, configures and builds. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PALLORA_BUILD_DIR:-$ROOT/build}"
# Paths below the checkout are hashed relative to it, so every clone shares one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Compilations that load a precompiled header are cached too (the header's own file is hashed); without
# this ccache runs the compiler for every test batch on every build.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
# Keys from the compiler's own dependency list: a compilation the cache lacks is not preprocessed first
# (CCACHE_NODEPEND=1 turns it off).
[[ -n "${CCACHE_DEPEND+set}${CCACHE_NODEPEND+set}" ]] || export CCACHE_DEPEND=1
# malloc asks the kernel for huge pages: a process then takes one page fault per 2 MiB of heap it first
# touches, not one per 4 KiB. Faults are dear on virtual machines, and Clang and the tests start thousands
# of processes that each touch hundreds of megabytes. Kernels that give huge pages only on request (THP
# "madvise") honour it; elsewhere it changes nothing.
[[ "${GLIBC_TUNABLES:-}" == *glibc.malloc.hugetlb* ]] ||
    export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

# install_missing_packages SET...: installs what is missing of the Debian packages listed in
# scripts/deps/<SET>.txt: "build" (what building needs), "run" (what the programs and modules need when
# they run), "test" (what only the tests, benchmarks and fuzzing use).
install_missing_packages() {
    local missing=()
    local set pkg
    for set in "$@"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
        done < "$ROOT/scripts/deps/$set.txt"
    done
    if ((${#missing[@]})); then
        echo "Installing missing packages: ${missing[*]}"
        local sudo=""
        [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
        # A build folder configured before finds the programs these brought (test peers) when configured again.
        PACKAGES_INSTALLED=1
    fi
    fetch_qtlocation_private_headers
}

# Qt Location's private headers (the tiled-map classes the geo services provider derives from) are not
# packaged for Debian 12; they come from Debian's own source package of the installed library, into
# .cache/qtlocation-private/. The system's apt configuration is left untouched: apt runs with a private
# sources file, lists and cache. Nothing is compiled from the source; the system library has the classes.
fetch_qtlocation_private_headers() (
    set -euo pipefail
    local cache="$ROOT/.cache/qtlocation-private"
    local ver src
    ver=$(dpkg-query -W -f='${source:Version}' libqt5location5 2>/dev/null) || {
        echo "libqt5location5 is not installed: cannot fetch Qt Location's private headers" >&2
        return 1
    }
    [[ -f "$cache/VERSION" && "$(cat "$cache/VERSION")" == "$ver" ]] && return 0
    src=$(dpkg-query -W -f='${source:Package}' libqt5location5)

    # The archive that holds this very version: "URI suite/component arch Packages".
    local origin uri dist
    origin=$(apt-cache madison libqt5location5 |
        awk -F' *[|] *' -v ver="$ver" '$2 == ver && $3 ~ /^(https?|ftp|file):/ { print $3; exit }')
    if [[ -z "$origin" ]]; then
        echo "No archive offers libqt5location5 $ver any more, so its source package cannot be fetched." >&2
        echo "Update Qt Location first: apt-get update && apt-get install --only-upgrade qtlocation5-dev" >&2
        return 1
    fi
    read -r uri dist _ <<<"$origin"

    echo "Fetching Qt Location's private headers from Debian's source package $src $ver"
    local apt_dir="$cache/apt"
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists" "$apt_dir/cache"
    cat >"$apt_dir/qtlocation-src.sources" <<SOURCES
Types: deb-src
URIs: $uri
Suites: ${dist%/*}
Components: ${dist##*/}
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    # No update hooks of the system's configuration: they would refresh system caches.
    cat >"$apt_dir/apt.conf" <<CONF
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
CONF
    local apt=(apt-get -q -c "$apt_dir/apt.conf" -o "Dir::Etc::SourceList=$apt_dir/qtlocation-src.sources"
        -o Dir::Etc::SourceParts=- -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")

    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # apt downloads as _apt when run as root; it must be able to write there.
    [[ $(id -u) -eq 0 ]] && chown _apt "$work"
    "${apt[@]}" update
    (cd "$work" && "${apt[@]}" source "$src=$ver")

    local tree upstream
    tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$src-*" | head -n 1)
    upstream=${ver#*:}
    upstream=${upstream%%[+~-]*}
    if [[ -z "$tree" || ! -d "$tree/include/QtLocation/$upstream" ]]; then
        echo "The source package $src $ver has no include/QtLocation/$upstream" >&2
        return 1
    fi
    rm -rf "$cache/include" "$cache/src" "$cache/VERSION"
    (cd "$tree" && find "include/QtLocation/$upstream" "include/QtPositioning/$upstream" \
        src/location src/positioning -type f -name '*.h' -print0 | xargs -0 cp --parents -t "$cache")
    rm -rf "$apt_dir"
    echo "$ver" >"$cache/VERSION"
)

# configure_only BUILD_DIR [CMAKE_ARGS...]: configures BUILD_DIR when it has no cache yet, and again, as it
# stands, when install_missing_packages has just installed packages.
configure_only() {
    local dir="$1"
    shift
    if [[ -f "$dir/CMakeCache.txt" ]]; then
        [[ "${PACKAGES_INSTALLED:-0}" == 1 ]] && cmake "$dir" >/dev/null
        return 0
    fi
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    local caches=()
    if command -v ccache >/dev/null; then
        # moc's cache beside the compiler cache: new clones find both filled.
        caches=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
            -DPALLORA_MOC_CACHE="$(dirname "$(ccache -k cache_dir)")/pallora-moc")
    fi
    cmake -S "$ROOT" -B "$dir" "${generator[@]}" "${caches[@]}" \
        -DCMAKE_BUILD_TYPE="${PALLORA_BUILD_TYPE:-RelWithDebInfo}" "$@"
}

# configure_and_build [BUILD_DIR [CMAKE_ARGS...]]
configure_and_build() {
    local dir="${1:-$BUILD_DIR}"
    shift || true
    configure_only "$dir" "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

# ccache_counts: "<hits> <misses>" of the compiler cache so far (nothing without ccache).
ccache_counts() {
    command -v ccache >/dev/null || return 0
    ccache --print-stats 2>/dev/null | awk -F'\t' '
        $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { h += $2 }
        $1 == "cache_miss" { m += $2 }
        END { print h + 0, m + 0 }'
}

# ccache_report BEFORE: prints the hit rate of the compilations since BEFORE (an output of ccache_counts).
ccache_report() {
    local before="$1" after
    after=$(ccache_counts)
    [[ -n "$before" && -n "$after" ]] || return 0
    read -r h0 m0 <<<"$before"
    read -r h1 m1 <<<"$after"
    awk -v h=$((h1 - h0)) -v m=$((m1 - m0)) 'BEGIN {
        t = h + m
        if (t == 0) print "ccache: no compilations"
        else printf "ccache: %d of %d compilations from the cache (%.0f%%)\n", h, t, 100 * h / t }'
}
