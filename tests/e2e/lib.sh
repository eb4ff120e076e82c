# Shared set-up of the end-to-end tests: a private X server, a fresh HOME and XDG folders,
# a drive table and a writable copy of the program folder. Sourced by the test_*.sh scripts,
# which get the built program folder as $1.

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

# e2e_setup <program folder>
e2e_setup() {
    local src=$1
    [ -x "$src/CorvMain" ] || e2e_fail "no CorvMain in $src"
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        echo "SKIP: Xvfb or xdotool is not installed"
        exit 0
    fi

    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/corvala-e2e.XXXXXX")
    E2E_PIDS=()
    trap e2e_cleanup EXIT

    mkdir -p "$E2E_DIR"/{home/Documents,config/corvala,data,cache,runtime,drive_c/WINDOWS/SYSTEM,drive_c/WINDOWS/TEMP,drive_a}
    chmod 700 "$E2E_DIR/runtime"
    export HOME=$E2E_DIR/home
    export XDG_CONFIG_HOME=$E2E_DIR/config
    export XDG_DATA_HOME=$E2E_DIR/data
    export XDG_CACHE_HOME=$E2E_DIR/cache
    export XDG_RUNTIME_DIR=$E2E_DIR/runtime
    export SDL_AUDIODRIVER=dummy
    export QT_QPA_PLATFORM=xcb
    unset SESSION_MANAGER
    cat >"$XDG_CONFIG_HOME/corvala/platform.conf" <<EOF
[A:]
root=$E2E_DIR/drive_a
type=removable
capacity=1457664

[C:]
root=$E2E_DIR/drive_c
type=fixed
label=E2E

[Z:]
root=/
type=fixed
EOF

    # The program writes its settings file into its own folder: run a private copy.
    PROG_DIR=$E2E_DIR/Corvala
    mkdir -p "$PROG_DIR/SLIDES"
    cp -l "$src/CorvMain" "$PROG_DIR/" 2>/dev/null || cp "$src/CorvMain" "$PROG_DIR/"
    find "$src" -maxdepth 1 -type f ! -name CorvMain ! -name CorvSCR ! -name corvala.ini \
        -exec cp {} "$PROG_DIR/" \;
    CORVMAIN=$PROG_DIR/CorvMain

    # A free display: the server picks the number and writes it to fd 3. No reset when the
    # last client leaves: a client connecting during the reset is refused (openbox, at times).
    local fifo=$E2E_DIR/displayfd
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>"$E2E_DIR/xvfb.log" &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 1 100); do
        [ -s "$fifo" ] && break
        sleep 0.1
    done
    [ -s "$fifo" ] || e2e_fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
    export DISPLAY=:$(head -n1 "$fifo")
}

e2e_cleanup() {
    local p
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        p=${E2E_PIDS[$i]}
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
    done
    [ -n "${E2E_DIR:-}" ] && rm -rf "$E2E_DIR"
}

# e2e_start <args...>: starts CorvMain in the background; its pid in CORV_PID.
e2e_start() {
    "$CORVMAIN" "$@" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV_PID=$!
    E2E_PIDS+=($CORV_PID)
}

# e2e_wait_exit <pid> <seconds>: 0 when the process ended in time; its status in EXIT_STATUS.
e2e_wait_exit() {
    local pid=$1 limit=$(( $2 * 10 )) i
    for ((i = 0; i < limit; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            EXIT_STATUS=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# e2e_find_window <caption regex> <seconds>: prints the first matching window id.
e2e_find_window() {
    local name=$1 limit=$(( $2 * 10 )) i ids
    for ((i = 0; i < limit; i++)); do
        ids=$(xdotool search --onlyvisible --name "$name" 2>/dev/null)
        if [ -n "$ids" ]; then
            echo "$ids" | head -n1
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Visible window captions of the display, one a line.
e2e_window_names() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$id" 2>/dev/null
    done
}

# A returning user: the program settings key names this program folder and the first run
# is over, so start-up asks nothing about it.
e2e_known_user() {
    local win
    win="Z:$(printf '%s' "$PROG_DIR" | tr '/' '\\')\\"
    printf '[Software\\Corvala Program Settings\\CorvMain\\Settings]\r\nEXEPath=%s\r\nProgramRun=1\r\n' "$win" \
        >"$XDG_CONFIG_HOME/corvala/registry.ini"
}

# A known user who has turned off the tips at startup: start-up opens no window of its own.
e2e_quiet_user() {
    e2e_known_user
    printf 'Show Tips at Startup=0\r\n' >>"$XDG_CONFIG_HOME/corvala/registry.ini"
}

# Starts openbox on the test's display (geometry and focus as a user has them); false when
# it is not installed.
e2e_window_manager() {
    command -v openbox >/dev/null || return 1
    e2e_openbox
    E2E_PIDS+=($WM_PID)
}

# Skips the test where ImageMagick is missing.
e2e_need_imagemagick() {
    command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 0; }
}

# e2e_show_pictures <WxH> <file=colour>...: makes the folder C:\Shows (its host path in SHOWS)
# holding one-colour BMP pictures.
e2e_show_pictures() {
    local size=$1 p
    shift
    SHOWS=$E2E_DIR/drive_c/Shows
    mkdir -p "$SHOWS"
    for p in "$@"; do
        convert -size "$size" xc:"${p#*=}" "BMP3:$SHOWS/${p%%=*}" || e2e_fail "cannot make a picture"
    done
}

# e2e_clipboard_picture <probe> <width> <height>: another program owns the clipboard with a
# picture of that size (see probe/clipboard_probe.cpp) until the test ends.
e2e_clipboard_picture() {
    "$1" "$2" "$3" >"$E2E_DIR/probe.out" 2>&1 &
    E2E_PIDS+=($!)
    local i
    for i in $(seq 1 300); do
        grep -q '^owning$' "$E2E_DIR/probe.out" && return 0
        sleep 0.1
    done
    e2e_fail "the probe never owned the clipboard: $(cat "$E2E_DIR/probe.out")"
}

# e2e_press <window id> <key>: gives the window the keyboard focus and presses a key.
e2e_press() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
    sleep 0.2
    xdotool key "$2"
}

# Starts openbox on the test's display and waits until it manages windows; skips the test
# where openbox is missing.
e2e_start_wm() {
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 0; }
    mkdir -p "$XDG_CONFIG_HOME/openbox"
    e2e_openbox --sm-disable
    E2E_PIDS+=($WM_PID)
}

# e2e_openbox <options...>: starts openbox on the test's display, its pid in WM_PID, and
# returns once it manages windows. Openbox claims the screen before it has taken stock of the
# windows already there; a window mapped in between is never managed and stays unmapped, so
# wait for the command it runs once it is up, not for its claim.
e2e_openbox() {
    local ready=$E2E_DIR/openbox.ready
    rm -f "$ready"
    openbox "$@" --startup "touch $ready" >"$E2E_DIR/openbox.log" 2>&1 &
    WM_PID=$!
    local limit=$((SECONDS + 120))
    while [ ! -e "$ready" ] && [ "$SECONDS" -lt "$limit" ]; do
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$ready" ] || e2e_fail "openbox did not start: $(cat "$E2E_DIR/openbox.log" 2>/dev/null)"
}

# The number of popup menus of CorvMain on the screen now: its mapped windows that the
# window manager does not frame (override-redirect).
e2e_count_popups() {
    local n=0 id info
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ && /"CorvMain"\)/ {print $1}'); do
        info=$(xwininfo -id "$id" 2>/dev/null)
        echo "$info" | grep -q 'Map State: IsViewable' || continue
        echo "$info" | grep -q 'Override Redirect State: yes' && n=$((n + 1))
    done
    echo "$n"
}

# Installs the screen saver handler into C:\WINDOWS\SYSTEM\ of the test's drive table, as
# setup does; its host path in SAVER.
e2e_install_saver() {
    local src=$1
    SAVER=$("$(dirname "${BASH_SOURCE[0]}")/../../scripts/install-saver" "$src") || e2e_fail "install-saver failed"
}

# e2e_saver_settings <EXEPath> <CurrentSaver>: the program settings key as the handler reads it.
e2e_saver_settings() {
    printf '[Software\\Corvala Program Settings\\CorvMain\\Settings]\r\nEXEPath=%s\r\nProgramRun=1\r\nCurrentSaver=%s\r\n' \
        "$1" "$2" >"$XDG_CONFIG_HOME/corvala/registry.ini"
}

# Drive path of a host path on C: (the test's drive_c folder).
e2e_cpath() {
    local rel=${1#"$E2E_DIR/drive_c"}
    printf 'C:%s' "$(printf '%s' "$rel" | tr '/' '\\')"
}

# A caption as a pattern of its own characters.
e2e_rx() { printf '%s' "$1" | sed 's/[][().*^$\\]/\\&/g'; }

# e2e_dialog <main window id> <shortcut> <caption>: opens a dialog from the main window by its
# shortcut; the dialog's id in DLG.
e2e_dialog() {
    # On a busy machine a key sent as the window takes the focus can be lost: press once more.
    e2e_press "$1" "$2"
    DLG=$(e2e_find_window "^$(e2e_rx "$3")\$" 10) || {
        e2e_press "$1" "$2"
        DLG=$(e2e_find_window "^$(e2e_rx "$3")\$" 20)
    } || e2e_fail "no $3 dialog: $(e2e_window_names)"
    sleep 0.5
}

# e2e_gone <caption>: true when no window of that caption shows.
e2e_gone() { ! xdotool search --onlyvisible --name "^$(e2e_rx "$1")\$" >/dev/null 2>&1; }

# e2e_a11y_session <program folder> [set-up command...]: the prelude of the tests that read and
# answer message boxes through the accessibility bus. Called first, it sets up, skips where the
# bus or ImageMagick is missing, runs the set-up command given, then runs the calling script again
# inside a session bus of its own and ends with its status. Inside that bus it starts the
# accessibility bus and openbox (their pids in PIDS, ended on exit) and sets ATSPI, a known user
# and no tips at startup.
e2e_a11y_session() {
    if [ -z "${E2E_IN_BUS:-}" ]; then
        e2e_setup "$1"
        command -v dbus-run-session >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] \
            && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
            || { echo "SKIP: the accessibility bus is not installed"; exit 0; }
        e2e_need_imagemagick
        "${@:2}"
        export E2E_IN_BUS=1 E2E_DIR PROG_DIR CORVMAIN DISPLAY
        # The session bus and the accessibility bus live only for this run.
        dbus-run-session -- bash "$0" "$1"
        exit $?
    fi
    trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done' EXIT
    PIDS=()
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    PIDS+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=0
    e2e_openbox
    PIDS+=($WM_PID)
    ATSPI="/usr/bin/python3 $(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi.py"
    e2e_quiet_user
}

# e2e_caption <caption>: waits until a window shows exactly that caption.
e2e_caption() {
    e2e_find_window "^$(e2e_rx "$1")\$" 20 >/dev/null || e2e_fail "caption is not $1: $(e2e_window_names)"
}

# e2e_menu_items <menu> <item of it> <pattern>: opens a menu of the menu bar with the mouse,
# waits until the item shows and prints the showing menu items that match the pattern, one a
# line; the menu is closed again (needs e2e_a11y_session).
e2e_menu_items() {
    $ATSPI menu "$1" --wait 20 || e2e_fail "the $1 menu did not open"
    local i
    for i in $(seq 1 25); do
        $ATSPI items | grep -qF "$2" && break
        sleep 0.2
    done
    $ATSPI items | grep -- "$3"
    xdotool key Escape
    sleep 0.3
}

# The colour of the screen's centre as "r,g,b".
e2e_centre() {
    import -silent -window root "$E2E_DIR/shot.png" 2>/dev/null || return 1
    convert "$E2E_DIR/shot.png" -format '%[fx:int(255*p{512,384}.r)],%[fx:int(255*p{512,384}.g)],%[fx:int(255*p{512,384}.b)]' info:
}

# e2e_wait_colour <r,g,b> <seconds>: true once the screen's centre shows that colour.
e2e_wait_colour() {
    local want=$1 limit=$(($2 * 4)) i got
    for ((i = 0; i < limit; i++)); do
        got=$(e2e_centre)
        [ "$got" = "$want" ] && return 0
        sleep 0.25
    done
    echo "centre is $got, not $want" >&2
    return 1
}

# e2e_a11y_main [caption regex] [args...]: starts CorvMain with the args inside the accessibility
# session (its pid in CORV, ended on exit) and waits for its main window, captioned "Corvala"
# unless told (its id in MAIN, as shown once the start has settled: the topmost setting gives
# it a new window).
e2e_a11y_main() {
    local caption=${1:-'^Corvala$'}
    "$CORVMAIN" "${@:2}" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV=$!
    PIDS+=($CORV)
    e2e_find_window "$caption" 30 >/dev/null || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
    MAIN=$(e2e_find_window "$caption" 10) || e2e_fail "the main window went: $(e2e_window_names)"
}

# e2e_editor_play_all <editor window>: in the slide show editor, every picture of the source
# list into the show (=), then the show played (Enter on it).
e2e_editor_play_all() {
    xdotool mousemove --window "$1" 100 260 click 1
    sleep 0.3
    xdotool key equal
    sleep 0.5
    xdotool mousemove --window "$1" 100 260 click 1
    sleep 0.3
    xdotool key Return
}

# e2e_many_pictures <folder> <count>: that many copies of one 1200x900 picture in the folder,
# m1.bmp on (numbered to the same width: m001.bmp for 100 or more).
e2e_many_pictures() {
    mkdir -p "$1"
    convert -size 1200x900 gradient:red-blue "BMP3:$1/base.bmp" || e2e_fail "cannot make a picture"
    local i
    for i in $(seq -w 1 "$2"); do cp "$1/base.bmp" "$1/m$i.bmp"; done
    rm "$1/base.bmp"
}

# In the open Copy Image(s) dialog $DLG: Select All, OK, and Yes to copying all <count> files.
# Prints the progress window's id.
e2e_copy_all() {
    e2e_press "$DLG" alt+a
    sleep 0.5
    e2e_press "$DLG" alt+o
    $ATSPI box "Copy $1 files to the following directory?" Yes >/dev/null || e2e_fail "no confirmation for $1 files"
    e2e_find_window '^Corvala - \[Copying Files\.\.\.\]$' 20 || e2e_fail "no progress window"
}

# e2e_wait_active <window id> <seconds>: waits until the window manager has made that window
# the active one (it then has the keyboard); false when it is not by then.
e2e_wait_active() {
    local limit=$(($2 * 10)) i
    for ((i = 0; i < limit; i++)); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# e2e_wait_unmapped <window id> <seconds>: waits until that window is off the screen (closed,
# hidden or destroyed); false when it still shows by then.
e2e_wait_unmapped() {
    local limit=$(($2 * 10)) i
    for ((i = 0; i < limit; i++)); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.1
    done
    return 1
}

# e2e_window_closed <caption> <seconds>: waits until the program has closed its last window of
# that caption, as other programs look for its windows (the per-user window table); a command
# that ran from that window has then ended.
e2e_window_closed() {
    local limit=$(($2 * 10)) i f open
    for ((i = 0; i < limit; i++)); do
        open=
        for f in "$XDG_RUNTIME_DIR"/corvala/windows/*; do
            [ -f "$f" ] && [ "$(sed -n 2p "$f" 2>/dev/null)" = "$1" ] && { open=1; break; }
        done
        [ -z "$open" ] && return 0
        sleep 0.1
    done
    return 1
}

# e2e_until <seconds> <command...>: runs the command every 0.1 s until it succeeds; false when
# it has not by then (the last try is made at the deadline).
e2e_until() {
    local limit=$(($1 * 10)) i
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# e2e_not <command...>: true when the command fails (for e2e_until).
e2e_not() { ! "$@"; }

# ---- What the window manager says of a window ----

# e2e_owner <window>: the window it is transient for (decimal, as xdotool names windows); empty
# when none.
e2e_owner() {
    local hex
    hex=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
    [ -n "$hex" ] && printf '%d\n' "$hex"
}

# e2e_stacking: the managed windows, bottom first, decimal.
e2e_stacking() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //; s/,//g'); do printf '%d\n' "$w"; done
}

# e2e_above <a> <b>: true when the window manager stacks a above b.
e2e_above() {
    local i=0 pa=-1 pb=-1 w
    for w in $(e2e_stacking); do
        [ "$w" = "$1" ] && pa=$i
        [ "$w" = "$2" ] && pb=$i
        i=$((i + 1))
    done
    [ "$pa" -ge 0 ] && [ "$pb" -ge 0 ] && [ "$pa" -gt "$pb" ]
}

# e2e_rect <window>: "x y w h" of the window on the screen.
e2e_rect() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# e2e_centred <box> <owner>: true when the box's centre lies within 48 pixels of its owner's.
e2e_centred() {
    local X Y WIDTH HEIGHT bx by
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    bx=$((X + WIDTH / 2)); by=$((Y + HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$2" 2>/dev/null)" || return 1
    [ $((bx - X - WIDTH / 2)) -le 48 ] && [ $((X + WIDTH / 2 - bx)) -le 48 ] \
        && [ $((by - Y - HEIGHT / 2)) -le 48 ] && [ $((Y + HEIGHT / 2 - by)) -le 48 ]
}

# e2e_frame <window>: "x y w h" of the window manager's frame around the window (its client
# grown by _NET_FRAME_EXTENTS).
e2e_frame() {
    local x y w h l r t b
    read -r x y w h <<<"$(e2e_rect "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')"
    [ -n "$x" ] && [ -n "$b" ] || return 1
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# e2e_frame_centred <window> <owner>: true when the window's frame lies centred over its owner's
# frame (to the pixel, halves rounded either way), or as near as the work area's edges let it.
e2e_frame_centred() {
    local x y w h ox oy ow oh ax ay aw ah ex ey
    read -r x y w h <<<"$(e2e_frame "$1")" && read -r ox oy ow oh <<<"$(e2e_frame "$2")" || return 1
    [ -n "$x" ] && [ -n "$ox" ] || return 1
    read -r ax ay aw ah <<<"$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',' | cut -d' ' -f1-4)"
    [ -n "$ah" ] || read -r ax ay aw ah <<<"0 0 $(xwininfo -root 2>/dev/null | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')"
    ex=$((ox + (ow - w) / 2)); ey=$((oy + (oh - h) / 2))
    [ "$ex" -gt $((ax + aw - w)) ] && ex=$((ax + aw - w))
    [ "$ey" -gt $((ay + ah - h)) ] && ey=$((ay + ah - h))
    [ "$ex" -lt "$ax" ] && ex=$ax
    [ "$ey" -lt "$ay" ] && ey=$ay
    [ $((x - ex)) -ge -1 ] && [ $((x - ex)) -le 1 ] && [ $((y - ey)) -ge -1 ] && [ $((y - ey)) -le 1 ]
}

# e2e_frame_screen_centred <window>: true when the window's frame lies centred on the screen (to
# the pixel, halves rounded either way).
e2e_frame_screen_centred() {
    local x y w h sw sh
    read -r x y w h <<<"$(e2e_frame "$1")" || return 1
    read -r sw sh <<<"$(xwininfo -root 2>/dev/null | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')"
    [ -n "$x" ] && [ -n "$sh" ] || return 1
    [ $((2 * x + w - sw)) -ge -2 ] && [ $((2 * x + w - sw)) -le 2 ] && [ $((2 * y + h - sh)) -ge -2 ] && [ $((2 * y + h - sh)) -le 2 ]
}

# e2e_viewable <window>: true while the window is on the screen.
e2e_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# ---- Preludes shared by the keys-at-once tests (inside e2e_a11y_session) ----

# e2e_open_editor: starts CorvMain (its pid in CORV_PID) and opens the slide show editor by
# F4; the editor's window in ED, with the keyboard.
e2e_open_editor() {
    "$CORVMAIN" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV_PID=$!
    PIDS+=($CORV_PID)
    local main
    main=$(e2e_find_window '^Corvala$' 30) || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
    e2e_press "$main" F4
    ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "F4 opened no editor: $(e2e_window_names)"
    e2e_wait_active "$ED" 10 || e2e_fail "the editor did not take the focus"
}

# e2e_picture_setup: the set-up (for e2e_a11y_session) of a run on one picture, C:\Pics\a.bmp,
# with no tips at startup.
e2e_picture_setup() {
    printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"
    mkdir -p "$E2E_DIR/drive_c/Pics"
    convert -size 400x300 xc:'#00ff00' "BMP3:$E2E_DIR/drive_c/Pics/a.bmp" || e2e_fail "could not make the picture"
}

# e2e_open_picture: starts CorvMain on that picture (its pid in CORV_PID); its main window in
# MAIN, with the keyboard.
e2e_open_picture() {
    "$CORVMAIN" "$E2E_DIR/drive_c/Pics/a.bmp" >"$E2E_DIR/corvmain.out" 2>&1 &
    CORV_PID=$!
    PIDS+=($CORV_PID)
    MAIN=$(e2e_find_window '^Corvala - \[C:\\Pics\\a\.bmp\]$' 30) || e2e_fail "no main window: $(e2e_window_names)"
    sleep 1
    xdotool windowfocus --sync "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not take the focus"
}
