#!/usr/bin/env bash
# A picture on the command line is shown in the main window with its path in the caption;
# closing writes the window's place into corvala.ini; the next start without arguments
# opens in that place with the same picture.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick

e2e_quiet_user
# Remember the place and the picture; no window at start; the window keeps its own size.
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveWindowSize=True\r\nDisplayLastOpened=True\r\nAutosizeWindow=False\r\n' \
    >"$PROG_DIR/corvala.ini"

mkdir -p "$E2E_DIR/drive_c/Pics"
convert -size 300x200 xc:'#ff0000' "$E2E_DIR/drive_c/Pics/beach.jpg" || e2e_fail "could not make the picture"
caption='^Corvala - \[C:\\Pics\\beach\.jpg\]$'

# The picture on the command line (a host path: it arrives as its drive path).
e2e_start "$E2E_DIR/drive_c/Pics/beach.jpg"
id=$(e2e_find_window "$caption" 30) \
    || e2e_fail "no main window with the picture; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"

# The picture is painted at the top left of the client area (below the menu bar).
sleep 0.5
import -window "$id" "$E2E_DIR/shot.png" 2>/dev/null || e2e_fail "no screenshot"
pixel=$(convert "$E2E_DIR/shot.png" -crop 1x1+100+120 -depth 8 txt:- | tail -n1)
echo "$pixel" | grep -qiE '#F[0-9A-F]0[0-9A-F]0[0-9A-F]' || e2e_fail "picture not painted: $pixel"

# Move and size the window, then close it with Esc.
xdotool windowmove --sync "$id" 120 90 2>/dev/null || xdotool windowmove "$id" 120 90
xdotool windowsize --sync "$id" 500 420 2>/dev/null || xdotool windowsize "$id" 500 420
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
saved="$X $Y $WIDTH $HEIGHT"
e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"

ini=$(tr -d '\r' <"$PROG_DIR/corvala.ini")
echo "$ini" | grep -q '^MainPosX=[0-9]' || e2e_fail "no MainPosX written: $ini"
echo "$ini" | grep -q '^MainSizeY=[0-9]' || e2e_fail "no MainSizeY written: $ini"
echo "$ini" | grep -qF 'LastOpenedFile=C:\Pics\beach.jpg' || e2e_fail "no LastOpenedFile written: $ini"
echo "$ini" | grep -qF 'Recent1=C:\Pics\beach.jpg' || e2e_fail "no Recent1 written: $ini"

# Second start: the saved place and the last picture.
e2e_start
id=$(e2e_find_window "$caption" 30) \
    || e2e_fail "second start without the last picture; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$X $Y $WIDTH $HEIGHT" = "$saved" ] || e2e_fail "placement $X $Y $WIDTH $HEIGHT, saved $saved"
e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"

# A name relative to the working folder, typed in another letter case: that picture.
convert -size 64x48 xc:'#0000ff' BMP3:"$E2E_DIR/drive_c/Pics/cur.bmp" || e2e_fail "could not make the second picture"
pushd "$E2E_DIR/drive_c/Pics" >/dev/null || e2e_fail "no picture folder"
e2e_start CUR.BMP
popd >/dev/null
id=$(e2e_find_window '^Corvala - \[C:\\Pics\\cur\.bmp\]$' 30) \
    || e2e_fail "a relative name in another case did not open its picture; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"

# The same with the program's own separator, from the drive's root: the full path, spelled as on
# disk, in the caption, the settings file and the recent list.
printf '[Tessaly]\r\nStartupDialog=0\r\nDisplayLastOpened=True\r\n' >"$PROG_DIR/corvala.ini"
pushd "$E2E_DIR/drive_c" >/dev/null || e2e_fail "no drive folder"
e2e_start 'PICS\Cur.bmp'
popd >/dev/null
id=$(e2e_find_window '^Corvala - \[C:\\Pics\\cur\.bmp\]$' 30) \
    || e2e_fail "a relative name with a backslash did not open its picture; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"
ini=$(tr -d '\r' <"$PROG_DIR/corvala.ini")
echo "$ini" | grep -qxF 'LastOpenedFile=C:\Pics\cur.bmp' || e2e_fail "LastOpenedFile not the full path: $ini"
echo "$ini" | grep -qxF 'Recent1=C:\Pics\cur.bmp' || e2e_fail "Recent1 not the full path: $ini"
echo "PASS"
