#!/bin/bash
# Copy Image(s), Copy From Floppy and the package build against `cp -p` followed by one `sync`,
# and Move Image(s) within one file system against `mv`, on the same 1,000 pictures of 200 KB,
# each timed as a whole command (the dialog's click to the last file written and synced).
# Prints the median of 5 runs of each and the ratio.
#   bench/copy_move.sh [build folder]     (CORVALA_BENCH_FILES, CORVALA_BENCH_KB, CORVALA_BENCH_RUNS)
set -euo pipefail
build=${1:-build}
driver=$build/bench/copy_driver
files=${CORVALA_BENCH_FILES:-1000}
kb=${CORVALA_BENCH_KB:-200}
runs=${CORVALA_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/c
mkdir -p "$root/src" "$root/shows" "$root/prog" "$root/WINDOWS/SYSTEM"
head -c $((kb * 1024)) /dev/urandom > "$work/picture"
show=$root/shows/big.cvq
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n' > "$show"
for i in $(seq -w 0 $((files - 1))); do
    cp "$work/picture" "$root/src/p$i.jpg"
    printf '"C:\\src\\p%s.jpg"\r\n""\r\n' "$i" >> "$show"
done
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
    printf '%-18s %10.1f ms   %-16s %10.1f ms   ratio %.2f\n' "$what" "$ours" "$toolName" "$tool" \
        "$(echo "scale=3; $ours / $tool" | bc)"
}

fresh() { rm -rf "$root/dst" "$root/pkg"; mkdir -p "$root/dst" "$root/pkg"; sync; }

declare -A ours tool
for mode in copy floppy package; do
    o=(); t=()
    for _ in $(seq "$runs"); do
        fresh
        o+=("$("$driver" "$mode" "$root")")
        # The run must have written every picture, else its time means nothing.
        out=$root/dst
        [ "$mode" = package ] && out=$root/pkg/SLIDES
        n=$(find "$out" -maxdepth 1 -name '*.jpg' | wc -l)
        [ "$n" -eq "$files" ] || { echo "$mode wrote $n of $files pictures" >&2; exit 1; }
        fresh
        t+=("$(timed "cp -p -t '$root/dst' '$root/src/'*.jpg && sync")")
    done
    ours[$mode]=$(printf '%s\n' "${o[@]}" | median)
    tool[$mode]=$(printf '%s\n' "${t[@]}" | median)
done
o=(); t=()
for _ in $(seq "$runs"); do
    fresh
    o+=("$("$driver" move "$root")")
    [ "$(find "$root/dst" -maxdepth 1 -name '*.jpg' | wc -l)" -eq "$files" ] || { echo "move did not move every picture" >&2; exit 1; }
    rmdir "$root/src" && mv "$root/dst" "$root/src" && mkdir -p "$root/dst"
    t+=("$(timed "mv -t '$root/dst' '$root/src/'*.jpg")")
    rmdir "$root/src" && mv "$root/dst" "$root/src"
done
ours[move]=$(printf '%s\n' "${o[@]}" | median)
tool[move]=$(printf '%s\n' "${t[@]}" | median)

echo "$files pictures of $kb KB, medians of $runs runs"
report "Copy Image(s)" "${ours[copy]}" "${tool[copy]}" "cp -p + sync"
report "Copy From Floppy" "${ours[floppy]}" "${tool[floppy]}" "cp -p + sync"
report "Package build" "${ours[package]}" "${tool[package]}" "cp -p + sync"
report "Move Image(s)" "${ours[move]}" "${tool[move]}" "mv"
