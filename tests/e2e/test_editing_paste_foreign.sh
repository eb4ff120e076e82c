#!/usr/bin/env bash
# Ctrl+V of a 7000 x 7000 picture that another program put on the clipboard as PNG: the
# picture becomes the current one whole, though Qt's own clipboard conversion refuses it.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
PROBE=$(cd "$1/.." && pwd)/e2e-probes/clipboard_probe
[ -x "$PROBE" ] || e2e_fail "no clipboard probe at $PROBE"
e2e_setup "$1"
e2e_need_imagemagick
e2e_window_manager || { echo "SKIP: openbox is not installed"; exit 0; }

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"
e2e_show_pictures 64x48 a.bmp=blue

e2e_clipboard_picture "$PROBE" 7000 7000

e2e_start 'C:\Shows\a.bmp'
id=$(e2e_find_window '^Corvala - \[C:\\Shows\\a\.bmp\]$' 30) \
    || e2e_fail "no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
e2e_press "$id" ctrl+v
e2e_find_window '^Corvala - \[C:\\WINDOWS\\TEMP\\Untitled\.BMP\]$' 90 >/dev/null \
    || e2e_fail "nothing pasted: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
UNTITLED=$E2E_DIR/drive_c/WINDOWS/TEMP/Untitled.BMP
size=$(identify -format '%wx%h' "$UNTITLED")
[ "$size" = "7000x7000" ] || e2e_fail "the pasted picture is $size"
pixel() { convert "$UNTITLED" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1 | grep -oE '#[0-9A-F]{6}'; }
[ "$(pixel 0 0)" = "#C80A0A" ] || e2e_fail "pixel 0,0 is $(pixel 0 0)"
[ "$(pixel 6999 6999)" = "#0000FF" ] || e2e_fail "the last pixel is $(pixel 6999 6999)"
kill "$CORV_PID" 2>/dev/null
echo "PASS"
