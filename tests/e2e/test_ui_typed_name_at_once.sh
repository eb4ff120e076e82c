#!/usr/bin/env bash
# Under openbox, a name or text typed at once behind the key that opens a dialog made for it
# lands in its box, replacing the text proposed there (a first letter never picks a drive):
#   - Find Image(s): "sunset" then Enter lists the one picture whose name holds it; "apple"
#     searches C: for it, not A: for "pple";
#   - Find Slide Show(s): "trip" then Enter lists trip.cvq alone; "apple" likewise on C:;
#   - Rename Slide Show: a new name then Enter asks to rename the show to that name, and Yes
#     renames it;
#   - the editor's Save As: a name then Enter asks about that name in the show's folder, not
#     about replacing the show.
# Each runs a few rounds, as keys typed at once are a matter of timing.
set -uo pipefail
. "$(dirname "$0")/lib.sh"
setup() {
    local c=$E2E_DIR/drive_c f e
    mkdir -p "$c/Pics" "$c/Shows"
    for f in sunset:orange apple:red other:blue; do
        convert -size 40x30 "xc:${f#*:}" "BMP3:$c/Pics/${f%%:*}.bmp" || e2e_fail "cannot make a picture"
    done
    for f in trip apple other; do
        {
            printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n'
            for e in 'C:\Pics\sunset.bmp' 'C:\Pics\apple.bmp'; do printf '"%s"\r\n""\r\n' "$e"; done
        } >"$c/Shows/$f.cvq"
    done
    printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nLastSlideShow=C:\\Shows\\trip.cvq\r\n' >"$PROG_DIR/corvala.ini"
}
e2e_a11y_session "$1" setup
C=$E2E_DIR/drive_c

e2e_a11y_main '^Corvala - \[C:\\Pics\\other\.bmp\]$' "$C/Pics/other.bmp"

# typed <keys...>: the keys sent at once, the first of them opening the dialog.
typed() {
    xdotool windowactivate "$MAIN" 2>/dev/null
    e2e_wait_active "$MAIN" 10 || e2e_fail "the main window did not take the focus"
    xdotool key --delay 0 "$@"
}
# spelt <word>: the word's letters as keys.
spelt() { printf '%s\n' "$1" | sed 's/./& /g'; }
shows() { $ATSPI texts | grep -qxF -- "$1"; }
# status <caption> <text>: waits until the finder's status line reads the text; its id in DLG.
status() {
    DLG=$(e2e_find_window "^$(e2e_rx "$1")\$" 20) || e2e_fail "no $1 dialog: $(e2e_window_names)"
    e2e_until 20 shows "$2" \
        || e2e_fail "$1: the status line is not \"$2\": $($ATSPI texts | grep -E 'Found|Unable|Search|Enter' | head -3)"
}
close() {
    e2e_press "$DLG" Escape
    e2e_until 10 e2e_gone "$1" || e2e_fail "Esc did not close $1"
}

# 1. The finders: the typed text is searched for on C:.
# found_at_once <key> <word> <caption> <status line>
found_at_once() {
    # shellcheck disable=SC2046
    typed "$1" $(spelt "$2") Return
    status "$3" "$4"
    close "$3"
}
for i in 1 2 3; do
    for word in sunset apple; do
        found_at_once shift+F2 "$word" 'Find Image(s)' 'Found a total of: 1 images on c: [E2E]'
    done
    for word in trip apple; do
        found_at_once shift+F4 "$word" 'Find Slide Show(s)' 'Found a total of: 1 slide shows on c: [E2E]'
    done
done

# 2. Rename Slide Show opens on the first show of C:\Shows (the folder of the last show): the
#    typed name is the one asked about, and Yes renames that show to it.
first() { (cd "$C/Shows" && ls | LC_ALL=C sort -f | head -n1); }
for name in ant1 ant2 ant3; do
    was=$(first)
    typed shift+F7 $(spelt "$name") Return
    text=$($ATSPI box 'You are about to rename:' Yes) || e2e_fail "$name: no rename question: $(e2e_window_names)"
    case "$text" in *"$was"*"-- to --"*"$name.cvq"*) ;; *) e2e_fail "$name: the question is not about $was to $name.cvq: $text" ;; esac
    e2e_until 10 test -f "$C/Shows/$name.cvq" || e2e_fail "$was was not renamed to $name.cvq: $(ls "$C/Shows")"
    e2e_until 10 e2e_gone 'Rename Slide Show' || e2e_fail "Rename Slide Show stayed open"
done
[ ! -e "$C/Shows/$was" ] || e2e_fail "$was is still there: $(ls "$C/Shows")"

# 3. The editor's Save As on trip.cvq: the typed name is proposed in C:\Shows (answered No, the
#    dialog closed with Esc); nothing is written.
e2e_press "$MAIN" F4
ED=$(e2e_find_window '^Corvala - \[Slide Show Editor\]$' 20) || e2e_fail "F4 opened no editor: $(e2e_window_names)"
e2e_wait_active "$ED" 10 || e2e_fail "the editor did not take the focus"
xdotool key alt+l
LOAD=$(e2e_find_window '^Load - Corvala Slide Show  \(\.cvq\)$' 20) || e2e_fail "no Load dialog: $(e2e_window_names)"
e2e_wait_active "$LOAD" 10 || e2e_fail "Load did not take the focus"
xdotool key Return
e2e_until 10 e2e_gone 'Load - Corvala Slide Show  (.cvq)' || e2e_fail "Load stayed open"
e2e_wait_active "$ED" 10 || e2e_fail "the editor did not get the focus back"
SAVE='Save - Corvala Slide Show  (.cvq)'
for name in holiday album hut; do
    xdotool key --delay 0 alt+v $(spelt "$name") Return
    text=$($ATSPI box 'C:\Shows\' No) || e2e_fail "$name: no question after Save As: $(e2e_window_names)"
    case "$text" in *"About to save the slide show as:"*"C:\Shows\\$name.cvq"*) ;; *) e2e_fail "$name: asked $text" ;; esac
    DLG=$(e2e_find_window "^$(e2e_rx "$SAVE")\$" 10) || e2e_fail "Save As closed after No"
    close "$SAVE"
    e2e_wait_active "$ED" 10 || e2e_fail "the editor did not get the focus back after Save As"
done
[ -z "$(ls "$C/Shows" | grep -iE '^(holiday|album|hut)')" ] || e2e_fail "something was written: $(ls "$C/Shows")"
echo "PASS"
