#!/usr/bin/env bash
# Under openbox, each window belongs to the window the person acted in to open it:
# 1. help asked in the main window, left open, stays the main window's when F5 opens the full
#    view, and the view lies above it;
# 2. the box that Move Current Image shows after its dialog closed belongs to the main window
#    and opens with its frame centred over the main window's frame;
# 3. help asked in the Slide Show Package dialog belongs to the dialog and lies above it, also
#    after a click on the dialog; left open when the dialog closes, it goes to the main window
#    that comes back and lies above it;
# 4. a copy progress window minimised (with its owners, as openbox does) leaves no window of the
#    program minimised once the copy has ended;
# 5. Open Image shown again after "This image is already open" answered No still belongs to the
#    main window and is minimised together with it.
# 6. with help left open, New Image, its Background Color, Resize Image and Rotate Image open
#    with their frames centred over the frame of the window they belong to, at every opening;
# 7. a progress window minimised while the program is too busy to read it leaves no window
#    minimised once it went;
# 8. a full view opened by a click on a thumbnail belongs to the main window;
# 9. the box that a thumbnail whose file went bad gives belongs to the main window, which has
#    taken the browser's place: minimised with it, and after OK the main window is on the screen.
# 10. the load dialog Ctrl+F4 opens with the editor, and Recent opened from it, belong to the
#    editor.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

minimised() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }

C=$E2E_DIR/drive_c
mkdir -p "$C/ManyOut"
e2e_many_pictures "$C/Many" 60
# The main window at the top left, away from the screen's middle, where openbox puts a dialog
# it knows no owner of.
printf '[Tessaly]\r\nStartupDialog=0\r\nLastCopyToPath=C:\\MANYOUT\\\r\nSaveWindowSize=True\r\nAutosizeWindow=False\r\nMainPosX=0\r\nMainPosY=0\r\nMainSizeX=7500\r\nMainSizeY=6000\r\n' \
    >"$PROG_DIR/corvala.ini"
e2e_a11y_main '^Corvala - \[[A-Z]:' "$C/Many/m01.bmp"

# 1. Help left open, then the full view.
e2e_press "$MAIN" F1
HELP=$(e2e_find_window '^Corvala Help$' 20) || e2e_fail "F1 opened no help: $(e2e_window_names)"
e2e_until 5 test "$(e2e_owner "$HELP")" = "$MAIN" || e2e_fail "the help does not belong to the main window: $(xprop -id "$HELP" WM_TRANSIENT_FOR)"
xdotool mousemove --window "$MAIN" 200 200 click 1
sleep 0.5
e2e_viewable "$HELP" || e2e_fail "a click on the main window closed the help"
e2e_press "$MAIN" F5
VIEW=$(e2e_find_window '^Corvala Full Screen View$' 20) || e2e_fail "F5 opened no full view: $(e2e_window_names)"
e2e_until 5 e2e_above "$VIEW" "$HELP" || e2e_fail "the help lies above the full view"
[ "$(e2e_owner "$HELP")" = "$MAIN" ] || e2e_fail "the full view took the help: $(xprop -id "$HELP" WM_TRANSIENT_FOR)"
[ "$(e2e_owner "$VIEW")" = "$MAIN" ] || e2e_fail "the full view does not belong to the main window: $(xprop -id "$VIEW" WM_TRANSIENT_FOR)"
e2e_press "$VIEW" Escape
e2e_until 10 e2e_gone 'Corvala Full Screen View' || e2e_fail "the full view did not close"
xdotool windowactivate "$HELP" 2>/dev/null
sleep 0.3
xdotool key alt+F4
e2e_until 10 eval '! e2e_viewable "$HELP"' || e2e_fail "Alt+F4 did not close the help"

# 2. Move Current Image to the folder it is in: the box comes after the dialog has closed.
e2e_dialog "$MAIN" shift+F11 'Move Current Image'
e2e_press "$DLG" Return
BOX=$(e2e_find_window '^Corvala - \[Move Current Image\]$' 20) || e2e_fail "no box after Move Current Image: $(e2e_window_names)"
sleep 0.5
[ "$(e2e_owner "$BOX")" = "$MAIN" ] || e2e_fail "the box does not belong to the main window: $(xprop -id "$BOX" WM_TRANSIENT_FOR)"
# Its frame centred over the main window's frame (as far as the screen's edge lets it be), not
# in the middle of the screen, nor a title bar above the middle.
e2e_until 5 e2e_frame_centred "$BOX" "$MAIN" \
    || e2e_fail "the box's frame $(e2e_frame "$BOX") is not centred over the main window's $(e2e_frame "$MAIN")"
$ATSPI box 'The new file location is the same as the current one' OK >/dev/null || e2e_fail "the box did not answer"

# 3. Help in the Package dialog.
e2e_dialog "$MAIN" ctrl+s 'Corvala - [Package Slide Show]'
PKG=$DLG
# Its Help button (5280, 7200 twips, 1155 x 495).
xdotool mousemove --window "$PKG" 390 496 click 1
PHELP=$(e2e_find_window "^Corvala Help$" 20) || e2e_fail "Help in the Package dialog opened no help: $(e2e_window_names)"
e2e_until 5 test "$(e2e_owner "$PHELP")" = "$PKG" || e2e_fail "the help does not belong to the Package dialog: $(xprop -id "$PHELP" WM_TRANSIENT_FOR)"
e2e_until 5 e2e_above "$PHELP" "$PKG" || e2e_fail "the help opens beneath the Package dialog"
xdotool mousemove --window "$PKG" 20 20 click 1
sleep 0.5
xdotool mousemove --window "$PHELP" 300 200 click 1
e2e_until 5 e2e_above "$PHELP" "$PKG" || e2e_fail "a click does not raise the help above the Package dialog"
# The dialog closed with the help left open: the main window comes back in its place, and the
# help goes to it and lies above it.
e2e_press "$PKG" Escape
e2e_until 10 e2e_gone 'Corvala - [Package Slide Show]' || e2e_fail "Esc did not close the Package dialog"
MAIN=$(e2e_find_window '^Corvala - \[[A-Z]:' 20) || e2e_fail "the main window did not come back"
e2e_until 5 eval '[ "$(e2e_owner "$PHELP")" = "$MAIN" ] && e2e_above "$PHELP" "$MAIN"' \
    || e2e_fail "the help left open lies $(e2e_above "$PHELP" "$MAIN" || echo "beneath the main window, ")owned by $(xprop -id "$PHELP" WM_TRANSIENT_FOR)"
xdotool windowactivate "$PHELP" 2>/dev/null
e2e_wait_active "$PHELP" 5
xdotool key alt+F4
e2e_until 10 eval '! e2e_viewable "$PHELP"' || e2e_fail "Alt+F4 did not close the help"

# 4. The progress window minimised with its owners just before the copy ends.
e2e_dialog "$MAIN" ctrl+e 'Copy Image(s)'
WAIT=$(e2e_copy_all 60) || exit 1
kill -STOP "$CORV"
xdotool windowminimize "$WAIT"
e2e_until 5 minimised "$MAIN"
kill -CONT "$CORV"
e2e_until 120 e2e_gone 'Corvala - [Copying Files...]' || e2e_fail "the copy did not end"
e2e_until 10 eval '! minimised "$MAIN" && e2e_viewable "$MAIN"' \
    || e2e_fail "the main window stayed minimised after the progress window went ($(xprop -id "$MAIN" _NET_WM_STATE))"

# 5. Open Image on the picture shown, answered No: the dialog comes back as the main window's,
#    is minimised together with it and comes back with it; Cancel closes it, the main window
#    on the screen.
e2e_dialog "$MAIN" F2 'Open Image'
e2e_press "$DLG" alt+o
$ATSPI box 'This image is already open.' No >/dev/null || e2e_fail "Open on the picture shown asked nothing"
OPEN=$(e2e_find_window '^Open Image$' 20) || e2e_fail "Open Image did not come back: $(e2e_window_names)"
e2e_until 5 eval '[ "$(e2e_owner "$OPEN")" = "$MAIN" ] && e2e_above "$OPEN" "$MAIN"' \
    || e2e_fail "Open Image shown again does not belong to the main window: $(xprop -id "$OPEN" WM_TRANSIENT_FOR)"
# Minimised as openbox does it, with the windows it belongs to (the program held still, as it
# brings a modal window back at once, and its owners with it).
kill -STOP "$CORV"
xdotool windowminimize "$MAIN"
e2e_until 5 eval 'minimised "$MAIN" && ! e2e_viewable "$OPEN"'
together=$?
kill -CONT "$CORV"
[ "$together" = 0 ] || e2e_fail "Open Image stayed on the screen when the main window was minimised"
e2e_until 10 eval '! minimised "$MAIN" && e2e_viewable "$MAIN" && e2e_viewable "$OPEN"' \
    || e2e_fail "Open Image and the main window did not come back ($(xprop -id "$MAIN" _NET_WM_STATE))"
# Cancel (Alt+C; pressed again when the key came before the window had the keyboard).
e2e_press "$OPEN" alt+c
e2e_until 5 e2e_gone 'Open Image' || e2e_press "$OPEN" alt+c
e2e_until 10 e2e_gone 'Open Image' || e2e_fail "Cancel did not close Open Image"
e2e_until 10 eval '! minimised "$MAIN" && e2e_viewable "$MAIN"' \
    || e2e_fail "the main window stayed minimised after Open Image closed ($(xprop -id "$MAIN" _NET_WM_STATE))"

# 6. Help left open in the main window; each dialog opened again and again.
e2e_press "$MAIN" F1
HELP=$(e2e_find_window '^Corvala Help$' 20) || e2e_fail "F1 opened no help: $(e2e_window_names)"
# opened <from> <key> <caption> <owner>: the key in the window opens the dialog centred over its
# owner; its id in DLG.
opened() {
    e2e_press "$1" "$2"
    DLG=$(e2e_find_window "^$(e2e_rx "$3")\$" 20) || e2e_fail "$2 opened no $3: $(e2e_window_names)"
    e2e_until 5 e2e_viewable "$DLG" && e2e_until 5 e2e_frame_centred "$DLG" "$4" \
        || e2e_fail "opening $round: $3's frame lies at $(e2e_frame "$DLG"), not centred over $(e2e_frame "$4")"
}
closed() {
    e2e_press "$1" Escape
    e2e_until 10 e2e_gone "$2" || e2e_fail "Esc did not close $2"
}
for round in $(seq 1 10); do
    opened "$MAIN" ctrl+n 'New Image' "$MAIN"
    NEW=$DLG
    opened "$NEW" alt+b 'Background Color' "$NEW"
    closed "$DLG" 'Background Color'
    closed "$NEW" 'New Image'
    opened "$MAIN" 5 'Resize Image' "$MAIN"
    closed "$DLG" 'Resize Image'
    opened "$MAIN" alt+Up 'Rotate Image' "$MAIN"
    closed "$DLG" 'Rotate Image'
done
e2e_viewable "$HELP" || e2e_fail "the help went"

# 7. The layer's probe: its progress window minimised while the probe is busy, as a copy is in
#    its last step, so that the window goes before the probe has read that the window manager
#    minimised it, and its owner with it.
PROBE=$(cd "$1/.." && pwd)/e2e-probes/minimise_probe
[ -x "$PROBE" ] || e2e_fail "no minimise probe at $PROBE"
"$PROBE" >"$E2E_DIR/probe.out" 2>&1 &
PIDS+=($!)
e2e_until 30 grep -q '^shown$' "$E2E_DIR/probe.out" || e2e_fail "the probe never showed: $(cat "$E2E_DIR/probe.out")"
PMAIN=$(e2e_find_window '^Minimise Probe$' 10) || e2e_fail "no probe window"
xdotool windowminimize "$(e2e_find_window '^Minimise Probe Progress$' 10)"
e2e_until 30 grep -q '^closed$' "$E2E_DIR/probe.out" || e2e_fail "the probe window was not minimised"
e2e_until 10 eval '! minimised "$PMAIN" && e2e_viewable "$PMAIN"' \
    || e2e_fail "the probe window stayed minimised after its progress window went ($(xprop -id "$PMAIN" _NET_WM_STATE))"

# 8. With "View images full screen" on, a click on a thumbnail opens the picture and its full
#    view, which belongs to the main window (the browser has gone): minimised with the main
#    window, both come back, and after Esc the main window is on the screen.
e2e_dialog "$MAIN" F12 'Preferences'
at=$($ATSPI where 'check box' 'View images full screen by default.' 10) || e2e_fail "no full-screen option in Preferences"
xdotool mousemove $at click 1
e2e_press "$DLG" Return
e2e_until 10 e2e_gone 'Preferences' || e2e_fail "Preferences did not close"
e2e_dialog "$MAIN" ctrl+b 'Thumbnail Browser - [Select Folder to Browse]'
e2e_press "$DLG" Return
THUMBS=$(e2e_find_window '^Corvala - \[Thumbnail Browser\]$' 30) || e2e_fail "no thumbnail browser: $(e2e_window_names)"
e2e_until 20 eval "$ATSPI texts | grep -q 'Showing Images'" || e2e_fail "the browser shows no thumbnails"
# The first thumbnail (120, 120 twips into its frame at 82, 62 pixels).
xdotool mousemove --window "$THUMBS" $((120 / 15 + 82 + 20)) $((120 / 15 + 62 + 20)) click 1
VIEW=$(e2e_find_window '^Corvala Full Screen View$' 30) || e2e_fail "a click on a thumbnail opened no full view: $(e2e_window_names)"
e2e_until 5 test "$(e2e_owner "$VIEW")" = "$MAIN" \
    || e2e_fail "the full view does not belong to the main window: $(xprop -id "$VIEW" WM_TRANSIENT_FOR)"
kill -STOP "$CORV"
xdotool windowminimize "$MAIN"
e2e_until 5 minimised "$MAIN"
kill -CONT "$CORV"
e2e_until 10 e2e_viewable "$VIEW" || e2e_fail "the full view did not come back"
e2e_press "$VIEW" Escape
e2e_until 10 e2e_gone 'Corvala Full Screen View' || e2e_fail "Esc did not close the full view"
e2e_until 10 eval '! minimised "$MAIN" && e2e_viewable "$MAIN"' \
    || e2e_fail "the main window stayed minimised after the full view closed ($(xprop -id "$MAIN" _NET_WM_STATE))"

# 9. The first thumbnail's file no longer a picture when it is clicked: the failure box belongs
#    to the main window; the main window minimised as openbox does it (the program held still)
#    takes the box along, and after OK the main window is on the screen.
e2e_dialog "$MAIN" ctrl+b 'Thumbnail Browser - [Select Folder to Browse]'
e2e_press "$DLG" Return
THUMBS=$(e2e_find_window '^Corvala - \[Thumbnail Browser\]$' 30) || e2e_fail "no thumbnail browser: $(e2e_window_names)"
e2e_until 20 eval "$ATSPI texts | grep -q 'Showing Images'" || e2e_fail "the browser shows no thumbnails"
echo 'no longer a picture' >"$C/Many/m01.bmp"
xdotool mousemove --window "$THUMBS" $((120 / 15 + 82 + 20)) $((120 / 15 + 62 + 20)) click 1
$ATSPI wait 'Unable to open the selected image file.' >/dev/null || e2e_fail "no failure box: $(e2e_window_names)"
BOX=$(e2e_find_window '^Corvala$' 10) || e2e_fail "the failure box is not on the screen: $(e2e_window_names)"
e2e_until 5 test "$(e2e_owner "$BOX")" = "$MAIN" \
    || e2e_fail "the failure box does not belong to the main window: $(xprop -id "$BOX" WM_TRANSIENT_FOR)"
kill -STOP "$CORV"
xdotool windowminimize "$MAIN"
e2e_until 5 minimised "$MAIN"
kill -CONT "$CORV"
$ATSPI box 'Unable to open the selected image file.' OK >/dev/null || e2e_fail "the failure box did not answer"
e2e_until 10 eval '! minimised "$MAIN" && e2e_viewable "$MAIN"' \
    || e2e_fail "the main window stayed minimised after the failure box ($(xprop -id "$MAIN" _NET_WM_STATE))"
e2e_until 10 e2e_gone 'Corvala - [Thumbnail Browser]' || e2e_fail "the browser stayed open"

# 10.
e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not take the keyboard back"
xdotool key ctrl+F4
ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "Ctrl+F4 opened no editor: $(e2e_window_names)"
LOAD=$(e2e_find_window '^Load - Corvala Slide Show  \(\.cvq\)$' 20) || e2e_fail "Ctrl+F4 opened no load dialog: $(e2e_window_names)"
e2e_until 5 test "$(e2e_owner "$LOAD")" = "$ED" \
    || e2e_fail "the load dialog does not belong to the editor: $(xprop -id "$LOAD" WM_TRANSIENT_FOR)"
e2e_wait_active "$LOAD" 10 || e2e_fail "the load dialog did not take the keyboard"
xdotool key alt+r
RECENT=$(e2e_find_window '^Load Slide Show - \[Recent Files\]$' 20) || e2e_fail "Recent did not open: $(e2e_window_names)"
e2e_until 5 test "$(e2e_owner "$RECENT")" = "$ED" \
    || e2e_fail "Recent does not belong to the editor: $(xprop -id "$RECENT" WM_TRANSIENT_FOR)"
echo "PASS"
