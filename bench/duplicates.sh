#!/usr/bin/env bash
# Whole-run benchmark: a tree of 200,000 picture-named files, the names repeated across
# folders, searched by the Search For Duplicate Files dialog (Search click to final status)
# against `find DIR -type f -printf '%f\n' | sort` over the same tree; then Find Image(s) with
# "*" over it. Prints both times and their ratio (goal: within 1.5 times), the longest stall
# of the event loop during each search, and how quickly Cancel stops a search.
#
#   bench/duplicates.sh [build folder]     (default: build; FILES=200000)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
DRIVER=$BUILD/bench/finder_driver
FILES=${FILES:-200000}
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
echo "tree: $(find "$WORK/tree" -type f | wc -l) files in $(find "$WORK/tree" -type d | wc -l) folders"

t0=$(date +%s%N)
find "$WORK/tree" -type f -printf '%f\n' | sort >/dev/null
t1=$(date +%s%N)
FIND_MS=$(((t1 - t0) / 1000000))

OUT=$("$DRIVER" "$WORK/tree" 2>/dev/null)
echo "$OUT"
DUP_MS=$(echo "$OUT" | awk '/^duplicates [0-9]/ { print $2 }')
echo "find | sort: $FIND_MS ms"
awk -v a="$DUP_MS" -v b="$FIND_MS" 'BEGIN { printf "ratio duplicate search / find|sort: %.2f\n", a / (b > 0 ? b : 1) }'
