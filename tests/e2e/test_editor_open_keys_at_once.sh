#!/usr/bin/env bash
# Under openbox, F4 hides the main window once the slide show editor shows, and the editor has
# the keyboard, belonging to no window; Close's access key typed at once behind F4 closes the
# editor, and the main window comes back with the keyboard. Esc or Cancel's access key typed at
# once behind Ctrl+F4 (the editor, then its load dialog) closes the load dialog and leaves the
# editor with the keyboard. Several rounds, as keys typed at once are a matter of timing.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup
e2e_a11y_main
CAPTION='Corvala - [Slide Show Editor]'

# 1. F4 alone.
e2e_dialog "$MAIN" F4 "$CAPTION"
e2e_until 10 e2e_not e2e_viewable "$MAIN" || e2e_fail "the main window stays on the screen beside the editor"
e2e_wait_active "$DLG" 10 || e2e_fail "the editor did not get the keyboard"
[ -z "$(e2e_owner "$DLG")" ] || e2e_fail "the editor belongs to a window: $(xprop -id "$DLG" WM_TRANSIENT_FOR)"
xdotool key alt+c
e2e_until 10 e2e_gone "$CAPTION" || e2e_fail "Alt+C did not close the editor"
e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not get the keyboard back"

# 2. F4 and Alt+C at once.
for i in 1 2 3 4 5 6 7 8; do
    xdotool windowactivate "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not take the focus"
    xdotool key --delay 0 F4 alt+c
    e2e_until 15 e2e_gone "$CAPTION" || e2e_fail "round $i: F4 alt+c at once left the editor open"
    e2e_until 10 e2e_viewable "$MAIN" || e2e_fail "round $i: the main window did not come back"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done
# 3. Ctrl+F4 and Esc or Alt+C at once.
LOAD='Load - Corvala Slide Show  (.cvq)'
for i in 1 2 3 4 5 6 7 8; do
    closes=Escape
    [ $((i % 2)) = 0 ] && closes=alt+c
    xdotool windowactivate "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not take the focus"
    xdotool key --delay 0 ctrl+F4 "$closes"
    ed=$(e2e_find_window "^$(e2e_rx "$CAPTION")\$" 20) || e2e_fail "round $i: Ctrl+F4 opened no editor: $(e2e_window_names)"
    e2e_until 10 e2e_gone "$LOAD" || e2e_fail "round $i: ctrl+F4 $closes at once left the load dialog open"
    e2e_wait_active "$ed" 10 || e2e_fail "round $i: the editor did not get the keyboard back"
    xdotool key alt+c
    e2e_until 15 e2e_gone "$CAPTION" || e2e_fail "round $i: Alt+C did not close the editor"
    e2e_until 10 e2e_viewable "$MAIN" || e2e_fail "round $i: the main window did not come back"
done
echo "PASS"
