#!/usr/bin/env bash
# Under openbox, the slide show editor's F4 (Clear Descriptions) is the editor's while its drive
# list has the focus: no drop-down opens. F4 asks whether to clear the loaded descriptions, Esc
# answers No (they stay, so F4 asks again); F4 and Enter at once answer Yes and start no show;
# after that F4 finds no description left. F4 and Enter at once, again and again, each answer
# the box F4 opens and nothing else.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    local s=$E2E_DIR/drive_c/Shows n
    mkdir -p "$s"
    for n in 1 2 3; do
        convert -size 40x30 "xc:rgb($((n * 60)),90,30)" "BMP3:$s/s$n.bmp" || e2e_fail "cannot make a picture"
    done
    {
        printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n'
        printf '"s1.bmp"\r\n"The harbour"\r\n"s2.bmp"\r\n""\r\n"s3.bmp"\r\n""\r\n'
    } >"$s/Trip.cvq"
    printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nLastSlideShow=C:\\Shows\\Trip.cvq\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup

e2e_open_editor
EDCAP='Corvala - [Slide Show Editor]'
SHOW='Corvala Full Screen View'
LOAD='Load - Corvala Slide Show  (.cvq)'
ASK='You are about to clear ALL of the image descriptions'
NONE='There are no descriptions to clear...'

# Load the show (the first slide has a description).
xdotool key alt+l
e2e_find_window "^$(e2e_rx "$LOAD")\$" 20 >/dev/null || e2e_fail "no Load dialog: $(e2e_window_names)"
xdotool key Return
e2e_until 10 e2e_gone "$LOAD" || e2e_fail "Return left Load open"
e2e_wait_active "$ED" 10 || e2e_fail "the editor did not get the focus back after Load"
loaded() { $ATSPI texts | grep -qx 's3.bmp'; }
e2e_until 10 loaded || e2e_fail "Trip.cvq did not load: $($ATSPI texts | tr '\n' '|')"

# The drive list takes the focus (a click opens its drop-down, Esc closes it).
read -r x y w h <<<"$($ATSPI place "$EDCAP" 'combo box' 1)" || e2e_fail "no drive list"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
e2e_until 10 test "$(e2e_count_popups)" -gt 0 || e2e_fail "a click opened no drop-down"
xdotool key Escape
e2e_until 10 test "$(e2e_count_popups)" = 0 || e2e_fail "Esc left the drop-down open"
# The drive list or its drive (as the accessibility bus names the focus at times).
drive_focused() { $ATSPI focused "$EDCAP" 2 | grep -Eq '^(combo box|list item):c: \[E2E\]$'; }
e2e_until 10 drive_focused || e2e_fail "the drive list has no focus: $($ATSPI focused "$EDCAP")"

# back <what was typed>: no box, no drop-down, no show; the editor has the keys, in the drive list.
back() {
    e2e_until 10 e2e_gone Corvala || e2e_fail "$1 left a box open: $(e2e_window_names)"
    e2e_gone "$SHOW" || e2e_fail "$1 started the show"
    [ "$(e2e_count_popups)" = 0 ] || e2e_fail "$1 opened the drive list's drop-down"
    e2e_wait_active "$ED" 10 || e2e_fail "the editor did not get the keys back after $1 ($(e2e_window_names))"
    e2e_until 5 drive_focused || e2e_fail "after $1 the focus is in $($ATSPI focused "$EDCAP")"
}

# F4 asks; Esc answers No.
xdotool key F4
$ATSPI wait "$ASK" 10 >/dev/null || e2e_fail "F4 in the drive list did not ask to clear the descriptions (drop-downs: $(e2e_count_popups))"
xdotool key Escape
back "F4, then Esc in the question"
# The descriptions stayed: F4 asks again; No.
xdotool key F4
$ATSPI box "$ASK" No 10 >/dev/null || e2e_fail "after Esc the descriptions were gone"
back "F4, then No"
# F4 and Enter at once: Yes.
xdotool key --delay 0 F4 Return
back "F4 Return at once"
for i in 1 2 3 4 5; do
    xdotool key F4
    $ATSPI box "$NONE" OK 10 >/dev/null || e2e_fail "round $i: F4 found descriptions left, or asked nothing"
    back "round $i: F4, OK"
    xdotool key --delay 0 F4 Return
    back "round $i: F4 Return at once"
done
echo "PASS"
