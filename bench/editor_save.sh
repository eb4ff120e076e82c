#!/bin/bash
# The slide show editor's Save As with copies (SaveSlides on, Yes to the copy question) of
# 1,000 and 15,000 pictures of 200 KB, in the real editor window under a private Xvfb with
# openbox, timed from that Yes to the last picture whole on disk (the save's one sync), against
# `cp -p` of the same pictures followed by one `sync`. Prints the medians and the ratio.
#   bench/editor_save.sh [build folder]
#   CORVALA_BENCH_COUNTS   show sizes (default "1000 15000")
#   CORVALA_BENCH_KB       picture size in KB (default 200)
#   CORVALA_BENCH_RUNS     runs per size (default 5)
#   CORVALA_BENCH_RUNS_BIG runs for sizes of 10,000 pictures and more (default: CORVALA_BENCH_RUNS)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
driver=$build/bench/editor_save_driver
[ -x "$driver" ] || { echo "bench: $driver is not built" >&2; exit 1; }
counts=${CORVALA_BENCH_COUNTS:-1000 15000}
kb=${CORVALA_BENCH_KB:-200}
runs=${CORVALA_BENCH_RUNS:-5}
runsBig=${CORVALA_BENCH_RUNS_BIG:-$runs}

# shellcheck source=bench/xserver.sh
. "$here/xserver.sh"
work=$(mktemp -d)
trap 'bench_xserver_stop; rm -rf "$work"' EXIT
bench_xserver_start
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache HOME=$work/home \
    XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s%N; }

root=$work/c
echo "editor Save As with copies, pictures of $kb KB; load: $(uptime | sed 's/.*load average: //')"
for n in $counts; do
    rm -rf "$root"
    mkdir -p "$root/src" "$root/prog/SLIDES"
    # Real files of one random content (a hard link would share one inode).
    head -c $((kb * 1024)) /dev/urandom > "$work/picture"
    python3 - "$root/src" "$n" "$work/picture" <<'EOF'
import sys
folder, n, picture = sys.argv[1], int(sys.argv[2]), open(sys.argv[3], 'rb').read()
for i in range(n):
    with open(f"{folder}/p{i:05d}.jpg", "wb") as f:
        f.write(picture)
EOF
    sync
    r=$runs
    [ "$n" -ge 10000 ] && r=$runsBig
    o=(); t=()
    for _ in $(seq "$r"); do
        rm -rf "$root/dst"; mkdir -p "$root/dst"; sync
        o+=("$("$driver" "$root")")
        # The run must have copied every picture, else its time means nothing.
        got=$(find "$root/dst" -maxdepth 1 -name '*.jpg' | wc -l)
        [ "$got" -eq "$n" ] || { echo "the save wrote $got of $n pictures" >&2; exit 1; }
        [ -s "$root/dst/Big.cvq" ] || { echo "the save wrote no show" >&2; exit 1; }
        rm -rf "$root/dst"; mkdir -p "$root/dst"; sync
        t0=$(now)
        cp -p -t "$root/dst" "$root/src/"*.jpg && sync
        t1=$(now)
        t+=("$(echo "scale=1; ($t1 - $t0) / 1000000" | bc)")
    done
    ours=$(printf '%s\n' "${o[@]}" | median)
    tool=$(printf '%s\n' "${t[@]}" | median)
    printf '%6d pictures  Save As %10.1f ms   cp -p + sync %10.1f ms   ratio %.2f   (medians of %d)\n' \
        "$n" "$ours" "$tool" "$(echo "scale=3; $ours / $tool" | bc)" "$r"
done
echo "load after: $(uptime | sed 's/.*load average: //')"
