#!/usr/bin/env bash
# A screen saver show with sound ends when its host ends it: SIGTERM to the handler ends
# CorvMain and its sound at once, and CorvMain itself still ends on SIGTERM and SIGHUP once a
# sound has played (the audio system takes no signal over). Sound is heard through SDL's disk
# driver. (SIGINT is left out: bash starts background jobs with it ignored.)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_need_imagemagick
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: python3 is not installed"; exit 0; }
e2e_install_saver "$1"

exe="Z:$(printf '%s' "$PROG_DIR" | tr '/' '\\')\\"
e2e_show_pictures 160x120 'blue.bmp=#0000FF'
# A one-second tone that the show loops.
"$PY" - "$SHOWS" <<'PYEOF'
import math, struct, sys
rate = 22050
frames = b"".join(struct.pack("<h", int(9000 * math.sin(2 * math.pi * 440 * i / rate))) for i in range(rate))
with open(sys.argv[1] + "/tone.wav", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(frames)) + frames)
PYEOF
show_host=$SHOWS/SAVER.CVQ
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n1\r\n"C:\\Shows\\tone.wav"\r\n0\r\n-1\r\n5\r\n0\r\n-1\r\n-1\r\n0\r\n0\r\n"blue.bmp"\r\n""\r\n' \
    >"$show_host"
e2e_saver_settings "$exe" "$(e2e_cpath "$show_host")"

export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$E2E_DIR/saver.raw

# Waits until the driver's file holds sound (a sample louder than 1000).
wait_for_sound() {
    local i
    for i in $(seq 1 100); do
        if [ -s "$SDL_DISKAUDIOFILE" ] && "$PY" - "$SDL_DISKAUDIOFILE" <<'PYEOF'
import array, sys
data = open(sys.argv[1], "rb").read()
a = array.array("h", data[: len(data) // 2 * 2])
sys.exit(0 if max((abs(x) for x in a), default=0) > 1000 else 1)
PYEOF
        then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# The signals a process catches, for the failure messages.
caught() { grep SigCgt "/proc/$1/status" 2>/dev/null; }

# gone_soon <pid> <what>: the process ends within two seconds, and the sound file stops growing.
gone_soon() {
    local pid=$1 what=$2 i
    for i in $(seq 1 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && e2e_fail "$what: CorvMain still runs two seconds later ($(caught "$pid"))"
    wait "$pid" 2>/dev/null
    local before after
    before=$(stat -c %s "$SDL_DISKAUDIOFILE")
    sleep 1
    after=$(stat -c %s "$SDL_DISKAUDIOFILE")
    [ "$before" = "$after" ] || e2e_fail "$what: the sound went on ($before then $after bytes)"
}

# The handler ended with SIGTERM while the show plays its sound.
rm -f "$SDL_DISKAUDIOFILE"
"$SAVER" /s >>"$E2E_DIR/corvscr.out" 2>&1 &
scr_pid=$!
E2E_PIDS+=($scr_pid)
wid=$(e2e_find_window '^Screen Saver Main Form$' 20) || e2e_fail "no show: $(cat "$E2E_DIR/corvscr.out"; e2e_window_names)"
main_pid=$(xdotool getwindowpid "$wid")
wait_for_sound || e2e_fail "the show played no sound"
kill -TERM "$scr_pid"
e2e_wait_exit "$scr_pid" 5 || e2e_fail "the handler did not end on TERM"
gone_soon "$main_pid" "TERM to the handler"

# CorvMain alone, ended after its sound started.
for sig in TERM HUP; do
    rm -f "$SDL_DISKAUDIOFILE"
    e2e_start SCRNSAVE "$(e2e_cpath "$show_host")"
    e2e_find_window '^Screen Saver Main Form$' 20 >/dev/null || e2e_fail "$sig: no show: $(cat "$E2E_DIR/corvmain.out")"
    wait_for_sound || e2e_fail "$sig: the show played no sound"
    kill -"$sig" "$CORV_PID"
    gone_soon "$CORV_PID" "$sig to CorvMain"
done
echo "PASS"
