#!/usr/bin/env bash
# The current picture's files in the real program under openbox, menus clicked at their
# places on the screen and message boxes answered through the accessibility bus:
#   - a recent picture opened from the File menu: the caption names it, the recent list keeps
#     its order;
#   - that GIF exported as JPEG: the written file decodes with the picture's size, the caption
#     and the top recent item name it;
#   - a PCX imported: the caption names the temporary Untitled.BMP, which holds the PCX's
#     pixels.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

if [ -z "${E2E_IN_BUS:-}" ]; then
    e2e_setup "$1"
    command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] \
        && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
        || { echo "SKIP: the accessibility bus is not installed"; exit 0; }
    e2e_need_imagemagick
    export E2E_IN_BUS=1 E2E_DIR PROG_DIR CORVMAIN DISPLAY
    dbus-run-session -- bash "$0" "$1"
    exit $?
fi

trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done' EXIT
PIDS=()
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
PIDS+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0
e2e_start_wm
PIDS+=("${E2E_PIDS[@]}")
ATSPI="/usr/bin/python3 $HERE/atspi.py"
e2e_known_user
printf 'Show Tips at Startup=0\r\n' >>"$XDG_CONFIG_HOME/corvala/registry.ini"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics"
convert -size 64x48 gradient:'#2060c0'-'#f0a020' "GIF:$C/Pics/sea.gif" || e2e_fail "cannot make the GIF"
convert -size 40x30 xc:'#1060c0' "BMP3:$C/Pics/other.bmp" || e2e_fail "cannot make a picture"
convert -size 36x20 pattern:checkerboard -fill '#e02020' -draw 'rectangle 0,0 9,9' -type TrueColor \
    "PCX:$C/Pics/logo.pcx" || e2e_fail "cannot make the PCX"
printf '[Tessaly]\r\nStartupDialog=0\r\nRecent1=C:\\Pics\\other.bmp\r\nRecent2=C:\\Pics\\sea.gif\r\n' \
    >"$PROG_DIR/corvala.ini"

"$CORVMAIN" >"$E2E_DIR/corvmain.out" 2>&1 &
CORV=$!
PIDS+=($CORV)
MAIN=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names)"
sleep 1

# caption <caption>: waits until the main window shows that caption.
caption() {
    e2e_find_window "^$(e2e_rx "$1")\$" 20 >/dev/null || e2e_fail "caption is not $1: $(e2e_window_names)"
}
# The recent items of the File menu as they show, one a line; the menu is closed again.
file_menu_items() {
    $ATSPI menu File --wait 20 || e2e_fail "the File menu did not open"
    local i
    for i in $(seq 1 25); do
        $ATSPI items | grep -q 'Exit' && break
        sleep 0.2
    done
    $ATSPI items | grep '^  '
    xdotool key Escape
    sleep 0.3
}

# 1. File menu, second recent item: sea.gif opens; the list keeps its order.
$ATSPI menu File 'C:\Pics\sea.gif' || e2e_fail "no recent item for sea.gif"
caption 'Corvala - [C:\Pics\sea.gif]'
items=$(file_menu_items)
[ "$items" = "$(printf '  C:\\Pics\\other.bmp\n  C:\\Pics\\sea.gif')" ] || e2e_fail "recent items changed: $items"

# 2. Export JPG: the proposal sea.JPG in C:\Pics, confirmed.
e2e_dialog "$MAIN" ctrl+g 'Export JPG'
import -window "$DLG" "$E2E_DIR/export.png" 2>/dev/null
e2e_press "$DLG" alt+e
$ATSPI box 'About to export the image as:' Yes >/dev/null || e2e_fail "no question before the export"
caption 'Corvala - [C:\Pics\sea.JPG]'
[ "$(identify -format '%m %wx%h' "$C/Pics/sea.JPG" 2>/dev/null)" = "JPEG 64x48" ] \
    || e2e_fail "the export does not decode as a 64x48 JPEG: $(identify "$C/Pics/sea.JPG" 2>&1)"
mean=$(convert "$C/Pics/sea.JPG" -format '%[fx:int(255*mean)]' info:)
[ "$mean" -gt 40 ] && [ "$mean" -lt 220 ] || e2e_fail "the export is not the picture (mean $mean)"
items=$(file_menu_items)
[ "$(echo "$items" | head -n1)" = '  C:\Pics\sea.JPG' ] || e2e_fail "top recent item is not the export: $items"
cmp -s "$C/Pics/sea.gif" <(convert -size 64x48 gradient:'#2060c0'-'#f0a020' GIF:-) || e2e_fail "the GIF was touched"

# 3. Import PCX: the dialog opens in C:\Pics (the folder of the picture opened from the list)
#    with logo.pcx selected.
e2e_dialog "$MAIN" ctrl+k 'Import PCX Image File'
import -window "$DLG" "$E2E_DIR/import.png" 2>/dev/null
e2e_press "$DLG" alt+i
TEMP='C:\WINDOWS\TEMP\Untitled.BMP'
caption "Corvala - [$TEMP]"
sleep 0.5
diff=$(compare -metric AE "$C/Pics/logo.pcx" "$C/WINDOWS/TEMP/Untitled.BMP" null: 2>&1)
[ "$diff" = "0" ] || e2e_fail "Untitled.BMP is not the PCX's picture ($diff pixels differ)"
items=$(file_menu_items)
[ "$(echo "$items" | head -n1)" = '  C:\Pics\sea.JPG' ] || e2e_fail "the import changed the recent list: $items"

[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
kill "$CORV" 2>/dev/null
wait "$CORV" 2>/dev/null
echo "PASS"
