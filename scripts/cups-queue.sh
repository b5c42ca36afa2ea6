#!/usr/bin/env bash
# Sets up the raw CUPS queue that the printing tests print through, and tells
# the tests where it is. Idempotent; needs root (starts cupsd when it is not
# running, installs our capture backend, creates the queue).
#   scripts/cups-queue.sh [--queue-only] [env-file]   (default: build/cups-queue.env)
# Queue name: $PDV_TEST_PRINTER_QUEUE (default PDV_TEST_RAW).
# Captured jobs: $PDV_PRINT_CAPTURE_DIR (default /var/spool/pdv-capture/<queue>).
# Unless --queue-only, also sets up three lanes, one for each run of a printing
# test (PDV_PRINTER_LANES in tests/CMakeLists.txt): lane 1 is the queue above,
# lane n its copy "<queue>_n" described in
# "<env-file without .env>-n.env", so that several test runs print at once;
# and starts a private cupsd with a tiny request size limit on
# 127.0.0.1:$PDV_TEST_LIMITED_CUPS_PORT (default 8632), for refused jobs.
set -euo pipefail
# lpstat answers in the caller's language; the checks below read its English text.
export LC_ALL=C
cd "$(dirname "$0")/.."

queue_only=0
if [ "${1:-}" = "--queue-only" ]; then
    queue_only=1
    shift
fi
env_file="${1:-build/cups-queue.env}"
queue="${PDV_TEST_PRINTER_QUEUE:-PDV_TEST_RAW}"
capture_dir="${PDV_PRINT_CAPTURE_DIR:-/var/spool/pdv-capture/$queue}"
limited_port="${PDV_TEST_LIMITED_CUPS_PORT:-8632}"
lanes=3
backend_dir=/usr/lib/cups/backend

if [[ ! "$limited_port" =~ ^[0-9]+$ ]]; then
    echo "cups-queue: port must be a number" >&2
    exit 1
fi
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

# A raw queue whose jobs the capture backend writes into a folder of their own.
make_queue() {
    local name="$1" dir="$2"
    install -d -m 0755 "$dir"
    local uri="capture:$dir"
    if [ "$(lpstat -v "$name" 2>/dev/null | sed -n 's/^device for [^:]*: //p')" != "$uri" ]; then
        echo "cups-queue: creating queue $name"
        lpadmin -p "$name" -v "$uri" -o printer-is-shared=false
    fi
    cupsenable "$name"
    cupsaccept "$name"
    # Jobs of earlier runs are not kept.
    find "$dir" -maxdepth 1 -name 'job-*.prn' -type f -delete
}

make_queue "$queue" "$capture_dir"

if [ "$queue_only" -eq 1 ]; then
    mkdir -p "$(dirname "$env_file")"
    printf 'queue=%s\ncapture_dir=%s\n' "$queue" "$capture_dir" > "$env_file"
    echo "cups-queue: $queue ready, jobs land in $capture_dir"
    exit 0
fi

# A second, private scheduler on a loopback port that refuses requests over a
# few kilobytes (it answers 413 and cancels the job), with two queues: one
# that captures like the queue above, and one whose device always fails, so
# that its jobs are aborted.
limited_root=/var/lib/pdv-cups-limited
limited_server="127.0.0.1:$limited_port"
limited_queue=PDV_TEST_LIMITED
aborting_queue=PDV_TEST_ABORTING
limited_capture_dir="$limited_root/capture"

limited_running() {
    lpstat -h "$limited_server" -r 2>/dev/null | grep -q "is running"
}

if ! limited_running; then
    echo "cups-queue: starting the size-limited cupsd on $limited_server"
    install -d -m 0755 "$limited_root" "$limited_capture_dir"
    for sub in conf state cache spool log tmp run; do
        install -d -m 0755 "$limited_root/$sub"
    done
    sed "s|@ROOT@|$limited_root|g" scripts/cups/limited-cups-files.conf > "$limited_root/conf/cups-files.conf"
    sed -e "s|@ROOT@|$limited_root|g" -e "s|@SERVER@|$limited_server|g" scripts/cups/limited-cupsd.conf \
        > "$limited_root/conf/cupsd.conf"
    setsid cupsd -f -c "$limited_root/conf/cupsd.conf" -s "$limited_root/conf/cups-files.conf" \
        </dev/null >>"$limited_root/log/cupsd.out" 2>&1 &
    echo $! > "$limited_root/run/cupsd.pid"
    for _ in $(seq 1 50); do
        limited_running && break
        sleep 0.2
    done
    if ! limited_running; then
        echo "cups-queue: the size-limited cupsd did not start" >&2
        exit 1
    fi
fi

lpadmin -h "$limited_server" -p "$limited_queue" -v "capture:$limited_capture_dir" -o printer-is-shared=false
lpadmin -h "$limited_server" -p "$aborting_queue" -v "capture:$limited_root/no-such-folder" \
    -o printer-is-shared=false -o printer-error-policy=abort-job
for q in "$limited_queue" "$aborting_queue"; do
    cupsenable -h "$limited_server" "$q"
    cupsaccept -h "$limited_server" "$q"
done
find "$limited_capture_dir" -maxdepth 1 -name 'job-*.prn' -type f -delete

mkdir -p "$(dirname "$env_file")"
for lane in $(seq 1 "$lanes"); do
    lane_queue="$queue" lane_dir="$capture_dir" lane_file="$env_file"
    if [ "$lane" -gt 1 ]; then
        lane_queue="${queue}_$lane" lane_dir="${capture_dir}_$lane" lane_file="${env_file%.env}-$lane.env"
        make_queue "$lane_queue" "$lane_dir"
    fi
    {
        printf 'queue=%s\ncapture_dir=%s\n' "$lane_queue" "$lane_dir"
        printf 'limited_server=%s\nlimited_queue=%s\nlimited_capture_dir=%s\naborting_queue=%s\n' \
            "$limited_server" "$limited_queue" "$limited_capture_dir" "$aborting_queue"
    } > "$lane_file"
    echo "cups-queue: $lane_queue ready, jobs land in $lane_dir ($lane_file)"
done
echo "cups-queue: $limited_queue and $aborting_queue ready on $limited_server (stop it: kill \$(cat $limited_root/run/cupsd.pid))"
