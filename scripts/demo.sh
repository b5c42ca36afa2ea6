#!/usr/bin/env bash
# Runs the demo: builds the application against the local back office, starts
# the back office in the background and the application on this display. The
# back office stops when the application exits.
# The SP unit issues its CF-e on the test SAT device library (tests/sat_device),
# placed where the application looks for the unit's model; receipts go to a raw
# CUPS queue under the application's printer name whose jobs are appended to
# one file, named at start. Postal-code lookups go to the local back office's
# stand-in for the public service (real builds keep the public address).
# PDV_DEMO_JOBS sets how many compile jobs the build runs (default: one a core).
set -euo pipefail
cd "$(dirname "$0")/.."

port=8787
build=build-demo
work="$PWD/$build/demo-work"
queue=PRINTER_MORVIL
capture_dir=/var/spool/pdv-capture/$queue
jobs="${PDV_DEMO_JOBS:-$(nproc)}"
if [[ ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "PDV_DEMO_JOBS must be a whole number of jobs, at least 1 (it is \"$jobs\")." >&2
    exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The demo opens a window: run it from a graphical session (DISPLAY or WAYLAND_DISPLAY unset)." >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    scripts/install-deps.sh
elif ! scripts/install-deps.sh 2>/dev/null; then
    sudo scripts/install-deps.sh
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPDV_API_BASE_URL="http://127.0.0.1:$port" \
    -DPDV_CEP_BASE_URL="http://127.0.0.1:$port"
cmake --build "$build" -j "$jobs" --target pdv pdv-backoffice sat_test_device

# The SAT library of the SP unit's model, in the test-environment folder under
# the application's working directory (the demo units are in the test
# environment).
sat_dir=$(sed -n 's/^PDV_SAT_LIB_DIR_TEST:STRING=//p' "$build/CMakeCache.txt")
sat_model=$(sed -n '/"state": "SP"/,/"sat_model"/s/.*"sat_model": "\([A-Za-z0-9_]*\)".*/\1/p' tools/backoffice/demo_data.json | head -n 1)
mkdir -p "$work/$sat_dir"
ln -sfn "$PWD/assets" "$work/assets"
cp -f "$build/tests/sat_device/work/$sat_dir/SAT_EMULADOR.so" "$work/$sat_dir/SAT_${sat_model:-EMULADOR}.so"

# The receipt printer: a raw queue that keeps what it is sent (only that
# queue; the tests' size-limited scheduler is theirs).
if [ "$(id -u)" -eq 0 ]; then
    PDV_TEST_PRINTER_QUEUE=$queue PDV_PRINT_CAPTURE_DIR=$capture_dir \
        scripts/cups-queue.sh --queue-only "$build/printer-queue.env"
else
    sudo PDV_TEST_PRINTER_QUEUE=$queue PDV_PRINT_CAPTURE_DIR=$capture_dir \
        scripts/cups-queue.sh --queue-only "$build/printer-queue.env"
fi
receipts="$capture_dir/all-jobs.prn"
if [ "$(id -u)" -eq 0 ]; then
    : > "$receipts" && chmod 0644 "$receipts"
else
    sudo sh -c ': > "$1" && chmod 0644 "$1"' sh "$receipts"
fi

# With the shared folder beside the project the test device also checks each
# sale against the layout's schema.
if [ -d ../shared/fixtures/cfe ]; then
    export PDV_SHARED_DIR="$(cd ../shared && pwd)"
fi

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
Receipts printed: $receipts  (raw ESC/POS, queue $queue)
SAT test device:  $work/$sat_dir/SAT_${sat_model:-EMULADOR}.so
Demo CEPs:        01310-100, 13010-000, 30140-071, 38400-100, 20040-020 (others: "CEP não encontrado!")
Demo barcodes:    7891000100103, 7891000100110, 7891000100127, 7891000100134
Weighed product:  2000000001049 (Café em Grãos, asks for its weight)

MSG

app="$PWD/$build/src/pdv"
(cd "$work" && "$app")
