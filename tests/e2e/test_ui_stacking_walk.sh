#!/usr/bin/env bash
# A walk through the program under openbox, reading the window manager's stacking order and
# each window's owner (WM_TRANSIENT_FOR) after every step:
#   - help asked in a form (F1 or its Help button) belongs to that form and lies above it;
#   - a full view belongs to the window it was opened from, covers the screen, and nothing of
#     ours lies above it but its navigator (owned by the view), even help left open before;
#   - a box shown just after a dialog closed belongs to the dialog's owner and is centred on it;
#   - the description editor opened from a show's navigator belongs to the slide show editor.
#   - Slide Show Options opens centred on the editor.
# Every row runs and is reported; the test fails when any row failed.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

e2e_a11y_session "$1"

C=$E2E_DIR/drive_c
mkdir -p "$C/Pics"
for p in a=red b=green c=blue d=yellow; do
    convert -size 320x240 xc:"${p#*=}" "BMP3:$C/Pics/${p%%=*}.bmp" || e2e_fail "cannot make a picture"
done
# An animated GIF, the fifth picture of the folder (the browser's second row, second slot).
convert -size 320x240 xc:white xc:black -loop 0 "$C/Pics/e.gif" || e2e_fail "cannot make a GIF"
for p in s1=red s2=green; do
    convert -size 64x48 xc:"${p#*=}" "BMP3:$PROG_DIR/SLIDES/${p%%=*}.bmp" || e2e_fail "cannot make a picture"
done
printf '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n-1\r\n0\r\n"s1.bmp"\r\n""\r\n"s2.bmp"\r\n""\r\n' \
    >"$PROG_DIR/SLIDES/walk.cvq"
# The navigator shows over every show, with its file name and description rows; the package
# dialog starts on the show above, which lies in the program folder, reached through Z:.
show_path="Z:$(printf '%s' "$PROG_DIR/SLIDES/walk.cvq" | tr '/' '\\')"
printf '[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nShowToolbar=True\r\nShowFilenames=True\r\nShowDescription=True\r\nToolbarX=2250\r\nToolbarY=2250\r\nLastSlideShow=%s\r\n[Package]\r\nPackageSource=%s\r\nPackageDestination=C:\\\r\nPackageName=Walk\r\n' \
    "$show_path" "$show_path" >"$PROG_DIR/corvala.ini"

MAIN_RX='^Corvala - \[C:\\Pics\\a\.bmp\]$'
e2e_a11y_main "$MAIN_RX" 'C:\Pics\a.bmp'
HELP_RX='^Corvala Help$'
VIEW_RX='^Corvala Full Screen View$'
NAV_RX='^Corvala - \[Navigator\]$'

# ---- What the window manager says ----

dec() { printf '%d\n' "$1"; }
ours() { [ "$(xprop -id "$1" _NET_WM_PID 2>/dev/null | sed 's/.*= //')" = "$CORV" ]; }
name_of() {
    [ -z "$1" ] && { echo "(none)"; return; }
    [ "$1" = "$(dec "$(xprop -root _NET_SUPPORTING_WM_CHECK | sed 's/.*# //')")" ] && { echo "(root)"; return; }
    local n
    n=$(xdotool getwindowname "$1" 2>/dev/null) || n="($1)"
    # Qt's hidden group leader: what a window without an owner is transient for.
    e2e_viewable "$1" || n+=" (unmapped)"
    echo "$n"
}
# over <window>: our viewable windows above it, by caption, one a line.
over() {
    local seen= w
    for w in $(e2e_stacking); do
        if [ -n "$seen" ] && e2e_viewable "$w" && ours "$w"; then name_of "$w"; fi
        [ "$w" = "$1" ] && seen=1
    done
}
# directly_under <window>: the viewable window of ours just beneath it.
beneath() {
    local last= w
    for w in $(e2e_stacking); do
        [ "$w" = "$1" ] && { name_of "$last"; return; }
        e2e_viewable "$w" && ours "$w" && last=$w
    done
}
geometry() { X=0 Y=0 WIDTH=0 HEIGHT=0; eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"; }
covers_screen() {
    local X Y WIDTH HEIGHT
    geometry "$1"
    [ "${X:-1}" -le 0 ] && [ "${Y:-1}" -le 0 ] && [ "${WIDTH:-0}" -ge 1024 ] && [ "${HEIGHT:-0}" -ge 768 ]
}
shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
gone() { [ -z "$(shown "$1")" ]; }

# ---- Acting ----

# ask <form id> <F1|Help>: asks for help in the form, by key or by its Help button.
ask() {
    if [ "$2" = F1 ]; then
        e2e_press "$1" F1
    else
        local at
        at=$($ATSPI where "push button" Help 10) || return 1
        xdotool mousemove $at click 1
    fi
}
# close <caption regex> <keys...>: closes a window of that caption with the first key (Esc)
# in it, or Alt+F4, and waits until it is gone.
close() {
    local rx=$1 id k
    shift
    for k in "$@" alt+F4; do
        id=$(shown "$rx")
        [ -z "$id" ] && return 0
        e2e_press "$id" "$k"
        e2e_until 5 gone "$rx" && return 0
    done
    gone "$rx"
}
# open <from id> <keys> <caption>: presses keys in a window until a window of the caption shows.
open() {
    local id k
    for k in 1 2; do
        e2e_press "$1" "$2"
        id=$(e2e_find_window "$3" 10) && { echo "$id"; return 0; }
    done
    return 1
}
main_back() {
    MAIN=$(e2e_find_window "$MAIN_RX" 20) || e2e_fail "the main window did not come back: $(e2e_window_names)"
}

RESULTS=()
FAILED=0
# result <row> <window> <owner> <lies above> <ok|FAIL> [why]
result() {
    RESULTS+=("$(printf '%-34s | %-24s | %-30s | %-30s | %s %s' "$1" "$2" "$3" "$4" "$5" "${6:-}")")
    echo "${SECONDS}s ${RESULTS[-1]}" >&2
    [ "$5" = ok ] || FAILED=$((FAILED + 1))
}

# ---- Help from every form with F1 or a Help button ----
# form caption | keys in the main window that open it (- for the main window itself) | ask.
# The form belongs to the main window (none while the main window is hidden); the help belongs
# to the form (a box too) and lies above it.
HELP_ROWS=(
    "Corvala - [C:\\Pics\\a.bmp]|-|F1"
    "Preferences|F12|F1"
    "Preferences|F12|Help"
    "Advanced Settings|shift+ctrl+F12|F1"
    "Advanced Settings|shift+ctrl+F12|Help"
    "New Image|ctrl+n|F1"
    "Rotate Image|alt+Up|F1"
    "Rotate Image|alt+Up|Help"
    "Resize Image|5|F1"
    "Resize Image|5|Help"
    "About Corvala|ctrl+a|F1"
    "System Information|ctrl+i|F1"
    "Tip of the Day|ctrl+p|F1"
    "Select Quick Folders|shift+F5|F1"
    "Select Quick Folders|shift+F5|Help"
    "Copy Image(s)|ctrl+e|F1"
    "Find Image(s)|shift+F2|Help"
    "Search For Duplicate Files|ctrl+F2|Help"
    "Find Slide Show(s)|shift+F4|F1"
    "Find Slide Show(s)|shift+F4|Help"
    "Rename Slide Show|shift+F7|F1"
    "Rename Slide Show|shift+F7|Help"
    "Delete Slide Show|shift+ctrl+F4|F1"
    "Delete Slide Show|shift+ctrl+F4|Help"
    "Corvala - [Package Slide Show]|ctrl+s|F1"
    "Corvala - [Package Slide Show]|ctrl+s|Help"
    "Corvala - [Image Information]|F11|Help"
    "Corvala - [Crop Image]|0|Help"
)
# check_help <row> <form id> <F1|Help>: help asked in the form belongs to it and lies above it.
check_help() {
    local fid=$2 hid
    ask "$fid" "$3" || { result "$1" "Corvala Help" "-" "-" FAIL "no Help button"; return 1; }
    hid=$(e2e_find_window "$HELP_RX" 15) || { result "$1" "Corvala Help" "-" "-" FAIL "no help"; return 1; }
    placed() { [ "$(e2e_owner "$hid")" = "$fid" ] && e2e_above "$hid" "$fid"; }
    if e2e_until 5 placed; then
        result "$1" "Corvala Help" "$(name_of "$(e2e_owner "$hid")")" "$(beneath "$hid")" ok
    else
        result "$1" "Corvala Help" "$(name_of "$(e2e_owner "$hid")")" "$(beneath "$hid")" FAIL \
            "$(e2e_above "$hid" "$fid" && echo "wrong owner" || echo "beneath the form")"
    fi
    close "$HELP_RX"
}

SEEN=
for row in "${HELP_ROWS[@]}"; do
    IFS='|' read -r form keys how <<<"$row"
    rx="^$(e2e_rx "$form")\$"
    close "$HELP_RX"
    main_back
    if [ "$keys" = - ]; then
        fid=$MAIN
    else
        fid=$(open "$MAIN" "$keys" "$rx") || { result "$form ($how)" "$form" "-" "-" FAIL "did not open"; continue; }
    fi
    # The form itself belongs to the window it was opened from (once a form); one that takes
    # the main window's place (the package dialog hides it) has no owner on screen.
    if [ "$keys" != - ] && [[ " $SEEN " != *" $keys "* ]]; then
        SEEN+=" $keys"
        mine() { if e2e_viewable "$MAIN"; then [ "$(e2e_owner "$fid")" = "$MAIN" ]; else [ -z "$(e2e_owner "$fid")" ]; fi; }
        if e2e_until 3 mine; then
            result "$form" "$form" "$(name_of "$(e2e_owner "$fid")")" "$(beneath "$fid")" ok
        else
            result "$form" "$form" "$(name_of "$(e2e_owner "$fid")")" "$(beneath "$fid")" FAIL "not owned by its opener on screen"
        fi
    fi
    check_help "$form ($how)" "$fid" "$how"
    [ "$keys" = - ] || close "$rx" Escape || e2e_fail "$form did not close: $(e2e_window_names)"
done

# ---- A full view from every place that opens one, help left open before ----
# check_view <row> <opener id> <navigator expected: yes|no>
check_view() {
    local vid nid= bad= got opener=$2
    vid=$(e2e_find_window "$VIEW_RX" 20) || { result "$1" "Full Screen View" "-" "-" FAIL "no full view"; return 1; }
    settled() {
        covers_screen "$vid" && [ "$(e2e_owner "$vid")" = "$opener" ] \
            && [ -z "$(over "$vid" | grep -v "$(e2e_rx 'Corvala - [Navigator]')")" ]
    }
    if e2e_until 5 settled; then
        result "$1" "Full Screen View" "$(name_of "$(e2e_owner "$vid")")" "$(beneath "$vid")" ok
    else
        covers_screen "$vid" || bad="does not cover the screen; "
        [ "$(e2e_owner "$vid")" = "$opener" ] || bad+="not owned by its opener; "
        got=$(over "$vid" | grep -v "$(e2e_rx 'Corvala - [Navigator]')" | tr '\n' ',')
        [ -n "$got" ] && bad+="beneath $got"
        result "$1" "Full Screen View" "$(name_of "$(e2e_owner "$vid")")" "$(beneath "$vid")" FAIL "$bad"
    fi
    if [ "$3" = yes ]; then
        nid=$(e2e_find_window "$NAV_RX" 10)
        on_view() { [ "$(e2e_owner "$nid")" = "$vid" ] && e2e_above "$nid" "$vid"; }
        if [ -n "$nid" ] && e2e_until 5 on_view; then
            result "$1: navigator" "Navigator" "$(name_of "$(e2e_owner "$nid")")" "$(beneath "$nid")" ok
        else
            result "$1: navigator" "Navigator" "$(name_of "$(e2e_owner "${nid:-0}")")" "$(beneath "${nid:-0}")" FAIL \
                "not owned by the full view or beneath it"
        fi
    fi
    [ -n "${E2E_KEEP_SHOTS:-}" ] && import -silent -window root "$E2E_KEEP_SHOTS/walk-${1//[^a-zA-Z0-9]/_}.png" 2>/dev/null
    # Esc ends the view (and a show).
    close "$VIEW_RX" Escape
}

# help_open <from id> [F1|Help]: help asked in the window, then the window clicked, as a person
# goes back to it with the help left open.
help_open() {
    close "$HELP_RX"
    ask "$1" "${2:-F1}" || e2e_fail "no Help button: $(e2e_window_names)"
    e2e_find_window "$HELP_RX" 15 >/dev/null || e2e_fail "no help opened: $(e2e_window_names)"
    xdotool mousemove --window "$1" 60 120 click 1
    active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
    e2e_until 5 active "$1"
}

# 0. Help left open from the main window stays the main window's when a dialog opens over it:
# the dialog lies above the help, and the help is still the main window's once it closes.
main_back
help_open "$MAIN"
hid=$(shown "$HELP_RX")
if pid=$(open "$MAIN" F12 '^Preferences$'); then
    kept() { [ "$(e2e_owner "$hid")" = "$MAIN" ] && e2e_above "$pid" "$hid"; }
    if e2e_until 5 kept; then
        result "help left open, Preferences" "Corvala Help" "$(name_of "$(e2e_owner "$hid")")" "$(beneath "$hid")" ok
    else
        result "help left open, Preferences" "Corvala Help" "$(name_of "$(e2e_owner "$hid")")" "$(beneath "$hid")" FAIL \
            "$(e2e_above "$pid" "$hid" || echo "above the dialog opened later; ")owner should be the main window"
    fi
    close '^Preferences$' Escape || e2e_fail "Preferences did not close: $(e2e_window_names)"
    back() { [ "$(e2e_owner "$hid")" = "$MAIN" ]; }
    e2e_until 5 back || result "help after Preferences closed" "Corvala Help" "$(name_of "$(e2e_owner "$hid")")" "-" FAIL "owner should be the main window"
else
    result "help left open, Preferences" "Preferences" "-" "-" FAIL "did not open"
fi

# 1. The main window: F1, a click on the main window, F5.
main_back
help_open "$MAIN"
e2e_press "$MAIN" F5
check_view "main window: F5" "$MAIN" no

# 2. The favourites as a show: F9 adds the picture, "!" plays the list.
main_back
e2e_press "$MAIN" F9
help_open "$MAIN"
e2e_press "$MAIN" exclam
check_view "main window: favourites show (!)" "$MAIN" yes

# 3. The thumbnail browser: View Image and View Animated GIF from a picture's menu.
main_back
help_open "$MAIN"
sid=$(open "$MAIN" ctrl+b '^Thumbnail Browser - \[Select Folder to Browse\]$') || e2e_fail "no folder chooser"
e2e_press "$sid" Return
tid=$(e2e_find_window '^Corvala - \[Thumbnail Browser\]$' 30) || e2e_fail "no thumbnail browser: $(e2e_window_names)"
sleep 1
xdotool mousemove --window "$tid" $(( 120 / 15 + 82 )) $(( 120 / 15 + 62 )) click 3
$ATSPI menu "»»  View Image  ««" --wait 10 || e2e_fail "no View Image in the browser's menu"
check_view "thumbnail browser: View Image" "$tid" no
xdotool mousemove --window "$tid" $(( (120 + 2520) / 15 + 82 )) $(( (120 + 1920) / 15 + 62 )) click 3
$ATSPI menu "»»  View Animated GIF  ««" --wait 10 || e2e_fail "no View Animated GIF in the browser's menu"
check_view "thumbnail browser: View Animated GIF" "$tid" no
close '^Corvala - \[Thumbnail Browser\]$' Escape

# 4. The slide show editor: View Show.
main_back
help_open "$MAIN"
eid=$(open "$MAIN" F4 '^Corvala - \[Slide Show Editor\]$') || e2e_fail "F4 opened no editor"
sleep 0.5
e2e_editor_play_all "$eid"
check_view "slide show editor: View Show" "$eid" yes

# 5. A slide of the show's list viewed alone: its first row, then F12.
xdotool mousemove --window "$eid" 330 40 click 1
sleep 0.3
e2e_press "$eid" F12
check_view "slide show editor: slide list F12" "$eid" no

# 6. Slide Show Options over the editor, centred on it: help by F1 and by its Help button.
for how in F1 Help; do
    oid=$(open "$eid" alt+o '^Slide Show Options$') || e2e_fail "Alt+O opened no Slide Show Options"
    if e2e_until 5 e2e_frame_centred "$oid" "$eid"; then
        result "Slide Show Options ($how opening)" "Slide Show Options" "$(name_of "$(e2e_owner "$oid")")" "$(beneath "$oid")" ok
    else
        result "Slide Show Options ($how opening)" "Slide Show Options" "$(name_of "$(e2e_owner "$oid")")" "$(beneath "$oid")" FAIL \
            "not centred on the editor"
    fi
    check_help "Slide Show Options ($how)" "$oid" "$how"
    close '^Slide Show Options$' Escape || e2e_fail "Slide Show Options did not close"
done

# 7. The description editor over the show editor: its help, then Preview.
did=$(open "$eid" F3 '^Edit Slide Descriptions$') || e2e_fail "F3 opened no description editor"
check_help "Edit Slide Descriptions (Help)" "$did" Help
help_open "$did" Help
e2e_press "$did" alt+v
check_view "Edit Slide Descriptions: Preview" "$did" no
close '^Edit Slide Descriptions$' Escape || e2e_fail "the description editor did not close"

# 8. The description editor from the navigator of the editor's show: the show ends, and the
# description editor belongs to the editor the show was played from and lies above it.
close "$HELP_RX"
e2e_editor_play_all "$eid"
if nid=$(e2e_find_window "$NAV_RX" 20); then
    # The navigator's description row (0, 1020 twips; 3120 x 975).
    xdotool mousemove --window "$nid" 104 100 click 1
    if did=$(e2e_find_window '^Edit Slide Descriptions$' 20); then
        placed() { [ "$(e2e_owner "$did")" = "$eid" ] && e2e_above "$did" "$eid" && gone "$VIEW_RX"; }
        if e2e_until 5 placed; then
            result "navigator: description" "Edit Slide Descriptions" "$(name_of "$(e2e_owner "$did")")" "$(beneath "$did")" ok
        else
            result "navigator: description" "Edit Slide Descriptions" "$(name_of "$(e2e_owner "$did")")" "$(beneath "$did")" FAIL \
                "owner should be the editor, above it, the view gone"
        fi
        close '^Edit Slide Descriptions$' Escape || e2e_fail "the description editor did not close"
    else
        result "navigator: description" "Edit Slide Descriptions" "-" "-" FAIL "did not open"
        close "$VIEW_RX" Escape
    fi
else
    result "navigator: description" "Navigator" "-" "-" FAIL "the show has no navigator"
    close "$VIEW_RX" Escape
fi
# The list was changed: Discard on closing.
e2e_press "$eid" Escape
qid=$(e2e_find_window '^Corvala - \[Changes Made\]$' 20) || e2e_fail "closing the editor asked nothing"
e2e_press "$qid" alt+d
e2e_until 10 gone '^Corvala - \[Slide Show Editor\]$' || e2e_fail "the editor stays after Discard"

# ---- A box shown just after its dialog closed ----
main_back
close "$HELP_RX"
mid=$(open "$MAIN" shift+F11 '^Move Current Image$') || e2e_fail "no Move Current Image"
e2e_press "$mid" Return
if $ATSPI wait 'The new file location is the same' 20 >/dev/null; then
    bid=$(e2e_find_window '^Corvala - \[Move Current Image\]$' 10)
    if [ -n "$bid" ] && e2e_until 5 eval '[ "$(e2e_owner "$bid")" = "$MAIN" ] && e2e_frame_centred "$bid" "$MAIN"'; then
        result "Move Current Image: same folder" "box" "$(name_of "$(e2e_owner "$bid")")" "$(beneath "$bid")" ok
    else
        why=
        [ "$(e2e_owner "${bid:-0}")" = "$MAIN" ] || why="not owned by the main window; "
        e2e_frame_centred "${bid:-0}" "$MAIN" || why+="its frame not centred on the main window's"
        result "Move Current Image: same folder" "box" "$(name_of "$(e2e_owner "${bid:-0}")")" "$(beneath "${bid:-0}")" FAIL "$why"
    fi
    $ATSPI box 'The new file location is the same' OK >/dev/null
else
    result "Move Current Image: same folder" "box" "-" "-" FAIL "no box"
fi

printf '%-34s | %-24s | %-30s | %-30s | %s\n' "row" "window" "owner" "lies above" "result"
printf '%s\n' "${RESULTS[@]}"
[ "$FAILED" -eq 0 ] || e2e_fail "$FAILED rows failed"
echo "PASS"
