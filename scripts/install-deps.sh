#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Extra packages a caller needs (the fuzz build's compiler) may follow as arguments.
#   scripts/install-deps.sh [package ...]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache mold
    qt6-base-dev qt6-httpserver-dev qt6-translations-l10n libgl-dev
    qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev libsodium-dev libcups2-dev
    libxml2-utils libxml2-dev g++-mingw-w64-x86-64 cups cups-bsd cups-client locales tzdata
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root to install the missing packages." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests also run as an operator's machine does, in pt_BR.UTF-8.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Run as root to generate the pt_BR.UTF-8 locale." >&2
        exit 1
    fi
    localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
fi
