#!/usr/bin/env bash
# Under openbox, Ctrl+S hides the main window and shows the package dialog centred on the
# screen, belonging to no window; the dialog's Cancel access key typed at once behind Ctrl+S
# (the main window goes off the screen meanwhile) closes it, and the main window comes back
# with the keyboard. Several rounds, as keys typed at once are a matter of timing.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup
INI=$PROG_DIR/corvala.ini
e2e_a11y_main
CAPTION='Corvala - [Package Slide Show]'

# 1. Ctrl+S alone.
e2e_dialog "$MAIN" ctrl+s "$CAPTION"
e2e_until 10 e2e_not e2e_viewable "$MAIN" || e2e_fail "the main window stays on the screen beside the package dialog"
e2e_wait_active "$DLG" 10 || e2e_fail "the package dialog did not get the keyboard"
[ -z "$(e2e_owner "$DLG")" ] || e2e_fail "the package dialog belongs to a window: $(xprop -id "$DLG" WM_TRANSIENT_FOR)"
e2e_until 5 e2e_frame_screen_centred "$DLG" || e2e_fail "the package dialog's frame $(e2e_frame "$DLG") is not centred on the screen"
import -window root "$E2E_DIR/package.png" 2>/dev/null
xdotool key alt+c
e2e_until 10 e2e_gone "$CAPTION" || e2e_fail "Alt+C did not close the package dialog"
e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not get the keyboard back"

# 2. Ctrl+S and Alt+C at once. The dialog writes its settings as it closes: a round is over
# once they are in the file.
closed_once() { grep -q '^PackageName=' "$INI" && e2e_gone "$CAPTION"; }
for i in 1 2 3 4 5 6 7 8; do
    sed -i '/^\[Package\]/,$d' "$INI"
    xdotool windowactivate "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not take the focus"
    xdotool key --delay 0 ctrl+s alt+c
    e2e_until 10 closed_once || e2e_fail "round $i: ctrl+s alt+c at once left the package dialog open: $(e2e_window_names | tr '\n' '|')"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done
echo "PASS"
