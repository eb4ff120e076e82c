#!/usr/bin/env bash
# A window that loses the toolkit's activation to forms shown and hidden at once, while the
# display's input focus stays on it, gets the activation back: a Ctrl+T sent by the keyboard
# then reaches its menu item, with no click or window switch in between.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
PROBE=$(cd "$1/.." && pwd)/e2e-probes/focus_probe
[ -x "$PROBE" ] || e2e_fail "no focus probe at $PROBE"
e2e_setup "$1"
e2e_start_wm

"$PROBE" >"$E2E_DIR/probe.out" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 1 100); do
    grep -q '^lost$' "$E2E_DIR/probe.out" && break
    sleep 0.1
done
grep -q '^lost$' "$E2E_DIR/probe.out" || e2e_fail "the probe never became active: $(cat "$E2E_DIR/probe.out")"
win=$(e2e_find_window '^Focus Probe$' 10) || e2e_fail "no probe window"
[ "$(xdotool getwindowfocus)" = "$win" ] || e2e_fail "the input focus left the probe window"

# The key goes where the input focus is; nothing moves the focus first.
for i in $(seq 1 30); do
    xdotool key ctrl+t
    sleep 0.2
    grep -q '^tick$' "$E2E_DIR/probe.out" && break
done
grep -q '^tick$' "$E2E_DIR/probe.out" || e2e_fail "Ctrl+T never reached the menu item"
echo "PASS"
