#!/usr/bin/env bash
# Whole-run benchmark: a JPEG export of a 24-megapixel picture (6000 x 4000) as the Export JPG
# dialog writes it (bench/export_driver: the current picture loaded through the image library
# into the picture box, then written as JPEG at quality 80) against libjpeg-turbo's own tools
# on the same file: `djpeg | cjpeg -quality 80` for a JPEG source (sea.jpeg; only ".JPG" is
# refused by the export), `cjpeg -quality 80` for a BMP source. Goal: the export takes no
# longer than one decode and one encode. Prints the medians side by side and the driver's
# own times for the write step and its two halves.
#
#   bench/export_jpeg.sh [build folder]     (default: build; RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/export_driver
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }
command -v djpeg >/dev/null && command -v cjpeg >/dev/null ||
    { echo "djpeg and cjpeg are needed (libjpeg-turbo-progs, in scripts/install-deps)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/exportjpeg.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# A photograph-like picture: a gradient with grain, so the coder has detail to work on.
convert -size 6000x4000 gradient:'#2060c0'-'#f0a020' -seed 7 -attenuate 0.4 +noise Gaussian \
    -quality 90 "$WORK/sea.jpeg"
convert "$WORK/sea.jpeg" -type TrueColor "BMP3:$WORK/sea.bmp"
echo "pictures: 6000 x 4000, sea.jpeg $(stat -c %s "$WORK/sea.jpeg") bytes, sea.bmp $(stat -c %s "$WORK/sea.bmp") bytes; $RUNS runs each"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
ms() { echo $((($2 - $1) / 1000000)); }

# $1 source name, $2 command of the tools (reads $WORK/$1, writes $WORK/theirs.jpg)
compare() {
    local ours=() theirs=() inner=() i t0 t1
    for i in $(seq 1 "$RUNS"); do
        sync
        t0=$(now)
        "$DRIVER" "$WORK" "$1" ours.JPG 8 2>"$WORK/driver.txt"
        t1=$(now)
        ours+=($(ms "$t0" "$t1"))
        inner+=("$(awk '/^export/ { print $2 }' "$WORK/driver.txt")")
        t0=$(now)
        bash -c "$2"
        t1=$(now)
        theirs+=($(ms "$t0" "$t1"))
    done
    printf '%-11s export (whole run) %6s ms, its write step %6s ms   |   %-32s %6s ms\n' "$1" \
        "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${inner[@]}" | median)" "$2" \
        "$(printf '%s\n' "${theirs[@]}" | median)" | sed "s|$WORK/||g"
    echo "  last driver run: $(cat "$WORK/driver.txt")"
    echo "  written: ours $(identify -format '%m %wx%h q%Q' "$WORK/ours.JPG") $(stat -c %s "$WORK/ours.JPG") bytes," \
        "theirs $(identify -format '%m %wx%h q%Q' "$WORK/theirs.jpg") $(stat -c %s "$WORK/theirs.jpg") bytes"
}

compare sea.jpeg "djpeg $WORK/sea.jpeg | cjpeg -quality 80 >$WORK/theirs.jpg"
compare sea.bmp "cjpeg -quality 80 $WORK/sea.bmp >$WORK/theirs.jpg"
# The two tools apart, for the sum of one decode and one encode.
t0=$(now); djpeg "$WORK/sea.jpeg" >"$WORK/sea.ppm"; t1=$(now)
t2=$(now); cjpeg -quality 80 "$WORK/sea.ppm" >"$WORK/theirs.jpg"; t3=$(now)
echo "djpeg alone $(ms "$t0" "$t1") ms, cjpeg alone (from PPM) $(ms "$t2" "$t3") ms"
