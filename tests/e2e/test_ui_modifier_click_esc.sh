#!/usr/bin/env bash
# Files picked with Ctrl+click or Shift+click, as quick as a real click (the button goes up
# before the program has handled its press), in the real program under openbox:
#   - Copy Image(s): the first click on Copy opens its question, and the first Esc on the
#     replace question that follows answers Cancel (nothing replaced, the dialog gone);
#   - the slide show editor's Copy File(s), from its source list: the same first Esc answers
#     Cancel.
# The boxes are read through the accessibility bus; Esc is a real key of the X server.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics" "$C/Dest"
for n in 1 2 3; do
    convert -size 40x30 "xc:rgb($((n * 60)),90,30)" "BMP3:$C/Pics/p$n.bmp" || e2e_fail "cannot make a picture"
done

# start: CorvMain on p1.bmp, C:\Dest the last destination, where every picture exists already.
start() {
    for n in 1 2 3; do echo old >"$C/Dest/p$n.bmp"; done
    # The editor's source list opens on the folder of the last slide show.
    printf '[Tessaly]\r\nStartupDialog=0\r\nLastCopyToPath=C:\\DEST\\\r\nLastSlideShow=C:\\Pics\\None.cvq\r\n' \
        >"$PROG_DIR/corvala.ini"
    e2e_a11y_main '^Corvala - \[[A-Z]:' "$C/Pics/p1.bmp"
}
stop() {
    kill "$CORV" 2>/dev/null
    wait "$CORV" 2>/dev/null
}

# pick <modifier> <entry>: a click on a file list's entry with the modifier held, press and
# release back to back.
pick() {
    local at
    at=$($ATSPI where 'list item' "$2" 10) || e2e_fail "no entry $2: $($ATSPI texts)"
    xdotool mousemove $at
    sleep 0.3
    xdotool keydown "$1" click 1 keyup "$1"
}

# The ids of the showing windows of a caption, one a line.
windows_of() { xdotool search --onlyvisible --name "^$(e2e_rx "$1")\$" 2>/dev/null; }

# esc_cancels <caption of the dialog> <title of its boxes> <what> [window of that title that is
# no box]: the replace question shows; one Esc closes it, no other question follows and the
# dialog ends its run; nothing was replaced.
esc_cancels() {
    local box i
    $ATSPI wait 'The following file already exists in the destination folder:' 20 >/dev/null ||
        e2e_fail "no replace question: $(e2e_window_names)"
    for i in $(seq 1 100); do
        box=$(windows_of "$2" | grep -vx "${4:-none}" | head -n1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || e2e_fail "the question has no window"
    e2e_press "$box" Escape
    for i in $(seq 1 100); do
        xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || { e2e_gone "$1" && break; }
        sleep 0.1
    done
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable && e2e_fail "the first Esc left the question open ($3)"
    e2e_gone "$1" || e2e_fail "the run did not end after Cancel ($3): $(e2e_window_names)"
    $ATSPI nobox 2 || e2e_fail "another question followed the Esc ($3)"
    for n in 1 2 3; do
        [ "$(cat "$C/Dest/p$n.bmp")" = old ] || e2e_fail "p$n.bmp was replaced ($3)"
    done
}

# 1. Copy Image(s).
for mod in ctrl shift; do
    start
    e2e_dialog "$MAIN" ctrl+e 'Copy Image(s)'
    pick "$mod" p3.bmp
    sleep 0.5
    at=$($ATSPI where 'push button' Copy 10) || e2e_fail "no Copy button"
    xdotool mousemove $at click 1
    $ATSPI box 'the following directory?' Yes 10 >/dev/null ||
        e2e_fail "the first click on Copy after a $mod+click did nothing: $(e2e_window_names)"
    esc_cancels 'Copy Image(s)' Corvala "Copy Image(s), $mod+click"
    stop
done

# wait_menu_item <text>: waits until a showing menu item holds the text.
wait_menu_item() {
    local i
    for i in $(seq 1 50); do
        $ATSPI items | grep -qF "$1" && return 0
        sleep 0.2
    done
    e2e_fail "no menu item $1: $($ATSPI items)"
}

# 2. The slide show editor's Copy File(s), from its source list's menu (F2, File Utilities):
#    p1.bmp clicked, p2.bmp picked with the modifier.
for mod in ctrl shift; do
    start
    e2e_press "$MAIN" F4
    ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "no editor: $(e2e_window_names)"
    at=$($ATSPI where 'list item' p1.bmp 20) || e2e_fail "no p1.bmp in the editor: $($ATSPI texts)"
    xdotool mousemove $at click 1
    sleep 0.3
    pick "$mod" p2.bmp
    sleep 0.3
    xdotool key F2
    wait_menu_item 'File Utilities'
    xdotool key --delay 150 Down Down Down Down Down Right
    wait_menu_item 'Copy File(s)'
    xdotool key c
    e2e_find_window '^Copy Selected Image\(s\)$' 20 >/dev/null || e2e_fail "no Copy Selected Image(s): $(e2e_window_names)"
    sleep 0.5
    xdotool key Return
    $ATSPI box 'the following directory?' Yes 10 >/dev/null || e2e_fail "no question before the copy: $(e2e_window_names)"
    esc_cancels 'Copy Selected Image(s)' 'Corvala - [Slide Show Editor]' "editor, $mod+click" "$ED"
    stop
done
echo "PASS"
