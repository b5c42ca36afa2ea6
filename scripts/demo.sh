#!/usr/bin/env bash
# Runs the demo: builds the application against the local back office, starts
# the back office in the background and the application on this display. The
# back office stops when the application exits.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8787
build=build-demo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The demo opens a window: run it from a graphical session (DISPLAY or WAYLAND_DISPLAY unset)." >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    scripts/install-deps.sh
elif ! scripts/install-deps.sh 2>/dev/null; then
    sudo scripts/install-deps.sh
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPDV_API_BASE_URL="http://127.0.0.1:$port"
cmake --build "$build" -j "$(nproc)" --target pdv pdv-backoffice

"$build/tools/backoffice/pdv-backoffice" --port "$port" &
backoffice=$!
trap 'kill "$backoffice" 2>/dev/null || true' EXIT INT TERM

for _ in $(seq 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        break
    fi
    if ! kill -0 "$backoffice" 2>/dev/null; then
        echo "The local back office did not start (is port $port in use?)." >&2
        exit 1
    fi
    sleep 0.2
done

cat <<MSG

Local back office: http://127.0.0.1:$port
Demo operator:     ana@example.com
Password:          demo1234
(Two units: "Unidade Paulista" (SP, SAT) and "Unidade Savassi" (MG, NFC-e).)

MSG

"$build/src/pdv"
