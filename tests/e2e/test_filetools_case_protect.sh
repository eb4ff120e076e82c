#!/usr/bin/env bash
# File tools on folders that differ only in letter case and on a write-protected floppy, in the
# real program; message boxes read and answered through the accessibility bus.
#   - Move Image(s) from Pics with PICS beside it, into Out with OUT beside it: the file of Pics
#     lands in Out; PICS and OUT keep what they held;
#   - the Delete key in Copy From Floppy on a write-protected disk: the shell's failure box
#     with the file and the system's reason, the file still there.
#   - Shift+Del of the shown CUR.BMP, cur.bmp beside it and the recycle bin off: CUR.BMP goes,
#     the picture is cleared, and a second Shift+Del reaches nothing; cur.bmp stays as it was.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
A=$E2E_DIR/drive_a
mkdir -p "$C/Pics" "$C/PICS" "$C/Out" "$C/OUT"
convert -size 40x30 xc:red "BMP3:$C/Pics/shown.bmp" || e2e_fail "cannot make a picture"
convert -size 40x30 xc:green "BMP3:$C/Pics/a.bmp"
convert -size 40x30 xc:blue "BMP3:$C/PICS/a.bmp"
cp "$C/Pics/a.bmp" "$E2E_DIR/pics_a.bmp"
cp "$C/PICS/a.bmp" "$E2E_DIR/upper_a.bmp"

start() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nDefaultFloppy=A:\\\r\nUseRecycleBin=%s\r\nLastCopyToPath=%s\r\n' \
        "${3:-True}" "$2" >"$PROG_DIR/corvala.ini"
    "$CORVMAIN" "$1" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV=$!
    PIDS+=($CORV)
    MAIN=$(e2e_find_window '^Corvala - \[[A-Z]:' 30) || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
}
stop() {
    kill "$CORV" 2>/dev/null
    wait "$CORV" 2>/dev/null
}

# 1. Move from Pics into Out.
start "$C/Pics/shown.bmp" 'C:\Out\'
e2e_dialog "$MAIN" ctrl+F11 'Move Image(s)'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+m
$ATSPI box 'Move 2 files to the following directory?' Yes >/dev/null || e2e_fail "no confirmation for the move"
$ATSPI box 'Unable to move the file:' OK >/dev/null || e2e_fail "the shown picture was not refused"
e2e_window_closed 'Move Image(s)' 30 || e2e_fail "the move never ended"
cmp -s "$E2E_DIR/pics_a.bmp" "$C/Out/a.bmp" || e2e_fail "a.bmp of Pics did not reach Out: $(ls "$C/Out" "$C/OUT")"
[ ! -e "$C/Pics/a.bmp" ] || e2e_fail "a.bmp is still in Pics"
cmp -s "$E2E_DIR/upper_a.bmp" "$C/PICS/a.bmp" || e2e_fail "the file of PICS was moved or changed"
[ -z "$(ls -A "$C/OUT")" ] || e2e_fail "OUT received files: $(ls -A "$C/OUT")"
stop

# 2. The Delete key on a write-protected floppy.
convert -size 40x30 xc:yellow "BMP3:$A/f.bmp"
chmod 555 "$A"
start "$C/Pics/shown.bmp" 'C:\Out\'
e2e_dialog "$MAIN" ctrl+f 'Copy Image(s) From Floppy Drive'
sleep 0.5
# A click on the first entry of the file list gives it the focus.
xdotool mousemove --window "$DLG" 60 72 click 1
sleep 0.3
e2e_press "$DLG" Delete
$ATSPI box "Are you sure you want to send 'f.bmp' to the Recycle Bin?" Yes >/dev/null \
    || e2e_fail "no delete confirmation"
text=$($ATSPI box "Cannot move 'A:\\f.bmp' to the Recycle Bin" OK) || e2e_fail "no failure box for the protected disk"
echo "$text" | grep -q 'Permission denied' || e2e_fail "the failure box gives no reason: $text"
chmod 755 "$A"
[ -e "$A/f.bmp" ] || e2e_fail "the file left the write-protected floppy"
[ -z "$(ls -A "$XDG_DATA_HOME/Trash/files" 2>/dev/null)" ] || e2e_fail "the file reached the trash"
stop

# 3. Shift+Del of the shown picture whose name differs from its neighbour's only in case.
mkdir -p "$C/Cur"
convert -size 40x30 xc:yellow "BMP3:$C/Cur/CUR.BMP"
convert -size 40x30 xc:cyan "BMP3:$C/Cur/cur.bmp"
cp "$C/Cur/cur.bmp" "$E2E_DIR/twin.bmp"
start "$C/Cur/CUR.BMP" 'C:\Out\' False
e2e_press "$MAIN" shift+Delete
$ATSPI box "Are you sure you want to delete 'CUR.BMP'?" Yes >/dev/null || e2e_fail "no delete confirmation"
e2e_caption 'Corvala'
[ ! -e "$C/Cur/CUR.BMP" ] || e2e_fail "CUR.BMP is still there"
e2e_press "$MAIN" shift+Delete
# Keys come in order: once Move Image(s) opens, the second Shift+Del was handled, asking nothing.
e2e_dialog "$MAIN" ctrl+F11 'Move Image(s)'
cmp -s "$E2E_DIR/twin.bmp" "$C/Cur/cur.bmp" || e2e_fail "cur.bmp was deleted or changed"
stop
echo "PASS"
