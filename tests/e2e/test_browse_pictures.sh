#!/usr/bin/env bash
# Picture browsing from the command line: THUMBNAIL opens the folder chooser, OK on a folder
# of 12 pictures gives the browser with nine drawn slots, Next 9 shows the last three, and
# a click on the eleventh opens it in the main window. OPEN shows Open Image with its
# preview checked; Open of a picture names it in the caption, Open of a text file named
# bad.jpg gives the failure message and the caption "Corvala".
set -uo pipefail
. "$(dirname "$0")/lib.sh"

if [ "${E2E_INSIDE_BUS:-}" != 1 ]; then
    e2e_setup "$1"
    e2e_need_imagemagick
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 0; }
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus is not installed"; exit 0; }
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 0; }
    export E2E_DIR PROG_DIR CORVMAIN DISPLAY
    # Everything below runs on a private session bus with the accessibility bus inside it.
    E2E_INSIDE_BUS=1 dbus-run-session -- bash "$0" "$1"
    status=$?
    exit $status
fi

# ---- Inside the session bus ----
E2E_PIDS=()
trap 'for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_openbox
E2E_PIDS+=($WM_PID)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
box() { /usr/bin/python3 "$(dirname "$0")/atspi_box.py" "$@"; }

e2e_quiet_user
# The last picture names the folder: a command-line keyword shows no picture but makes its
# folder current, where the choosers open.
printf '[Tessaly]\r\nStartupDialog=0\r\nDisplayLastOpened=True\r\nLastOpenedFile=C:\\Pics\\p01.bmp\r\nOpenShowPreview=True\r\n' \
    >"$PROG_DIR/corvala.ini"
PICS=$E2E_DIR/drive_c/Pics
mkdir -p "$PICS"
colours=(red orange yellow green cyan blue navy purple magenta pink brown gray)
for i in $(seq 1 12); do
    convert -size 120x90 xc:"${colours[$((i - 1))]}" "BMP3:$PICS/p$(printf %02d "$i").bmp" || e2e_fail "cannot make a picture"
done

# ---- THUMBNAIL ----
e2e_start THUMBNAIL
id=$(e2e_find_window '^Thumbnail Browser - \[Select Folder to Browse\]$' 30) \
    || e2e_fail "no folder chooser; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
e2e_press "$id" Return
tid=$(e2e_find_window '^Corvala - \[Thumbnail Browser\]$' 30) \
    || e2e_fail "no browser; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 1
import -window "$tid" "$E2E_DIR/browser.png" 2>/dev/null || e2e_fail "no screenshot"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR/browser.png" "$E2E_KEEP_SHOTS/browser.png"
# Nine slots drawn: the centre of each holds its picture's colour, not the grey background.
eval "$(xdotool getwindowgeometry --shell "$tid")"
grey=0
for row in 0 1 2; do
    for col in 0 1 2; do
        x=$(( (120 + col * 2520) / 15 + 82 )); y=$(( (120 + row * 1920) / 15 + 62 ))
        px=$(convert "$E2E_DIR/browser.png" -crop 1x1+$x+$y -depth 8 txt:- | tail -n1)
        echo "$px" | grep -qi '#C0C0C0' && grey=$((grey + 1))
    done
done
[ $grey -eq 0 ] || e2e_fail "$grey of nine slots not drawn"

e2e_press "$tid" alt+n
sleep 1.5
import -window "$tid" "$E2E_DIR/page2.png" 2>/dev/null
# The page of files 10 to 12: slot 1 (the eleventh) holds brown, slot 3 is empty.
px=$(convert "$E2E_DIR/page2.png" -crop 1x1+$(( 2640 / 15 + 82 ))+$(( 120 / 15 + 62 )) -depth 8 txt:- | tail -n1)
echo "$px" | grep -qiE '#A52A2A|#A62A2A' || e2e_fail "eleventh picture not in slot 1: $px"

xdotool mousemove --window "$tid" $(( 2640 / 15 + 82 )) $(( 120 / 15 + 62 )) click 1
mid=$(e2e_find_window '^Corvala - \[C:\\Pics\\p11\.bmp\]$' 30) \
    || e2e_fail "main window without the eleventh picture; windows: $(e2e_window_names)"
e2e_find_window '^Corvala - \[Thumbnail Browser\]$' 1 >/dev/null && e2e_fail "the browser is still open"

# ---- OPEN: the picture opens, bad.jpg fails ----
kill "$CORV_PID" 2>/dev/null; wait "$CORV_PID" 2>/dev/null
e2e_start OPEN
oid=$(e2e_find_window '^Open Image$' 30) || e2e_fail "no Open Image; windows: $(e2e_window_names); output: $(cat "$E2E_DIR/corvmain.out")"
sleep 1
import -window "$oid" "$E2E_DIR/open.png" 2>/dev/null
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR/open.png" "$E2E_KEEP_SHOTS/open.png"
# The second entry of the file list (p02): the list starts 201 pixels down, rows are 14 high.
xdotool mousemove --window "$oid" 40 222 click 1
sleep 0.3
e2e_press "$oid" alt+o
mid=$(e2e_find_window '^Corvala - \[C:\\Pics\\p02\.bmp\]$' 30) \
    || e2e_fail "Open did not name p02; windows: $(e2e_window_names); box: $(box "" OK 3)"

printf 'this is text, not a picture' >"$PICS/bad.jpg"
e2e_press "$mid" F2
oid=$(e2e_find_window '^Open Image$' 30) || e2e_fail "no Open Image the second time"
# bad.jpg is the first entry; the automatic preview reports it first.
xdotool mousemove --window "$oid" 40 208 click 1
box "Unable to preview the selected file." OK 20 >/dev/null || e2e_fail "no preview message"
sleep 0.3
e2e_press "$oid" alt+o
text=$(box "Unable to open the selected file." OK 20) || e2e_fail "no failure message; windows: $(e2e_window_names)"
echo "message: $text"
e2e_find_window '^Corvala$' 30 >/dev/null || e2e_fail "caption is not Corvala; windows: $(e2e_window_names)"
kill "$CORV_PID" 2>/dev/null
echo "PASS"
