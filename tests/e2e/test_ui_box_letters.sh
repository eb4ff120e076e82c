#!/usr/bin/env bash
# Under openbox: a Yes/No question answers its buttons' underlined letters typed without Alt,
# and with Alt as before. Closing the main window over an unsaved new picture asks "Discard
# changes and exit?": N keeps the program, Alt+N too, Y ends it.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"

e2e_start
main=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names) $(cat "$E2E_DIR/corvmain.out")"
sleep 1
e2e_dialog "$main" ctrl+n "New Image"
xdotool key Return
main=$(e2e_find_window 'Untitled\.BMP\]$' 20) || e2e_fail "New Image made no picture: $(e2e_window_names)"
sleep 0.5

# ask: closes the main window as a person does and waits for the question.
ask() {
    e2e_press "$main" alt+F4
    box=$(e2e_find_window '^Corvala$' 10) || e2e_fail "closing asked nothing: $(e2e_window_names)"
    sleep 0.5
}
# answered <key>: the key answers the question and the main window stays.
answered() {
    xdotool key "$1"
    for i in $(seq 1 30); do
        xdotool search --onlyvisible --name '^Corvala$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Corvala$' >/dev/null 2>&1 && e2e_fail "$1 did not answer the question"
    kill -0 "$CORV_PID" 2>/dev/null || e2e_fail "$1 answered Yes: the program ended"
    xdotool search --onlyvisible --name 'Untitled\.BMP\]$' >/dev/null || e2e_fail "the main window is gone after $1"
}
ask
answered n
ask
answered alt+n
ask
xdotool key y
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "Y did not end the program: $(e2e_window_names)"
echo "PASS"
