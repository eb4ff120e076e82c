#!/usr/bin/env bash
# Whole-run benchmark: a 24-megapixel JPEG given on the command line, from the start of the
# program until its window with the picture is on the screen, for CorvMain and for feh
# (a common image viewer from Debian's packages, installed here when missing) on the same
# file and the same private X server. Uses hyperfine when installed, else a timed loop.
#
#   bench/open_jpeg.sh [program folder]     (default: build/Corvala; RUNS=10)
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$(cd "${1:-$HERE/../build/Corvala}" && pwd) || { echo "no program folder" >&2; exit 1; }
RUNS=${RUNS:-10}

if ! command -v feh >/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get install -y -qq --no-install-recommends feh >/dev/null 2>&1 || true
fi
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

# The test machine of the end-to-end tests: X server, HOME, drive table, program copy.
. "$HERE/../tests/e2e/lib.sh"
e2e_setup "$SRC"
e2e_known_user
printf 'Show Tips at Startup=0\r\n' >>"$XDG_CONFIG_HOME/corvala/registry.ini"
printf '[Tessaly]\r\nStartupDialog=0\r\n' >"$PROG_DIR/corvala.ini"

PIC=$E2E_DIR/drive_c/big.jpg
convert -size 6000x4000 gradient:'#2060c0'-'#f0a020' -quality 90 "$PIC" || { echo "could not make the picture" >&2; exit 1; }
echo "picture: 6000 x 4000 JPEG, $(stat -c %s "$PIC") bytes"

# One run: start, wait until the window is on the screen, end it. $1 is corvmain or feh.
RUN_ONE=$E2E_DIR/run_one.sh
cat >"$RUN_ONE" <<EOF
#!/usr/bin/env bash
case "\$1" in
  corvmain) "$PROG_DIR/CorvMain" "$PIC" >/dev/null 2>&1 & name='^Corvala - \\[C:' ;;
  feh) feh "$PIC" >/dev/null 2>&1 & name='^feh' ;;
esac
pid=\$!
for i in \$(seq 1 3000); do
  xdotool search --onlyvisible --name "\$name" >/dev/null 2>&1 && break
  sleep 0.005
done
kill \$pid 2>/dev/null; wait \$pid 2>/dev/null
exit 0
EOF
chmod +x "$RUN_ONE"

# Both show the picture (checked once, outside the timing).
check() {
    local who=$1 name=$2 id
    case $who in
        corvmain) "$PROG_DIR/CorvMain" "$PIC" >/dev/null 2>&1 & ;;
        feh) feh "$PIC" >/dev/null 2>&1 & ;;
    esac
    local pid=$!
    id=$(e2e_find_window "$name" 30) || { echo "$who: no window" >&2; kill $pid 2>/dev/null; return 1; }
    sleep 1
    import -window "$id" "$E2E_DIR/$who.png" 2>"$E2E_DIR/import.err" || echo "$who: no screenshot: $(cat "$E2E_DIR/import.err")"
    echo "$who: window up, top-left pixel $(convert "$E2E_DIR/$who.png" -crop 1x1+200+200 -depth 8 txt:- | tail -n1 | awk '{print $3}')"
    kill $pid 2>/dev/null; wait $pid 2>/dev/null
    return 0
}
check corvmain '^Corvala - \[C:' || exit 1
HAVE_FEH=1
command -v feh >/dev/null && check feh '^feh' || HAVE_FEH=0

if command -v hyperfine >/dev/null; then
    cmds=("$RUN_ONE corvmain")
    [ $HAVE_FEH = 1 ] && cmds+=("$RUN_ONE feh")
    hyperfine --warmup 2 --runs "$RUNS" "${cmds[@]}"
else
    measure() {
        local who=$1 i t0 t1 total=0 best=999999
        "$RUN_ONE" "$who"; "$RUN_ONE" "$who" # warm-up
        for ((i = 0; i < RUNS; i++)); do
            t0=$(date +%s%N)
            "$RUN_ONE" "$who"
            t1=$(date +%s%N)
            local ms=$(( (t1 - t0) / 1000000 ))
            total=$((total + ms))
            [ $ms -lt $best ] && best=$ms
        done
        echo "$who: mean $((total / RUNS)) ms, best $best ms over $RUNS runs"
    }
    measure corvmain
    [ $HAVE_FEH = 1 ] && measure feh
fi
