#!/usr/bin/env bash
# Under openbox, Enter typed at once behind a popup menu's access key lands in the dialog or
# box the item opens, as it does when typed slowly:
#   - the main window's popup: New Image's key and Enter make the picture; then Clear Screen's
#     key and Enter answer Yes to discarding it, and the screen is cleared;
#   - the slide show editor's show list: Remove ALL Slides' key and Enter answer Yes, and the
#     list is empty; its source list: Add ALL Files' key and Enter add the files, and the Enter
#     is the editor's, as typed a moment later: its default button starts the show.
# Each runs several times, as it failed only now and then.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    local s=$E2E_DIR/drive_c/Shows n e
    mkdir -p "$s"
    for n in 1 2 3; do
        convert -size 40x30 "xc:rgb($((n * 60)),90,30)" "BMP3:$s/s$n.bmp" || e2e_fail "cannot make a picture"
    done
    {
        printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n'
        for e in s1.bmp s2.bmp s3.bmp; do printf '"%s"\r\n""\r\n' "$e"; done
    } >"$s/Trip.cvq"
    printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nLastSlideShow=C:\\Shows\\Trip.cvq\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup
e2e_a11y_main

# popup <window> <x> <y>: a right click there, and the popup menu it opens shows.
popup() {
    xdotool mousemove --window "$1" "$2" "$3" click 3
    e2e_until 10 test "$(e2e_count_popups)" -gt 0 || e2e_fail "${i:+round $i: }a right click at $2,$3 opened no popup menu: $(e2e_window_names)"
}
caption_is() { [ "$(xdotool getwindowname "$MAIN" 2>/dev/null)" = "$1" ]; }

# 1. The main window: the File popup while no picture shows, the Edit popup once one does.
for i in 1 2 3 4 5 6; do
    popup "$MAIN" 100 100
    xdotool key --delay 0 n Return
    e2e_until 10 e2e_not caption_is Corvala \
        || e2e_fail "round $i: n Return at once in the popup made no picture: $(e2e_window_names)"
    e2e_until 10 e2e_gone "New Image" || e2e_fail "round $i: the Enter typed behind n was lost"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
    popup "$MAIN" 100 100
    xdotool key --delay 0 s Return
    e2e_until 10 caption_is Corvala \
        || e2e_fail "round $i: the Enter typed behind s did not answer the question: $($ATSPI wait Discard 1 2>&1)"
    e2e_wait_active "$MAIN" 10 || e2e_fail "round $i: the main window did not get the focus back"
done

# 2. The slide show editor's lists.
# By F4: a box answered before the window manager gave it the keyboard leaves the main window
# taking its shortcuts.
xdotool key F4
ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "F4 opened no editor: $(e2e_window_names)"
e2e_wait_active "$ED" 10 || e2e_fail "the editor did not take the focus"
# The slides of the show list, by name, on one line.
slides() { $ATSPI texts | grep -x 'C:\\Shows\\s[0-9]\.bmp' | sed 's/.*\\//' | tr '\n' ' '; }
SHOW='Corvala Full Screen View'
for i in 1 2 3 4; do
    popup "$ED" 100 300
    xdotool key --delay 0 e Return
    e2e_until 10 test "$(slides)" = 's1.bmp s2.bmp s3.bmp ' || e2e_fail "round $i: e Return at once in the source list's popup left $(slides)"
    show=$(e2e_find_window "^$(e2e_rx "$SHOW")\$" 20) || e2e_fail "round $i: the Enter typed behind e did not reach the editor"
    e2e_wait_active "$show" 10 || e2e_fail "round $i: the show did not take the keyboard"
    xdotool key Escape
    e2e_until 10 e2e_gone "$SHOW" || e2e_fail "round $i: Esc did not end the show"
    e2e_wait_active "$ED" 10 || e2e_fail "round $i: the editor did not get the focus back after the show"
    popup "$ED" 460 200
    xdotool key --delay 0 e Return
    e2e_until 10 test -z "$(slides)" \
        || e2e_fail "round $i: the Enter typed behind e in the show list's popup was lost: $($ATSPI wait Remove 1 2>&1)"
    e2e_wait_active "$ED" 10 || e2e_fail "round $i: the editor did not get the focus back"
done
echo "PASS"
