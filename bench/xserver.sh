# Sourced by the benchmark scripts: a private Xvfb with openbox, so that what is timed is
# what a person waits for in real windows (every repaint goes to an X server), not the
# offscreen platform where a paint costs nothing. Exports DISPLAY and QT_QPA_PLATFORM=xcb.
#   bench_xserver_start        starts both (once); bench_xserver_stop ends them
bench_xserver_start() {
    command -v Xvfb >/dev/null || { echo "bench: Xvfb is not installed" >&2; exit 1; }
    command -v openbox >/dev/null || { echo "bench: openbox is not installed" >&2; exit 1; }
    BENCH_X_DIR=$(mktemp -d "${TMPDIR:-/tmp}/corvala-bench-x.XXXXXX")
    local fifo=$BENCH_X_DIR/displayfd i
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" \
        2>"$BENCH_X_DIR/xvfb.log" &
    BENCH_X_PIDS=($!)
    read -r -t 10 BENCH_X_DISPLAY <"$fifo" || { echo "bench: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$BENCH_X_DISPLAY QT_QPA_PLATFORM=xcb
    mkdir -p "$BENCH_X_DIR/openbox-config"
    XDG_CONFIG_HOME=$BENCH_X_DIR/openbox-config openbox --sm-disable \
        >"$BENCH_X_DIR/openbox.log" 2>&1 &
    BENCH_X_PIDS+=($!)
    for i in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "bench: openbox did not start" >&2
    exit 1
}

bench_xserver_stop() {
    local p
    for p in "${BENCH_X_PIDS[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
    wait 2>/dev/null || true
    [ -n "${BENCH_X_DIR:-}" ] && rm -rf "$BENCH_X_DIR"
}
