#!/usr/bin/env bash
# Under a window manager: three starts and exits leave the window's saved place and size as
# they were; one right click on the picture shows one popup menu; the corner button opens
# the full-screen view, which stays out of the task bar.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveWindowSize=True\r\nAutosizeWindow=False\r\nMainPosX=1500\r\nMainPosY=1200\r\nMainSizeX=10500\r\nMainSizeY=7800\r\n' \
    >"$PROG_DIR/corvala.ini"
mkdir -p "$E2E_DIR/drive_c/Pics"
convert -size 200x150 xc:'#0000ff' "BMP3:$E2E_DIR/drive_c/Pics/sea.bmp" || e2e_fail "could not make the picture"
caption='^Corvala - \[C:\\Pics\\sea\.bmp\]$'

place() { tr -d '\r' <"$PROG_DIR/corvala.ini" | grep -E '^Main(Pos|Size)[XY]=' | sort | tr '\n' ' '; }
want=$(place)

for run in 1 2 3; do
    e2e_start "$E2E_DIR/drive_c/Pics/sea.bmp"
    id=$(e2e_find_window "$caption" 30) \
        || e2e_fail "run $run: no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
    sleep 1
    if [ "$run" = 1 ]; then
        # The picture's top left corner, inside the client area.
        eval "$(xdotool getwindowgeometry --shell "$id")"
        xdotool mousemove --window "$id" 40 60 click 3
        sleep 1
        popups=$(e2e_count_popups)
        [ "$popups" = 1 ] || e2e_fail "one right click showed $popups popup menus"
        # Closing it leaves none: a second handler of the same release would open the next.
        xdotool key Escape
        sleep 1
        popups=$(e2e_count_popups)
        [ "$popups" = 0 ] || e2e_fail "after closing the popup menu, $popups more came up"
    fi
    e2e_press "$id" Escape
    e2e_wait_exit "$CORV_PID" 20 || e2e_fail "run $run: CorvMain did not end on Esc"
    got=$(place)
    [ "$got" = "$want" ] || e2e_fail "run $run wrote $got, read $want"
done

# The corner button with the main window focused opens the view, out of the task bar.
e2e_start "$E2E_DIR/drive_c/Pics/sea.bmp"
id=$(e2e_find_window "$caption" 30) || e2e_fail "no main window for the corner button"
sleep 1
xdotool windowfocus --sync "$id" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove --window "$id" $((WIDTH - 7)) $((HEIGHT - 7)) click 1
view=$(e2e_find_window '^Corvala Full Screen View$' 10) \
    || e2e_fail "the corner button did not open the view; windows: $(e2e_window_names)"
state=$(xprop -id "$view" _NET_WM_STATE)
echo "$state" | grep -q _NET_WM_STATE_SKIP_TASKBAR || e2e_fail "the view is in the task bar: $state"
echo "$state" | grep -q _NET_WM_STATE_SKIP_PAGER || e2e_fail "the view is in the pager: $state"
e2e_press "$view" Escape
sleep 0.5
e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"

# Started maximised; unticking Maximize in Preferences puts the window's top left corner at
# the screen's, though the window manager gives back the old place as it restores.
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveWindowSize=True\r\nWindowMaximized=True\r\nAutosizeWindow=False\r\nMainPosX=1500\r\nMainPosY=1200\r\nMainSizeX=10500\r\nMainSizeY=7800\r\n' \
    >"$PROG_DIR/corvala.ini"
e2e_start
sleep 2
id=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no maximised main window; windows: $(e2e_window_names)"
xprop -id "$id" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || e2e_fail "the window did not start maximised"
xdotool windowfocus --sync "$id" 2>/dev/null
xdotool key alt+o
sleep 0.5
xdotool key p
prefs=$(e2e_find_window '^Preferences$' 10) || e2e_fail "Alt+O, P did not open Preferences; windows: $(e2e_window_names)"
e2e_press "$prefs" alt+m
sleep 0.3
xdotool key Return
# Restored and placed: read once the window manager has done both, or after 10 s.
restored() {
    X=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    read -r left _ top _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    ! xprop -id "$id" _NET_WM_STATE | grep -q MAXIMIZED && [ "$X,$Y" = "$left,$top" ]
}
e2e_until 10 restored
xprop -id "$id" _NET_WM_STATE | grep -q MAXIMIZED && e2e_fail "the window is still maximised"
[ "$X,$Y" = "$left,$top" ] || e2e_fail "restored window's client area at $X,$Y, frame extents $left,$top: not at 0,0"
e2e_press "$id" Escape
e2e_wait_exit "$CORV_PID" 20 || e2e_fail "CorvMain did not end on Esc"
echo "PASS"
