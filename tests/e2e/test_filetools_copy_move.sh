#!/usr/bin/env bash
# Copy Image(s) and Move Image(s) in the real program: the message boxes read and answered
# through the accessibility bus, the files compared byte for byte afterwards.
#   - three pictures copied, answered Yes: the same bytes in the destination;
#   - a move with one existing name answered Yes: that file replaced, the sources gone;
#   - Cancel in the progress window while 400 files copy: the cancel message, every copied
#     file whole, no temporary file left; the progress window's frame centred on the screen;
#   - a copy into a read-only folder by an ordinary user (the program run without the
#     administrator's file overrides): the abort message with the system's text.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics" "$C/Dest"
for n in 1 2 3; do
    convert -size 40x30 "xc:rgb($((n * 60)),90,30)" "BMP3:$C/Pics/p$n.bmp" || e2e_fail "cannot make a picture"
done

# start <picture> <last destination>: CorvMain on the picture; its main window id in MAIN.
# RUN_AS: what it runs under (nothing: this user as it is).
RUN_AS=()
start() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nLastCopyToPath=%s\r\n' "$2" >"$PROG_DIR/corvala.ini"
    "${RUN_AS[@]}" "$CORVMAIN" "$1" >"$E2E_DIR/corvmain.out" 2>&1 &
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

# 1. Copy three pictures, answered Yes.
start "$C/Pics/p1.bmp" 'C:\DEST\'
command ctrl+e 'Copy Image(s)'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+o
$ATSPI box 'Copy 3 files to the following directory?' Yes >/dev/null || e2e_fail "no confirmation for 3 files"
e2e_window_closed 'Copy Image(s)' 30 && gone 'Copy Image(s)' || e2e_fail "the copy dialog stayed open"
for n in 1 2 3; do
    cmp -s "$C/Pics/p$n.bmp" "$C/Dest/p$n.bmp" || e2e_fail "p$n.bmp not copied whole"
done

# 2. Move with one existing name, answered Yes: the current picture p1 is refused, p2 replaces
#    the old file, p3 moves.
mkdir -p "$C/Moved" "$C/Keep"
cp "$C/Pics/p2.bmp" "$C/Pics/p3.bmp" "$C/Keep/"
echo "old" >"$C/Moved/p2.bmp"
stop
start "$C/Pics/p1.bmp" 'C:\MOVED\'
command ctrl+F11 'Move Image(s)'
e2e_press "$DLG" alt+a
sleep 0.3
e2e_press "$DLG" alt+m
$ATSPI box 'Move 3 files to the following directory?' Yes >/dev/null || e2e_fail "no confirmation for the move"
$ATSPI box 'Unable to move the file:' OK >/dev/null || e2e_fail "the shown picture was not refused"
$ATSPI box 'The following file already exists in the destination folder:' Yes >/dev/null \
    || e2e_fail "no replace question"
e2e_window_closed 'Move Image(s)' 30 || e2e_fail "the move never ended"
cmp -s "$C/Keep/p2.bmp" "$C/Moved/p2.bmp" || e2e_fail "p2.bmp not replaced"
cmp -s "$C/Keep/p3.bmp" "$C/Moved/p3.bmp" || e2e_fail "p3.bmp not moved"
[ ! -e "$C/Pics/p2.bmp" ] && [ ! -e "$C/Pics/p3.bmp" ] || e2e_fail "sources of the move still there"
[ -e "$C/Pics/p1.bmp" ] || e2e_fail "the shown picture moved"
stop

# 3. Cancel while 400 files copy (copies sync once at the end, so they are quick: Esc goes
#    as soon as the progress window shows, with the program held meanwhile).
mkdir -p "$C/Many" "$C/ManyOut"
convert -size 1200x900 plasma:fractal "BMP3:$C/Many/base.bmp" 2>/dev/null \
    || convert -size 1200x900 gradient:red-blue "BMP3:$C/Many/base.bmp"
for i in $(seq -w 1 400); do cp "$C/Many/base.bmp" "$C/Many/m$i.bmp"; done
rm "$C/Many/base.bmp"
start "$C/Many/m001.bmp" 'C:\MANYOUT\'
command ctrl+e 'Copy Image(s)'
WAIT=$(e2e_copy_all 400) || exit 1
# The run is held while the key goes in, so that Esc comes in its middle however quick the disk.
kill -STOP "$CORV"
# Its frame, title bar included, centred on the screen (placed before it showed).
e2e_until 5 e2e_frame_screen_centred "$WAIT" \
    || { kill -CONT "$CORV"; e2e_fail "the progress window's frame $(e2e_frame "$WAIT") is not centred on the screen"; }
e2e_press "$WAIT" Escape
kill -CONT "$CORV"
$ATSPI box 'Filecopy was canceled, all files were not copied...' OK >/dev/null || e2e_fail "no cancel message ($(ls "$C/ManyOut" | wc -l) of 400 copied; windows: $(e2e_window_names))"
n=$(ls "$C/ManyOut" | wc -l)
[ "$n" -lt 400 ] || e2e_fail "cancel came after the last file ($n copied)"
for f in "$C/ManyOut"/*; do
    cmp -s "$f" "$C/Many/$(basename "$f")" || e2e_fail "$(basename "$f") is not whole"
done
[ -z "$(ls -A "$C/ManyOut" | grep '^\.')" ] || e2e_fail "a temporary file was left: $(ls -A "$C/ManyOut")"
stop

# 4. A read-only destination folder, for an ordinary user: the system refuses the new file (the
# administrator it would let write there).
mkdir -p "$C/Locked"
chmod 555 "$C/Locked"
[ "$(id -u)" != 0 ] || RUN_AS=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner)
start "$C/Pics/p1.bmp" 'C:\LOCKED\'
command ctrl+e 'Copy Image(s)'
e2e_press "$DLG" alt+o
$ATSPI box 'Copy the file:' Yes >/dev/null || e2e_fail "no confirmation for one file"
text=$($ATSPI box 'Aborting, unable to copy the file:' OK) || e2e_fail "no abort message"
echo "$text" | grep -q 'Permission denied' || e2e_fail "abort message without the system's text: $text"
[ -z "$(ls -A "$C/Locked")" ] || e2e_fail "something was written into the read-only folder"
chmod 755 "$C/Locked"
stop
echo "PASS"
