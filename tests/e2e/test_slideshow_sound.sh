#!/usr/bin/env bash
# The sound of a show, heard through SDL's disk driver: a show with a wave sound and one with
# a MIDI sound put sound into the driver's file while they play and only silence after the
# show ends.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_known_user
e2e_need_imagemagick
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: python3 is not installed"; exit 0; }

e2e_show_pictures 320x240 'red.bmp=#FF0000' 'green.bmp=#00FF00'
# A looping one-second tone and a MIDI file of held notes, written here.
"$PY" - "$SHOWS" <<'PYEOF'
import math, struct, sys
folder = sys.argv[1]
rate = 22050
frames = b"".join(struct.pack("<h", int(9000 * math.sin(2 * math.pi * 440 * i / rate))) for i in range(rate))
with open(folder + "/tone.wav", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(frames)) + frames)
track = b""
for n in range(20):  # 20 notes of half a second each (480 ticks a beat, 120 bpm)
    track += bytes([0, 0x90, 60 + n % 12, 100]) + bytes([0x83, 0x60, 0x80, 60 + n % 12, 0])
track += bytes([0, 0xFF, 0x2F, 0])
with open(folder + "/tune.mid", "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track)
PYEOF

# show <file> <mode> <sound> <loop>: two slides, no timer, in a loop.
show() {
    printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n%s\r\n"%s"\r\n0\r\n%s\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n"red.bmp"\r\n""\r\n"green.bmp"\r\n""\r\n' \
        "$2" "$3" "$4" >"$SHOWS/$1"
}
show WAVE.CVQ 1 'C:\Shows\tone.wav' -1
show MIDI.CVQ 1 'C:\Shows\tune.mid' 0

# loudness <file> <what>: "any" = the loudest sample of the file, "tail" = of its last 20 ms.
loudness() {
    "$PY" - "$1" "$2" <<'PYEOF'
import array, sys
data = open(sys.argv[1], "rb").read()
data = data[: len(data) // 2 * 2]
a = array.array("h", data)
if sys.argv[2] == "tail":
    a = a[-44100 * 2 // 50:]
print(max((abs(x) for x in a), default=0))
PYEOF
}

export SDL_AUDIODRIVER=disk
for case in WAVE MIDI; do
    export SDL_DISKAUDIOFILE=$E2E_DIR/$case.raw
    rm -f "$SDL_DISKAUDIOFILE"
    e2e_start "$SHOWS/$case.CVQ"
    view=$(e2e_find_window '^Corvala Full Screen View$' 20) || e2e_fail "$case: no full-screen view: $(cat "$E2E_DIR/corvmain.out")"
    heard=0
    for i in $(seq 1 100); do
        if [ -s "$SDL_DISKAUDIOFILE" ] && [ "$(loudness "$SDL_DISKAUDIOFILE" any)" -gt 1000 ]; then
            heard=1
            break
        fi
        sleep 0.2
    done
    [ $heard = 1 ] || e2e_fail "$case: the show played no sound"
    e2e_press "$view" Escape
    e2e_wait_exit "$CORV_PID" 10 || e2e_fail "$case: the program did not end with its show"
    tail=$(loudness "$SDL_DISKAUDIOFILE" tail)
    [ "$tail" -eq 0 ] || e2e_fail "$case: the sound went on after the show ended (last samples up to $tail)"
done
echo "PASS"
