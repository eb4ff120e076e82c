#!/usr/bin/env bash
# The Thumbnail Browser from the keyboard under a window manager: Ctrl+B in the main window
# opens the folder chooser, Enter takes the folder and opens the browser; once its page is
# drawn, Enter closes it (Select Files never opens) and the main window comes back with the
# keyboard. Esc does the same the second time round.
set -uo pipefail
. "$(dirname "$0")/lib.sh"

e2e_setup "$1"
e2e_need_imagemagick
e2e_start_wm
e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nDisplayLastOpened=True\r\nLastOpenedFile=C:\\Pics\\p1.bmp\r\n' >"$PROG_DIR/corvala.ini"
PICS=$E2E_DIR/drive_c/Pics
mkdir -p "$PICS"
colours=(red green blue)
for i in 1 2 3; do
    convert -size 120x90 xc:"${colours[$((i - 1))]}" "BMP3:$PICS/p$i.bmp" || e2e_fail "cannot make a picture"
done
main_caption='^Corvala - \[C:\\Pics\\p1\.bmp\]$'
browser_caption='^Corvala - \[Thumbnail Browser\]$'

e2e_start
mid=$(e2e_find_window "$main_caption" 30) || e2e_fail "no main window: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"

# waits until the three slots of the browser `$1` show their pictures, not the grey background
wait_page() {
    local i slot x px grey
    for i in $(seq 1 150); do
        import -window "$1" "$E2E_DIR/browser.png" 2>/dev/null || { sleep 0.2; continue; }
        grey=0
        for slot in 0 1 2; do
            x=$(( (120 + slot * 2520) / 15 + 82 ))
            px=$(convert "$E2E_DIR/browser.png" -crop 1x1+$x+$(( 120 / 15 + 62 )) -depth 8 txt:- | tail -n1)
            echo "$px" | grep -qi '#C0C0C0' && grey=$((grey + 1))
        done
        [ $grey -eq 0 ] && return 0
        sleep 0.2
    done
    return 1
}

for key in Return Escape; do
    e2e_press "$mid" ctrl+b
    cid=$(e2e_find_window '^Thumbnail Browser - \[Select Folder to Browse\]$' 30) \
        || e2e_fail "$key: no folder chooser; windows: $(e2e_window_names)"
    e2e_press "$cid" Return
    tid=$(e2e_find_window "$browser_caption" 30) || e2e_fail "$key: no browser; windows: $(e2e_window_names)"
    wait_page "$tid" || e2e_fail "$key: the page was never drawn"
    [ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR/browser.png" "$E2E_KEEP_SHOTS/browser_keys.png"
    # The browser has the keyboard once the window manager has given it the focus.
    for i in $(seq 1 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$tid" ] && break
        sleep 0.1
    done
    xdotool key "$key"
    mid=$(e2e_find_window "$main_caption" 30) || e2e_fail "$key: the main window did not come back; windows: $(e2e_window_names)"
    for i in $(seq 1 100); do
        e2e_gone "Corvala - [Thumbnail Browser]" && break
        sleep 0.1
    done
    e2e_gone "Corvala - [Thumbnail Browser]" || e2e_fail "$key: the browser is still open"
    e2e_gone "Thumbnail Browser - [Select Files]" || e2e_fail "$key: Select Files opened"
    # The main window takes keys again: the next round starts there with Ctrl+B.
    for i in $(seq 1 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$mid" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$mid" ] || e2e_fail "$key: the main window has no keyboard focus"
done
kill "$CORV_PID" 2>/dev/null
echo "PASS"
