#!/usr/bin/env bash
# Builds everything and runs every test through CTest; then builds again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests once more (PALLORA_SANITIZE_PASS=0 skips that pass).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing_packages build run test
"$ROOT/scripts/check-format.sh"
"$ROOT/scripts/check-layers.py"
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

cache_before=$(ccache_counts)
trap 'ccache_report "$cache_before"' EXIT

run_tests() {
    local dir="$1"
    shift
    (cd "$dir" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
}

# Libraries at -O1 when this command configures the build folder (the main command configures -O2).
configure_and_build "$BUILD_DIR" -DPALLORA_OPTIMIZATION=-O1
if [[ "${PALLORA_SANITIZE_PASS:-1}" == 0 ]]; then
    run_tests "$BUILD_DIR" "$@"
    exit 0
fi

# The first pass's tests mostly wait (timers, local servers, child programs): meanwhile the sanitizer
# build takes the idle processors, at the lowest priority so that the tests keep theirs.
log="$BUILD_DIR/Testing/first-pass.log"
mkdir -p "$(dirname "$log")"
run_tests "$BUILD_DIR" "$@" >"$log" 2>&1 &
tests=$!
build_status=0
(
    renice -n 19 -p "$BASHPID" >/dev/null
    # Clang: its instrumented build takes half of GCC's compile time, and the first pass keeps GCC.
    configure_and_build "$BUILD_DIR-sanitize" -DPALLORA_SANITIZE=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
) || build_status=$?
tests_status=0
wait "$tests" || tests_status=$?
cat "$log"
((tests_status == 0)) || exit "$tests_status"
((build_status == 0)) || exit "$build_status"

echo "Sanitizer pass (AddressSanitizer, UndefinedBehaviorSanitizer)"
# The first pass's test times let CTest start the longest tests first, so no long one is left for the end.
costs="Testing/Temporary/CTestCostData.txt"
if [[ -f "$BUILD_DIR/$costs" && ! -f "$BUILD_DIR-sanitize/$costs" ]]; then
    mkdir -p "$(dirname "$BUILD_DIR-sanitize/$costs")"
    cp "$BUILD_DIR/$costs" "$BUILD_DIR-sanitize/$costs"
fi
run_tests "$BUILD_DIR-sanitize" "$@"
