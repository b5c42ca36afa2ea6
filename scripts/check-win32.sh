#!/usr/bin/env bash
# Compile-checks every Windows backend (src/**/*_win32.cpp) with mingw-w64.
#   scripts/check-win32.sh [build-dir]   (default: build; must be configured)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
compiler="${MINGW_CXX:-x86_64-w64-mingw32-g++}"

if [ ! -f "$build/generated/build_settings.h" ]; then
    echo "check-win32: $build/generated/build_settings.h missing; configure the build first" >&2
    exit 1
fi
if ! command -v "$compiler" >/dev/null; then
    echo "check-win32: $compiler not found (Debian package g++-mingw-w64-x86-64)" >&2
    exit 1
fi

mapfile -t files < <(find src -name '*_win32.cpp' -type f | sort)
failed=0
for file in "${files[@]}"; do
    echo "check-win32: $file"
    if ! "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Isrc -I"$build/generated" "$file"; then
        failed=1
    fi
done

if ((failed)); then
    echo "check-win32: a Windows backend does not compile" >&2
    exit 1
fi
echo "check-win32: ${#files[@]} file(s) compile"
