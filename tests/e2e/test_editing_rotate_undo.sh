#!/usr/bin/env bash
# A picture of odd sides on the command line, Alt+Right: the caption names the temporary
# picture Untitled.BMP, which equals ImageMagick's 90 degree turn of the picture pixel for
# pixel; Ctrl+X brings the original back into that file. Under a real window manager.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
command -v compare >/dev/null || { echo "SKIP: ImageMagick's compare is not installed"; exit 0; }
e2e_window_manager

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\n' >"$PROG_DIR/corvala.ini"

mkdir -p "$E2E_DIR/drive_c/Pics"
PIC=$E2E_DIR/drive_c/Pics/odd.bmp
convert -size 37x23 gradient:'#ff2000'-'#0020ff' -fill '#ffff00' -draw 'point 3,4' -draw 'point 30,20' \
    -type TrueColor "BMP3:$PIC" || e2e_fail "could not make the picture"
convert "$PIC" -rotate 90 "$E2E_DIR/want.png" || e2e_fail "could not turn the picture"
UNTITLED=$E2E_DIR/drive_c/WINDOWS/TEMP/Untitled.BMP

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

e2e_start "$PIC"
id=$(e2e_find_window '^Corvala - \[C:\\Pics\\odd\.bmp\]$' 30) \
    || e2e_fail "no main window with the picture; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 0.5
e2e_press "$id" alt+Right
e2e_find_window '^Corvala - \[C:\\WINDOWS\\TEMP\\Untitled\.BMP\]$' 20 >/dev/null \
    || e2e_fail "caption does not name Untitled.BMP: $(e2e_window_names)"
[ -f "$UNTITLED" ] || e2e_fail "no Untitled.BMP"
[ "$(identify -format '%wx%h' "$UNTITLED")" = "23x37" ] || e2e_fail "turned size $(identify -format '%wx%h' "$UNTITLED")"
same "$UNTITLED" "$E2E_DIR/want.png" || e2e_fail "turned picture differs from convert -rotate 90"

e2e_press "$id" ctrl+x
for i in $(seq 1 50); do
    same "$UNTITLED" "$PIC" && break
    sleep 0.1
done
same "$UNTITLED" "$PIC" || e2e_fail "Undo did not bring the original back"
kill "$CORV_PID" 2>/dev/null
echo "PASS"
