#!/usr/bin/env bash
# Under openbox, the key typed at once behind the key that starts a command is not lost:
# Esc behind F5 ends the full-screen view (it comes while the view sets itself up); the answer
# typed behind the key that starts a delete or a search answers the question the command asks
# (it comes while the command lets events run before the question shows). Each sequence runs
# several times, as it failed only now and then.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    e2e_picture_setup
    printf 'DefaultFloppy=A:\\\r\n' >>"$PROG_DIR/corvala.ini"
    # Z: (which holds the program folder) as a network drive: the duplicate search's fixed
    # disks are C: alone.
    sed -i '/^\[Z:\]/,$ s/^type=fixed$/type=network/' "$XDG_CONFIG_HOME/corvala/platform.conf"
    mkdir -p "$E2E_DIR/drive_a"
    for n in 1 2 3 4 5 6; do
        convert -size 40x30 xc:navy "BMP3:$E2E_DIR/drive_c/Pics/d$n.bmp" || e2e_fail "could not make a picture"
    done
}
e2e_a11y_session "$1" setup
e2e_open_picture

# deleted_and_closed <file> <dialog>: the delete is over, its file gone and its dialog closed.
deleted_and_closed() { [ ! -e "$1" ] && e2e_gone "$2"; }

# 1. F5 and Esc at once: the view opens and ends.
for i in 1 2 3 4 5 6 7 8; do
    xdotool key --delay 0 F5 Escape
    e2e_until 10 e2e_gone "Corvala Full Screen View" || e2e_fail "round $i: Esc typed at once behind F5 left the view open"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done

# 2. Delete Image(s), the folder's last picture chosen by a click: Alt+D and Enter at once. The Enter
# answers Yes to the question the delete asks, so the picture goes and the dialog closes (a
# lost Enter leaves the question open).
for i in 1 2 3 4 5 6; do
    last=$(ls "$E2E_DIR/drive_c/Pics" | sort | tail -1)
    e2e_dialog "$MAIN" shift+Insert "Delete Image(s)"
    at=$($ATSPI where "list item" "$last" 10) || e2e_fail "round $i: Delete Image(s) lists no $last"
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
    xdotool key --delay 0 alt+d Return
    e2e_until 10 deleted_and_closed "$E2E_DIR/drive_c/Pics/$last" "Delete Image(s)" \
        || e2e_fail "round $i: Enter typed at once behind Alt+D did not answer the question (file there: $(ls "$E2E_DIR/drive_c/Pics" | tr '\n' ' '); windows: $(e2e_window_names | tr '\n' '|'))"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done

# 3. Delete Images On Floppy, its picture chosen: Alt+D and Y at once answer Yes to the
# question, so the picture goes and the dialog closes.
for i in 1 2 3 4 5 6; do
    convert -size 40x30 xc:navy "BMP3:$E2E_DIR/drive_a/f1.bmp" || e2e_fail "could not make the floppy's picture"
    e2e_dialog "$MAIN" ctrl+Insert "Delete Images On Floppy"
    e2e_press "$DLG" alt+a
    xdotool key --delay 0 alt+d y
    e2e_until 10 deleted_and_closed "$E2E_DIR/drive_a/f1.bmp" "Delete Images On Floppy" \
        || e2e_fail "round $i: Y typed at once behind Alt+D did not answer the question (floppy: $(ls "$E2E_DIR/drive_a" | tr '\n' ' '); windows: $(e2e_window_names | tr '\n' '|'))"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done

# 4. Search For Duplicate Files: Alt+S and Enter at once answer OK to the question, and the
# search runs to its end (a lost Enter leaves the question open).
close_enabled() { [ "$($ATSPI enabled Close 2>/dev/null)" = yes ]; }
for i in 1 2 3 4 5 6; do
    e2e_dialog "$MAIN" ctrl+F2 "Search For Duplicate Files"
    xdotool key --delay 0 alt+s Return
    $ATSPI box 'No duplicate files were found on the selected drive(s)...' OK 20 >/dev/null \
        || e2e_fail "round $i: Enter typed at once behind Alt+S did not start the search: $(e2e_window_names | tr '\n' '|')"
    e2e_until 10 close_enabled || e2e_fail "round $i: the search did not end"
    xdotool key Escape
    e2e_until 10 e2e_gone "Search For Duplicate Files" || e2e_fail "round $i: Search For Duplicate Files did not close"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done

echo "PASS"
