#!/usr/bin/env bash
# Select Files on a folder of 30,000 pictures in real windows (a private Xvfb with openbox):
# the longest stall of Select All, Select None, Inverse, the file list's fill and OK with a
# split selection (goal: each under 100 ms), and the load.
#
#   bench/list_selection.sh [build folder] [entries]     (default: build, 30000)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
BIN=$BUILD/bench/bench_list_selection
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 1; }
. "$HERE/xserver.sh"
trap bench_xserver_stop EXIT
bench_xserver_start
"$BIN" "${2:-30000}" 2>/dev/null
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
