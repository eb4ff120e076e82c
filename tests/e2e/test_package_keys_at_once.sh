#!/usr/bin/env bash
# Under openbox, the package dialog's Cancel access key typed at once behind the key that opens
# the dialog (the main window goes off the screen meanwhile) closes it, and the main window
# comes back with the keyboard. Several rounds, as keys typed at once are a matter of timing.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup
INI=$PROG_DIR/corvala.ini
e2e_a11y_main

# The dialog writes its settings as it closes: a round is over once they are in the file.
closed_once() { grep -q '^PackageName=' "$INI" && e2e_gone 'Corvala - [Package Slide Show]'; }
rounds=${PACKAGE_ROUNDS:-8}
for ((i = 1; i <= rounds; i++)); do
    sed -i '/^\[Package\]/,$d' "$INI"
    xdotool windowactivate "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not take the focus"
    xdotool key --delay 0 ctrl+s alt+c
    e2e_until 10 closed_once || e2e_fail "round $i: ctrl+s alt+c at once left the package dialog open: $(e2e_window_names | tr '\n' '|')"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done
echo "PASS"
