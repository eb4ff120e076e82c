#!/usr/bin/env bash
# Whole-run benchmark: a tree of 200,000 picture-named files, the names repeated across
# folders, searched by the Search For Duplicate Files dialog (click on Search to the final
# status) against `find DIR -type f -printf '%f\n' | sort` over the same tree; then Find
# Image(s) with "*" over it against the same find. Medians of RUNS runs each (after one
# warm-up find), both times and their ratio (goal: at most 1.5), the longest stall of the event
# loop during each search (goal: at most 100 ms), and how quickly Cancel stops a search.
#
#   bench/duplicates.sh [build folder]     (default: build; FILES=200000 RUNS=5)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/finder_driver
FILES=${FILES:-200000}
RUNS=${RUNS:-5}
[ -x "$DRIVER" ] || { echo "no $DRIVER: build first" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/duplicates.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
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
echo "tree: $(find "$WORK/tree" -type f | wc -l) files in $(find "$WORK/tree" -type d | wc -l) folders; $RUNS runs each"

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

OUT=$("$DRIVER" "$WORK/tree" "$RUNS" 2>/dev/null)
echo "$OUT"
report() { # label, driver line prefix
    local ms stall
    ms=$(echo "$OUT" | awk -v p="$2" 'index($0, p " ") == 1 && /longest stall/ { for (i = 1; i < NF; ++i) if ($(i + 1) == "ms,") { print $i; break } }' | median)
    stall=$(echo "$OUT" | awk -v p="$2" 'index($0, p " ") == 1 && /longest stall/ { print $(NF - 1) }' | sort -n | tail -1)
    awk -v l="$1" -v a="$ms" -v b="$FIND_MS" -v s="$stall" \
        'BEGIN { printf "%s: %s ms   find | sort: %s ms   ratio %.2f   longest stall %s ms\n", l, a, b, a / (b > 0 ? b : 1), s }'
}
report "Search For Duplicate Files" "duplicates"
report "Find Image(s)" "find image(s)"
