#!/usr/bin/env bash
# Whole-run benchmark: Find Slide Show(s) with "*" over a tree of 100,000 folders (10 x 100 x
# 100, a slide show file in every hundredth folder), from a real click on Find to the final
# status, against `find -xdev -iname '*.cvq'` on the same tree. Medians of RUNS runs each
# (after one warm-up find), both times and their ratio (goal: at most 1.5), and the longest
# stall of the event loop during the searches (goal: at most 100 ms).
#
#   bench/find_shows.sh [build folder]     (default: build; RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/find_driver
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/findshows.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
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
echo "tree: $(find "$WORK" -type d | wc -l) folders, $(find "$WORK" -iname '*.cvq' | wc -l) slide shows; $RUNS runs each"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

find "$WORK" -xdev -iname '*.cvq' >/dev/null
theirs=()
for i in $(seq 1 "$RUNS"); do
    t0=$(now)
    find "$WORK" -xdev -iname '*.cvq' >/dev/null
    t1=$(now)
    theirs+=($(((t1 - t0) / 1000000)))
done
OUT=$("$DRIVER" "$WORK" "$RUNS" 2>/dev/null)
echo "$OUT"
OURS=$(echo "$OUT" | awk '/^find slide shows/ { print $4 }' | median)
STALL=$(echo "$OUT" | awk '/^find slide shows/ { print $(NF - 1) }' | sort -n | tail -1)
FIND_MS=$(printf '%s\n' "${theirs[@]}" | median)
awk -v a="$OURS" -v b="$FIND_MS" -v s="$STALL" \
    'BEGIN { printf "Find Slide Show(s): %s ms   find -xdev -iname: %s ms   ratio %.2f   longest stall %s ms\n", a, b, a / (b > 0 ? b : 1), s }'
