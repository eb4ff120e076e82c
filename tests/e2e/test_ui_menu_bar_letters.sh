#!/usr/bin/env bash
# Under openbox, the main window's menu bar holds "&File" and "&Favorites", both on F. Entering
# the bar by Alt and F opens File every time: Alt+F from the window, Alt pressed and let go and
# then F (typed at once), and Alt+F after one Esc has closed File and left the bar highlighted.
# Each runs several times.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() { printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"; }
e2e_a11y_session "$1" setup
e2e_a11y_main
xdotool windowfocus --sync "$MAIN" 2>/dev/null
e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not take the focus"

open_menu() { $ATSPI items | tr '\n' '|'; }
file_open() { $ATSPI items | grep -qx 'New Image'; }
favorites_open() { $ATSPI items | grep -qx 'Add To List'; }
none_open() { ! file_open && ! favorites_open; }
# Leaves the bar: Esc closes the open menu, a second Esc the highlighted bar.
leave() {
    xdotool key Escape
    e2e_until 10 none_open || e2e_fail "$1: Esc left a menu open: $(open_menu)"
    xdotool key Escape
    e2e_wait_active "$MAIN" 10 || e2e_fail "$1: the main window lost the keyboard"
}

for i in 1 2 3 4; do
    # Alt alone, then F, at once.
    xdotool key --delay 0 alt f
    e2e_until 10 file_open || e2e_fail "round $i: Alt let go, then F opened $(open_menu), not File"
    leave "round $i, Alt then F"

    # Alt+F, one Esc (File closes, the bar stays highlighted), Alt+F again.
    xdotool key alt+f
    e2e_until 10 file_open || e2e_fail "round $i: Alt+F opened $(open_menu), not File"
    xdotool key Escape
    e2e_until 10 none_open || e2e_fail "round $i: Esc left $(open_menu) open"
    xdotool key alt+f
    e2e_until 10 file_open || e2e_fail "round $i: Alt+F after one Esc opened $(open_menu), not File"
    leave "round $i, Alt+F after Esc"
done
echo "PASS"
