#!/usr/bin/env bash
# The slide show editor under a window manager: F4 opens it in the main window's place; three
# pictures added, saved as "Trip", closed, reopened and loaded give the same show; View Show
# plays full screen and Esc returns; closing with changes asks, and Discard brings the main
# window back.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\n' >"$PROG_DIR/corvala.ini"
for p in 'a.bmp=#FF0000' 'b.bmp=#00FF00' 'c.bmp=#0000FF'; do
    convert -size 64x48 xc:"${p#*=}" "BMP3:$PROG_DIR/SLIDES/${p%%=*}" || e2e_fail "cannot make a picture"
done

editor='^Corvala - \[Slide Show Editor\]$'
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# click <window> <x> <y>: a left click at a point of the window's client area.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}
keys() {
    xdotool key --delay 120 "$@"
    sleep 0.5
}

e2e_start
main=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names) $(cat "$E2E_DIR/corvmain.out")"
e2e_press "$main" F4
ed=$(e2e_find_window "$editor" 20) || e2e_fail "F4 opened no editor: $(e2e_window_names)"
e2e_until 10 e2e_not visible '^Corvala$' || e2e_fail "the main window stays visible beside the editor"
sleep 0.5
import -window "$ed" "$E2E_DIR/editor.png" 2>/dev/null

# The source list shows the SLIDES folder; a click gives it the focus, "=" adds all files.
click "$ed" 100 260
keys equal
# Save As "Trip": the name box, then Enter for the dialog and for its question.
keys alt+v
save=$(e2e_find_window '^Save - Corvala Slide Show  \(\.cvq\)$' 10) || e2e_fail "no Save dialog: $(e2e_window_names)"
sleep 0.5
import -window "$save" "$E2E_DIR/save.png" 2>/dev/null
click "$save" 330 178
keys ctrl+a
xdotool type --delay 80 Trip
keys Return
keys Return
e2e_until 10 test -f "$PROG_DIR/SLIDES/Trip.cvq" || e2e_fail "Trip.cvq was not written: $(e2e_window_names)"
slides=$(tr -d '\r' <"$PROG_DIR/SLIDES/Trip.cvq" | tail -n 6 | sed -n '1p;3p;5p' | tr '\n' ' ')
[ "$slides" = '"a.bmp" "b.bmp" "c.bmp" ' ] || e2e_fail "Trip.cvq holds $slides"

# Close (unchanged: no question), reopen, Load: the dialog starts on Trip.cvq.
e2e_press "$ed" Escape
main=$(e2e_find_window '^Corvala$' 10) || e2e_fail "closing the editor did not bring the main window back"
e2e_press "$main" F4
ed=$(e2e_find_window "$editor" 20) || e2e_fail "no editor the second time"
keys alt+l
load=$(e2e_find_window '^Load - Corvala Slide Show  \(\.cvq\)$' 10) || e2e_fail "no Load dialog: $(e2e_window_names)"
sleep 0.5
import -window "$load" "$E2E_DIR/load.png" 2>/dev/null
keys Return
e2e_until 10 e2e_not visible '^Load - Corvala' || e2e_fail "the Load dialog stays open"
# What was loaded, saved again under another name, is the same show.
keys alt+v
save=$(e2e_find_window '^Save - Corvala Slide Show  \(\.cvq\)$' 10) || e2e_fail "no Save dialog after the load"
click "$save" 330 178
keys ctrl+a
xdotool type --delay 80 Again
keys Return
keys Return
e2e_until 10 cmp -s "$PROG_DIR/SLIDES/Trip.cvq" "$PROG_DIR/SLIDES/Again.cvq" || e2e_fail "the loaded show differs: $(tr -d '\r' <"$PROG_DIR/SLIDES/Again.cvq")"

# The description editor opens on F3 and Esc leaves it.
e2e_press "$ed" F3
desc=$(e2e_find_window '^Edit Slide Descriptions$' 10) || e2e_fail "F3 opened no description editor"
sleep 0.5
import -window "$desc" "$E2E_DIR/descriptions.png" 2>/dev/null
keys Escape
e2e_until 10 e2e_not visible '^Edit Slide Descriptions$' || e2e_fail "Esc did not close the description editor"

# View Show plays full screen; Esc returns to the editor.
click "$ed" 100 260
keys Return
view=$(e2e_find_window '^Corvala Full Screen View$' 10) || e2e_fail "View Show played nothing"
e2e_press "$view" Escape
e2e_until 10 e2e_not visible '^Corvala Full Screen View$' || e2e_fail "Esc did not end the show"
visible "$editor" || e2e_fail "the editor is gone after the show"

# A change, then Close: the question; Discard brings the main window back.
click "$ed" 100 260
keys equal
e2e_press "$ed" Escape
question=$(e2e_find_window '^Corvala - \[Changes Made\]$' 10) || e2e_fail "closing a changed show asked nothing"
sleep 0.5
import -window "$question" "$E2E_DIR/question.png" 2>/dev/null
keys alt+d
e2e_find_window '^Corvala$' 10 >/dev/null || e2e_fail "Discard did not bring the main window back"
e2e_until 10 e2e_not visible "$editor" || e2e_fail "the editor stays after Discard"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
echo "PASS"
