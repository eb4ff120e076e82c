#!/usr/bin/env bash
# A normal start shows the Please Wait window first, with its message, and keeps it up while
# start-up asks its questions. A fresh user has no program settings key, so start-up stops
# at the notice about it; the Please Wait window is up behind that notice.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_start
wait_id=$(e2e_find_window '^Corvala - \[Please Wait\.\.\.\]$' 30) \
    || e2e_fail "no Please Wait window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"

# The notice about the settings key is the next window; the Please Wait window is still up.
notice_id=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no notice; windows: $(e2e_window_names)"
xdotool search --onlyvisible --name '^Corvala - \[Please Wait\.\.\.\]$' >/dev/null \
    || e2e_fail "the Please Wait window went before start-up finished"

# Answer the notice: start-up goes on and the program keeps running with a window of its own.
e2e_press "$notice_id" Return
gone=""
for i in $(seq 1 150); do
    if ! xdotool search --onlyvisible --name '^Corvala - \[Please Wait\.\.\.\]$' >/dev/null; then
        gone=1
        break
    fi
    sleep 0.1
done
[ -n "$gone" ] || e2e_fail "the Please Wait window stayed after the main window took over; windows: $(e2e_window_names)"
kill -0 "$CORV_PID" 2>/dev/null || e2e_fail "CorvMain ended after the notice: $(cat "$E2E_DIR/corvmain.out")"
grep -q '^EXEPath=' "$XDG_CONFIG_HOME/corvala/registry.ini" 2>/dev/null \
    || grep -qi 'EXEPath' "$XDG_CONFIG_HOME/corvala/registry.ini" \
    || e2e_fail "EXEPath was not written"
echo "PASS"
