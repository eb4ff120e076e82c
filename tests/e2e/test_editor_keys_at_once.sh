#!/usr/bin/env bash
# Under openbox, keys typed at once in the slide show editor land in order, each where it was
# typed:
#   - Esc or Cancel's access key then Enter in an editor dialog closes it, and the Enter is the
#     editor's, as typed a moment later: its default button starts the show full screen;
#   - Load's Recent then Enter at once: the Enter answers the recent shows' dialog;
#   - "=" three times at once moves the selected slide three places down.
# Each sequence runs several times, as it failed only now and then.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    local s=$E2E_DIR/drive_c/Shows n e
    mkdir -p "$s"
    for n in 1 2 3 4 5; do
        convert -size 40x30 "xc:rgb($((n * 40)),90,30)" "BMP3:$s/s$n.bmp" || e2e_fail "cannot make a picture"
    done
    {
        printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n'
        for e in s1.bmp s2.bmp s3.bmp s4.bmp s5.bmp; do printf '"%s"\r\n""\r\n' "$e"; done
    } >"$s/Trip.cvq"
    printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nLastSlideShow=C:\\Shows\\Trip.cvq\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup

e2e_open_editor
SHOW='Corvala Full Screen View'

# The slides of the show list, in order, on one line.
slides() { $ATSPI texts | grep -x 's[0-9]\.bmp' | tail -n 5 | tr '\n' ' '; }

# opened <caption>: waits for the dialog and for the window manager to give it the keyboard.
opened() {
    local id
    id=$(e2e_find_window "^$(e2e_rx "$1")\$" 20) || e2e_fail "no $1 dialog: $(e2e_window_names)"
    e2e_wait_active "$id" 10 || e2e_fail "$1 did not take the focus"
}
# back <caption> <what was typed>: the dialog has gone, no show started, the editor has the keys.
back() {
    e2e_until 10 e2e_gone "$1" || e2e_fail "$2 left $1 open"
    e2e_gone "$SHOW" || e2e_fail "$2 in $1 started the show"
    e2e_wait_active "$ED" 10 || e2e_fail "the editor did not get the focus back after $1 ($(e2e_window_names))"
}

# Load the show: the list holds s1 to s5 and the recent shows name Trip.cvq.
xdotool key alt+l
opened 'Load - Corvala Slide Show  (.cvq)'
xdotool key Return
back 'Load - Corvala Slide Show  (.cvq)' Return
e2e_until 10 test "$(slides)" = 's1.bmp s2.bmp s3.bmp s4.bmp s5.bmp ' || e2e_fail "Trip.cvq did not load: $(slides)"

# 1. The Enter typed behind Esc or Cancel's access key is the editor's, as at a person's pace:
# the dialog goes, the show starts; Esc ends it.
rounds=(
    'alt+l|Load - Corvala Slide Show  (.cvq)|alt+c'
    'alt+l|Load - Corvala Slide Show  (.cvq)|Escape'
    'alt+v|Save - Corvala Slide Show  (.cvq)|alt+c'
    'alt+o|Slide Show Options|alt+c'
    'alt+o|Slide Show Options|Escape'
    'F3|Edit Slide Descriptions|Escape'
    'F3|Edit Slide Descriptions|alt+c'
)
for r in "${rounds[@]}"; do
    IFS='|' read -r opens caption closes <<<"$r"
    for i in 1 2 3 4 5 6; do
        xdotool key "$opens"
        opened "$caption"
        xdotool key --delay 0 "$closes" Return
        e2e_until 10 e2e_gone "$caption" || e2e_fail "round $i: $closes Return at once left $caption open"
        show=$(e2e_find_window "^$(e2e_rx "$SHOW")\$" 20) \
            || e2e_fail "round $i: the Enter behind $closes in $caption did not reach the editor: $(e2e_window_names)"
        e2e_wait_active "$show" 10 || e2e_fail "round $i: the show did not take the keyboard"
        xdotool key Escape
        e2e_until 10 e2e_gone "$SHOW" || e2e_fail "round $i: Esc did not end the show"
        e2e_wait_active "$ED" 10 || e2e_fail "round $i: the editor did not get the focus back after the show"
    done
done

# 2. Recent then Enter at once in Load: the recent shows' dialog takes the Enter and loads.
for i in 1 2 3 4 5 6; do
    xdotool key alt+l
    opened 'Load - Corvala Slide Show  (.cvq)'
    xdotool key --delay 0 alt+r Return
    e2e_until 10 e2e_gone 'Load Slide Show - [Recent Files]' \
        || e2e_fail "round $i: the Enter typed behind Recent was lost: $(e2e_window_names)"
    back 'Load - Corvala Slide Show  (.cvq)' "round $i: alt+r Return at once"
done

# 3. "=" three times at once moves the first slide three places down.
order=(s1 s2 s3 s4 s5)
for i in 1 2 3 4 5 6; do
    # The click selects the top slide before the keys, in the order the display takes them.
    xdotool mousemove --window "$ED" 340 38 click 1
    xdotool key --delay 0 equal equal equal
    order=("${order[1]}" "${order[2]}" "${order[3]}" "${order[0]}" "${order[4]}")
    want="${order[0]}.bmp ${order[1]}.bmp ${order[2]}.bmp ${order[3]}.bmp ${order[4]}.bmp "
    e2e_until 10 test "$(slides)" = "$want" || e2e_fail "round $i: three = at once left $(slides), not $want"
done
echo "PASS"
