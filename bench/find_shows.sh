#!/usr/bin/env bash
# Whole-run benchmark in real windows (a private Xvfb with openbox, bench/xserver.sh): Find
# Slide Show(s) with "*" over a tree of 100,000 folders (10 x 100 x 100, a slide show file in
# every hundredth folder), from a real click on Find to the final status, against
# `find -iname '*.cvq'` on the same tree. RUNS sessions of three searches each: medians of the
# sessions' first searches and of the later ones, their ratios to find (goal: at most 1.5),
# the longest stall of the event loop (goal: under 100 ms) and the load.
#
#   bench/find_shows.sh [build folder]     (default: build; RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/find_driver
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }
. "$HERE/xserver.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/findshows.XXXXXX")
trap 'bench_xserver_stop; rm -rf "$WORK"' EXIT
bench_xserver_start
(
    cd "$WORK"
    for a in $(seq -w 0 9); do
        for b in $(seq -w 0 99); do
            mkdir -p "$a/$b"
            (cd "$a/$b" && mkdir $(seq -f 'f%02g' 0 99))
            touch "$a/$b/f00/show$a$b.cvq"
        done
    done
)
echo "tree: $(find "$WORK" -type d | wc -l) folders, $(find "$WORK" -iname '*.cvq' | wc -l) slide shows; $RUNS sessions"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

find "$WORK" -iname '*.cvq' >/dev/null
theirs=()
for i in $(seq 1 "$RUNS"); do
    t0=$(now)
    find "$WORK" -iname '*.cvq' >/dev/null
    t1=$(now)
    theirs+=($(((t1 - t0) / 1000000)))
done
OUT=""
for i in $(seq 1 "$RUNS"); do
    OUT+=$("$DRIVER" "$WORK" 3 2>/dev/null)$'\n'
done
echo "$OUT" | grep -v '^$'
field() { # key, which (first, later, all)
    echo "$OUT" | awk -v k="$1" -v w="$2" 'index($0, "find-shows:") == 1 {
        delete v; for (i = 1; i <= NF; ++i) if (split($i, kv, "=") == 2) v[kv[1]] = kv[2]
        if (w == "all" || (w == "first") == (v["run"] == 1)) print v[k] }'
}
FIND_MS=$(printf '%s\n' "${theirs[@]}" | median)
awk -v a="$(field ms first | median)" -v c="$(field ms later | median)" -v b="$FIND_MS" \
    -v s="$(field stall all | sort -n | tail -1)" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "Find Slide Show(s): first %s ms (ratio %.2f), later %s ms (ratio %.2f); find -iname %s ms; longest stall %s ms; load %s\n",
             a, a / (b > 0 ? b : 1), c, c / (b > 0 ? b : 1), b, s, load }'
