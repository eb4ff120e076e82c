#!/usr/bin/env bash
# Whole-run benchmark: a 4000 x 3000 BMP turned 30 degrees by the Rotate Image dialog's
# code (bench/rotate_driver: load, canvas, fill, turn, write BMP) against ImageMagick's
# `convert in.bmp -rotate 30 out.bmp` with its defaults; then the 90 degree command against
# `convert -rotate 90`. Runs each several times, alternating, and prints the medians side by
# side, with the driver's time for the turn alone.
#
#   bench/rotate_30.sh [build folder]     (default: build; RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/rotate_driver
CONVERT=/usr/bin/convert
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }
[ -x "$CONVERT" ] || { echo "ImageMagick's convert is needed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/rotate30.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$CONVERT" -size 4000x3000 plasma:fractal -seed 7 "$WORK/in.bmp" 2>/dev/null ||
    "$CONVERT" -size 4000x3000 gradient:'#2060c0'-'#f0a020' "$WORK/in.bmp"
echo "picture: 4000 x 3000 BMP, $(stat -c %s "$WORK/in.bmp") bytes; $RUNS runs each"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# $1 label, $2 driver mode, $3 convert angle
compare() {
    local ours=() theirs=() turns=() i t0 t1
    for i in $(seq 1 "$RUNS"); do
        t0=$(now)
        "$DRIVER" "$WORK/in.bmp" "$WORK/ours.bmp" "$2" 2>"$WORK/turn.txt"
        t1=$(now)
        ours+=($(((t1 - t0) / 1000000)))
        turns+=($(awk '{ print $2 }' "$WORK/turn.txt"))
        t0=$(now)
        "$CONVERT" "$WORK/in.bmp" -rotate "$3" "$WORK/theirs.bmp"
        t1=$(now)
        theirs+=($(((t1 - t0) / 1000000)))
    done
    printf '%-22s corvala %6s ms (turn alone %6s ms)   convert %6s ms\n' "$1" \
        "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${turns[@]}" | median)" \
        "$(printf '%s\n' "${theirs[@]}" | median)"
    echo "  sizes: corvala $(identify -format '%wx%h' "$WORK/ours.bmp" 2>/dev/null || echo ?)," \
        "convert $(identify -format '%wx%h' "$WORK/theirs.bmp" 2>/dev/null || echo ?)"
}

compare "30 degrees (median)" 30 -30
compare "90 degrees cw (median)" cw90 90
