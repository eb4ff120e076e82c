#!/usr/bin/env bash
# The navigator toolbar over a show given on the command line, under a window manager: it
# stands above the full-screen view, its Next button and the Right key step the show, its
# Stop button ends the show and the program; a random show offers only Next and Stop.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_known_user
e2e_need_imagemagick
e2e_start_wm

e2e_show_pictures 320x240 'red.bmp=#FF0000' 'green.bmp=#00FF00' 'blue.bmp=#0000FF'
# show <file> <random>: no sound, no timer, file names shown, played in a loop.
show() {
    printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n0\r\n%s\r\n-1\r\n0\r\n-1\r\n0\r\n"red.bmp"\r\n""\r\n"green.bmp"\r\n""\r\n"blue.bmp"\r\n""\r\n' \
        "$2" >"$SHOWS/$1"
}
show NAV.CVQ 0
show RANDOM.CVQ -1
# The toolbar is a program option: on, at 150 x 150 pixels.
printf '[Tessaly]\r\nShowToolbar=True\r\nToolbarX=2250\r\nToolbarY=2250\r\n' >"$PROG_DIR/corvala.ini"

shot() { import -silent -window root "$E2E_DIR/shot.png" 2>/dev/null; }
# pixel <x> <y>: "r,g,b" of the screen.
pixel() {
    convert "$E2E_DIR/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
# origin <window>: its client area's screen position in X and Y.
origin() {
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}
wait_centre() {
    local i got
    for i in $(seq 1 40); do
        shot && got=$(pixel 512 384)
        [ "$got" = "$1" ] && return 0
        sleep 0.25
    done
    echo "centre is $got, not $1" >&2
    return 1
}
# blue_in <x> <y> <w> <h>: how many pixels of the buttons' blue the area holds.
blue_in() {
    convert "$E2E_DIR/shot.png" -crop "$3x$4+$1+$2" +repage -fuzz 10% -fill white -opaque '#2060C0' \
        -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:
}

e2e_start "$SHOWS/NAV.CVQ"
view=$(e2e_find_window '^Corvala Full Screen View$' 20) || e2e_fail "no full-screen view: $(cat "$E2E_DIR/corvmain.out")"
bar=$(e2e_find_window '^Corvala - \[Navigator\]$' 10) || e2e_fail "no navigator: $(e2e_window_names)"
wait_centre 255,0,0 || e2e_fail "the first slide is not shown"
origin "$bar"
# The toolbar is drawn over the view: its file name row is dark blue, not the slide's red.
shot
row=$(pixel $((X + 100)) $((Y + 56)))
[ "$row" = "0,0,128" ] || e2e_fail "the toolbar does not stand above the view (file name row is $row)"
[ "$(blue_in "$X" "$Y" 120 40)" -gt 20 ] || e2e_fail "the first, last and previous buttons are missing"

# Next: (1920 + 240, 120 + 240) twips into the window.
xdotool mousemove --window "$bar" 144 24 click 1
wait_centre 0,255,0 || e2e_fail "Next does not show the next slide"
e2e_press "$bar" Right
wait_centre 0,0,255 || e2e_fail "Right with the toolbar focused does not step"
# Stop: (2520 + 240, 120 + 240) twips.
xdotool mousemove --window "$bar" 184 24 click 1
e2e_wait_exit "$CORV_PID" 10 || e2e_fail "Stop did not end the show and the program"

e2e_start "$SHOWS/RANDOM.CVQ"
bar=$(e2e_find_window '^Corvala - \[Navigator\]$' 20) || e2e_fail "no navigator in a random show"
sleep 0.5
origin "$bar"
shot
[ "$(blue_in "$X" "$Y" 120 40)" -lt 5 ] || e2e_fail "a random show offers first, last or previous"
[ "$(blue_in $((X + 128)) "$Y" 32 40)" -gt 20 ] || e2e_fail "a random show lacks Next"
xdotool mousemove --window "$bar" 184 24 click 1
e2e_wait_exit "$CORV_PID" 10 || e2e_fail "Stop did not end the random show"
echo "PASS"
