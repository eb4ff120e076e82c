#!/usr/bin/env bash
# Select Files on a folder of 30,000 pictures in real windows (a private Xvfb with openbox):
# the longest stall of Select All, Select None, Inverse, the file list's fill and OK with a
# split selection (goal: each under 100 ms); then Select Files, Open Image and Select Folder
# to Browse, each opened RUNS times in a fresh process: the time from the command to the
# list drawn when the dialog opens on that folder (goal: under 300 ms) and the longest stall
# of the first fill in a dialog just opened on another folder (goal: under 100 ms), as
# medians and the worst; and the load.
#
#   bench/list_selection.sh [build folder] [entries]     (default: build, 30000; RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
BIN=$BUILD/bench/bench_list_selection
ENTRIES=${2:-30000}
RUNS=${RUNS:-5}
[ -x "$BIN" ] || { echo "no $BIN: build first" >&2; exit 1; }
. "$HERE/xserver.sh"
trap bench_xserver_stop EXIT
bench_xserver_start
"$BIN" "$ENTRIES" 2>/dev/null

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
# Driver lines: "<dialog>: open=<ms> fill=<ms> entries=<n>"
for dialog in select open folder; do
    out=""
    for i in $(seq 1 "$RUNS"); do
        out+=$("$BIN" "$ENTRIES" "$dialog" 2>/dev/null)$'\n'
    done
    name=$(echo "$out" | head -1 | cut -d: -f1)
    opens=$(echo "$out" | sed -n 's/.* open=\([0-9.-]*\).*/\1/p')
    fills=$(echo "$out" | sed -n 's/.* fill=\([0-9.-]*\).*/\1/p')
    printf '%-24s opening %4s ms (worst %4s), first fill stall %4s ms (worst %4s) [%s]\n' "$name:" \
        "$(echo "$opens" | median)" "$(echo "$opens" | sort -n | tail -1)" \
        "$(echo "$fills" | median)" "$(echo "$fills" | sort -n | tail -1)" "$(echo $opens | tr ' ' ,) / $(echo $fills | tr ' ' ,)"
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
