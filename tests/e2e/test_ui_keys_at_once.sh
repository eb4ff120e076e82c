#!/usr/bin/env bash
# Under openbox, keys typed at once behind the key that opens a dialog land in it, in order,
# whatever the command does while it opens: Resize Image's new width typed behind its key is
# the width applied; Cancel's access key and Enter typed behind Set Desktop Wallpaper's key
# cancel it, and nothing is applied; after an edit, New Image's key, Yes to the question and a
# width typed at once make a picture of that width. Each sequence runs several times, as it
# failed only now and then. A fresh Alt+F from the window opens the File menu, not the next
# menu that shares F. Keys typed behind the key that closes a box or a dialog never leave the
# dialog beneath unable to take keys.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_a11y_session "$1" e2e_picture_setup
e2e_open_picture

# The main window has the keyboard again once the dialog has gone.
closed() {
    e2e_until 10 e2e_gone "$1" || e2e_fail "$1 did not close"
    e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not get the focus back after $1"
}

# The picture's width as Resize Image shows it.
width_now() {
    e2e_dialog "$MAIN" 5 "Resize Image"
    local w
    w=$($ATSPI texts | grep "(pixels)$")
    w=${w%%$'\n'*}
    xdotool key Escape
    closed "Resize Image"
    echo "${w% (pixels)}"
}

# 1. Resize Image: its key, the width and Enter at once.
for i in 1 2 3 4 5 6; do
    want=$((i % 2 ? 234 : 100))
    # shellcheck disable=SC2046
    xdotool key --delay 0 5 $(echo "$want" | sed 's/./& /g') Return
    closed "Resize Image"
    got=$(width_now)
    [ "$got" = "$want" ] || e2e_fail "round $i: 5 $want Return at once resized the picture to width $got"
done

# 2. Set Desktop Wallpaper: its key, Cancel's access key and Enter at once apply nothing.
for i in 1 2 3 4 5 6; do
    xdotool key --delay 0 ctrl+F3 alt+c Return
    e2e_until 10 e2e_not e2e_gone "Set Desktop Wallpaper" >/dev/null 2>&1
    closed "Set Desktop Wallpaper"
    grep -q 'Wallpaper' "$XDG_CONFIG_HOME/corvala/registry.ini" \
        && e2e_fail "round $i: ctrl+F3 alt+c Return set the wallpaper: $(grep Wallpaper "$XDG_CONFIG_HOME/corvala/registry.ini")"
done

# 3. After an edit (the resize above), New Image's key, Yes to discarding it and the width at
# once: the new picture has that width.
for i in 1 2 3 4 5 6 7 8; do
    want=$((i % 2 ? 100 : 321))
    # shellcheck disable=SC2046
    xdotool key --delay 0 ctrl+n y $(echo "$want" | sed 's/./& /g') Return
    closed "New Image"
    got=$(width_now)
    [ "$got" = "$want" ] || e2e_fail "round $i: ctrl+n y $want Return at once made a picture of width $got"
done

# 4. Alt+F opens File; Esc, Esc; Alt+F opens File again.
file_open() { $ATSPI items | grep -qx 'New Image'; }
for i in 1 2 3; do
    xdotool key alt+f
    e2e_until 10 file_open || e2e_fail "round $i: Alt+F did not open File: $($ATSPI items | tr '\n' '|')"
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    e2e_until 10 e2e_not file_open || e2e_fail "Esc left File open"
done
# 5. Keys typed at once behind the key that answers a box or closes a dialog that a dialog's own
# command opened (also at a person's pace while the program is held up) never leave the dialog
# unable to take keys: Esc closes it. Esc and Enter at once in Background Color close it, and
# the Enter is the dialog's beneath, as typed a moment later: its OK closes it.
# still_takes_keys <dialog> <what> [closed]: the box and Background Color have gone; the dialog
# has gone too when "closed" is given, else Esc closes it.
still_takes_keys() {
    # Keys that a loaded machine sent further apart than a burst reach the dialog as a person's
    # typing would, and may raise its box again: Esc answers it.
    if ! e2e_until 5 e2e_gone "Corvala"; then
        xdotool key Escape
        e2e_until 10 e2e_gone "Corvala" || e2e_fail "$2: the box stayed and took no Esc"
    fi
    e2e_until 10 e2e_gone "Background Color" || e2e_fail "$2: Background Color stayed"
    if [ -n "${3:-}" ]; then
        e2e_until 10 e2e_gone "$1" || e2e_fail "$2: the Enter behind them did not reach $1"
    fi
    if ! e2e_gone "$1"; then
        xdotool key Escape
        e2e_until 10 e2e_gone "$1" || e2e_fail "$2: $1 took no more keys"
    fi
    closed "$1"
}
for i in 1 2 3; do
    xdotool key --delay 0 5 1 Return
    $ATSPI wait "too small" 20 >/dev/null || e2e_fail "round $i: no refusal of width 1"
    xdotool key --delay 0 Return 2 3 4 Return
    still_takes_keys "Resize Image" "round $i, Resize, Enter and more at once"
    xdotool key --delay 0 5 1 Return
    $ATSPI wait "too small" 20 >/dev/null || e2e_fail "round $i: no refusal of width 1"
    kill -STOP "$CORV_PID"
    xdotool key --delay 120 Return Return 2 3 4 Return
    kill -CONT "$CORV_PID"
    still_takes_keys "Resize Image" "round $i, Resize, keys while the program was held up"
    xdotool key --delay 0 alt+Up
    e2e_until 10 e2e_not e2e_gone "Rotate Image" || e2e_fail "round $i: no Rotate Image"
    xdotool key --delay 0 alt+b Escape Return
    still_takes_keys "Rotate Image" "round $i, Background Color over Rotate" closed
    # The picture is the unsaved one section 3 made: Yes to discarding it.
    xdotool key --delay 0 ctrl+n y
    e2e_until 10 e2e_not e2e_gone "New Image" || e2e_fail "round $i: no New Image"
    xdotool key --delay 0 alt+b Escape Return
    still_takes_keys "New Image" "round $i, Background Color over New Image" closed
done
echo "PASS"
