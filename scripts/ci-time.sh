#!/usr/bin/env bash
# Times a cold CI run: clones the checkout's HEAD into a temporary folder and runs .ci/run there with an
# empty private compiler cache, then prints wall time, CPU time and peak memory.
#
#   scripts/ci-time.sh [-c CORES] [-k] [-- TEST_ARGS...]
#     -c CORES  run on the first CORES processors only (taskset), as on a smaller machine
#     -k        keep the clone and its log (printed at the end)
# A failed run's log is kept in any case, beside the temporary folder.
# Only committed work is timed: the clone is of HEAD.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

cores=""
keep=0
while getopts "c:kh" opt; do
    case "$opt" in
    c) cores="$OPTARG" ;;
    k) keep=1 ;;
    *)
        sed -n '2,8p' "$0"
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
[[ "${1:-}" == "--" ]] && shift

work=$(mktemp -d "${TMPDIR:-/tmp}/pallora-ci-time.XXXXXX")
cleanup() { ((keep)) || rm -rf "$work"; }
trap cleanup EXIT

git clone -q "$ROOT" "$work/pallora"
log="$work/ci.log"

runner=()
if [[ -n "$cores" ]]; then
    last=$((cores - 1))
    runner=(taskset -c "0-$last")
fi

# The whole machine's memory in use, sampled while the run goes on: the compilers and linkers run in
# parallel, so one process's peak says little about what the machine must hold.
used_kib() { awk '/^MemTotal:/ { t = $2 } /^MemAvailable:/ { a = $2 } END { print t - a }' /proc/meminfo; }
base_mem=$(used_kib)
peak_file="$work/peak"
echo "$base_mem" >"$peak_file"
(
    peak=$base_mem
    while sleep 2; do
        now=$(used_kib)
        ((now > peak)) && peak=$now && echo "$peak" >"$peak_file"
    done
) &
sampler=$!

echo "Cold CI run in $work/pallora${cores:+ on $cores cores}; log: $log"
status=0
env CCACHE_DIR="$work/ccache" CI=true \
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
    "${runner[@]}" bash "$work/pallora/.ci/run" "$@" >"$log" 2>&1 </dev/null || status=$?
kill "$sampler" 2>/dev/null || true
wait "$sampler" 2>/dev/null || true

# GNU time puts "Command exited with non-zero status N" first when the run fails.
read -r wall user sys maxrss < <(tail -n 1 "$work/time")
peak=$(cat "$peak_file")
awk -v w="$wall" -v u="$user" -v s="$sys" -v m="$maxrss" -v p="$peak" -v b="$base_mem" -v st="$status" \
    -v c="${cores:-$(nproc)}" 'BEGIN {
    printf "cores: %s\n", c
    printf "exit status: %d\n", st
    printf "wall time: %.1f min (%d s)\n", w / 60, w
    printf "CPU time: %.1f min (user %.1f, system %.1f)\n", (u + s) / 60, u / 60, s / 60
    printf "peak memory: %.1f GiB in use on the machine (%.1f GiB above the start), largest process %.1f GiB\n",
        p / 1048576, (p - b) / 1048576, m / 1048576
}'
grep -E '^(100% tests passed|[0-9]+% tests passed|Total Test time|ccache)' "$log" || true
((keep)) && echo "kept: $work"
if ((status != 0 && !keep)); then
    # The failing test's output is in the log; without it a rare failure could not be read again.
    cp "$log" "$work.log"
    echo "the run failed; its log: $work.log"
fi
exit "$status"
