#!/usr/bin/env bash
# Builds the project and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset default
cmake --build --preset default -j "$(nproc)"

ctest --preset default -j "$(nproc)"
