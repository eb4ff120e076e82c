#!/usr/bin/env bash
# CorvMain as screen saver: the show runs under the marker caption and a key ends it. Screen
# Saver Settings with a read-only show: OK stores the settings and closes, with a box only
# when the show's own values changed.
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

# A read-only show (a package on a CD) as the saver; its interval of 5 seconds is one the
# dialog shows as it is (an interval of 0 would be written back as 5).
e2e_start_wm
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n-1\r\n-1\r\n0\r\n0\r\n"blue.bmp"\r\n"a description"\r\n' \
    >"$SHOWS/CD.CVQ"
chmod 444 "$SHOWS/CD.CVQ"
before=$(md5sum <"$SHOWS/CD.CVQ")
e2e_saver_settings "Z:$(printf '%s' "$PROG_DIR" | tr '/' '\\')\\" "$(e2e_cpath "$SHOWS/CD.CVQ")"
ini=$PROG_DIR/corvala.ini
# settings <keys>: CorvMain /C, the keys, then OK (Enter); its dialog's id in DLG.
settings() {
    rm -f "$ini"
    e2e_start /C
    DLG=$(e2e_find_window '^Corvala - \[Screen Saver Settings\]$' 30) || e2e_fail "no Screen Saver Settings: $(e2e_window_names)"
    sleep 0.7
    local k
    for k in "$@"; do
        e2e_press "$DLG" "$k"
        sleep 0.2
    done
    e2e_press "$DLG" Return
}
# Only the program's settings changed: stored, no box, closed.
settings alt+d
e2e_wait_exit "$CORV_PID" 10 || e2e_fail "OK did not close the dialog: $(e2e_window_names)"
grep -q '^ResumeLastDisplayed=True' "$ini" || e2e_fail "settings not stored: $(cat "$ini")"
# The show's order changed too: the box about the show, then closed with the settings stored.
settings alt+d alt+r
box=$(e2e_find_window '^Corvala$' 10) || e2e_fail "no box for the show that cannot be written: $(e2e_window_names)"
sleep 0.5
[ -n "${E2E_KEEP_SHOTS:-}" ] && import -window "$box" "$E2E_KEEP_SHOTS/saver-readonly-box.png" 2>/dev/null
e2e_press "$box" Return
e2e_wait_exit "$CORV_PID" 10 || e2e_fail "the dialog stayed open after the box"
grep -q '^ResumeLastDisplayed=True' "$ini" || e2e_fail "settings not stored with the box: $(cat "$ini")"
grep -q '^CurrentSaver=C:\\Shows\\CD.CVQ' "$XDG_CONFIG_HOME/corvala/registry.ini" || e2e_fail "CurrentSaver lost"
[ "$(md5sum <"$SHOWS/CD.CVQ")" = "$before" ] || e2e_fail "the read-only show changed"
echo "PASS"
