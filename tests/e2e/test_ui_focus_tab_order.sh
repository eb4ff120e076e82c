#!/usr/bin/env bash
# Under openbox, with real Tab keys: each window that has a tab order of its own opens with the
# focus on the first control of that order that can take it (or where the window puts it) and
# Tab walks the order round to the start. Then the user of Background Color who sets Red with
# the mouse and the arrows and presses Enter has confirmed the colour, and so has the one who
# turns the wheel over Green (Cancel, focused at the opening, is drawn as the default button
# until then). In Set Desktop Wallpaper, Alt+E, Esc and Enter typed at once apply nothing, and
# Alt+E and Enter typed at once store Center. In Rename Image(s), Alt+R and the new name typed at
# once rename the file once.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\nBackColorR=0\r\nBackColorG=0\r\nBackColorB=0\r\n' \
        >"$PROG_DIR/corvala.ini"
    mkdir -p "$E2E_DIR/drive_c/Pics"
    # Larger than the screen: both scroll bars and the corner button show.
    convert -size 1600x1200 xc:'#ff0000' "BMP3:$E2E_DIR/drive_c/Pics/big.bmp" || e2e_fail "could not make the picture"
    convert -size 8x8 xc:'#00ff00' "BMP3:$E2E_DIR/drive_c/Pics/a.bmp"
}
e2e_a11y_session "$1" setup

# What the accessibility bus shows of each control: its role and caption, its tooltip where it
# has no caption, else its place among the window's controls of that role from the top left (in
# the main window the client area itself is the second such place, between PictureTemp and picFrame).
declare -A BUS=(
    [PictureTemp]='filler#1' [picFrame]='filler#3' [MainImage]='filler#4'
    [CmdFullScreen]='push button:F'
    [NewImageFrm.txtWidth]='text:Enter width in pixels.' [NewImageFrm.txtHeight]='text:Enter height in pixels.'
    [NewImageFrm.CmdBackground]='push button:Background' [CheckPaste]='check box:Get image from clipboard.'
    [CmdCancel]='push button:Cancel' [CmdOK]='push button:OK'
    [CmdBlack]='push button:Black' [CmdWhite]='push button:White' [CmdSystem]='push button:System'
    [HScrollR]='scroll bar#1' [HScrollG]='scroll bar#2' [HScrollB]='scroll bar#3'
    [frmImageSize.txtWidth]='text:Enter width in pixels.' [frmImageSize.txtHeight]='text:Enter height in pixels.'
    [CheckAspect]='check box:Preserve aspect ratio.' [CmdHelp]='push button:Help' [CmdSize]='push button:Resize'
    [txtAngle]='text:Enter a number between 1 and 180.'
    [Cmd45]='push button:45' [Cmd90]='push button:90' [Cmd135]='push button:135' [Cmd180]='push button:180'
    [OptionCW]='radio button:Clockwise' [frmRotateImg.CmdBackground]='push button:Background'
    [CheckPreserveSize]='check box:Preserve original image size.' [CmdRotate]='push button:Rotate'
)

# The table, from the windows' own descriptions: the focus at opening, then the focus after
# each Tab. The main window's vertical bar hands the focus on to PictureTemp at once, and the
# horizontal bar after it is never reached; of the direction options only the selected one is
# a stop. The clipboard holds no picture, so New Image's clipboard box is disabled and passed.
# In Resize Image the release of the Tab that reaches the aspect box runs its key-up handler,
# which gives the focus to the width box again.
MAIN_TABLE='PictureTemp | picFrame MainImage CmdFullScreen PictureTemp'
NEW_TABLE='NewImageFrm.txtWidth | NewImageFrm.txtHeight NewImageFrm.CmdBackground CmdCancel CmdOK NewImageFrm.txtWidth'
BACK_TABLE='CmdCancel | CmdOK CmdBlack CmdWhite CmdSystem HScrollR HScrollG HScrollB CmdCancel'
SIZE_TABLE='frmImageSize.txtWidth | frmImageSize.txtHeight frmImageSize.txtWidth'
ROTATE_TABLE='txtAngle | Cmd45 Cmd90 Cmd135 Cmd180 OptionCW frmRotateImg.CmdBackground CheckPreserveSize CmdHelp CmdCancel CmdRotate txtAngle'

focus_in() { $ATSPI focused "$1" 5; }

# walk <caption> <table>: checks the opening focus and the Tab sequence; prints the walk.
walk() {
    local caption=$1 open=${2%% | *} steps=${2#* | } got want name seen
    got=$(focus_in "$caption") || e2e_fail "$caption: $got"
    want=${BUS[$open]}
    [ "$got" = "$want" ] || e2e_fail "$caption opens with the focus on $got, not $open ($want)"
    seen=$open
    for name in $steps; do
        xdotool key Tab
        sleep 0.3
        got=$(focus_in "$caption") || e2e_fail "$caption: $got"
        want=${BUS[$name]}
        [ "$got" = "$want" ] || e2e_fail "$caption: after $seen, Tab gave $got, not $name ($want)"
        seen="$seen, $name"
    done
    echo "$caption: $seen"
}

"$CORVMAIN" "$E2E_DIR/drive_c/Pics/big.bmp" >"$E2E_DIR/corvmain.out" 2>&1 &
PIDS+=($!)
MAIN=$(e2e_find_window '^Corvala - \[C:\\Pics\\big\.bmp\]$' 30) || e2e_fail "no main window: $(e2e_window_names)"
MAIN_CAPTION=$(xdotool getwindowname "$MAIN")
sleep 1
xdotool windowfocus --sync "$MAIN" 2>/dev/null
sleep 0.5
walk "$MAIN_CAPTION" "$MAIN_TABLE"

# New Image, and Background Color from it.
e2e_dialog "$MAIN" ctrl+n "New Image"
walk "New Image" "$NEW_TABLE"
xdotool key alt+b
e2e_caption "Background Color"
sleep 0.5
walk "Background Color" "$BACK_TABLE"

# Red set with the mouse: a click in the track right of the thumb takes the focus and steps 5,
# Right steps 1, Enter confirms and the dialog closes.
read -r bx by bw bh <<<"$($ATSPI place "Background Color" "scroll bar" 1)"
[ -n "${bh:-}" ] || e2e_fail "no Red bar of Background Color on the bus"
xdotool mousemove --sync $((bx + bw * 3 / 4)) $((by + bh / 2)) click 1
sleep 0.4
[ "$(focus_in "Background Color")" = "${BUS[HScrollR]}" ] || e2e_fail "a click on Red left the focus on $(focus_in "Background Color")"
xdotool key Right
sleep 0.3
$ATSPI texts | grep -qx 6 || e2e_fail "Red is not 6 after a click and Right: $($ATSPI texts | tr '\n' ' ')"
xdotool key Return
for i in $(seq 1 30); do e2e_gone "Background Color" && break; sleep 0.2; done
e2e_gone "Background Color" || e2e_fail "Enter on the Red bar did not confirm the colour"
# The caller takes the focus back into its width box.
[ "$(focus_in "New Image")" = "${BUS[NewImageFrm.txtWidth]}" ] || e2e_fail "New Image focus after Background Color: $(focus_in "New Image")"

# Again: Cancel has the focus and looks the default. The wheel over Green gives that bar the
# focus, OK looks the default again, and Enter confirms the colour the wheel set.
xdotool key alt+b
e2e_caption "Background Color"
sleep 0.5
[ "$(focus_in "Background Color")" = "${BUS[CmdCancel]}" ] || e2e_fail "Background Color opens with the focus on $(focus_in "Background Color")"
[ "$($ATSPI default "Background Color")" = Cancel ] || e2e_fail "Background Color opens with $($ATSPI default "Background Color") drawn as default, not the focused Cancel"
colours=$($ATSPI texts | sort)
read -r gx gy gw gh <<<"$($ATSPI place "Background Color" "scroll bar" 2)"
[ -n "${gh:-}" ] || e2e_fail "no Green bar of Background Color on the bus"
xdotool mousemove --sync $((gx + gw / 2)) $((gy + gh / 2)) click 5
green_focused() { [ "$(focus_in "Background Color")" = "${BUS[HScrollG]}" ]; }
e2e_until 5 green_focused || e2e_fail "the wheel over Green left the focus on $(focus_in "Background Color")"
wheeled=$($ATSPI texts | sort)
[ "$wheeled" != "$colours" ] || e2e_fail "the wheel over Green changed no value"
[ "$($ATSPI default "Background Color")" = OK ] || e2e_fail "with the focus on Green, $($ATSPI default "Background Color") is drawn as default"
xdotool key Return
for i in $(seq 1 30); do e2e_gone "Background Color" && break; sleep 0.2; done
e2e_gone "Background Color" || e2e_fail "Enter after the wheel did not close Background Color"
xdotool key alt+b
e2e_caption "Background Color"
sleep 0.5
[ "$($ATSPI texts | sort)" = "$wheeled" ] || e2e_fail "Enter after the wheel did not keep the colour"
xdotool key Escape
for i in $(seq 1 30); do e2e_gone "Background Color" && break; sleep 0.2; done
xdotool key Escape
for i in $(seq 1 30); do e2e_gone "New Image" && break; sleep 0.2; done
e2e_gone "New Image" || e2e_fail "Esc did not close New Image"

e2e_dialog "$MAIN" 5 "Resize Image"
walk "Resize Image" "$SIZE_TABLE"
xdotool key Escape
for i in $(seq 1 30); do e2e_gone "Resize Image" && break; sleep 0.2; done

e2e_dialog "$MAIN" alt+Up "Rotate Image"
walk "Rotate Image" "$ROTATE_TABLE"
xdotool key alt+b
e2e_caption "Background Color"
sleep 0.5
[ "$(focus_in "Background Color")" = "${BUS[CmdCancel]}" ] || e2e_fail "Background Color from Rotate Image opens with the focus on $(focus_in "Background Color")"
xdotool key Escape
for i in $(seq 1 30); do e2e_gone "Background Color" && break; sleep 0.2; done
[ "$(focus_in "Rotate Image")" = "${BUS[txtAngle]}" ] || e2e_fail "Rotate Image focus after Background Color: $(focus_in "Rotate Image")"
xdotool key Escape
for i in $(seq 1 30); do e2e_gone "Rotate Image" && break; sleep 0.2; done

tiled_off() { grep -q '^TileWallpaper=0' "$XDG_CONFIG_HOME/corvala/registry.ini"; }
# Tile is on. Center's access key, Esc and Enter at once: the dialog closes on Esc and the
# Enter behind it applies nothing. A second round through the dialog comes after every key.
e2e_dialog "$MAIN" ctrl+F3 "Set Desktop Wallpaper"
xdotool key --delay 0 alt+e Escape Return
e2e_until 10 e2e_gone "Set Desktop Wallpaper" || e2e_fail "Esc left Set Desktop Wallpaper open"
e2e_dialog "$MAIN" ctrl+F3 "Set Desktop Wallpaper"
xdotool key Escape
e2e_until 10 e2e_gone "Set Desktop Wallpaper" || e2e_fail "Esc left Set Desktop Wallpaper open"
tiled_off && e2e_fail "the Enter after Esc applied the closing dialog"

# Center's access key and Enter at once, as a quick typist sends them.
e2e_dialog "$MAIN" ctrl+F3 "Set Desktop Wallpaper"
xdotool key --delay 0 alt+e Return
e2e_until 10 tiled_off || e2e_fail "Alt+E then Enter stored: $(grep TileWallpaper "$XDG_CONFIG_HOME/corvala/registry.ini")"
e2e_until 10 e2e_gone "Set Desktop Wallpaper" || e2e_fail "Enter left Set Desktop Wallpaper open"

# Rename Image(s): Rename's access key and the new name typed at once, while the command still
# lets events run. The name goes to the box the command opens: one rename, one question after it.
e2e_dialog "$MAIN" ctrl+m "Rename Image(s)"
at=$($ATSPI where "list item" a.bmp 10) || e2e_fail "Rename Image(s) lists no a.bmp"
xdotool mousemove $at click 1
xdotool key --delay 0 alt+r n e w Return
$ATSPI box "Would you like to rename another file?" No >/dev/null || e2e_fail "no question after the rename"
e2e_until 10 e2e_gone "Rename Image(s)" || e2e_fail "No left Rename Image(s) open"
$ATSPI nobox 2 || e2e_fail "a box after Rename Image(s) closed"
[ -f "$E2E_DIR/drive_c/Pics/new.bmp" ] && [ ! -e "$E2E_DIR/drive_c/Pics/a.bmp" ] \
    || e2e_fail "a.bmp was not renamed to new.bmp: $(ls "$E2E_DIR/drive_c/Pics")"
echo "PASS"
