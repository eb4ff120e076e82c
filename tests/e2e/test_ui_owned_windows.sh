#!/usr/bin/env bash
# Under openbox, a dialog belongs to the window that opened it, and what the dialog opens
# belongs to the dialog: help opened by F1 in Preferences lies above it, takes a click, and
# Alt+F4 there closes the help, not Preferences. The copy progress window belongs to the
# window it works for and comes back when minimised, with Cancel in reach.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"


C=$E2E_DIR/drive_c
mkdir -p "$C/ManyOut"
# Enough pictures that the copy outlasts the window manager's round trips on a busy machine.
e2e_many_pictures "$C/Many" 900
printf '[Tessaly]\r\nStartupDialog=0\r\nLastCopyToPath=C:\\MANYOUT\\\r\n' >"$PROG_DIR/corvala.ini"
e2e_a11y_main '^Corvala - \[[A-Z]:' "$C/Many/m001.bmp"

# The main window's frame lies on the screen, title bar included.
client_top=$(xwininfo -id "$MAIN" 2>/dev/null | sed -n 's/.*Absolute upper-left Y: *//p')
title=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
[ -n "$client_top" ] && [ -n "$title" ] && [ "$title" -gt 0 ] && [ $((client_top - title)) -ge 0 ] \
    || e2e_fail "the main window's frame starts above the screen: client at $client_top, frame top $title"


# 1. Help beside Preferences.
e2e_dialog "$MAIN" F12 "Preferences"
PREF=$DLG
[ "$(e2e_owner "$PREF")" = "$MAIN" ] || e2e_fail "Preferences does not belong to the main window: $(xprop -id "$PREF" WM_TRANSIENT_FOR)"
e2e_press "$PREF" F1
HELP=$(e2e_find_window '^Corvala Help$' 20) || e2e_fail "F1 opened no help: $(e2e_window_names)"
sleep 0.5
for i in $(seq 1 20); do e2e_above "$HELP" "$PREF" && break; sleep 0.1; done
e2e_above "$HELP" "$PREF" || e2e_fail "the help lies beneath Preferences"
# The dialog takes the activation back; a click on the help brings it back above and active.
xdotool windowactivate "$PREF" 2>/dev/null
sleep 0.5
# The click goes to a part of the help that Preferences (centred on the main window) leaves
# uncovered.
read -r hx hy hw hh <<<"$(e2e_rect "$HELP")"
read -r px py pw ph <<<"$(e2e_rect "$PREF")"
spot=""
for cy in 0.5 0.1 0.9; do
    for cx in 0.5 0.1 0.9; do
        x=$(awk -v a="$hx" -v w="$hw" -v f="$cx" 'BEGIN {printf "%d", a + w * f}')
        y=$(awk -v a="$hy" -v h="$hh" -v f="$cy" 'BEGIN {printf "%d", a + h * f}')
        # 40 pixels of Preferences' frame around its client.
        if [ "$x" -lt $((px - 40)) ] || [ "$x" -gt $((px + pw + 40)) ] || [ "$y" -lt $((py - 40)) ] || [ "$y" -gt $((py + ph + 40)) ]; then
            spot="$x $y"; break 2
        fi
    done
done
[ -n "$spot" ] || e2e_fail "Preferences covers the whole help: help $hx $hy $hw $hh, Preferences $px $py $pw $ph"
xdotool mousemove $spot click 1
for i in $(seq 1 30); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$HELP" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$HELP" ] || e2e_fail "a click on the help did not activate it (active $(xdotool getactivewindow))"
e2e_above "$HELP" "$PREF" || e2e_fail "the clicked help stays beneath Preferences"
xdotool key alt+F4
for i in $(seq 1 30); do e2e_viewable "$HELP" || break; sleep 0.1; done
e2e_viewable "$HELP" && e2e_fail "Alt+F4 on the help did not close it"
sleep 0.5
e2e_viewable "$PREF" || e2e_fail "Alt+F4 on the help closed Preferences"
e2e_press "$PREF" Escape
for i in $(seq 1 30); do e2e_gone "Preferences" && break; sleep 0.1; done
e2e_gone "Preferences" || e2e_fail "Esc did not close Preferences"

# 2. The copy progress window: owned, and never left minimised.
e2e_dialog "$MAIN" ctrl+e 'Copy Image(s)'
WAIT=$(e2e_copy_all 900) || exit 1
kill -STOP "$CORV"
the_owner=$(e2e_owner "$WAIT")
xdotool windowminimize "$WAIT"
sleep 0.3
kill -CONT "$CORV"
[ -n "$the_owner" ] && [ "$the_owner" != "$(xprop -root 2>/dev/null | sed -n 's/^_NET_SUPPORTING_WM_CHECK.*# //p')" ] \
    && xdotool getwindowname "$the_owner" 2>/dev/null | grep -q '^Corvala' \
    || e2e_fail "the progress window belongs to no window of the program: $(xprop -id "$WAIT" WM_TRANSIENT_FOR)"
back=
for i in $(seq 1 50); do
    e2e_viewable "$WAIT" && { back=1; break; }
    sleep 0.1
done
[ -n "$back" ] || e2e_fail "the minimised progress window stayed out of sight"
e2e_press "$WAIT" Escape
$ATSPI box 'Filecopy was canceled, all files were not copied...' OK >/dev/null \
    || e2e_fail "Cancel was out of reach ($(ls "$C/ManyOut" | wc -l) of 900 copied; windows: $(e2e_window_names))"
echo "PASS"
