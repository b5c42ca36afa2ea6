#!/usr/bin/env bash
# Builds the project once, strictly (warnings are errors) and under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test on that
# build; compile-checks each library as one unity batch and the Windows
# backends, and runs the fuzz smoke.
# Installs what is missing first. Each stage prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

cores="$(nproc)"
# Most tests wait on sockets, timers and child processes rather than compute
# (a tenth of their time on a two-core machine), so they run several per core.
test_jobs="${PDV_TEST_JOBS:-$((8 * cores))}"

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
# The raw queues of the printing tests, a lane for each of a test's runs (and
# the private, size-limited scheduler of the refused-job tests); they find
# them through build-ci/cups-queue*.env.
stage "print queues" scripts/cups-queue.sh build-ci/cups-queue.env
stage "configure" cmake --preset ci
# Each library compiled as one batch of all its files, syntax only: a name local
# to one file that another file of the library repeats fails here at once,
# wherever the build's batches happen to fall.
stage "unity check" cmake --build --preset ci --target pdv_unity_check -j "$cores"
stage "build" cmake --build --preset ci -j "$cores"
stage "windows check" scripts/check-win32.sh build-ci
# The fuzz targets build while the tests run: the tests mostly wait, and at
# the lowest priority the build takes only the processor time they leave.
fuzz_build_log=build-ci/fuzz-build.log
setsid nice -n 19 scripts/fuzz.sh --build-only >"$fuzz_build_log" 2>&1 &
fuzz_build=$!
# A failed stage stops the build with the script.
trap 'kill -- -"$fuzz_build" 2>/dev/null || true' EXIT
wait_for_fuzz_build() {
    wait "$fuzz_build" || { tail -n 60 "$fuzz_build_log"; return 1; }
}
stage "tests" run_tests
stage "fuzz build" wait_for_fuzz_build
stage "fuzz" scripts/fuzz.sh 10
echo "== all: $((SECONDS - total_started)) s"
