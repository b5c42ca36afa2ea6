#!/usr/bin/env bash
# Builds the project once, strictly (warnings are errors) and under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test on that
# build; compile-checks the Windows backends and runs the fuzz smoke.
# Installs what is missing first. Each stage prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

cores="$(nproc)"
# Most tests wait on sockets, timers and child processes rather than compute,
# so they run several per core.
test_jobs="${PDV_TEST_JOBS:-$((3 * cores))}"

stage() {
    local name="$1"
    shift
    local started=$SECONDS
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - started)) s"
}

run_tests() {
    # Leak reports are off: Qt and fontconfig keep their caches until exit.
    # Any address error or undefined behaviour fails its test (the ci preset).
    ctest --preset ci -j "$test_jobs"
}

total_started=$SECONDS
stage "install" scripts/install-deps.sh
# The raw queues of the printing tests (and the private, size-limited
# scheduler of the refused-job tests); they find them through build-ci/cups-queue.env.
stage "print queues" scripts/cups-queue.sh build-ci/cups-queue.env
stage "configure" cmake --preset ci
stage "build" cmake --build --preset ci -j "$cores"
stage "windows check" scripts/check-win32.sh build-ci
stage "tests" run_tests
stage "fuzz" scripts/fuzz.sh 10
echo "== all: $((SECONDS - total_started)) s"
