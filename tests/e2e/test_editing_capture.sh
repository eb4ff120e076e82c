#!/usr/bin/env bash
# Ctrl+F6 with a plain-coloured window of another program on the screen: the new picture
# is as large as the screen, shows that colour where the window is, and does not show the
# main window, even where the main window covered it. Under a real window manager.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
command -v display >/dev/null || { echo "SKIP: ImageMagick's display is not installed"; exit 0; }
e2e_window_manager || { echo "SKIP: openbox is not installed"; exit 0; }

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\n' >"$PROG_DIR/corvala.ini"

display -title plaingreen -size 600x500 xc:'#00c000' >/dev/null 2>&1 &
E2E_PIDS+=($!)
green=$(e2e_find_window 'plaingreen' 20) || e2e_fail "no display window: $(e2e_window_names)"
xdotool windowmove --sync "$green" 100 100 2>/dev/null || xdotool windowmove "$green" 100 100
sleep 0.5

e2e_start
id=$(e2e_find_window '^Corvala$' 30) \
    || e2e_fail "no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
# The main window covers the middle of the green window.
xdotool windowmove --sync "$id" 250 250 2>/dev/null || xdotool windowmove "$id" 250 250
sleep 0.5
e2e_press "$id" ctrl+F6
UNTITLED=$E2E_DIR/drive_c/WINDOWS/TEMP/Untitled.BMP
e2e_find_window '^Corvala - \[C:\\WINDOWS\\TEMP\\Untitled\.BMP\]$' 30 >/dev/null \
    || e2e_fail "no captured picture: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
[ "$(identify -format '%wx%h' "$UNTITLED")" = "1024x768" ] || e2e_fail "size $(identify -format '%wx%h' "$UNTITLED")"
pixel() { convert "$UNTITLED" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 | grep -oE '#[0-9A-F]{6}'; }
for at in "200 200" "300 300" "350 380"; do
    p=$(pixel $at)
    [ "$p" = "#00C000" ] || e2e_fail "pixel at $at is $p, not the green window's colour"
done
kill "$CORV_PID" 2>/dev/null
echo "PASS"
