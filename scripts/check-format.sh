#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what clang-format makes of it.
# scripts/check-format.sh --fix formats them in place.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (Debian package clang-format)" >&2; exit 1; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [[ "${1:-}" == --fix ]]; then
    printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 -P "$(nproc)" clang-format -i
    exit 0
fi
# clang-format names each unformatted file in its "code should be clang-formatted" warnings.
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 20 -P "$(nproc)" clang-format --dry-run 2>&1 \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' | sort -u)
if [[ -n "$bad" ]]; then
    echo "Not formatted with clang-format (run scripts/check-format.sh --fix):" >&2
    echo "$bad" | sed 's/^/  /' >&2
    exit 1
fi
