#!/usr/bin/env bash
# The floppy tools and the duplicate search in the real program, on the floppy A: of the test's
# drive table (a folder with the capacity of a 1.44 MB disk); message boxes read and answered
# through the accessibility bus, files compared byte for byte.
#   - three pictures copied to the floppy, then copied from it into a folder: the same bytes;
#   - Copy To Floppy of more than the disk holds: refused before anything is written;
#   - floppy to floppy with the disk swapped at the destination prompt: the pictures on the
#     second disk, no staging folder left;
#   - duplicates on C: with two photo.jpg: two entries, the one found later first, and the
#     status "2 duplicate files were found...";
#   - Esc in the progress window while the copies from the floppy are made durable: the
#     program goes on.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"
# Z: (which holds the program folder) as a network drive: the duplicate search's fixed disks
# are C: alone.
sed -i '/^\[Z:\]/,$ s/^type=fixed$/type=network/' "$XDG_CONFIG_HOME/corvala/platform.conf"
grep -q '^type=network$' "$XDG_CONFIG_HOME/corvala/platform.conf" || e2e_fail "cannot make Z: a network drive"

C=$E2E_DIR/drive_c
A=$E2E_DIR/drive_a
mkdir -p "$C/Pics" "$C/Back" "$A"
for n in 1 2 3; do
    convert -size 40x30 "xc:rgb($((n * 60)),90,30)" "BMP3:$C/Pics/p$n.bmp" || e2e_fail "cannot make a picture"
done

# start <picture> <last destination>: CorvMain on the picture; its main window id in MAIN.
start() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nDefaultFloppy=A:\\\r\nLastCopyToPath=%s\r\n' "$2" >"$PROG_DIR/corvala.ini"
    "$CORVMAIN" "$1" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV=$!
    PIDS+=($CORV)
    MAIN=$(e2e_find_window '^Corvala - \[[A-Z]:' 30) || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
}
command() { e2e_dialog "$MAIN" "$1" "$2"; }
stop() {
    kill "$CORV" 2>/dev/null
    wait "$CORV" 2>/dev/null
}
gone() { e2e_gone "$1"; }

# 1. Three pictures to the floppy, then back into C:\Back.
start "$C/Pics/p1.bmp" 'C:\BACK\'
command ctrl+t 'Copy Images To Floppy'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+o
$ATSPI box 'Copy 3 files to floppy disk A:\ ?' Yes >/dev/null || e2e_fail "no confirmation for the floppy"
e2e_window_closed 'Copy Images To Floppy' 30 && gone 'Copy Images To Floppy' || e2e_fail "the copy dialog stayed open"
for n in 1 2 3; do
    cmp -s "$C/Pics/p$n.bmp" "$A/p$n.bmp" || e2e_fail "p$n.bmp not on the floppy"
done
command ctrl+f 'Copy Image(s) From Floppy Drive'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+o
$ATSPI box 'Copy 3 files to the following directory?' Yes >/dev/null || e2e_fail "no confirmation from the floppy"
sleep 1
for n in 1 2 3; do
    cmp -s "$C/Pics/p$n.bmp" "$C/Back/p$n.bmp" || e2e_fail "p$n.bmp not copied back whole"
done

# 2. More than the disk holds (the three pictures and a large one): refused, nothing written.
convert -size 800x640 xc:navy "BMP3:$C/Pics/zbig.bmp" || e2e_fail "cannot make a picture"
command ctrl+t 'Copy Images To Floppy'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+o
$ATSPI box 'The selected files are too large too fit on a 1.4 megabyte floppy disk.' OK >/dev/null \
    || e2e_fail "the large selection was not refused"
[ ! -e "$A/zbig.bmp" ] || e2e_fail "the large file reached the floppy"
[ "$(ls -A "$A" | wc -l)" -eq 3 ] || e2e_fail "the floppy changed: $(ls -A "$A")"
e2e_press "$DLG" Escape
sleep 0.5
rm "$C/Pics/zbig.bmp"
stop

# 3. Floppy to floppy, the disk swapped at the destination prompt.
start "$C/Pics/p1.bmp" 'C:\BACK\'
command ctrl+o 'Copy Images From Floppy To Floppy'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+o
$ATSPI box 'Make sure the SOURCE disk is inserted' OK >/dev/null || e2e_fail "no source prompt"
$ATSPI box 'Copy 3 files to another floppy disk?' Yes >/dev/null || e2e_fail "no confirmation for the disk copy"
$ATSPI wait 'Insert the DESTINATION disk' >/dev/null || e2e_fail "no destination prompt"
mv "$A" "$E2E_DIR/disk_one"
mkdir -p "$A"
$ATSPI box 'Insert the DESTINATION disk' OK >/dev/null || e2e_fail "cannot answer the destination prompt"
sleep 1.5
for n in 1 2 3; do
    cmp -s "$C/Pics/p$n.bmp" "$A/p$n.bmp" || e2e_fail "p$n.bmp not on the second disk"
done
[ -z "$(find "$C/WINDOWS/TEMP" -mindepth 1 -maxdepth 1 -type d)" ] || e2e_fail "a staging folder was left"
stop

# 4. Duplicates on C: two photo.jpg, the later one found first (the copies of step 1 gone).
rm -rf "$C/Back"
mkdir -p "$C/One" "$C/Two"
convert -size 20x20 xc:red "$C/One/photo.jpg" && convert -size 20x20 xc:blue "$C/Two/photo.jpg" \
    || e2e_fail "cannot make a photo"
start "$C/Pics/p1.bmp" 'C:\BACK\'
command ctrl+F2 'Search For Duplicate Files'
e2e_press "$DLG" alt+s
$ATSPI box 'You are about to search the selected drive(s) for duplicate files...' OK >/dev/null \
    || e2e_fail "no search confirmation"
sleep 2
texts=$($ATSPI texts)
echo "$texts" | grep -q 'Selected drive(s) have been searched, 2 duplicate files were found...' \
    || e2e_fail "no final status: $(echo "$texts" | tr "\n" "|")"
entries=$(echo "$texts" | grep -E '^C:\\(One|Two)\\photo\.jpg$' | tr '\n' ' ')
[ "$entries" = 'C:\Two\photo.jpg C:\One\photo.jpg ' ] || e2e_fail "entries: $entries"
stop

# 5. Esc typed once every file is copied from the floppy, while the copies are made durable (a
#    step that reads no input) and the progress window still shows: the window's, too late to
#    cancel. It never reaches the main window once the progress window has gone, where it
#    would end the program.
rm -rf "$A" "$C/Back"
mkdir -p "$C/Back"
e2e_many_pictures "$A" 400
start "$C/Pics/p1.bmp" 'C:\BACK\'
command ctrl+f 'Copy Image(s) From Floppy Drive'
WAIT=$(e2e_copy_all 400) || exit 1
e2e_until 60 test -e "$C/Back/m400.bmp" || e2e_fail "the copy did not reach its last file"
kill -STOP "$CORV"
e2e_viewable "$WAIT" || { kill -CONT "$CORV"; e2e_fail "the progress window went before the copies were durable"; }
e2e_press "$WAIT" Escape
kill -CONT "$CORV"
e2e_window_closed 'Copy Image(s) From Floppy Drive' 60 || e2e_fail "the copy did not end: $(e2e_window_names)"
e2e_dialog "$MAIN" F12 'Preferences'
kill -0 "$CORV" 2>/dev/null || e2e_fail "the program ended"
[ "$(ls "$C/Back" | wc -l)" -eq 400 ] || e2e_fail "not every file was copied: $(ls "$C/Back" | wc -l)"
stop
echo "PASS"
