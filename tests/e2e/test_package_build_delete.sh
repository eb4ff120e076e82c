#!/usr/bin/env bash
# Slide show packages in the real program, under a window manager, with the message boxes read
# and answered through the accessibility bus:
#   - Slide Show > Slide Show Package > Save hides the main window and shows the package dialog; packaging a
#     show of three pictures into an empty folder reports success, and the folder holds the
#     show with bare names, its pictures, CorvMain, corvala.ini and setup.ini;
#   - the package's own CorvMain plays that show;
#   - Delete Package keeps Delete disabled on the program folder and removes the package;
#   - packaging into a folder whose show and setup.ini are links to a person's own files
#     elsewhere, every question answered Yes, replaces the links and leaves those files alone.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1" e2e_install_saver "$1"

C=$E2E_DIR/drive_c
P=$C/Pack
mkdir -p "$C/Shows" "$P"
for p in 'red.bmp=#FF0000' 'green.bmp=#00FF00' 'blue.bmp=#0000FF'; do
    convert -size 320x240 xc:"${p#*=}" "BMP3:$C/Shows/${p%%=*}" || e2e_fail "cannot make a picture"
done
# Version 1.5, one second a slide, looping; one picture by its full path.
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n"red.bmp"\r\n"Red"\r\n"C:\\Shows\\green.bmp"\r\n"Green"\r\n"blue.bmp"\r\n"Blue"\r\n' \
    >"$C/Shows/trip.cvq"
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n"x.bmp"\r\n""\r\n' \
    >"$PROG_DIR/SLIDES/demo.cvq"

# start [last show]: CorvMain; its main window id in MAIN.
start() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nLastSlideShow=%s\r\n[Package]\r\nPackageSource=C:\\Shows\\trip.cvq\r\nPackageDestination=C:\\Pack\\\r\nPackageName=Trip\r\n' \
        "${1:-}" >"$PROG_DIR/corvala.ini"
    "$CORVMAIN" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV=$!
    PIDS+=($CORV)
    MAIN=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
}
stop() {
    kill "$CORV" 2>/dev/null
    wait "$CORV" 2>/dev/null
}
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# menu <keys after the Slide Show menu>: Slide Show > Slide Show Package (the menu's last item) > ...
menu() {
    e2e_press "$MAIN" alt+s
    sleep 0.5
    xdotool key --delay 200 Up Right "$@"
}

# 1. Package the show: Slide Show > Slide Show Package > Save.
start
menu Return
DLG=$(e2e_find_window '^Corvala - \[Package Slide Show\]$' 20) || e2e_fail "no package dialog: $(e2e_window_names)"
e2e_until 10 e2e_not visible '^Corvala$' || e2e_fail "the main window stays visible beside the package dialog"
import -window "$DLG" "$E2E_DIR/package.png" 2>/dev/null
e2e_press "$DLG" alt+p
$ATSPI box 'Create the above package?' Yes >/dev/null || e2e_fail "no summary question"
text=$($ATSPI box 'has been created in the directory:' OK 60) || e2e_fail "no success message"
echo "$text" | grep -q 'The slide show package "Trip" has been created' || e2e_fail "success message: $text"
e2e_find_window '^Corvala$' 10 >/dev/null || e2e_fail "the main window did not come back"
stop

slides=$(tr -d '\r' <"$P/SLIDES/trip.cvq" | tail -n 6 | sed -n '1p;3p;5p' | tr '\n' ' ')
[ "$slides" = '"red.bmp" "green.bmp" "blue.bmp" ' ] || e2e_fail "the package show holds $slides"
for f in red.bmp green.bmp blue.bmp; do
    cmp -s "$C/Shows/$f" "$P/SLIDES/$f" || e2e_fail "$f was not copied whole"
done
for f in CorvMain corvala.ini setup.ini CORVMAIN.HLP CorvSCR.SCR README.TXT; do
    [ -f "$P/$f" ] || e2e_fail "the package lacks $f: $(ls "$P")"
done
[ -x "$P/CorvMain" ] || e2e_fail "the package's CorvMain is not executable"
grep -q 'SlideShowFile=trip.cvq' "$P/setup.ini" || e2e_fail "setup.ini: $(cat "$P/setup.ini")"

# 2. The package's CorvMain plays its show (it asks whether it is the default program).
"$P/CorvMain" "$P/SLIDES/trip.cvq" >"$E2E_DIR/package-main.out" 2>&1 &
PKG=$!
PIDS+=($PKG)
$ATSPI box 'The path to this program is not the same' No >/dev/null || e2e_fail "the package's CorvMain asked nothing"
VIEW=$(e2e_find_window '^Corvala Full Screen View$' 20) || e2e_fail "the package's show did not play: $(e2e_window_names)"
sleep 1
e2e_press "$VIEW" Escape
e2e_wait_exit "$PKG" 10 || e2e_fail "the package's CorvMain did not end with its show"

# 3. Delete Package: on the program folder Delete stays disabled.
start "$(printf 'Z:%s\\SLIDES\\demo.cvq' "$(printf '%s' "$PROG_DIR" | tr '/' '\\')")"
menu Down Return
DEL=$(e2e_find_window '^Delete Slide Show Package$' 20) || e2e_fail "no delete dialog: $(e2e_window_names)"
sleep 0.5
# The folder list opens on SLIDES: up one level is the program folder.
xdotool key --window "$DEL" Tab Tab Up Return
sleep 0.5
import -window "$DEL" "$E2E_DIR/delete-program.png" 2>/dev/null
[ "$($ATSPI enabled Delete)" = no ] || e2e_fail "Delete is enabled on the program folder"
e2e_press "$DEL" Escape
sleep 0.5
stop

# 4. Delete Package on the package.
start 'C:\Pack\SLIDES\trip.cvq'
menu Down Return
DEL=$(e2e_find_window '^Delete Slide Show Package$' 20) || e2e_fail "no delete dialog the second time"
sleep 0.5
xdotool key --window "$DEL" Tab Tab Up Return
sleep 0.5
import -window "$DEL" "$E2E_DIR/delete-package.png" 2>/dev/null
[ "$($ATSPI enabled Delete)" = yes ] || e2e_fail "Delete is not enabled on the package"
e2e_press "$DEL" alt+d
$ATSPI box 'You are about to remove the slide show package "Trip"' Yes >/dev/null || e2e_fail "no delete question"
$ATSPI box 'has been deleted...' OK >/dev/null || e2e_fail "no deleted message"
e2e_until 10 test ! -e "$P" || e2e_fail "the package folder is still there: $(ls -R "$P")"
for f in red.bmp green.bmp blue.bmp trip.cvq; do
    [ -f "$C/Shows/$f" ] || e2e_fail "the source $f is gone"
done
stop

# 5. Links in the package folder lead to a person's own show and settings: packaging, every
# question answered Yes, gives the package files of its own and writes nothing through them.
mkdir -p "$C/Photos" "$P/SLIDES"
printf 'my own show\r\n' >"$C/Photos/important.cvq"
printf '[Mine]\r\nKey=1\r\n' >"$C/Photos/notes.ini"
ln -s "$C/Photos/important.cvq" "$P/SLIDES/trip.cvq"
ln -s "$C/Photos/notes.ini" "$P/setup.ini"
start
menu Return
DLG=$(e2e_find_window '^Corvala - \[Package Slide Show\]$' 20) || e2e_fail "no package dialog the second time"
e2e_press "$DLG" alt+p
$ATSPI box 'already has files in it' Yes >/dev/null || e2e_fail "no question about the files in the folder"
$ATSPI box 'Create the above package?' Yes >/dev/null || e2e_fail "no summary question the second time"
$ATSPI box 'already has a SLIDES folder' Yes >/dev/null || e2e_fail "no question about the SLIDES folder"
$ATSPI box 'The destination slide show file (.CVQ) already exists' Yes >/dev/null || e2e_fail "no question about the show"
$ATSPI box 'has been created in the directory:' OK 60 >/dev/null || e2e_fail "no success message the second time"
stop
[ "$(cat "$C/Photos/important.cvq")" = "$(printf 'my own show\r')" ] || e2e_fail "the person's show was written: $(cat "$C/Photos/important.cvq")"
[ "$(cat "$C/Photos/notes.ini")" = "$(printf '[Mine]\r\nKey=1\r')" ] || e2e_fail "the person's INI file was written: $(cat "$C/Photos/notes.ini")"
for f in SLIDES/trip.cvq setup.ini; do
    [ -f "$P/$f" ] && [ ! -L "$P/$f" ] || e2e_fail "$f of the package is no file of its own: $(ls -l "$P/$f")"
done
slides=$(tr -d '\r' <"$P/SLIDES/trip.cvq" | tail -n 6 | sed -n '1p;3p;5p' | tr '\n' ' ')
[ "$slides" = '"red.bmp" "green.bmp" "blue.bmp" ' ] || e2e_fail "the package show holds $slides"
grep -q 'SlideShowFile=trip.cvq' "$P/setup.ini" || e2e_fail "setup.ini: $(cat "$P/setup.ini")"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
echo "PASS"
