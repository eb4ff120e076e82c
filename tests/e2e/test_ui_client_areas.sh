#!/usr/bin/env bash
# Under openbox: every dialog whose description gives a client size keeps it, whatever the
# window manager's frame takes. Each dialog is opened as a person does (keys), its client
# window measured with xwininfo and compared, within 2 pixels, with the table below; the
# whole table of measured sizes is printed.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm
e2e_install_saver "$1"

# caption | client size in twips, as the dialog's description gives it (15 twips a pixel)
expected=(
    "About Corvala|5655x2595"
    "New Image|5295x3375"
    "Background Color|5295x3375"
    "Resize Image|6015x3255"
    "Copy Image(s)|9375x6735"
    "Move Image(s)|9375x6735"
    "Corvala - [Copying Files...]|7005x1230"
    "Corvala - [Thumbnail Browser]|9375x6735"
    "Locate Wave (.wav) or MIDI (.mid) file...|7335x4935"
    "Corvala - [Screen Saver Settings]|7455x6375"
    "Corvala - [Screen Saver Handler]|5415x3255"
)
want_of() {
    local row
    for row in "${expected[@]}"; do
        [ "${row%%|*}" = "$1" ] && { echo "${row#*|}"; return; }
    done
}

FAILS=()
TABLE=()
# measure <window id> <caption>: the client size against the table, read once the window shows
# at that size (the window manager may still be framing it) or, failing that, after 10 s.
measure() {
    local id=$1 caption=$2 want w= h= ww=0 wh=0 info i
    want=$(want_of "$caption")
    [ -n "$want" ] && { ww=$(( ${want%x*} / 15 )); wh=$(( ${want#*x} / 15 )); }
    for ((i = 0; i < 100; i++)); do
        info=$(xwininfo -id "$id" 2>/dev/null)
        if grep -q 'Map State: IsViewable' <<<"$info"; then
            eval "$(awk '/^ +Width:/ {print "w=" $2} /^ +Height:/ {print "h=" $2}' <<<"$info")"
            [ -z "$want" ] && break
            (( w >= ww - 2 && w <= ww + 2 && h >= wh - 2 && h <= wh + 2 )) && break
        fi
        sleep 0.1
    done
    [ -n "$w" ] || e2e_fail "$caption is not on the screen; windows: $(e2e_window_names)"
    if [ -z "$want" ]; then
        # A dialog on the way whose size its description leaves open: listed only.
        TABLE+=("$(printf '%-45s %4dx%-4d  (no size given)' "$caption" "$w" "$h")")
        return 0
    fi
    TABLE+=("$(printf '%-45s %4dx%-4d  expected %4dx%-4d (%s twips)' "$caption" "$w" "$h" "$ww" "$wh" "$want")")
    if (( w < ww - 2 || w > ww + 2 || h < wh - 2 || h > wh + 2 )); then
        FAILS+=("$caption: ${w}x${h}, not ${ww}x${wh}")
    fi
    [ -n "${E2E_KEEP_SHOTS:-}" ] && import -window "$id" "$E2E_KEEP_SHOTS/client-$(echo "$caption" | tr -c 'A-Za-z0-9' '_').png" 2>/dev/null
    return 0
}
# open_dialog <from window id> <keys> <caption>: the dialog's id in DLG, measured.
open_dialog() {
    e2e_dialog "$1" "$2" "$3"
    measure "$DLG" "$3"
}
# close_dialog <caption>: Esc, then waits until it is gone.
close_dialog() {
    e2e_press "$DLG" Escape
    local i
    for i in $(seq 1 50); do
        e2e_gone "$1" && return 0
        sleep 0.1
    done
    e2e_fail "Esc did not close $1"
}

e2e_quiet_user
C=$E2E_DIR/drive_c
mkdir -p "$C/Pics" "$C/Many" "$C/ManyOut"
convert -size 200x150 xc:'#0000ff' "BMP3:$C/Pics/sea.bmp" || e2e_fail "could not make the picture"
printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\nLastCopyToPath=C:\\MANYOUT\\\r\n' >"$PROG_DIR/corvala.ini"

e2e_start "$C/Pics/sea.bmp"
main=$(e2e_find_window '^Corvala - \[C:\\Pics\\sea\.bmp\]$' 30) \
    || e2e_fail "no main window; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 1

for row in "ctrl+a|About Corvala" "5|Resize Image" "ctrl+e|Copy Image(s)" "ctrl+F11|Move Image(s)"; do
    open_dialog "$main" "${row%%|*}" "${row#*|}"
    close_dialog "${row#*|}"
    e2e_wait_active "$main" 10 || e2e_fail "the main window is not active again after ${row#*|}"
done

# New Image, and from it Background Color.
open_dialog "$main" ctrl+n "New Image"
new=$DLG
open_dialog "$new" alt+b "Background Color"
close_dialog "Background Color"
DLG=$new
close_dialog "New Image"

# The thumbnail browser, through its folder chooser; Esc is its Close button.
e2e_press "$main" ctrl+b
chooser=$(e2e_find_window '^Thumbnail Browser - \[Select Folder to Browse\]$' 20) \
    || e2e_fail "no folder chooser; windows: $(e2e_window_names)"
e2e_wait_active "$chooser" 10 || e2e_fail "the folder chooser never became active"
e2e_press "$chooser" Return
DLG=$(e2e_find_window '^Corvala - \[Thumbnail Browser\]$' 30) || e2e_fail "no browser; windows: $(e2e_window_names)"
measure "$DLG" "Corvala - [Thumbnail Browser]"
close_dialog "Corvala - [Thumbnail Browser]"
main=$(e2e_find_window '^Corvala - \[C:\\Pics\\sea\.bmp\]$' 20) || e2e_fail "the main window did not come back"
e2e_wait_active "$main" 10 || e2e_fail "the main window is not active again after the browser"

# The sound-file chooser: editor, Slide Show Options, Browse.
e2e_press "$main" F4
editor=$(e2e_find_window 'Slide Show Editor' 20) || e2e_fail "F4 opened no editor; windows: $(e2e_window_names)"
e2e_wait_active "$editor" 10 || e2e_fail "the editor never became active"
open_dialog "$editor" alt+o "Slide Show Options"
options=$DLG
e2e_press "$options" alt+m # a MIDI or Wave file: Browse is enabled before the next key is read
open_dialog "$options" alt+b "Locate Wave (.wav) or MIDI (.mid) file..."
close_dialog "Locate Wave (.wav) or MIDI (.mid) file..."
DLG=$options
close_dialog "Slide Show Options"
e2e_press "$editor" Escape
e2e_find_window '^Corvala - \[C:\\Pics\\sea\.bmp\]$' 20 >/dev/null || e2e_fail "the main window did not come back"

# The copy progress window, caught while 300 pictures copy and held there (the program is
# stopped) while it is measured: a quick disk would otherwise end the copy first.
e2e_many_pictures "$C/Many" 300
kill "$CORV_PID"; wait "$CORV_PID" 2>/dev/null
e2e_start "$C/Many/m001.bmp"
main=$(e2e_find_window '^Corvala - \[C:\\Many\\m001\.bmp\]$' 30) || e2e_fail "no main window on the many pictures"
sleep 1
e2e_dialog "$main" ctrl+e "Copy Image(s)"
e2e_press "$DLG" alt+a
sleep 0.5
e2e_press "$DLG" alt+o
# Yes to "Copy 300 files to the following directory?", the program's box titled Corvala.
box=$(e2e_find_window '^Corvala$' 20) || e2e_fail "no question before the copy; windows: $(e2e_window_names)"
e2e_press "$box" Return
DLG=$(e2e_find_window '^Corvala - \[Copying Files\.\.\.\]$' 20) || e2e_fail "no progress window; windows: $(e2e_window_names)"
kill -STOP "$CORV_PID"
measure "$DLG" "Corvala - [Copying Files...]"
kill -CONT "$CORV_PID"
kill "$CORV_PID"; wait "$CORV_PID" 2>/dev/null

# Screen Saver Settings: CorvMain /C.
e2e_start /C
DLG=$(e2e_find_window '^Corvala - \[Screen Saver Settings\]$' 30) || e2e_fail "no Screen Saver Settings; windows: $(e2e_window_names)"
measure "$DLG" "Corvala - [Screen Saver Settings]"
close_dialog "Corvala - [Screen Saver Settings]"

# The handler's Locate dialog: no program folder known, so first its message, then Locate.
e2e_saver_settings '' ''
"$SAVER" /s >"$E2E_DIR/corvscr.out" 2>&1 &
scr=$!
E2E_PIDS+=($scr)
mid=$(e2e_find_window '^Corvala - \[Screen Saver Handler\]$' 20) || e2e_fail "no handler message; windows: $(e2e_window_names)"
e2e_press "$mid" Return
e2e_wait_unmapped "$mid" 20 || e2e_fail "Enter did not close the handler's message"
DLG=$(e2e_find_window '^Corvala - \[Screen Saver Handler\]$' 20) || e2e_fail "no Locate dialog"
measure "$DLG" "Corvala - [Screen Saver Handler]"
kill "$scr" 2>/dev/null

echo "Client areas under openbox (pixels):"
printf '  %s\n' "${TABLE[@]}"
for row in "${expected[@]}"; do
    printf '%s\n' "${TABLE[@]}" | grep -qF "${row%%|*} " || e2e_fail "${row%%|*} was not measured"
done
[ ${#FAILS[@]} -eq 0 ] || e2e_fail "$(printf '%s; ' "${FAILS[@]}")"
echo "PASS"
