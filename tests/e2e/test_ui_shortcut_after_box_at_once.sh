#!/usr/bin/env bash
# Under openbox, a box answered by keys typed at once, before the window manager gave it the
# keyboard, leaves the main window taking its shortcuts: after the Edit popup's Clear Screen
# key and Enter at once (the Enter answers the "Discard changes" question), F4 opens the slide
# show editor. Several rounds, as the box is answered that early only now and then.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup
e2e_a11y_main

popup() {
    xdotool mousemove --window "$MAIN" 100 100 click 3
    e2e_until 10 test "$(e2e_count_popups)" -gt 0 || e2e_fail "round $i: a right click opened no popup menu: $(e2e_window_names)"
}
caption_is() { [ "$(xdotool getwindowname "$MAIN" 2>/dev/null)" = "$1" ]; }
EDITOR='^Corvala - \[Slide Show Editor\]$'

for i in $(seq 1 12); do
    popup
    xdotool key --delay 0 n Return
    e2e_until 10 e2e_not caption_is Corvala || e2e_fail "round $i: n Return at once in the popup made no picture"
    e2e_until 10 e2e_gone "New Image" || e2e_fail "round $i: the Enter typed behind n was lost"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
    popup
    xdotool key --delay 0 s Return
    e2e_until 10 caption_is Corvala || e2e_fail "round $i: the Enter typed behind s did not answer the question"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
    xdotool key F4
    ED=$(e2e_find_window "$EDITOR" 10) || e2e_fail "round $i: F4 after the box answered at once opened no editor: $(e2e_window_names)"
    e2e_wait_active "$ED" 10 || e2e_fail "round $i: the editor did not take the focus"
    xdotool key alt+F4
    e2e_wait_unmapped "$ED" 10 || e2e_fail "round $i: Alt+F4 left the editor open"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back from the editor"
done
echo "PASS"
