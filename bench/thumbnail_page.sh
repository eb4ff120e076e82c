#!/usr/bin/env bash
# Whole-page benchmark: nine photo-like 24-megapixel JPEGs (noise and detail, not flat
# gradients), one Thumbnail Browser page of them timed from the call until the ninth slot
# shows, and vipsthumbnail -s 160x120 on the same nine files (Debian's libvips-tools,
# installed here when missing), in the same run.
#
#   bench/thumbnail_page.sh [build folder]     (default: build; RUNS=10)
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd) || { echo "no build folder" >&2; exit 1; }
BENCH=$BUILD/bench/bench_thumbnail_page
RUNS=${RUNS:-10}
[ -x "$BENCH" ] || { echo "no $BENCH: build first" >&2; exit 1; }

if ! command -v vipsthumbnail >/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get install -y -qq --no-install-recommends libvips-tools >/dev/null 2>&1 || true
fi
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/corvala-thumbs.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK"/{home,config,data,cache,runtime,out}
chmod 700 "$WORK/runtime"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
export XDG_RUNTIME_DIR=$WORK/runtime

# Photo-like pictures: a fractal landscape of colour, scaled up, with fine grain on top, so
# the encoder has real detail to keep (about the size of a camera's file).
PICS=()
for i in 1 2 3 4 5 6 7 8 9; do
    pic=$WORK/photo$i.jpg
    convert -seed "$i" -size 750x500 plasma:fractal -blur 0x1 -resize 6000x4000\! \
        -seed "$i" -attenuate 0.6 +noise Gaussian -quality 90 "$pic" || { echo "could not make $pic" >&2; exit 1; }
    PICS+=("$pic")
done
echo "pictures: nine 6000 x 4000 JPEGs, $(du -ch "${PICS[@]}" | tail -n1 | cut -f1) in all"

"$BENCH" --runs "$RUNS" "${PICS[@]}" || exit 1

if command -v vipsthumbnail >/dev/null; then
    vipsthumbnail -s 160x120 -o "$WORK/out/%s.jpg" "${PICS[@]}" # warm-up
    total=0; best=999999
    for ((r = 0; r < RUNS; r++)); do
        t0=$(date +%s%N)
        vipsthumbnail -s 160x120 -o "$WORK/out/%s.jpg" "${PICS[@]}"
        t1=$(date +%s%N)
        ms=$(( (t1 - t0) / 1000000 ))
        total=$((total + ms)); [ $ms -lt $best ] && best=$ms
    done
    echo "vipsthumbnail: mean $((total / RUNS)) ms, best $best ms over $RUNS runs (one process for the nine files)"
else
    echo "vipsthumbnail is not installed: no comparison" >&2
fi

# A folder of 2,000 pictures: the event loop's longest stall while choosing, counting,
# totalling and paging.
mkdir -p "$WORK/many"
convert -size 640x480 plasma:fractal -quality 85 "$WORK/many/p0000.jpg"
for i in $(seq 1 1999); do cp "$WORK/many/p0000.jpg" "$WORK/many/p$(printf %04d "$i").jpg"; done
"$BENCH" --folder "$WORK/many"
