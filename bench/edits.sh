#!/usr/bin/env bash
# Whole-window benchmark of the edit commands as the user meets them: bench/edit_driver opens
# a 4000 x 3000 picture in the real main window and times one key (Alt+Right, Alt+Down,
# Ctrl+H, the 3 key for 50% smaller, the Rotate Image dialog's Rotate at 30 degrees) to the
# committed temporary picture "Untitled.BMP" with the picture painted. Beside it, ImageMagick's
# convert on the same file (decode, edit, write a BMP). Runs alternate; prints the medians,
# the ratio and the goal of each road.
#
#   bench/edits.sh [build folder]     (default: build; RUNS=5; QT_QPA_PLATFORM=offscreen)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/edit_driver
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/edits.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/c" "$WORK/home"
# The driver's own machine: settings, trash and temporary folder inside the work folder.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_DATA_HOME=$WORK/home/data \
    XDG_CACHE_HOME=$WORK/home/cache XDG_RUNTIME_DIR=$WORK/home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# A photograph-like picture: a gradient with grain.
convert -size 4000x3000 gradient:'#2060c0'-'#f0a020' -seed 7 -attenuate 0.4 +noise Gaussian \
    -quality 90 "$WORK/c/photo.jpg"
convert "$WORK/c/photo.jpg" -type TrueColor "BMP3:$WORK/c/photo.bmp"
echo "pictures: 4000 x 3000, photo.bmp $(stat -c %s "$WORK/c/photo.bmp") bytes," \
    "photo.jpg $(stat -c %s "$WORK/c/photo.jpg") bytes; $RUNS runs each, medians; display $QT_QPA_PLATFORM"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# $1 picture, $2 road, $3 convert's options, $4 goal ratio, $5 goal in ms (0: none)
compare() {
    local ours=() theirs=() i t0 t1 line
    for i in $(seq 1 "$RUNS"); do
        line=$("$DRIVER" "$WORK/c" "$1" "$2" 1)
        ours+=("$(awk '{ print $2 }' <<<"$line")")
        t0=$(now)
        # shellcheck disable=SC2086
        convert "$WORK/c/$1" $3 "BMP3:$WORK/theirs.bmp"
        t1=$(now)
        theirs+=("$(awk -v d=$((t1 - t0)) 'BEGIN { printf "%.1f", d / 1e6 }')")
    done
    local o t
    o=$(printf '%s\n' "${ours[@]}" | median)
    t=$(printf '%s\n' "${theirs[@]}" | median)
    awk -v p="$1" -v r="$2" -v o="$o" -v t="$t" -v c="$3" -v g="$4" -v gm="$5" 'BEGIN {
        ratio = o / t
        met = ratio <= g && (gm == 0 || o <= gm)
        printf "%-9s %-10s corvala %7.1f ms   convert %-13s %7.1f ms   ratio %.2f   goal <= %.1f%s: %s\n",
            p, r, o, c, t, ratio, g, (gm ? sprintf(" and < %d ms", gm) : ""), (met ? "met" : "NOT met")
    }'
}

for pic in photo.bmp photo.jpg; do
    compare "$pic" alt-right "-rotate 90" 0.3 300
    compare "$pic" alt-down "-rotate 180" 0.3 300
    compare "$pic" ctrl-h "-flop" 0.3 300
    compare "$pic" resize-50 "-resize 50%" 0.6 0
    compare "$pic" rotate-30 "-rotate 30" 0.6 0
done
