#!/usr/bin/env bash
# The slide show files of the real program, its message boxes read and answered through the
# accessibility bus:
#   - Find Slide Show(s) finds a show on C: and Open plays it full screen;
#   - Delete Slide Show deletes a saved show with the pictures it lists (an entry written with
#     "/" too); a text file outside its folder that the show names, and a program file that an
#     entry reaches through a link to the program folder, are still there;
#   - in the editor, Move File(s) moves two source pictures into another folder: the files
#     moved, their slides renamed, the show marked changed.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics" "$C/Dest" "$C/Found" "$C/Doomed" "$C/Outside"
for n in 1 2 3; do
    convert -size 40x30 "xc:rgb($((n * 60)),90,30)" "BMP3:$C/Pics/p$n.bmp" || e2e_fail "cannot make a picture"
done
cp "$C/Pics/p1.bmp" "$C/Found/f1.bmp"
cp "$C/Pics/p1.bmp" "$C/Doomed/d1.bmp"
cp "$C/Pics/p2.bmp" "$C/Doomed/d2.bmp"
echo "keep me" >"$C/Outside/keep.txt"
echo "stays" >"$C/Doomed/readme.txt"
mkdir -p "$C/Doomed/pics"
cp "$C/Pics/p3.bmp" "$C/Doomed/pics/d3.bmp"
cp "$C/Pics/p1.bmp" "$PROG_DIR/CORVMAIN.ICO"
ln -s "$PROG_DIR" "$C/Doomed/prog"

# show <file> <entries...>: a version 1.5 show file.
show() {
    local f=$1 e
    shift
    {
        printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n'
        for e in "$@"; do printf '"%s"\r\n""\r\n' "$e"; done
    } >"$f"
}
show "$C/Found/Holiday.cvq" 'f1.bmp'
show "$C/Doomed/Doomed.cvq" 'd1.bmp' 'C:\Doomed\d2.bmp' 'C:\Outside\keep.txt' 'Doomed.cvq' 'pics/d3.bmp' 'prog/CORVMAIN.ICO'
show "$C/Pics/Trip.cvq" 'p1.bmp' 'C:\Pics\p2.bmp' 'p3.bmp'

# start <last slide show> [last copy destination]: CorvMain without a picture; its main window
# id in MAIN.
start() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nUseRecycleBin=False\r\nSaveSlides=False\r\nLastSlideShow=%s\r\nLastCopyToPath=%s\r\n' \
        "$1" "${2:-}" >"$PROG_DIR/corvala.ini"
    "$CORVMAIN" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV=$!
    PIDS+=($CORV)
    MAIN=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
}
stop() {
    kill "$CORV" 2>/dev/null
    wait "$CORV" 2>/dev/null
}
rx() { printf '%s' "$1" | sed 's/[][().*^$\\]/\\&/g'; }
dialog() {
    DLG=$(e2e_find_window "^$(rx "$1")\$" 20) || e2e_fail "no $1 window: $(e2e_window_names)"
    sleep 0.5
}

# 1. Find Slide Show(s) on C: finds Holiday.cvq; Open plays it.
start 'C:\Found\Holiday.cvq'
e2e_press "$MAIN" shift+F4
dialog 'Find Slide Show(s)'
import -window "$DLG" "$E2E_DIR/find.png" 2>/dev/null
e2e_press "$DLG" Return
sleep 2
import -window "$DLG" "$E2E_DIR/found.png" 2>/dev/null
e2e_press "$DLG" alt+o
e2e_find_window '^Corvala Full Screen View$' 20 >/dev/null || e2e_fail "Open played nothing: $(e2e_window_names)"
stop

# 2. Delete Slide Show with its pictures: only the listed pictures and the show go.
start 'C:\Doomed\Doomed.cvq'
e2e_press "$MAIN" shift+ctrl+F4
dialog 'Delete Slide Show'
import -window "$DLG" "$E2E_DIR/delete.png" 2>/dev/null
e2e_press "$DLG" Return
$ATSPI box 'Delete the selected slide show file?' Yes >/dev/null || e2e_fail "no question before the delete"
sleep 1
import -window root "$E2E_DIR/delete-question.png" 2>/dev/null
text=$($ATSPI box 'Delete ALL of the images referenced in this slide show file?' Yes) || e2e_fail "no pictures question"
echo "$text" | grep -q 'Files to be deleted: 3' || e2e_fail "the question lists other files: $text"
echo "$text" | grep -qF 'C:\Doomed\pics\d3.bmp' || e2e_fail "the entry with a slash is not listed where it lies: $text"
echo "$text" | grep -q 'keep.txt\|CORVMAIN.ICO' && e2e_fail "the question offers a file it may not delete: $text"
$ATSPI box 'A total of 3 images were deleted...' OK >/dev/null || e2e_fail "no total"
$ATSPI box 'The selected slide show has been deleted...' OK >/dev/null || e2e_fail "no final message"
e2e_until 10 test ! -e "$C/Doomed/Doomed.cvq" || e2e_fail "the show is still there"
[ ! -e "$C/Doomed/d1.bmp" ] && [ ! -e "$C/Doomed/d2.bmp" ] && [ ! -e "$C/Doomed/pics/d3.bmp" ] ||
    e2e_fail "a listed picture is still there"
cmp -s "$C/Pics/p1.bmp" "$PROG_DIR/CORVMAIN.ICO" || e2e_fail "the program's own file was deleted through the link"
[ "$(cat "$C/Outside/keep.txt")" = "keep me" ] || e2e_fail "the outside file the show names was touched"
[ -e "$C/Doomed/readme.txt" ] || e2e_fail "a file the show does not name went"
stop

# 3. The editor: the show Trip loaded, p1 and p2 moved into C:\Dest (the last destination)
#    through the source list's menu (F2, then File Utilities, Move File(s)).
start 'C:\Pics\Trip.cvq' 'C:\Dest\'
e2e_press "$MAIN" ctrl+F4
dialog 'Load - Corvala Slide Show  (.cvq)'
e2e_press "$DLG" Return
ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "no editor"
sleep 1
# The source list (C:\Pics): p1.bmp and p2.bmp, its first two rows, selected.
xdotool mousemove --window "$ED" 60 212 click 1
sleep 0.3
xdotool mousemove --window "$ED" 60 228 click 1
sleep 0.3
import -window "$ED" "$E2E_DIR/editor.png" 2>/dev/null
# The popup: Close Menu, Select, Add ALL, Add SELECTED, File Utilities > Move File(s).
xdotool key F2
sleep 0.8
xdotool key --delay 150 Down Down Down Down Down Right
sleep 0.5
xdotool key m
dialog 'Move Selected Image(s)'
import -window "$DLG" "$E2E_DIR/move.png" 2>/dev/null
e2e_press "$DLG" Return
$ATSPI box 'OK to move 2 files to the following directory?' Yes >/dev/null || e2e_fail "no question before the move"
$ATSPI box 'Some of the selected file(s) were in the current slide show' OK >/dev/null || e2e_fail "no note on the slides"
e2e_until 10 cmp -s "$C/Dest/p1.bmp" "$C/Found/f1.bmp" || e2e_fail "p1.bmp not moved whole"
[ -e "$C/Dest/p2.bmp" ] && [ ! -e "$C/Pics/p1.bmp" ] && [ ! -e "$C/Pics/p2.bmp" ] || e2e_fail "the pictures did not move"
[ -e "$C/Pics/p3.bmp" ] || e2e_fail "an unselected picture moved"
# The show changed: closing the editor asks.
e2e_press "$ED" Escape
e2e_find_window '^Corvala - \[Changes Made\]$' 10 >/dev/null || e2e_fail "the show was not marked changed"
xdotool key alt+s
$ATSPI box 'About to update the slide show file:' Yes >/dev/null || e2e_fail "no question before the save"
names_moved() { tr -d '\r' <"$C/Pics/Trip.cvq" | grep -q '^"C:\\Dest\\p1.bmp"$'; }
e2e_until 10 names_moved || e2e_fail "the saved show does not name the moved p1: $(tr -d '\r' <"$C/Pics/Trip.cvq")"
[ -n "${E2E_KEEP_SHOTS:-}" ] && cp "$E2E_DIR"/*.png "$E2E_KEEP_SHOTS"/ 2>/dev/null
stop
echo "PASS"
