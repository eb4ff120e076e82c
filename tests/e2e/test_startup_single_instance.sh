#!/usr/bin/env bash
# A second screen saver start while a window captioned "Screen Saver Main Form" exists ends
# at once without any window. The window is an entry of the program's cross-process window
# table owned by this (live) test process.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

table=$XDG_RUNTIME_DIR/corvala/windows
mkdir -p "$table"
chmod 700 "$XDG_RUNTIME_DIR/corvala" "$table"
stat_line=$(cat /proc/$$/stat)
set -- ${stat_line##*) }
start_time=${20}
printf '%s\n%s' "$start_time" "Screen Saver Main Form" >"$table/$$-1"

mkdir -p "$E2E_DIR/drive_c/Shows"
e2e_start "SCRNSAVE C:\\Shows\\x.cvq"
e2e_wait_exit "$CORV_PID" 15 || e2e_fail "CorvMain did not end at once; windows: $(e2e_window_names)"
[ "$EXIT_STATUS" -eq 0 ] || e2e_fail "exit status $EXIT_STATUS"
[ -z "$(e2e_window_names)" ] || e2e_fail "windows were shown: $(e2e_window_names)"

# Without the marker the same start goes on: the show cannot be read, and a message says so.
rm -f "$table/$$-1"
e2e_start "SCRNSAVE C:\\Shows\\x.cvq"
e2e_find_window '^Corvala$' 30 >/dev/null || e2e_fail "no message without the marker; windows: $(e2e_window_names)"
echo "PASS"
