#!/usr/bin/env bash
# Under openbox: New Image over a picture on the clipboard keeps its frame grey (the picture
# shows only outside it); a modal dialog is a dialog to the window manager, and one minimised
# anyway is back on screen with the focus once its blocked owner is clicked.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
PROBE=$(cd "$1/.." && pwd)/e2e-probes/clipboard_probe
[ -x "$PROBE" ] || e2e_fail "no clipboard probe at $PROBE"
e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\n' >"$PROG_DIR/corvala.ini"
e2e_show_pictures 200x150 sea.bmp=blue
main_caption='^Corvala - \[C:\\Shows\\sea\.bmp\]$'

# An 800 x 100 band of (200, 10, 10) on the clipboard, as another program leaves it.
e2e_clipboard_picture "$PROBE" 800 100

e2e_start 'C:\Shows\sea.bmp'
main=$(e2e_find_window "$main_caption" 30) \
    || e2e_fail "no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 1

# client pixel <window> <x> <y>: "r,g,b" of a point of the window's client area.
pixel() {
    import -silent -window "$1" "$E2E_DIR/win.png" 2>/dev/null || return 1
    convert "$E2E_DIR/win.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

e2e_dialog "$main" ctrl+n "New Image"
sleep 1
band=$(pixel "$DLG" 8 8)
[ "$band" = "200,10,10" ] || e2e_fail "the clipboard's picture does not show in the gap at 8,8: $band"
for point in "30 60" "26 46" "166 88" "331 46"; do
    got=$(pixel "$DLG" $point)
    # The dialog's grey, as the style shades a frame's panel (a point or two darker).
    IFS=, read -r r g b <<<"$got"
    [ "$r" = "$g" ] && [ "$g" = "$b" ] && [ "$r" -ge 186 ] && [ "$r" -le 192 ] \
        || e2e_fail "the frame shows $got at $point, not its grey"
done
cp "$E2E_DIR/win.png" "$E2E_DIR/newimage.png"
e2e_press "$DLG" Escape
e2e_until 10 e2e_gone "New Image" || e2e_fail "Esc did not close New Image"

# A modal dialog: a dialog to the window manager, neither resizable nor maximisable.
e2e_dialog "$main" F12 "Preferences"
pref=$DLG
type=$(xprop -id "$pref" _NET_WM_WINDOW_TYPE)
case "$type" in *_NET_WM_WINDOW_TYPE_DIALOG*) ;; *) e2e_fail "Preferences is no dialog: $type" ;; esac
actions=$(xprop -id "$pref" _NET_WM_ALLOWED_ACTIONS)
echo "Preferences under openbox: ${actions#*= }"
case "$actions" in *MAXIMIZE* | *RESIZE*) e2e_fail "Preferences can be resized or maximised: $actions" ;; esac

# Minimised anyway, then its owner clicked: the dialog is back on screen and focused.
xdotool windowminimize "$pref"
sleep 1
xdotool mousemove --window "$main" 200 200 click 1 2>/dev/null
back=
for i in $(seq 1 50); do
    if xwininfo -id "$pref" 2>/dev/null | grep -q 'Map State: IsViewable' \
        && [ "$(xdotool getactivewindow 2>/dev/null)" = "$pref" ]; then
        back=1
        break
    fi
    sleep 0.1
done
[ -n "$back" ] || e2e_fail "Preferences stays out of sight or unfocused: active $(xdotool getactivewindow 2>/dev/null), $(xwininfo -id "$pref" | grep 'Map State')"
# Keys reach it: Esc closes it and the main window works again.
xdotool key Escape
for i in $(seq 1 50); do
    e2e_gone "Preferences" && break
    sleep 0.1
done
e2e_gone "Preferences" || e2e_fail "Esc did not reach the dialog that came back"
[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || e2e_fail "the main window did not get the focus back"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/newimage.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
echo "PASS"
