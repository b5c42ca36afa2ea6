#!/usr/bin/env bash
# Builds the project and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The raw queues of the printing tests (and the private, size-limited
# scheduler of the refused-job tests); they find them through build/cups-queue.env.
scripts/cups-queue.sh build/cups-queue.env

cmake --preset default
cmake --build --preset default -j "$(nproc)"
scripts/check-win32.sh build

ctest --preset default -j "$(nproc)"
