#!/usr/bin/env bash
# Whole-run benchmark: Find Slide Show(s) with "*" over a tree of 100,000 folders (10 x 100 x
# 100, a slide show file in every hundredth folder) against `find -iname '*.cvq'` on the same
# tree. Runs each several times, alternating, and prints the medians side by side, with the
# driver's time for the search alone.
#
#   bench/find_shows.sh [build folder]     (default: build; RUNS=3)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/find_driver
RUNS=${RUNS:-3}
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

ours=() theirs=() searches=()
for i in $(seq 1 "$RUNS"); do
    t0=$(now)
    "$DRIVER" "$WORK" 2>"$WORK.search.txt"
    t1=$(now)
    ours+=($(((t1 - t0) / 1000000)))
    searches+=($(awk '{ print $2 }' "$WORK.search.txt"))
    t0=$(now)
    find "$WORK" -iname '*.cvq' >/dev/null
    t1=$(now)
    theirs+=($(((t1 - t0) / 1000000)))
done
cat "$WORK.search.txt"
rm -f "$WORK.search.txt"
printf 'Find Slide Show(s): %s ms (search alone %s ms)   find -iname: %s ms\n' \
    "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${searches[@]}" | median)" \
    "$(printf '%s\n' "${theirs[@]}" | median)"
