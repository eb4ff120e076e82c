#!/usr/bin/env bash
# A fresh user (new HOME and XDG folders: no drive table, no settings) who ran only the run
# command's install step:
#   - the handler and its preview logo lie in C:\WINDOWS\SYSTEM of the per-user drive C:;
#   - the first start of CorvMain says once that its path was not in the settings and shows
#     the About box, and then
#     Slide Show > Slide Show Package > Save builds a whole package, with the stripped programs
#     and the handler among its files.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

# Nothing of the test machine's own drive table or settings: the defaults of a new user.
rm -f "$XDG_CONFIG_HOME/corvala/platform.conf" "$XDG_CONFIG_HOME/corvala/registry.ini"
C=$XDG_DATA_HOME/corvala/drive_c
[ ! -e "$C" ] || e2e_fail "drive C: exists before the install step"

# The run command's install step (scripts/run runs it after the build).
saver=$("$HERE/../../scripts/install-saver" "$1") || e2e_fail "the install step failed"
[ "$saver" = "$C/WINDOWS/SYSTEM/Corvala Screen Saver.SCR" ] || e2e_fail "the handler went to $saver"
[ -x "$saver" ] || e2e_fail "the handler is not executable"
cmp -s "$1/CORVSCR.DAT" "$C/WINDOWS/SYSTEM/CORVSCR.DAT" || e2e_fail "no preview logo beside the handler"

P=$C/Pack
mkdir -p "$C/Shows" "$P"
for p in 'red.bmp=#FF0000' 'green.bmp=#00FF00' 'blue.bmp=#0000FF'; do
    convert -size 320x240 xc:"${p#*=}" "BMP3:$C/Shows/${p%%=*}" || e2e_fail "cannot make a picture"
done
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n"red.bmp"\r\n"Red"\r\n"green.bmp"\r\n"Green"\r\n"blue.bmp"\r\n"Blue"\r\n' \
    >"$C/Shows/trip.cvq"
printf '[Tessaly]\r\nStartupDialog=0\r\n[Package]\r\nPackageSource=C:\\Shows\\trip.cvq\r\nPackageDestination=C:\\Pack\\\r\nPackageName=Trip\r\n' \
    >"$PROG_DIR/corvala.ini"

"$CORVMAIN" >"$E2E_DIR/corvmain.out" 2>&1 &
CORV=$!
PIDS+=($CORV)
$ATSPI box 'The path to this program was not found in the system registry' OK 60 >/dev/null \
    || e2e_fail "no first-start message: $(e2e_window_names)"
MAIN=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names)"
sleep 1
# A first run shows the About box and the tip of the day: close what shows, until the main
# window is alone for two seconds.
alone=0
for _ in $(seq 1 60); do
    shown=
    if id=$(e2e_find_window '^About Corvala$' 1); then
        e2e_press "$id" Return
        shown=1
    fi
    if id=$(e2e_find_window '^Tip of the Day$' 1); then
        e2e_press "$id" Escape
        shown=1
    fi
    if [ -n "$shown" ]; then alone=0; else alone=$((alone + 1)); fi
    [ "$alone" -ge 4 ] && break
    sleep 0.5
done
[ "$alone" -ge 4 ] || e2e_fail "the first-run windows did not close: $(e2e_window_names)"

# Slide Show > Slide Show Package (the menu's last item) > Save.
e2e_press "$MAIN" alt+s
sleep 0.5
xdotool key --delay 200 Up Right Return
DLG=$(e2e_find_window '^Corvala - \[Package Slide Show\]$' 20) || e2e_fail "no package dialog: $(e2e_window_names)"
sleep 0.5
e2e_press "$DLG" alt+p
$ATSPI box 'Create the above package?' Yes >/dev/null || e2e_fail "no summary question"
text=$($ATSPI box 'has been created in the directory:' OK 60) || e2e_fail "no success message: $($ATSPI texts)"
echo "$text" | grep -q 'The slide show package "Trip" has been created' || e2e_fail "success message: $text"
kill "$CORV" 2>/dev/null
wait "$CORV" 2>/dev/null

for f in CorvMain corvala.ini setup.ini CORVMAIN.HLP CorvSCR.SCR CORVSCR.DAT README.TXT SLIDES/trip.cvq \
    SLIDES/red.bmp SLIDES/green.bmp SLIDES/blue.bmp; do
    [ -f "$P/$f" ] || e2e_fail "the package lacks $f: $(ls -R "$P")"
done
cmp -s "$saver" "$P/CorvSCR.SCR" || e2e_fail "the package's handler is not the installed one"
cmp -s "$1/CorvMain" "$P/CorvMain" || e2e_fail "the package's CorvMain is not the program folder's"
# The programs a package copies carry no debug information.
for f in "$P/CorvMain" "$P/CorvSCR.SCR"; do
    readelf -S "$f" 2>/dev/null | grep -q '\.debug_info' && e2e_fail "$f is not stripped"
done
echo "PASS"
