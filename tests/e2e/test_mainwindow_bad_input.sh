#!/usr/bin/env bash
# Nonsense window geometry in corvala.ini and a damaged picture on the command line: the
# window opens in the default place with the default picture, and it still works (Esc ends
# it and the settings file gets sane values).
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveWindowSize=True\r\nAutosizeWindow=False\r\nMainPosX=-90000\r\nMainPosY=abc\r\nMainSizeX=99999999999\r\nMainSizeY=-5\r\n' \
    >"$PROG_DIR/corvala.ini"
mkdir -p "$E2E_DIR/drive_c/Pics"
printf 'GIF89a this is not a picture' >"$E2E_DIR/drive_c/Pics/broken.gif"

e2e_start "$E2E_DIR/drive_c/Pics/broken.gif"
id=$(e2e_find_window '^Corvala$' 30) \
    || e2e_fail "no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || e2e_fail "window off screen at $X,$Y"
[ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] && [ "$WIDTH" -ge 200 ] && [ "$HEIGHT" -ge 200 ] \
    || e2e_fail "window size $WIDTH x $HEIGHT"

e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"
ini=$(tr -d '\r' <"$PROG_DIR/corvala.ini")
x=$(echo "$ini" | sed -n 's/^MainPosX=//p')
w=$(echo "$ini" | sed -n 's/^MainSizeX=//p')
[ "$x" -ge 0 ] 2>/dev/null && [ "$w" -ge 4000 ] 2>/dev/null && [ "$w" -le 20000 ] 2>/dev/null \
    || e2e_fail "geometry written: MainPosX=$x MainSizeX=$w"
echo "$ini" | grep -q '^LastOpenedFile=$' || e2e_fail "a picture that did not load was remembered: $ini"
echo "PASS"
