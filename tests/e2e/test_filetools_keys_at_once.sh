#!/usr/bin/env bash
# Under openbox, the key typed at once behind the key that starts a command is not lost:
# Esc behind F5 ends the full-screen view (it comes while the view sets itself up). The
# sequence runs several times, as it failed only now and then.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_a11y_session "$1" e2e_picture_setup
e2e_open_picture

# 1. F5 and Esc at once: the view opens and ends.
for i in 1 2 3 4 5 6 7 8; do
    xdotool key --delay 0 F5 Escape
    e2e_until 10 e2e_gone "Corvala Full Screen View" || e2e_fail "round $i: Esc typed at once behind F5 left the view open"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done

echo "PASS"
