#!/usr/bin/env bash
# Whole-run benchmark in real windows: a private Xvfb with openbox (bench/xserver.sh), a tree
# of 200,000 picture-named files whose names repeat across folders, searched by the Search For
# Duplicate Files dialog and by Find Image(s) with "*", each from a real click on its button
# to its final status, against `find DIR -type f -printf '%f\n' | sort` over the same tree.
# RUNS fresh driver processes per dialog search three times each: the first search is the
# session's first, the others clear the previous 200,000 results first. Prints the
# medians of the first and of the later searches, their ratios to find (goal: at most 1.5),
# the longest stall of the event loop over all searches (goal: under 100 ms) and the load.
#
#   bench/duplicates.sh [build folder]     (default: build; FILES=200000 RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/finder_driver
FILES=${FILES:-200000}
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }
. "$HERE/xserver.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/duplicates.XXXXXX")
trap 'bench_xserver_stop; rm -rf "$WORK"' EXIT
bench_xserver_start
# 2,000 folders in 40 groups, 100 files each; names repeat every 700 files, so most files
# have namesakes in other folders.
python3 - "$WORK/tree" "$FILES" <<'PY'
import os, sys
root, total = sys.argv[1], int(sys.argv[2])
exts = ["jpg", "bmp", "gif", "JPG", "pcx", "tga"]
for i in range(total):
    folder = os.path.join(root, "g%02d" % (i // 5000), "f%04d" % (i // 100))
    if i % 100 == 0:
        os.makedirs(folder, exist_ok=True)
    n = i % 700
    open(os.path.join(folder, "pic%04d.%s" % (n, exts[n % len(exts)])), "w").close()
PY
sync
echo "tree: $(find "$WORK/tree" -type f | wc -l) files in $(find "$WORK/tree" -type d | wc -l) folders; $RUNS sessions"

now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

find "$WORK/tree" -type f -printf '%f\n' | sort >/dev/null
finds=()
for i in $(seq 1 "$RUNS"); do
    t0=$(now)
    find "$WORK/tree" -type f -printf '%f\n' | sort >/dev/null
    t1=$(now)
    finds+=($(((t1 - t0) / 1000000)))
done
FIND_MS=$(printf '%s\n' "${finds[@]}" | median)

# One dialog per session, so that each first search is a session's first.
OUT=""
for i in $(seq 1 "$RUNS"); do
    for which in duplicates find; do
        OUT+=$("$DRIVER" "$WORK/tree" 3 "$which" 2>/dev/null)$'\n'
    done
done
echo "$OUT" | grep -v '^$'
# Driver lines: "<label>: run=<n> ms=<ms> stall=<ms> ..."
field() { # label, key, which (first, later, all)
    echo "$OUT" | awk -v p="$1:" -v k="$2" -v w="$3" 'index($0, p) == 1 {
        delete v; for (i = 1; i <= NF; ++i) if (split($i, kv, "=") == 2) v[kv[1]] = kv[2]
        if (w == "all" || (w == "first") == (v["run"] == 1)) print v[k] }'
}
report() { # label, driver label
    local first later stall
    first=$(field "$2" ms first | median)
    later=$(field "$2" ms later | median)
    stall=$(field "$2" stall all | sort -n | tail -1)
    awk -v l="$1" -v a="$first" -v c="$later" -v b="$FIND_MS" -v s="$stall" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
        'BEGIN { printf "%s: first %s ms (ratio %.2f), later %s ms (ratio %.2f); find | sort %s ms; longest stall %s ms; load %s\n",
                 l, a, a / (b > 0 ? b : 1), c, c / (b > 0 ? b : 1), b, s, load }'
}
report "Search For Duplicate Files" duplicates
report "Find Image(s)" find-images
