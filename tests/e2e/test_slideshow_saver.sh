#!/usr/bin/env bash
# CorvMain as screen saver: the show runs under the marker caption and a key ends it.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_known_user
e2e_need_imagemagick

e2e_show_pictures 200x150 'blue.bmp=#0000FF'
# Interval 0 (the screen saver makes it 5 seconds), not looping (the screen saver loops anyway).
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n-1\r\n0\r\n0\r\n"blue.bmp"\r\n"a description"\r\n' \
    >"$SHOWS/SAVER.CVQ"

e2e_start SCRNSAVE "$SHOWS/SAVER.CVQ"
wid=$(e2e_find_window '^Screen Saver Main Form$' 20) || e2e_fail "no screen saver window: $(cat "$E2E_DIR/corvmain.out"; e2e_window_names)"
sleep 1
kill -0 "$CORV_PID" 2>/dev/null || e2e_fail "the screen saver ended by itself"

# A second screen saver start ends at once while this one runs.
"$CORVMAIN" SCRNSAVE "$SHOWS/SAVER.CVQ" >/dev/null 2>&1 &
second=$!
E2E_PIDS+=($second)
e2e_wait_exit "$second" 10 || e2e_fail "a second screen saver did not end at once"

e2e_press "$wid" a
e2e_wait_exit "$CORV_PID" 10 || e2e_fail "a key did not end the screen saver"
e2e_find_window '^Screen Saver Main Form$' 1 >/dev/null && e2e_fail "the marker outlived the screen saver"
echo "PASS"
