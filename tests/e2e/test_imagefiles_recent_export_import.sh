#!/usr/bin/env bash
# The current picture's files in the real program under openbox, menus clicked at their
# places on the screen and message boxes answered through the accessibility bus:
#   - a recent picture opened from the File menu: the caption names it, the recent list keeps
#     its order;
#   - Export BMP, Export JPG and Save Copy each with a name typed at once after the key that
#     opens it: the name replaces the proposal (a leading "z" does not move the drive to Z:);
#   - that GIF exported as JPEG: the written file decodes with the picture's size, the caption
#     and the top recent item name it;
#   - a PCX imported: the caption names the temporary Untitled.BMP, which holds the PCX's
#     pixels.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics"
convert -size 64x48 gradient:'#2060c0'-'#f0a020' "GIF:$C/Pics/sea.gif" || e2e_fail "cannot make the GIF"
convert -size 40x30 xc:'#1060c0' "BMP3:$C/Pics/other.bmp" || e2e_fail "cannot make a picture"
convert -size 36x20 pattern:checkerboard -fill '#e02020' -draw 'rectangle 0,0 9,9' -type TrueColor \
    "PCX:$C/Pics/logo.pcx" || e2e_fail "cannot make the PCX"
printf '[Tessaly]\r\nStartupDialog=0\r\nRecent1=C:\\Pics\\other.bmp\r\nRecent2=C:\\Pics\\sea.gif\r\n' \
    >"$PROG_DIR/corvala.ini"

e2e_a11y_main


# 1. File menu, second recent item: sea.gif opens; the list keeps its order.
$ATSPI menu File 'C:\Pics\sea.gif' || e2e_fail "no recent item for sea.gif"
e2e_caption 'Corvala - [C:\Pics\sea.gif]'
items=$(e2e_menu_items File Exit '^  ')
[ "$items" = "$(printf '  C:\\Pics\\other.bmp\n  C:\\Pics\\sea.gif')" ] || e2e_fail "recent items changed: $items"

# 1b. A name typed at once after the key that opens each dialog, then Enter: the question names
#     the typed name in C:\Pics (answered No, the dialog closed with Esc), nothing is written.
typed_at_once() {
    local key=$1 caption=$2 asked=$3 text
    xdotool windowactivate "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 5 || e2e_fail "the main window never became active"
    xdotool key "$key" z e d Return
    text=$($ATSPI box "$asked" No) || e2e_fail "$caption: no question after the typed name: $(e2e_window_names)"
    case "$text" in *"C:\Pics\zed."*) ;; *) e2e_fail "$caption: the typed name was not taken: $text" ;; esac
    DLG=$(e2e_find_window "^$(e2e_rx "$caption")\$" 10) || e2e_fail "$caption closed after No"
    e2e_press "$DLG" Escape
    e2e_until 10 e2e_gone "$caption" || e2e_fail "Esc did not close $caption"
}
typed_at_once F3 'Export BMP' 'About to export the image as:'
typed_at_once ctrl+g 'Export JPG' 'About to export the image as:'
typed_at_once ctrl+u 'Save Copy' 'About to save the image as:'
e2e_caption 'Corvala - [C:\Pics\sea.gif]'
[ -z "$(ls "$C/Pics" | grep -i '^zed')" ] || e2e_fail "something was written: $(ls "$C/Pics")"

# 2. Export JPG: the proposal sea.JPG in C:\Pics, confirmed.
e2e_dialog "$MAIN" ctrl+g 'Export JPG'
import -window "$DLG" "$E2E_DIR/export.png" 2>/dev/null
e2e_press "$DLG" alt+e
$ATSPI box 'About to export the image as:' Yes >/dev/null || e2e_fail "no question before the export"
e2e_caption 'Corvala - [C:\Pics\sea.JPG]'
[ "$(identify -format '%m %wx%h' "$C/Pics/sea.JPG" 2>/dev/null)" = "JPEG 64x48" ] \
    || e2e_fail "the export does not decode as a 64x48 JPEG: $(identify "$C/Pics/sea.JPG" 2>&1)"
mean=$(convert "$C/Pics/sea.JPG" -format '%[fx:int(255*mean)]' info:)
[ "$mean" -gt 40 ] && [ "$mean" -lt 220 ] || e2e_fail "the export is not the picture (mean $mean)"
items=$(e2e_menu_items File Exit '^  ')
[ "$(echo "$items" | head -n1)" = '  C:\Pics\sea.JPG' ] || e2e_fail "top recent item is not the export: $items"
cmp -s "$C/Pics/sea.gif" <(convert -size 64x48 gradient:'#2060c0'-'#f0a020' GIF:-) || e2e_fail "the GIF was touched"

# 2b. Export BMP onto a folder of the proposed name: said at once as a folder (no replace
#     question), the dialog stays, nothing changes.
mkdir -p "$C/Pics/sea.BMP"
e2e_dialog "$MAIN" F3 'Export BMP'
e2e_press "$DLG" alt+e
sleep 1
import -window root "$E2E_DIR/folder-in-the-way.png" 2>/dev/null
text=$($ATSPI box 'A folder of this name is in the way' OK) || e2e_fail "no folder box: $(e2e_window_names)"
case "$text" in *'Unable to export image:'*'C:\Pics\sea.BMP'*) ;; *) e2e_fail "folder box says: $text" ;; esac
e2e_until 5 e2e_not e2e_gone 'Export BMP' || e2e_fail "the dialog closed after the folder box"
e2e_press "$DLG" Escape
sleep 0.5
[ -d "$C/Pics/sea.BMP" ] || e2e_fail "the folder was touched"
e2e_caption 'Corvala - [C:\Pics\sea.JPG]'

# 3. Import PCX: the dialog opens in C:\Pics (the folder of the picture opened from the list)
#    with logo.pcx selected.
e2e_dialog "$MAIN" ctrl+k 'Import PCX Image File'
import -window "$DLG" "$E2E_DIR/import.png" 2>/dev/null
e2e_press "$DLG" alt+i
TEMP='C:\WINDOWS\TEMP\Untitled.BMP'
e2e_caption "Corvala - [$TEMP]"
sleep 0.5
diff=$(compare -metric AE "$C/Pics/logo.pcx" "$C/WINDOWS/TEMP/Untitled.BMP" null: 2>&1)
[ "$diff" = "0" ] || e2e_fail "Untitled.BMP is not the PCX's picture ($diff pixels differ)"
items=$(e2e_menu_items File Exit '^  ')
[ "$(echo "$items" | head -n1)" = '  C:\Pics\sea.JPG' ] || e2e_fail "the import changed the recent list: $items"

[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
kill "$CORV" 2>/dev/null
wait "$CORV" 2>/dev/null
echo "PASS"
