#!/usr/bin/env bash
# New Image 300 x 200 and then Rotate Image at 30 degrees, both dialogs filled in and
# confirmed through the accessibility bus; the temporary picture has the new size, then the
# turned picture's canvas, in the colour chosen for both.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
PY=/usr/bin/python3
if ! command -v dbus-run-session >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
    ! "$PY" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: the accessibility bus (at-spi2-core, python3-pyatspi) is not installed"
    exit 0
fi
e2e_window_manager

e2e_quiet_user
printf '[Tessaly]\r\nStartupDialog=0\r\nAutosizeWindow=False\r\nBackColorR=0\r\nBackColorG=200\r\nBackColorB=0\r\n' \
    >"$PROG_DIR/corvala.ini"
mkdir -p "$E2E_DIR/drive_c/Pics"
convert -size 40x30 xc:'#ff0000' "BMP3:$E2E_DIR/drive_c/Pics/start.bmp" || e2e_fail "could not make the picture"

INNER=$E2E_DIR/inner.sh
cat >"$INNER" <<INNEREOF
#!/usr/bin/env bash
set -uo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=\$!
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
"$CORVMAIN" "$E2E_DIR/drive_c/Pics/start.bmp" >"$E2E_DIR/corvmain.out" 2>&1 &
pid=\$!
status=0
fail() { echo "FAIL: \$*"; status=1; }
find_win() {
    for i in \$(seq 1 300); do
        id=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -n1)
        [ -n "\$id" ] && { echo "\$id"; return 0; }
        sleep 0.1
    done
    return 1
}
run() {
    main=\$(find_win '^Corvala - \\[') || { fail "no main window: \$(cat "$E2E_DIR/corvmain.out")"; return; }
    xdotool windowfocus --sync "\$main" 2>/dev/null; sleep 0.3
    xdotool key ctrl+n
    "$PY" "$(cd "$(dirname "$0")" && pwd)/editing_a11y.py" "\$pid" newimage 300 200 || { fail "New Image"; return; }
    find_win 'Untitled\\.BMP\\]\$' >/dev/null || { fail "no new picture"; return; }
    sleep 0.5
    cp "$E2E_DIR/drive_c/WINDOWS/TEMP/Untitled.BMP" "$E2E_DIR/new.bmp"
    xdotool windowfocus --sync "\$main" 2>/dev/null; sleep 0.3
    xdotool key alt+Up
    "$PY" "$(cd "$(dirname "$0")" && pwd)/editing_a11y.py" "\$pid" rotate 30 ccw || { fail "Rotate Image"; return; }
    sleep 1
}
run
kill \$pid 2>/dev/null
kill \$bus 2>/dev/null
exit \$status
INNEREOF
chmod +x "$INNER"
dbus-run-session -- "$INNER" || e2e_fail "through the accessibility bus"

[ "$(identify -format '%wx%h' "$E2E_DIR/new.bmp")" = "300x200" ] || e2e_fail "new picture $(identify -format '%wx%h' "$E2E_DIR/new.bmp")"
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n1 | grep -oE '#[0-9A-F]{6}'; }
[ "$(pixel "$E2E_DIR/new.bmp" 150 100)" = "#00C800" ] || e2e_fail "new picture not in the chosen colour"
TURNED=$E2E_DIR/drive_c/WINDOWS/TEMP/Untitled.BMP
# 300 cos 30 + 200 sin 30 + 2 by 200 cos 30 + 300 sin 30 + 2 pixels.
[ "$(identify -format '%wx%h' "$TURNED")" = "362x325" ] || e2e_fail "turned canvas $(identify -format '%wx%h' "$TURNED")"
[ "$(pixel "$TURNED" 0 0)" = "#00C800" ] || e2e_fail "canvas corner not filled"
echo "PASS"
