#!/usr/bin/env bash
# Builds the project and runs every test; then builds the navigation and screen
# tests under AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"

scripts/install-deps.sh
# The raw queues of the printing tests (and the private, size-limited
# scheduler of the refused-job tests); they find them through build/cups-queue.env.
scripts/cups-queue.sh build/cups-queue.env

cmake --preset default
cmake --build --preset default -j "$jobs"
scripts/check-win32.sh build

ctest --preset default -j "$jobs"
scripts/fuzz.sh 10

# Leak reports are off: Qt and fontconfig keep their caches until exit.
# Any address error or undefined behaviour fails the test (see the asan presets).
cmake --preset asan
scripts/cups-queue.sh build-asan/cups-queue.env
cmake --build --preset asan -j "$jobs"
ctest --preset asan -L screen -j "$jobs"
