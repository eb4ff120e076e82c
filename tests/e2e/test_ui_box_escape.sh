#!/usr/bin/env bash
# Under openbox, with another program's picture on the clipboard: Alt+N and Enter typed at once
# answer "Discard changes and exit?" No (the program stays); at exit Esc, or the window manager's
# close (Alt+F4 on the box), answers the clipboard question with Yes: the picture stays on the
# clipboard, and the next run pastes it.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
PROBE=$(cd "$1/.." && pwd)/e2e-probes/clipboard_probe
[ -x "$PROBE" ] || e2e_fail "no clipboard probe at $PROBE"
e2e_setup "$1"
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"
e2e_need_imagemagick
e2e_show_pictures 64x48 a.bmp=blue
e2e_clipboard_picture "$PROBE" 64 48
shown='^Corvala - \[C:\\Shows\\a\.bmp\]$'
untitled='^Corvala - \[C:\\WINDOWS\\TEMP\\Untitled\.BMP\]$'
# start: runs the program on a.bmp; the main window's id in main.
start() {
    e2e_start 'C:\Shows\a.bmp'
    main=$(e2e_find_window "$shown" 30) || e2e_fail "no main window: $(e2e_window_names) $(cat "$E2E_DIR/corvmain.out")"
    sleep 1
}

# box_after <id or ""> <seconds>: waits for a box titled "Corvala" other than the one given.
box_after() {
    local i id
    for ((i = 0; i < $2 * 10; i++)); do
        for id in $(xdotool search --onlyvisible --name '^Corvala$' 2>/dev/null); do
            [ "$id" != "$1" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
# ends_keeping <key>: the key answers the clipboard question of the running program, which ends.
ends_keeping() {
    xdotool key "$1"
    e2e_wait_exit "$CORV_PID" 20 || e2e_fail "$1 left the clipboard question open: $(e2e_window_names)"
}

start
e2e_dialog "$main" ctrl+n "New Image"
xdotool key Return
main=$(e2e_find_window "$untitled" 20) || e2e_fail "New Image made no picture: $(e2e_window_names)"
sleep 0.5

# Alt+N and Enter at once: No; the Enter behind it presses nothing.
e2e_press "$main" alt+F4
discard=$(box_after "" 10) || e2e_fail "closing asked nothing: $(e2e_window_names)"
sleep 0.5
xdotool key --delay 0 alt+n Return
for i in $(seq 1 30); do
    xdotool search --onlyvisible --name '^Corvala$' >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 0.5
kill -0 "$CORV_PID" 2>/dev/null || e2e_fail "Alt+N Enter answered Yes: the program ended"
box=$(box_after "" 1) && e2e_fail "a box is open after Alt+N Enter: $(xdotool getwindowname "$box")"
e2e_find_window "$untitled" 5 >/dev/null || e2e_fail "the main window is gone: $(e2e_window_names)"

# Exit: discard the picture, then Esc in the clipboard question.
e2e_press "$main" alt+F4
discard=$(box_after "" 10) || e2e_fail "closing asked nothing: $(e2e_window_names)"
sleep 0.5
xdotool key y
box_after "$discard" 10 >/dev/null || e2e_fail "no clipboard question: $(e2e_window_names)"
sleep 0.5
ends_keeping Escape

# Again, closed by the window manager's close of the box.
start
e2e_press "$main" alt+F4
box_after "" 10 >/dev/null || e2e_fail "no clipboard question at the second exit: $(e2e_window_names)"
sleep 0.5
ends_keeping alt+F4

# The picture is still there for the next run to paste.
start
e2e_press "$main" ctrl+v
e2e_find_window "$untitled" 30 >/dev/null || e2e_fail "nothing to paste: the clipboard lost the picture: $(e2e_window_names)"
kill "$CORV_PID" 2>/dev/null
echo "PASS"
