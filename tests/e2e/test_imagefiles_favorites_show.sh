#!/usr/bin/env bash
# The favorites list in the real program under openbox, its menus clicked at their places on
# the screen and its boxes answered through the accessibility bus:
#   - two pictures added with F9 (the second opened from the File menu's recent items), a
#     third try refused as a duplicate; the Favorites menu lists both;
#   - Shift+1 plays them full screen, first slide first, then the second;
#   - Shift+2 saves them as a show, which names both pictures in slot order;
#   - that show loaded in the slide show editor: two slides.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics"
convert -size 320x240 xc:'#FF0000' "BMP3:$C/Pics/red.bmp" || e2e_fail "cannot make a picture"
convert -size 320x240 xc:'#0000FF' "BMP3:$C/Pics/blue.bmp" || e2e_fail "cannot make a picture"
# One second a slide, in order, looping; pictures stay where they are when the show is saved.
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nSlideInterval=1\r\nRandomSlides=False\r\nLoopSlideShow=True\r\nRecent1=C:\\Pics\\blue.bmp\r\n' \
    >"$PROG_DIR/corvala.ini"

"$CORVMAIN" "$C/Pics/red.bmp" >"$E2E_DIR/corvmain.out" 2>&1 &
CORV=$!
PIDS+=($CORV)
MAIN=$(e2e_find_window '^Corvala - \[C:\\Pics\\red\.bmp\]$' 30) || e2e_fail "no main window: $(e2e_window_names)"
sleep 1

# add <path>: F9 on the main window until the Favorites menu lists the path (a key lost while
# the window takes the focus is pressed once more).
add() {
    local try
    for try in 1 2; do
        e2e_press "$MAIN" F9
        sleep 0.5
        e2e_menu_items Favorites 'Add To List' '^C:' | grep -qxF "$1" && return 0
    done
    e2e_fail "F9 did not add $1: $(e2e_menu_items Favorites 'Add To List' '^C:')"
}

# 1. F9 adds red.bmp; blue.bmp opened from the File menu and added; F9 again is refused.
add 'C:\Pics\red.bmp'
$ATSPI menu File 'C:\Pics\blue.bmp' || e2e_fail "no recent item for blue.bmp"
e2e_caption 'Corvala - [C:\Pics\blue.bmp]'
add 'C:\Pics\blue.bmp'
e2e_press "$MAIN" F9
$ATSPI box 'This file is already in your favorites list...' OK 10 >/dev/null || {
    e2e_press "$MAIN" F9
    $ATSPI box 'This file is already in your favorites list...' OK >/dev/null
} || e2e_fail "no duplicate box"
items=$(e2e_menu_items Favorites 'Add To List' '^C:')
[ "$items" = "$(printf 'C:\\Pics\\red.bmp\nC:\\Pics\\blue.bmp')" ] || e2e_fail "favorites menu shows: $items"

# 2. Shift+1: the favorites full screen, red first, then blue; Esc ends the show.
e2e_press "$MAIN" shift+1
VIEW=$(e2e_find_window '^Corvala Full Screen View$' 20) || {
    e2e_press "$MAIN" shift+1
    VIEW=$(e2e_find_window '^Corvala Full Screen View$' 20)
} || e2e_fail "Shift+1 played nothing: $(e2e_window_names)"
e2e_wait_colour 255,0,0 15 || e2e_fail "the first favorite is not the first slide"
e2e_wait_colour 0,0,255 10 || e2e_fail "the show does not step to the second favorite"
e2e_press "$VIEW" Escape
for i in $(seq 1 50); do e2e_gone 'Corvala Full Screen View' && break; sleep 0.2; done
e2e_gone 'Corvala Full Screen View' || e2e_fail "Esc did not end the show"
kill -0 "$CORV" 2>/dev/null || e2e_fail "the program ended with the favorites show"

# 3. Shift+2: the Save dialog proposes Untitled.cvq in SLIDES; saved as Favs.
e2e_dialog "$MAIN" shift+2 'Save - Corvala Slide Show  (.cvq)'
import -window "$DLG" "$E2E_DIR/save.png" 2>/dev/null
xdotool mousemove --window "$DLG" 330 178 click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 60 Favs
e2e_press "$DLG" Return
$ATSPI box 'About to save the slide show as:' Yes >/dev/null || e2e_fail "no question before the save"
SHOW=$PROG_DIR/SLIDES/Favs.cvq
for i in $(seq 1 50); do [ -s "$SHOW" ] && e2e_gone 'Save - Corvala Slide Show  (.cvq)' && break; sleep 0.2; done
[ -s "$SHOW" ] || e2e_fail "Favs.cvq was not written: $(ls "$PROG_DIR/SLIDES")"
slides=$(tr -d '\r' <"$SHOW" | grep -n '^"C:' | tr '\n' ' ')
[ "$slides" = '13:"C:\Pics\red.bmp" 15:"C:\Pics\blue.bmp" ' ] || e2e_fail "Favs.cvq holds: $(tr -d '\r' <"$SHOW")"

# 4. Load Slide Show: the dialog starts on Favs.cvq; the editor shows its two slides.
e2e_dialog "$MAIN" ctrl+F4 'Load - Corvala Slide Show  (.cvq)'
e2e_press "$DLG" Return
ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "no editor: $(e2e_window_names)"
texts=""
for i in $(seq 1 25); do
    texts=$($ATSPI texts)
    echo "$texts" | grep -qx '2 slides (images) total...' && break
    sleep 0.4
done
echo "$texts" | grep -qx '2 slides (images) total...' || e2e_fail "the editor does not count two slides: $texts"
echo "$texts" | grep -q 'Favs.cvq' || e2e_fail "the editor does not name Favs.cvq: $texts"
import -window "$ED" "$E2E_DIR/editor.png" 2>/dev/null

[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
kill "$CORV" 2>/dev/null
wait "$CORV" 2>/dev/null
echo "PASS"
