#!/usr/bin/env bash
# Under openbox with a 40-pixel panel along the top of the screen (a dock window that reserves
# its height), the main window's frame lies inside the work area, its title and menu bars below
# the panel:
#   - the default place, 0, 0 at 9510 x 7110 twips: at the work area's corner;
#   - a stored place at the top of the screen: moved down to the panel's edge;
#   - a picture opened with AutosizeWindow on: a large one fills the work area, not the screen;
#     made smaller with the 3 key, the window shrinks and stays below the panel; a small one
#     starts at the work area's corner.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
PROBE=$(cd "$1/.." && pwd)/e2e-probes/dock_probe
e2e_setup "$1"
e2e_need_imagemagick
[ -x "$PROBE" ] || e2e_fail "no dock probe at $PROBE"
e2e_start_wm

"$PROBE" 40 >"$E2E_DIR/dock.out" 2>&1 &
E2E_PIDS+=($!)
AREA='0, 40, 1024, 728'
# A loaded machine can take a while to start the panel and let the window manager see it.
for i in $(seq 1 600); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -qF "= $AREA" && break
    sleep 0.1
done
xprop -root _NET_WORKAREA | grep -qF "= $AREA" || e2e_fail "the panel took no room: $(xprop -root _NET_WORKAREA)"

e2e_quiet_user
P=$E2E_DIR/drive_c/Pics
mkdir -p "$P"
convert -size 1200x900 xc:'#0000ff' "BMP3:$P/big.bmp" || e2e_fail "could not make a picture"
convert -size 100x80 xc:'#00ff00' "BMP3:$P/small.bmp" || e2e_fail "could not make a picture"

# frame <window id>: "left top right bottom" of the window with the window manager's frame.
frame() {
    local info x y w h l r t b
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' | sed 's/.*= //; s/,//g')
    [ -n "$b" ] || return 1
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# expect_frame <window id> <pattern> <what>: waits until the frame matches the pattern (an
# extended regular expression over "left top right bottom").
expect_frame() {
    local i f=
    for i in $(seq 1 300); do
        f=$(frame "$1") && grep -Eqx "$2" <<<"$f" && return 0
        sleep 0.1
    done
    e2e_fail "$3: frame at ${f:-nothing}, not $2 (the work area is $AREA)"
}

# run <settings lines> <picture or nothing>: CorvMain started; its main window's id in MAIN.
run() {
    printf "[Tessaly]\r\nStartupDialog=0\r\n$1" >"$PROG_DIR/corvala.ini"
    if [ -n "$2" ]; then
        e2e_start "$P/$2"
        MAIN=$(e2e_find_window "^Corvala - \\[C:\\\\Pics\\\\$2\\]\$" 30)
    else
        e2e_start
        MAIN=$(e2e_find_window '^Corvala$' 30)
    fi
    [ -n "$MAIN" ] || e2e_fail "no main window ($2): $(e2e_window_names)"
}
stop() {
    kill "$CORV_PID" 2>/dev/null
    wait "$CORV_PID" 2>/dev/null
}

# 1. The default place: 634 x 474 pixels at the work area's corner.
run '' ''
expect_frame "$MAIN" '0 40 634 514' "default place"
stop

# 2. A place stored at the top of the screen (100, 0, 500 x 400 pixels).
run 'SaveWindowSize=True\r\nMainPosX=1500\r\nMainPosY=0\r\nMainSizeX=7500\r\nMainSizeY=6000\r\n' ''
expect_frame "$MAIN" '100 40 600 440' "stored place at the top"
stop

# 3. A picture larger than the screen: the window fills the work area; at half its size the
#    window fits it, its corner still at the work area's.
run 'AutosizeWindow=True\r\n' big.bmp
expect_frame "$MAIN" '0 40 1024 768' "autosized to a large picture"
e2e_press "$MAIN" 3
expect_frame "$MAIN" '0 40 [0-9]+ [0-9]+' "autosized to the picture made smaller"
f=$(frame "$MAIN")
read -r _ _ right bottom <<<"$f"
[ "$right" -lt 1024 ] && [ "$bottom" -lt 768 ] || e2e_fail "the window did not shrink to the smaller picture: $f"
stop

# 4. A small picture: the smallest window, at the work area's corner.
run 'AutosizeWindow=True\r\n' small.bmp
expect_frame "$MAIN" '0 40 [0-9]+ [0-9]+' "autosized to a small picture"
echo "PASS"
