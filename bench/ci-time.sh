#!/usr/bin/env bash
# Times a CI run as a two-core CI machine would make it: a fresh clone of HEAD
# (with a copy of the shared folder beside it, as CI lays it), an empty
# compiler cache, and `.ci/run` pinned to two cores (where nproc answers 2).
# Each stage of the run prints its own duration; the whole run's time closes.
#   bench/ci-time.sh [cores]    (default 0,1: the taskset CPU list)
set -euo pipefail
cd "$(dirname "$0")/.."

cores="${1:-0,1}"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

git clone -q "$PWD" "$work/main"
if [ -d ../shared ]; then
    cp -r ../shared "$work/shared"
    chmod -R a-w "$work/shared"
fi
mkdir -p "$work/ccache"

cd "$work/main"
echo "CI run of $(git rev-parse --short HEAD) on CPUs $cores (nproc: $(taskset -c "$cores" nproc))"
started=$SECONDS
status=0
CI=true CCACHE_DIR="$work/ccache" taskset -c "$cores" bash .ci/run </dev/null >"$work/ci.log" 2>&1 || status=$?
grep -E '^== |tests passed|tests failed|Total Test time' "$work/ci.log" || true
echo "whole run: $((SECONDS - started)) s, exit status $status"
# The whole log outlives the clone, and so does the build's ninja log: each
# compile's start and end, to see where the build's time went.
cp "$work/ci.log" "${TMPDIR:-/tmp}/ci-time-last.log"
echo "log: ${TMPDIR:-/tmp}/ci-time-last.log"
if [ -f build-ci/.ninja_log ]; then
    cp build-ci/.ninja_log "${TMPDIR:-/tmp}/ci-time-last.ninja_log"
    # A command with several outputs has a line for each: it counts once.
    awk 'NR > 1 && !seen[$1 FS $2 FS $5]++ { cpu += ($2 - $1) / 1000 } END { printf "build commands, summed: %d s\n", cpu }' build-ci/.ninja_log
fi
if ((status)); then
    tail -n 80 "$work/ci.log"
fi
exit "$status"
