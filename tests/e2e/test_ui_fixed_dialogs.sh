#!/usr/bin/env bash
# Under openbox: F4 opens the slide show editor and nothing else (its release is no key of
# the editor); every fixed dialog the main window opens by a key offers neither resizing nor
# maximising, and the editing dialogs have the client areas their layouts were made for.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\n' >"$PROG_DIR/corvala.ini"
mkdir -p "$E2E_DIR/drive_c/Pics"
convert -size 200x150 xc:'#0000ff' "BMP3:$E2E_DIR/drive_c/Pics/sea.bmp" || e2e_fail "could not make the picture"
main_caption='^Corvala - \[C:\\Pics\\sea\.bmp\]$'

e2e_start "$E2E_DIR/drive_c/Pics/sea.bmp"
main=$(e2e_find_window "$main_caption" 30) \
    || e2e_fail "no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 1

# F4, pressed and released as a person does: the editor and no message.
e2e_press "$main" F4
editor=$(e2e_find_window 'Slide Show Editor' 20) || e2e_fail "F4 opened no editor; windows: $(e2e_window_names)"
sleep 1.5
others=$(e2e_window_names | grep -v 'Slide Show Editor')
[ -z "$others" ] || e2e_fail "F4 showed more than the editor: $others"
e2e_press "$editor" Escape
main=$(e2e_find_window "$main_caption" 20) || e2e_fail "the main window did not come back; windows: $(e2e_window_names)"
sleep 0.5

# key | caption | client size (empty: the layout's own)
dialogs=(
    "ctrl+n|^New Image$|353x225"
    "5|^Resize Image$|401x217"
    "alt+Up|^Rotate Image$|409x241"
    "ctrl+a|^About Corvala$|377x173"
    "F12|^Preferences$|"
    "ctrl+i|^System Information$|"
    "ctrl+g|^Export JPG$|"
)
for row in "${dialogs[@]}"; do
    IFS='|' read -r key caption size <<<"$row"
    e2e_press "$main" "$key"
    id=$(e2e_find_window "$caption" 20) || e2e_fail "$key opened no $caption; windows: $(e2e_window_names)"
    sleep 0.7
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    echo "$caption: $(xwininfo -id "$id" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w "x" h}'); ${actions#*= }"
    case "$actions" in
    *_NET_WM_ACTION_MAXIMIZE*) e2e_fail "$caption can be maximised: $actions" ;;
    esac
    case "$actions" in
    *_NET_WM_ACTION_RESIZE*) e2e_fail "$caption can be resized: $actions" ;;
    esac
    if [ -n "$size" ]; then
        eval "$(xwininfo -id "$id" | awk '/^ +Width:/ {print "w=" $2} /^ +Height:/ {print "h=" $2}')"
        [ "${w}x${h}" = "$size" ] || e2e_fail "$caption has a client area of ${w}x${h}, not $size"
    fi
    e2e_press "$id" Escape
    for i in $(seq 1 50); do
        xdotool search --onlyvisible --name "$caption" >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name "$caption" >/dev/null 2>&1 && e2e_fail "Esc did not close $caption"
    sleep 0.3
done
echo "PASS"
