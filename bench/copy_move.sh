#!/bin/bash
# Copy Image(s), Copy From Floppy and the package build against `cp -p` followed by one `sync`,
# and Move Image(s) within one file system against `mv`, on the same pictures of 200 KB, each
# timed as the user waits for it: the driver shows the real dialog on a private Xvfb with
# openbox (bench/xserver.sh), clicks its button, answers the real question with the key Y, and
# times from that key to the last file written and synced (a move: to the last rename), while
# the main window shows a picture of another folder. Prints the median of the runs of each, the
# ratio and the load average; the same drivers offscreen follow as a secondary line.
#   bench/copy_move.sh [build folder]
#     CORVALA_BENCH_FILES (1000), CORVALA_BENCH_KB (200), CORVALA_BENCH_RUNS (5),
#     CORVALA_BENCH_OFFSCREEN=0 skips the offscreen line.
#   For 15,000 pictures: CORVALA_BENCH_FILES=15000 CORVALA_BENCH_RUNS=3 bench/copy_move.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
driver=$(cd "$build" && pwd)/bench/copy_driver
files=${CORVALA_BENCH_FILES:-1000}
kb=${CORVALA_BENCH_KB:-200}
runs=${CORVALA_BENCH_RUNS:-5}
offscreen=${CORVALA_BENCH_OFFSCREEN:-1}
# shellcheck source=bench/xserver.sh
. "$here/xserver.sh"
work=$(mktemp -d)
trap 'bench_xserver_stop; rm -rf "$work"' EXIT
bench_xserver_start
root=$work/c
mkdir -p "$root/src" "$root/shows" "$root/prog" "$root/WINDOWS/SYSTEM"
head -c $((kb * 1024)) /dev/urandom > "$work/picture"
cp "$work/picture" "$root/shows/current.jpg"
show=$root/shows/big.cvq
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n' > "$show"
entries=$work/entries
: > "$entries"
for i in $(seq -w 0 $((files - 1))); do
    cp "$work/picture" "$root/src/p$i.jpg"
    printf '"C:\\src\\p%s.jpg"\r\n""\r\n' "$i" >> "$entries"
done
cat "$entries" >> "$show"
for f in CorvMain CORVMAIN.HLP README.TXT TIPOFDAY.DAT CVQ.ICO CORVMAIN.ICO CORVSCR.DAT; do
    head -c 100000 /dev/zero > "$root/prog/$f"
done
head -c 100000 /dev/zero > "$root/WINDOWS/SYSTEM/Corvala Screen Saver.SCR"
sync

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s%N; }
ms() { echo "scale=1; ($2 - $1) / 1000000" | bc; }

# One timed run of a shell command; prints milliseconds.
timed() {
    local t0 t1
    t0=$(now)
    eval "$1"
    t1=$(now)
    ms "$t0" "$t1"
}

report() {
    local what=$1 ours=$2 tool=$3 toolName=$4
    printf '%-22s %10.1f ms   %-14s %10.1f ms   ratio %.2f\n' "$what" "$ours" "$toolName" "$tool" \
        "$(echo "scale=3; $ours / $tool" | bc)"
}

fresh() { rm -rf "$root/dst" "$root/pkg"; mkdir -p "$root/dst" "$root/pkg"; sync; }

# The run must have written every picture, else its time means nothing.
check() {
    local mode=$1 out=$root/dst n
    [ "$mode" = package ] && out=$root/pkg/SLIDES
    n=$(find "$out" -maxdepth 1 -name '*.jpg' | wc -l)
    [ "$n" -eq "$files" ] || { echo "$mode wrote $n of $files pictures" >&2; exit 1; }
}

declare -A ours tool offs
for mode in copy floppy package; do
    o=(); t=(); s=()
    for _ in $(seq "$runs"); do
        fresh
        o+=("$("$driver" "$mode" "$root")")
        check "$mode"
        fresh
        t+=("$(timed "cp -p -t '$root/dst' '$root/src/'*.jpg && sync")")
        if [ "$offscreen" = 1 ]; then
            fresh
            s+=("$(QT_QPA_PLATFORM=offscreen "$driver" "$mode" "$root")")
            check "$mode"
        fi
    done
    ours[$mode]=$(printf '%s\n' "${o[@]}" | median)
    tool[$mode]=$(printf '%s\n' "${t[@]}" | median)
    [ "$offscreen" = 1 ] && offs[$mode]=$(printf '%s\n' "${s[@]}" | median)
done
# A move puts the pictures back for the next run.
restore() { rmdir "$root/src" && mv "$root/dst" "$root/src" && mkdir -p "$root/dst"; }
o=(); t=(); s=()
for _ in $(seq "$runs"); do
    fresh
    o+=("$("$driver" move "$root")")
    check move
    restore
    t+=("$(timed "mv -t '$root/dst' '$root/src/'*.jpg")")
    restore
    if [ "$offscreen" = 1 ]; then
        s+=("$(QT_QPA_PLATFORM=offscreen "$driver" move "$root")")
        check move
        restore
    fi
done
ours[move]=$(printf '%s\n' "${o[@]}" | median)
tool[move]=$(printf '%s\n' "${t[@]}" | median)
[ "$offscreen" = 1 ] && offs[move]=$(printf '%s\n' "${s[@]}" | median)

echo "$files pictures of $kb KB, medians of $runs runs, real windows (xcb on Xvfb + openbox)"
report "Copy Image(s)" "${ours[copy]}" "${tool[copy]}" "cp -p + sync"
report "Copy From Floppy" "${ours[floppy]}" "${tool[floppy]}" "cp -p + sync"
report "Package build" "${ours[package]}" "${tool[package]}" "cp -p + sync"
report "Move Image(s)" "${ours[move]}" "${tool[move]}" "mv"
if [ "$offscreen" = 1 ]; then
    echo "offscreen (secondary; paints cost nothing there)"
    report "  Copy Image(s)" "${offs[copy]}" "${tool[copy]}" "cp -p + sync"
    report "  Copy From Floppy" "${offs[floppy]}" "${tool[floppy]}" "cp -p + sync"
    report "  Package build" "${offs[package]}" "${tool[package]}" "cp -p + sync"
    report "  Move Image(s)" "${offs[move]}" "${tool[move]}" "mv"
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
