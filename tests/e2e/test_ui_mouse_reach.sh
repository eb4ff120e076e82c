#!/usr/bin/env bash
# The mouse in the real program under openbox (xdotool at the places the accessibility bus
# gives), where the keyboard used to be the only way:
#   - Export JPG: a double click on a folder of the folder list opens it; the export lands there;
#   - Import PCX: a click on the file list picks the file; the main window shows the picture at
#     once, without a minimise;
#   - Copy Image(s): a file dragged with Shift from the file list onto the destination folder
#     list is copied there, after a question that belongs to the dialog and opens over it;
#   - the slide show editor: a picture dragged with Shift from its file list onto the View List
#     is added.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics/Sub" "$C/Dest"
convert -size 64x48 gradient:'#2060c0'-'#f0a020' "GIF:$C/Pics/sea.gif" || e2e_fail "cannot make the GIF"
convert -size 60x40 xc:'#e02020' -type TrueColor "PCX:$C/Pics/Sub/logo.pcx" || e2e_fail "cannot make the PCX"
convert -size 60x40 xc:'#102030' -type TrueColor "PCX:$C/Pics/Sub/aaa.pcx" || e2e_fail "cannot make the PCX"
convert -size 40x30 xc:'#20a040' "BMP3:$PROG_DIR/SLIDES/beach.bmp" || e2e_fail "cannot make a picture"
printf '[Tessaly]\r\nStartupDialog=0\r\nRecent1=C:\\Pics\\sea.gif\r\n' >"$PROG_DIR/corvala.ini"

e2e_a11y_main
$ATSPI menu File 'C:\Pics\sea.gif' || e2e_fail "no recent item for sea.gif"
e2e_caption 'Corvala - [C:\Pics\sea.gif]'

# at <name> [n]: the screen centre of the n-th showing list entry of that name, or the test fails.
at() { $ATSPI where 'list item' "$1" 10 "${2:-1}" || e2e_fail "no list entry $1 on the screen: $($ATSPI texts | tr '\n' '|')"; }

# 1. Export JPG: the folder list takes a double click.
e2e_dialog "$MAIN" ctrl+g 'Export JPG'
import -window "$DLG" "$E2E_DIR/export.png" 2>/dev/null
read -r x y <<<"$(at Sub)"
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
sleep 1
e2e_press "$DLG" alt+e
$ATSPI box 'About to export the image as:' Yes >/dev/null || e2e_fail "no question before the export"
e2e_caption 'Corvala - [C:\Pics\Sub\sea.JPG]'
[ -f "$C/Pics/Sub/sea.JPG" ] || e2e_fail "the export is not in the folder double-clicked: $(ls -R "$C/Pics")"

# 2. Import PCX: the file list takes a click; the picture shows at once.
e2e_dialog "$MAIN" ctrl+k 'Import PCX Image File'
read -r x y <<<"$(at Sub)"
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
read -r x y <<<"$(at logo.pcx)"
xdotool mousemove --sync "$x" "$y" click 1
sleep 0.5
e2e_press "$DLG" alt+i
e2e_caption 'Corvala - [C:\WINDOWS\TEMP\Untitled.BMP]'
# Looked at until it shows (10 s at most): it must not wait for a minimise and restore.
for i in $(seq 1 20); do
    import -window "$MAIN" "$E2E_DIR/imported.png" 2>/dev/null || e2e_fail "no screenshot"
    red=$(convert "$E2E_DIR/imported.png" -fill black +opaque '#e02020' -fill white -opaque '#e02020' \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$red" -ge 2000 ] && break
    sleep 0.5
done
[ "$red" -ge 2000 ] || e2e_fail "the imported picture does not show (only $red of its 2400 red pixels on the screen)"

# 3. Copy Image(s): a Shift drag from the file list onto the destination list copies.
e2e_dialog "$MAIN" ctrl+e 'Copy Image(s)'
# The destination list (the second "C:\" on the screen) opens C:\; the drop goes to the folder
# the list shows, whatever entry lies under the pointer.
read -r x y <<<"$(at 'C:\' 2)"
xdotool mousemove --sync "$x" "$y" click --repeat 2 --delay 80 1
# Dest shows only once the destination list has opened C:\ (the source list is in C:\Pics\Sub).
read -r dx dy <<<"$(at Dest)"
read -r fx fy <<<"$(at aaa.pcx)"
xdotool mousemove --sync "$fx" "$fy" keydown shift mousedown 1
sleep 0.3
xdotool mousemove --sync $(( (fx + dx) / 2 )) $(( (fy + dy) / 2 ))
sleep 0.2
xdotool mousemove --sync "$dx" "$dy"
sleep 0.2
xdotool mouseup 1 keyup shift
# The question belongs to the dialog the drop ended in and opens over its middle.
BOX=$(e2e_find_window '^Corvala$' 20) || e2e_fail "no question after the drop: $(e2e_window_names)"
e2e_until 5 eval '[ "$(e2e_owner "$BOX")" = "$DLG" ] && e2e_centred "$BOX" "$DLG"' \
    || e2e_fail "the drop's question does not belong to Copy Image(s) or is not centred on it: $(xprop -id "$BOX" WM_TRANSIENT_FOR)"
$ATSPI box 'aaa.pcx' Yes >/dev/null || e2e_fail "the drop asked nothing"
for i in $(seq 1 50); do
    [ -f "$C/aaa.pcx" ] && break
    sleep 0.2
done
[ -f "$C/aaa.pcx" ] || e2e_fail "the dragged file was not copied: $(ls "$C")"
[ ! -f "$C/logo.pcx" ] && [ -z "$(ls -A "$C/Dest")" ] || e2e_fail "a file that was not dragged was copied"
# The file is there before the command ends (its sync, the progress window, the dialog's
# unloading): until then the program is busy and a menu key does nothing, as it should.
e2e_window_closed 'Copy Image(s)' 60 || e2e_fail "the drop's copy never ended; windows: $(e2e_window_names)"
e2e_wait_active "$MAIN" 10 || e2e_fail "the main window is not active after the copy; windows: $(e2e_window_names)"

# 4. Slide show editor (in SLIDES): a Shift drag from its file list onto the View List adds
#    the picture.
e2e_dialog "$MAIN" F4 'Corvala - [Slide Show Editor]'
read -r fx fy <<<"$(at beach.bmp)"
before=$($ATSPI texts | grep -cF 'beach.bmp')
xdotool mousemove --sync "$fx" "$fy" keydown shift mousedown 1
sleep 0.3
xdotool mousemove --sync $((fx + 150)) "$fy"
sleep 0.2
xdotool mousemove --sync $((fx + 330)) $((fy + 20))
sleep 0.2
xdotool mouseup 1 keyup shift
for i in $(seq 1 25); do
    [ "$($ATSPI texts | grep -cF 'beach.bmp')" -gt "$before" ] && break
    sleep 0.2
done
[ "$($ATSPI texts | grep -cF 'beach.bmp')" -gt "$before" ] || e2e_fail "the drag did not add the picture: $($ATSPI texts | tr '\n' '|')"
import -window "$DLG" "$E2E_DIR/editor.png" 2>/dev/null

[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
kill "$CORV" 2>/dev/null
wait "$CORV" 2>/dev/null
echo "PASS"
