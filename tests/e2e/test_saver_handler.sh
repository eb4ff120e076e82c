#!/usr/bin/env bash
# The installed screen saver handler: it plays the chosen show through CorvMain, ends it when
# killed, opens the settings, and previews inside another client's window.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
e2e_install_saver "$1"

exe="Z:$(printf '%s' "$PROG_DIR" | tr '/' '\\')\\"
e2e_show_pictures 160x120 'blue.bmp=#0000FF'
show_host=$SHOWS/SAVER.CVQ
show=$(e2e_cpath "$show_host")
header='"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n-1\r\n-1\r\n0\r\n0\r\n'
printf "$header"'"blue.bmp"\r\n"a description"\r\n' >"$show_host"
e2e_saver_settings "$exe" "$show"

scr_start() {
    "$SAVER" "$@" >>"$E2E_DIR/corvscr.out" 2>&1 &
    SCR_PID=$!
    E2E_PIDS+=($SCR_PID)
}

# /s: CorvMain plays the show under the marker caption; a key ends it, then the handler.
scr_start /s
wid=$(e2e_find_window '^Screen Saver Main Form$' 20) || e2e_fail "no show: $(cat "$E2E_DIR/corvscr.out"; e2e_window_names)"
main_pid=$(xdotool getwindowpid "$wid")
sleep 1
e2e_press "$wid" a
e2e_wait_exit "$SCR_PID" 10 || e2e_fail "the handler outlived the show"
kill -0 "$main_pid" 2>/dev/null && e2e_fail "CorvMain still runs"

# Killed while the show plays, the handler ends CorvMain too.
scr_start /S
wid=$(e2e_find_window '^Screen Saver Main Form$' 20) || e2e_fail "no show the second time"
main_pid=$(xdotool getwindowpid "$wid")
kill -TERM "$SCR_PID"
e2e_wait_exit "$SCR_PID" 5 || e2e_fail "the handler did not end on TERM"
for _ in $(seq 1 50); do kill -0 "$main_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$main_pid" 2>/dev/null && e2e_fail "CorvMain outlived the killed handler"

# /c: the settings dialog; a new interval and random order with OK rewrite the show.
scr_start /c
sid=$(e2e_find_window '^Corvala - \[Screen Saver Settings\]$' 20) || e2e_fail "no settings dialog: $(e2e_window_names)"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$sid")"
# The interval list lies at 18,324 pixels of the client area.
xdotool mousemove --window "$sid" 60 334 click 1
sleep 0.5
xdotool key Down Down Down Down Down Return
sleep 0.3
xdotool key alt+r
sleep 0.3
xdotool key alt+o
e2e_wait_exit "$SCR_PID" 10 || e2e_fail "OK did not close the settings"
settings=$(sed -n '7p;8p' "$show_host" | tr -d '\r' | tr '\n' ' ')
[ "$settings" = "10 -1 " ] || e2e_fail "interval and random not written: '$settings'"
grep -q "CurrentSaver=$(printf '%s' "$show" | sed 's/\\/\\\\/g')" "$XDG_CONFIG_HOME/corvala/registry.ini" \
    || e2e_fail "CurrentSaver not written"

# No argument is /C; Cancel writes nothing.
before=$(md5sum <"$show_host")
scr_start
sid=$(e2e_find_window '^Corvala - \[Screen Saver Settings\]$' 20) || e2e_fail "no settings dialog without arguments"
sleep 0.5
xdotool key alt+r
sleep 0.2
xdotool key alt+c
e2e_wait_exit "$SCR_PID" 10 || e2e_fail "Cancel did not close the settings"
[ "$(md5sum <"$show_host")" = "$before" ] || e2e_fail "Cancel wrote the show"

# /p: a box of the host's size inside another client's window, logo first, then the first slide,
# then the logo again.
# Keyboard events only: xev asks for every event by default, map requests of its children
# included, and would never map our box.
xev -geometry 152x112 -event keyboard >/dev/null 2>&1 &
xev_pid=$!
E2E_PIDS+=($xev_pid)
host=$(e2e_find_window '^Event Tester$' 10) || e2e_fail "no xev window"
sleep 0.5
scr_start /p "$host"
child=
for _ in $(seq 1 50); do
    child=$(xwininfo -children -id "$host" 2>/dev/null | awk '/^ +0x/ && /152x112/ {print $1; exit}')
    [ -n "$child" ] && break
    sleep 0.1
done
[ -n "$child" ] || e2e_fail "no 152x112 child in the host: $(xwininfo -children -id "$host"; cat "$E2E_DIR/corvscr.out")"
sleep 0.5
logo=$(import -window "$child" -crop 1x1+10+10 txt:- 2>/dev/null | tail -n1)
case "$logo" in *blue*) e2e_fail "the slide came before the logo" ;; esac
sleep 3
slide=$(import -window "$child" -crop 1x1+76+56 txt:- 2>/dev/null | tail -n1)
case "$slide" in *blue*) ;; *) e2e_fail "the first slide is not shown: $slide" ;; esac
# Then the logo again (reloaded from beside the handler): its own pixel at 10,10.
logo_px=$(convert "$PROG_DIR/CORVSCR.DAT" -format '%[pixel:p{10,10}]' info: 2>/dev/null)
[ -n "$logo_px" ] || e2e_fail "no preview logo in the program folder"
back=
for _ in $(seq 1 40); do
    import -window "$child" -crop 1x1+10+10 txt:- 2>/dev/null | tail -n1 | grep -qF "$logo_px" && { back=1; break; }
    sleep 0.25
done
[ -n "$back" ] || e2e_fail "the logo did not come back after the slide: $(import -window "$child" -crop 1x1+10+10 txt:- 2>/dev/null | tail -n1)"
kill "$xev_pid"
e2e_wait_exit "$SCR_PID" 2 || e2e_fail "the preview outlived its host"

# Outside the Windows and System folders the handler refuses (M1).
cp "$SAVER" "$PROG_DIR/CorvSCR"
"$PROG_DIR/CorvSCR" /s >/dev/null 2>&1 &
out_pid=$!
E2E_PIDS+=($out_pid)
mid=$(e2e_find_window '^Corvala - \[Screen Saver Handler\]$' 20) || e2e_fail "no refusal outside the system folders"
e2e_press "$mid" Return
e2e_wait_exit "$out_pid" 10 || e2e_fail "the refused handler did not end"

# A missing show: M6, CurrentSaver emptied, nothing started.
e2e_saver_settings "$exe" 'C:\Shows\GONE.CVQ'
scr_start /s
mid=$(e2e_find_window '^Corvala - \[Screen Saver Handler\]$' 20) || e2e_fail "no message for a missing show"
e2e_press "$mid" Return
e2e_wait_exit "$SCR_PID" 10 || e2e_fail "the handler did not end after M6"
grep -Eq "^CurrentSaver=\s*$" "$XDG_CONFIG_HOME/corvala/registry.ini" || e2e_fail "CurrentSaver not emptied: $(cat "$XDG_CONFIG_HOME/corvala/registry.ini")"

# EXEPath empty: M2 then the Locate dialog; a second handler meanwhile ends without a window.
e2e_saver_settings '' "$show"
scr_start /s
first=$SCR_PID
mid=$(e2e_find_window '^Corvala - \[Screen Saver Handler\]$' 20) || e2e_fail "no M2"
"$SAVER" /s >/dev/null 2>&1 &
second=$!
E2E_PIDS+=($second)
e2e_wait_exit "$second" 10 || e2e_fail "a second handler did not end while a message showed"
e2e_press "$mid" Return
sleep 1
e2e_find_window '^Corvala - \[Screen Saver Handler\]$' 10 >/dev/null || e2e_fail "no Locate dialog"
"$SAVER" /s >/dev/null 2>&1 &
second=$!
E2E_PIDS+=($second)
e2e_wait_exit "$second" 10 || e2e_fail "a second handler did not end while Locate showed"
kill "$first"
echo "PASS"
