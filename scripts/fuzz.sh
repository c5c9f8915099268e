#!/usr/bin/env bash
# Runs the real fuzzer: builds the fuzz targets with clang and libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs TARGET (default: every target) for SECONDS each
# (default 60). New inputs go to build-fuzz/corpus/<name>/, crashes to build-fuzz/artifacts/<name>/;
# copy a crash input into fuzz/corpus/<name>/ with its fix so every test run replays it.
#   scripts/fuzz.sh [TARGET] [SECONDS]      e.g. scripts/fuzz.sh fuzz_url_info 600
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
TARGET="${1:-}"
SECONDS_EACH="${2:-60}"
FUZZ_DIR="${PALLORA_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

install_missing_packages
for pkg in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || {
        sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends clang libclang-rt-14-dev
        break
    }
done

if [[ ! -f "$FUZZ_DIR/CMakeCache.txt" ]]; then
    CC=clang CXX=clang++ configure_only "$FUZZ_DIR" -DPALLORA_FUZZ=ON -DPALLORA_BUILD_TESTS=OFF
fi
targets=()
if [[ -n "$TARGET" ]]; then
    targets=("$TARGET")
else
    mapfile -t targets < <(cmake --build "$FUZZ_DIR" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
fi
cmake --build "$FUZZ_DIR" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LC_ALL=C.UTF-8
status=0
for target in "${targets[@]}"; do
    name="${target#fuzz_}"
    corpus="$FUZZ_DIR/corpus/$name"
    artifacts="$FUZZ_DIR/artifacts/$name"
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    [[ -d "$ROOT/fuzz/corpus/$name" ]] && seeds=("$ROOT/fuzz/corpus/$name")
    # The largest input the format needs, when the target names one (pallora_add_fuzz_target's MAX_LEN).
    limits=()
    [[ -f "$FUZZ_DIR/bin/$target.max_len" ]] && limits=(-max_len="$(cat "$FUZZ_DIR/bin/$target.max_len")")
    echo "== $target for $SECONDS_EACH s ${limits[*]}"
    "$FUZZ_DIR/bin/$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -timeout=25 \
        -rss_limit_mb=4096 "${limits[@]}" -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" || status=1
done
exit $status
