#!/usr/bin/env bash
# "SCRNSAVE" with nothing after it: the program ends without showing any window.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_known_user
e2e_start SCRNSAVE
seen=""
for i in $(seq 1 150); do
    kill -0 "$CORV_PID" 2>/dev/null || break
    names=$(e2e_window_names)
    [ -n "$names" ] && seen+="$names"$'\n'
    sleep 0.1
done
e2e_wait_exit "$CORV_PID" 5 || e2e_fail "CorvMain SCRNSAVE did not end"
names=$(e2e_window_names)
seen+="$names"
[ -z "$(echo "$seen" | tr -d '[:space:]')" ] || e2e_fail "windows were shown: $seen"
[ "$EXIT_STATUS" -eq 0 ] || e2e_fail "exit status $EXIT_STATUS: $(cat "$E2E_DIR/corvmain.out")"
echo "PASS"
