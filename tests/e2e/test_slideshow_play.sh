#!/usr/bin/env bash
# A slide show given on the command line plays full screen, steps on its interval, and
# ends the program on a key.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_known_user
e2e_need_imagemagick

e2e_show_pictures 320x240 'red.bmp=#FF0000' 'green.bmp=#00FF00'
# Version 1.5: no sound, 1 second per slide, in order, looping.
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n"red.bmp"\r\n""\r\n"green.bmp"\r\n""\r\n' \
    >"$SHOWS/HOLIDAY.CVQ"

e2e_start "$SHOWS/HOLIDAY.CVQ"
wid=$(e2e_find_window '^Corvala Full Screen View$' 20) || e2e_fail "no full-screen view: $(cat "$E2E_DIR/corvmain.out"; e2e_window_names)"
geometry=$(xdotool getwindowgeometry "$wid")
echo "$geometry" | grep -q 'Geometry: 1024x768' || e2e_fail "the view does not cover the screen: $geometry"
e2e_find_window '^Screen Saver Main Form$' 0 >/dev/null && e2e_fail "a show that is no screen saver carries the screen saver marker"

# Both slides come up in turn on the one-second interval.
e2e_wait_colour 255,0,0 10 || e2e_fail "the first slide is not shown"
e2e_wait_colour 0,255,0 5 || e2e_fail "the show does not step to the second slide"
e2e_wait_colour 255,0,0 5 || e2e_fail "the show does not loop to the first slide"

e2e_press "$wid" Escape
e2e_wait_exit "$CORV_PID" 10 || e2e_fail "the program did not end with its show"
echo "PASS"
