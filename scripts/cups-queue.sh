#!/usr/bin/env bash
# Sets up the raw CUPS queue that the printing tests print through, and tells
# the tests where it is. Idempotent; needs root (starts cupsd when it is not
# running, installs our capture backend, creates the queue).
#   scripts/cups-queue.sh [env-file]   (default: build/cups-queue.env)
# Queue name: $PDV_TEST_PRINTER_QUEUE (default PDV_TEST_RAW).
# Captured jobs: $PDV_PRINT_CAPTURE_DIR (default /var/spool/pdv-capture/<queue>).
set -euo pipefail
cd "$(dirname "$0")/.."

env_file="${1:-build/cups-queue.env}"
queue="${PDV_TEST_PRINTER_QUEUE:-PDV_TEST_RAW}"
capture_dir="${PDV_PRINT_CAPTURE_DIR:-/var/spool/pdv-capture/$queue}"
backend_dir=/usr/lib/cups/backend

if [[ ! "$queue" =~ ^[A-Za-z0-9_]+$ ]]; then
    echo "cups-queue: queue name must be letters, digits and _" >&2
    exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "cups-queue: run as root" >&2
    exit 1
fi

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q "is running"
}

if ! scheduler_running; then
    echo "cups-queue: starting cupsd"
    mkdir -p /run/cups
    cupsd </dev/null
    for _ in $(seq 1 50); do
        scheduler_running && break
        sleep 0.2
    done
    if ! scheduler_running; then
        echo "cups-queue: cupsd did not start" >&2
        exit 1
    fi
fi

install -d -m 0755 "$backend_dir"
install -o root -g root -m 0700 scripts/cups/capture "$backend_dir/capture"
install -d -m 0755 "$capture_dir"

uri="capture:$capture_dir"
if [ "$(lpstat -v "$queue" 2>/dev/null | sed -n 's/^device for [^:]*: //p')" != "$uri" ]; then
    echo "cups-queue: creating queue $queue"
    lpadmin -p "$queue" -v "$uri" -o printer-is-shared=false
fi
cupsenable "$queue"
cupsaccept "$queue"

# Jobs of earlier runs are not kept.
find "$capture_dir" -maxdepth 1 -name 'job-*.prn' -type f -delete

mkdir -p "$(dirname "$env_file")"
printf 'queue=%s\ncapture_dir=%s\n' "$queue" "$capture_dir" > "$env_file"
echo "cups-queue: $queue ready, jobs land in $capture_dir"
