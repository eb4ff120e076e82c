#!/usr/bin/env bash
# Under openbox: in a show played from the slide show editor with no timer, P shows "Pause key
# has been disabled."; once Enter closes that box the full-screen view has the focus again, so
# the next Esc ends the show and nothing else (the editor stays, asking nothing).
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nSlideInterval=0\r\nShowToolbar=False\r\n' >"$PROG_DIR/corvala.ini"
for p in 'a.bmp=#FF0000' 'b.bmp=#00FF00'; do
    convert -size 64x48 xc:"${p#*=}" "BMP3:$PROG_DIR/SLIDES/${p%%=*}" || e2e_fail "cannot make a picture"
done

editor='^Corvala - \[Slide Show Editor\]$'
view='^Corvala Full Screen View$'
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# The show's boxes are captioned "Corvala"; the main window stays hidden while the editor is open.
box_ids() { xdotool search --onlyvisible --name '^Corvala$' 2>/dev/null; }

e2e_start
main=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names) $(cat "$E2E_DIR/corvmain.out")"
e2e_press "$main" F4
ed=$(e2e_find_window "$editor" 20) || e2e_fail "F4 opened no editor: $(e2e_window_names)"
sleep 0.5
# All the SLIDES pictures into the show (a change: closing the editor now would ask).
e2e_editor_play_all "$ed"
v=$(e2e_find_window "$view" 10) || e2e_fail "no show played: $(e2e_window_names)"
sleep 1.5

# P: the box; Enter closes it. Nothing moves the focus by hand after the first P. Several
# rounds: the window manager may pass the focus through the editor on its way back.
e2e_press "$v" p
for round in 1 2 3 4; do
    [ "$round" = 1 ] || xdotool key p
    boxid=
    for i in $(seq 1 50); do
        boxid=$(box_ids | head -n1)
        [ -n "$boxid" ] && break
        sleep 0.1
    done
    [ -n "$boxid" ] || e2e_fail "round $round: P showed no box: $(e2e_window_names)"
    sleep 0.5
    xdotool key Return
    for i in $(seq 1 50); do
        [ -z "$(box_ids)" ] && break
        sleep 0.1
    done
    [ -z "$(box_ids)" ] || e2e_fail "round $round: Enter did not close the box"
    for i in $(seq 1 30); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$v" ] && break
        sleep 0.1
    done
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$v" ] \
        || e2e_fail "round $round: the view did not get the focus back: $(xdotool getwindowname "$(xdotool getactivewindow)" 2>/dev/null)"
done

xdotool key Escape
for i in $(seq 1 50); do
    visible "$view" || break
    sleep 0.1
done
visible "$view" && e2e_fail "Esc did not end the show"
sleep 1
visible "$editor" || e2e_fail "Esc closed the editor as well: $(e2e_window_names)"
visible '^Corvala - \[Changes Made\]$' && e2e_fail "Esc went on to the editor: Changes Made asks"
echo "PASS"
