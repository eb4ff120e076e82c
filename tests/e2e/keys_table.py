#!/usr/bin/python3
# The differential table of keys (run by test_ui_keys_table.sh inside its accessibility session).
# Each row is a set-up, a window to start in and a key sequence. Every row runs in four ways, each
# from a fresh start of CorvMain on a fresh user and fresh drives:
#   pace   each key once the program has settled after the key before (its visible windows, the
#          window with the keyboard and its CPU time unchanged for a quiet spell, the keyboard with
#          one of its windows), at least 150 ms after the key before: the reference;
#   once   the keys sent with no delay between them;
#   held   the keys sent with no delay while the program is stopped (SIGSTOP), resumed half a
#          second after the first;
#   hpace  the keys sent 150 ms apart while the program is stopped, resumed once they are all in
#          (half a second at least).
# Chords are typed as a person types them: the modifiers go down first and up last.
# Once settled, a run leaves its result: the program's visible windows (captions), the texts of
# its message boxes, the window and the control with the keyboard, popup menus, the rows of its
# lists, the texts of its text boxes, its combo boxes' choices and ticked options, the settings
# that changed, and the checksum of every file on C:, on A: and in the program folder's SLIDES.
# A row passes when every way leaves the result of "pace". After each run the topmost dialog must
# still take a key: Esc must close it or make it answer (the main window, the editor and help are
# no dialogs); a dialog that takes no key fails the row on its own (NOKEY).
#
# Environment (see test_ui_keys_table.sh): ROWS, MODES, KEYS_TABLE_ROUNDS, KEYS_TABLE_JOBS,
# REPEAT_PACE, KEYS_TABLE_VERBOSE, KEYS_TABLE_LOG (a file that gets the report too).
# "keys_table.py list" prints the rows; "keys_table.py probe <set-up> <keys...>" takes the steps at
# a person's pace and prints the result after each ("!command" steps run a shell command, e.g. a
# screenshot): a tool for writing rows.
import ctypes
import ctypes.util
import fnmatch
import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

E2E_DIR = os.environ["E2E_DIR"]
PROG_DIR = os.environ["PROG_DIR"]
CORVMAIN = os.environ["CORVMAIN"]
DRIVE_C = os.path.join(E2E_DIR, "drive_c")
DRIVE_A = os.path.join(E2E_DIR, "drive_a")
FIXTURES = os.environ.get("KEYS_TABLE_FIXTURES") or os.path.join(E2E_DIR, "fixtures")

QUIET = 0.4          # seconds the program must stay unchanged to count as settled
SETTLE_LIMIT = 20.0  # seconds after which a program that never settles is taken as it is
BUSY_LIMIT = 4.0     # windows unchanged this long while the CPU still runs: a program working on its own
GAP = 0.15           # the least time between two keys at a person's pace
HOLD = 0.5           # how long the program is held up

# ---- The rows ------------------------------------------------------------------------------------
# name | set-up | prelude | keys
#
# Set-up, blank-separated: "pic" starts on C:\Pics\sea.gif (beside it b.gif), else the main window
# starts with no picture; "editor" opens the slide show editor (F4) first; "floppy1" and "floppy2"
# put one or two pictures on the floppy A:, "floppymany" 24 pictures of 1.4 MB (a copy that takes
# a while). Every set-up has C:\Shows\Trip.cvq (s1.bmp to s5.bmp)
# as the last show and A: as the default floppy.
# Prelude: steps taken at a person's pace before the row's keys: a key; "@pattern", wait for a
# window whose caption holds the pattern (a regular expression); "click:x,y" or "rclick:x,y", a
# click of the left or right button there in the window with the keyboard (in the editor,
# click:40,212 picks s1.bmp in the source list and click:340,38 the first slide of the show).
# Keys: xdotool's key names.
ROWS_TEXT = r"""
# Keys typed behind the key that opens a dialog, or behind the key that closes a dialog over another.
new_image_bg_bg            | pic         |                                                | ctrl+n alt+b alt+b Return
rotate_bg_esc              | pic         |                                                | alt+Up alt+b Escape
rotate_bg_esc_enter        | pic         |                                                | alt+Up alt+b Escape Return
save_copy_replace_no       | pic         |                                                | ctrl+u b Return Escape Return
save_copy_new_name_no      | pic         |                                                | ctrl+u z Return Escape Return
move_new_folder_typed      | pic         |                                                | shift+F11 alt+n q w 5 Return
save_copy_new_folder_typed | pic         |                                                | ctrl+u alt+n q w 5 Return
floppy_delete_esc_enter    | pic floppy1 | ctrl+Insert @Delete.Images.On.Floppy alt+a     | alt+d Escape Return
floppy_delete_cancel_enter | pic floppy1 | ctrl+Insert @Delete.Images.On.Floppy alt+a     | alt+d alt+c Return
floppy2_delete_esc         | pic floppy2 | ctrl+Insert @Delete.Images.On.Floppy alt+a     | alt+d Escape
floppy_delete_yes          | pic floppy1 | ctrl+Insert @Delete.Images.On.Floppy alt+a     | alt+d y
copy_floppy_yes_esc        | pic floppymany | ctrl+f @From.Floppy alt+a alt+o              | y Escape
copy_floppy_copy_yes_esc   | pic floppymany | ctrl+f @From.Floppy alt+a                    | alt+o y Escape
dup_search_start_esc       | pic         | ctrl+F2 @Search.For.Duplicate.Files            | alt+s Escape
dup_search_start_enter     | pic         | ctrl+F2 @Search.For.Duplicate.Files            | alt+s Return
delete_images_all_enter    | pic         | shift+Insert @Delete.Image alt+a               | alt+d Return
editor_source_delete       | editor      | alt+l Return click:40,212                      | Delete Escape Return
editor_options_esc_enter   | editor      | alt+l Return                                   | alt+o Escape Return
editor_options_cancel_enter| editor      | alt+l Return                                   | alt+o alt+c Return
editor_load_esc_enter      | editor      | alt+l Return                                   | alt+l Escape Return
editor_load_cancel_enter   | editor      | alt+l Return                                   | alt+l alt+c Return
editor_save_as_cancel_enter| editor      | alt+l Return                                   | alt+v alt+c Return
editor_desc_esc_enter      | editor      | alt+l Return                                   | F3 Escape Return
editor_desc_cancel_enter   | editor      | alt+l Return                                   | F3 alt+c Return
editor_recent_enter        | editor      | alt+l Return alt+l @^Load                      | alt+r Return
editor_move_down3          | editor      | alt+l Return click:340,38                      | equal equal equal
editor_save_as_typed       | editor      | alt+l Return                                   | alt+v h u t Return
options_browse_esc_enter   | editor      | alt+o @Slide.Show.Options alt+m                | alt+b Escape Return
load_show_no_picture_esc   |             |                                                | ctrl+F4 Escape
load_show_no_picture_cancel|             |                                                | ctrl+F4 alt+c
load_show_rename_typed     | pic         |                                                | ctrl+F4 Return shift+F3 p l 3 Return
editor_close_at_once       |             |                                                | F4 alt+c
package_cancel             |             |                                                | ctrl+s alt+c
find_show_empty_esc        | pic         |                                                | shift+F4 BackSpace Return Escape
find_show_empty_esc_enter  | pic         |                                                | shift+F4 BackSpace Return Escape Return
find_show_typed            | pic         |                                                | shift+F4 t r i p Return
find_image_typed           | pic         |                                                | shift+F2 s e a Return
rename_show_typed          | pic         |                                                | shift+F7 a n t 1 Return
saver_file_esc_enter       | pic         | shift+ctrl+F11 @Screen.Saver.Settings alt+b    | alt+f Escape Return
saver_box_esc_enter        | pic         | shift+ctrl+F11 @Screen.Saver.Settings alt+b Return | Escape Return
saver_settings_esc_esc     | pic         | shift+ctrl+F11 @Screen.Saver.Settings          | Escape Escape
image_info_preferences     | pic         |                                                | F11 Return F12
resize_typed_width         | pic         |                                                | 5 2 3 4 Return
resize_refused_then_width  | pic         | 5 @Resize.Image 1 Return                       | Return 2 3 4 Return
wallpaper_cancel_enter     | pic         |                                                | ctrl+F3 alt+c Return
new_image_after_edit_typed | pic         | alt+Right                                      | ctrl+n y 1 0 0 Return
new_image_after_edit_bg    | pic         | alt+Right ctrl+n y @New.Image                  | alt+b Escape Return
file_menu_again            | pic         |                                                | alt+f Escape Escape alt+f
popup_new_image            |             | rclick:100,100                                 | n Return
popup_clear_screen         |             | rclick:100,100 n Return rclick:100,100         | s Return
popup_clear_then_editor    |             | rclick:100,100 n Return rclick:100,100         | s Return F4
editor_popup_add_all       | editor      | rclick:100,300                                 | e Return
editor_popup_remove_all    | editor      | alt+l Return rclick:460,200                    | e Return
# An access key typed ahead of a question answers that question; the Enter behind it is the
# window's beneath.
delete_current_no          | pic         |                                                | shift+Delete alt+n Return
delete_current_alt_yes     | pic         |                                                | shift+Delete alt+y Return
delete_show_no             | pic         |                                                | ctrl+shift+F4 Return alt+n Return
delete_images_all_no       | pic         | shift+Insert @Delete.Image alt+a               | alt+d alt+n Return
clear_wallpaper_no         | pic         |                                                | shift+F3 alt+n Return
editor_source_delete_no    | editor      | click:40,212                                   | Delete alt+n Return
save_copy_replace_alt_n    | pic         |                                                | ctrl+u b Return alt+n Return
editor_save_no             | editor      | alt+l Return click:340,38 Delete               | alt+s alt+n Return
editor_remove_all_no       | editor      | alt+l Return click:340,38                      | BackSpace alt+n Return
editor_clear_desc_no       | editor      | alt+l Return                                   | F4 alt+n Return
editor_box_enter_f3        | editor      | alt+l Return click:340,38                      | alt+F2 Return F3
editor_box_enter_f4        | editor      | alt+l Return click:340,38                      | alt+F2 Return F4
capture_then_flip          | pic         |                                                | ctrl+F6 ctrl+h
# A close request behind an edit asks first.
edit_then_close            | pic         |                                                | alt+Right alt+F4
resize_then_close          | pic         |                                                | 5 2 0 0 Return alt+F4
# Keys behind the key that closes a box or a dialog.
load_show_rename_pq        | pic         |                                                | ctrl+F4 Return shift+F3 p q 1 Return
"""

# Rows known to differ, with the reason; they run and are told, and fail nothing.
KNOWN = {
    # The copy lasts less than a person's gap between two keys: at a person's pace Esc comes
    # once it has ended and ends the program from the main window; typed at once it is read
    # during the copy and stops it, as it should. The race is the machine's, not the rule's.
    "copy_floppy_yes_esc": "at a person's pace the copy ends before Esc; at once Esc stops it",
    # Its copy is as short, and the same holds.
    "copy_floppy_copy_yes_esc": "the copy is as short: at a person's pace Esc comes after it; at once Esc stops it",
}

# One row per dialog that a key of the main window or of the editor opens: "<name>_esc" (its key,
# Esc) and "<name>_esc_enter" (its key, Esc, Enter). name | set-up | prelude | key
DIALOGS_TEXT = r"""
new_image          | pic         |                        | ctrl+n
open_image         | pic         |                        | F2
find_image         | pic         |                        | shift+F2
dup_search         | pic         |                        | ctrl+F2
thumb_browse       | pic         |                        | ctrl+b
thumb_select       | pic         |                        | ctrl+w
get_wallpaper      | pic         |                        | F6
import_tga         | pic         |                        | ctrl+q
import_pcx         | pic         |                        | ctrl+k
temp_file          | pic         |                        | shift+ctrl+F6
set_wallpaper      | pic         |                        | ctrl+F3
clear_wallpaper    | pic         |                        | shift+F3
export_bmp         | pic         |                        | F3
export_jpg         | pic         |                        | ctrl+g
save_copy          | pic         |                        | ctrl+u
copy_images        | pic         |                        | ctrl+e
copy_from_floppy   | pic floppy1 |                        | ctrl+f
copy_to_floppy     | pic         |                        | ctrl+t
floppy_to_floppy   | pic floppy1 |                        | ctrl+o
delete_current     | pic         |                        | shift+Delete
delete_images      | pic         |                        | shift+Insert
delete_on_floppy   | pic floppy1 |                        | ctrl+Insert
delete_folder      | pic         |                        | alt+BackSpace
move_current       | pic         |                        | shift+F11
move_images        | pic         |                        | ctrl+F11
rename_current     | pic         |                        | ctrl+r
rename_images      | pic         |                        | ctrl+m
saver_properties   | pic         |                        | shift+ctrl+F2
saver_settings     | pic         |                        | shift+ctrl+F11
rotate             | pic         |                        | alt+Up
resize             | pic         |                        | 5
crop               | pic         |                        | 0
clear_edited       | pic         | alt+Right              | Delete
new_image_edited   | pic         | alt+Right              | ctrl+n
load_show          | pic         |                        | ctrl+F4
find_show          | pic         |                        | shift+F4
view_favorites     | pic         |                        | shift+1
save_favorites     | pic         |                        | shift+2
rename_show        | pic         |                        | shift+F7
delete_show        | pic         |                        | shift+ctrl+F4
package            | pic         |                        | ctrl+s
delete_package     | pic         |                        | ctrl+d
remove_favorites   | pic         |                        | shift+F9
clear_favorites    | pic         |                        | ctrl+F9
favorite_folder    | pic         |                        | shift+ctrl+F9
quick_folders      | pic         |                        | shift+F5
full_screen        | pic         |                        | F5
animated_gif       | pic         |                        | ctrl+F5
image_info         | pic         |                        | F11
preferences        | pic         |                        | F12
advanced           | pic         |                        | shift+ctrl+F12
about              | pic         |                        | ctrl+a
system_info        | pic         |                        | ctrl+i
tip                | pic         |                        | ctrl+p
ed_options         | editor      | alt+l Return           | alt+o
ed_load            | editor      | alt+l Return           | alt+l
ed_save            | editor      | alt+l Return           | alt+s
ed_save_as         | editor      | alt+l Return           | alt+v
ed_view_show       | editor      | alt+l Return           | alt+h
ed_preview         | editor      | click:40,212           | alt+w
ed_favorite_folder | editor      |                        | alt+f
ed_descriptions    | editor      | alt+l Return           | F3
ed_rename_show     | editor      | alt+l Return           | shift+F3
ed_clear_desc      | editor      | alt+l Return           | F4
ed_check_dup       | editor      | alt+l Return           | shift+F2
ed_close_changed   | editor      | alt+l Return click:340,38 Delete | alt+c
ed_delete_file     | editor      | click:40,212           | Delete
ed_source_info     | editor      | click:40,212           | alt+F2
ed_file_info       | editor      | click:40,212           | F11
ed_rename_file     | editor      | click:40,212           | alt+F11
ed_file_gif        | editor      | click:40,212           | ctrl+F5
ed_source_menu     | editor      | click:40,212           | F2
ed_delete_show     | editor      | alt+l Return click:340,38 | shift+Delete
ed_remove_all      | editor      | alt+l Return click:340,38 | BackSpace
ed_show_info       | editor      | alt+l Return click:340,38 | alt+F2
ed_slide_path      | editor      | alt+l Return click:340,38 | F11
ed_view_slide      | editor      | alt+l Return click:340,38 | F12
ed_remove_missing  | editor      | alt+l Return click:340,38 | ctrl+F2
ed_show_menu       | editor      | alt+l Return click:340,38 | F2
"""


def parse_rows(text, dialogs=""):
    rows = []
    for line in dialogs.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4:
            sys.exit("bad dialog row: " + line)
        name, setup, prelude, key = parts
        text += "\n%s_esc | %s | %s | %s Escape" % (name, setup, prelude, key)
        text += "\n%s_esc_enter | %s | %s | %s Escape Return" % (name, setup, prelude, key)
    names = set()
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = [p.strip() for p in line.split("|")]
        if len(parts) != 4:
            sys.exit("bad row: " + line)
        name, setup, prelude, keys = parts
        if name in names:
            sys.exit("two rows named " + name)
        names.add(name)
        rows.append({"name": name, "setup": setup.split(), "prelude": prelude.split(), "keys": keys.split()})
    return rows


# ---- The X display, read through Xlib ------------------------------------------------------------

class X:
    def __init__(self):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XQueryTree.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_uint)]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window that goes while it is read raises an X error: ignore it (the read fails).
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        lib.XSetErrorHandler(self._handler)
        self.dpy = lib.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("cannot open the display")
        self.root = lib.XDefaultRootWindow(self.dpy)
        self.atoms = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.lib.XInternAtom(self.dpy, name.encode(), 0)
        return self.atoms[name]

    def prop(self, win, name, kind="card"):
        t, f, n, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        st = self.lib.XGetWindowProperty(self.dpy, win, self.atom(name), 0, 65536, 0, 0, ctypes.byref(t),
                                         ctypes.byref(f), ctypes.byref(n), ctypes.byref(after), ctypes.byref(data))
        if st != 0 or not data.value:
            return None
        try:
            if kind == "text":
                return ctypes.string_at(data.value, n.value * f.value // 8).decode("utf-8", "replace")
            if f.value == 32:
                arr = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))
                return [arr[i] for i in range(n.value)]
            return None
        finally:
            self.lib.XFree(data)

    def children(self, win):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, n = ctypes.c_void_p(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.dpy, win, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                                   ctypes.byref(n)):
            return []
        if not kids.value:
            return []
        arr = ctypes.cast(kids, ctypes.POINTER(ctypes.c_ulong))
        out = [arr[i] for i in range(n.value)]
        self.lib.XFree(kids)
        return out

    def attributes(self, win):
        # XWindowAttributes: 6 ints, a pointer, a window, 4 ints, 2 longs, an int (Bool), a long,
        # 2 ints, 3 longs, an int (override_redirect), a pointer. Read with room to spare.
        buf = (ctypes.c_char * 256)()
        if not self.lib.XGetWindowAttributes(self.dpy, win, buf):
            return None

        class A(ctypes.Structure):
            _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                        ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("cls", ctypes.c_int),
                        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]
        return A.from_buffer_copy(buf)

    def name(self, win):
        n = self.prop(win, "_NET_WM_NAME", "text")
        if n is None:
            n = self.prop(win, "WM_NAME", "text")
        return n or ""

    def pid(self, win):
        p = self.prop(win, "_NET_WM_PID")
        return p[0] if p else None

    def types(self, win):
        t = self.prop(win, "_NET_WM_WINDOW_TYPE") or []
        return [self.atom_name(a) for a in t]

    def atom_name(self, a):
        for k, v in self.atoms.items():
            if v == a:
                return k
        self.lib.XGetAtomName.restype = ctypes.c_void_p
        self.lib.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        p = self.lib.XGetAtomName(self.dpy, a)
        if not p:
            return "?"
        s = ctypes.string_at(p).decode()
        self.lib.XFree(p)
        self.atoms[s] = a
        return s

    def viewable(self, win):
        a = self.attributes(win)
        return a is not None and a.map_state == 2

    def active(self):
        a = self.prop(self.root, "_NET_ACTIVE_WINDOW")
        return a[0] if a else 0

    def stacking(self):
        return self.prop(self.root, "_NET_CLIENT_LIST_STACKING") or []

    def popups(self, pid):
        """The program's popups that show: its mapped override-redirect windows but tooltips."""
        n = 0
        for w in self.children(self.root):
            a = self.attributes(w)
            if a is None or a.map_state != 2 or not a.override_redirect:
                continue
            if self.pid(w) not in pid:
                continue
            # Menus and lists that drop down; a tooltip is no state of the program.
            if not any("TOOLTIP" in x for x in self.types(w)):
                n += 1
        return n


# ---- The program -----------------------------------------------------------------------------------

class Program:
    def __init__(self, x):
        self.x = x
        self.proc = None
        self.known = {}

    def start(self, args):
        out = open(os.path.join(E2E_DIR, "corvmain.out"), "ab")
        self.proc = subprocess.Popen([CORVMAIN] + args, stdout=out, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.pid = self.proc.pid

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def stop(self):
        """Ends the program and whatever it started."""
        if self.proc is None:
            return
        others = [p for p, _ in self.pids() if p != self.pid]
        try:
            os.killpg(self.pid, signal.SIGCONT)
            os.killpg(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        for p in others:
            try:
                os.kill(p, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()
        self.proc = None
        # Its windows go with its connection to the display.
        limit = time.time() + 5
        while time.time() < limit and self.windows_of_pid():
            time.sleep(0.05)

    def pids(self):
        """The program and every process it started, with their CPU time (ticks)."""
        out = []
        for d in os.listdir("/proc"):
            if not d.isdigit():
                continue
            pid = int(d)
            try:
                with open("/proc/%d/stat" % pid) as f:
                    s = f.read()
                fields = s[s.rindex(")") + 2:].split()
            except (OSError, ValueError):
                continue
            # Known by its name too: a process that runs another program (exec) is asked again.
            key = (pid, s[s.index("("):s.rindex(")")])
            if key not in self.known:
                # Its session is the program's; a program it starts detached (CorvMain /C)
                # leaves the session, and is known by the test's own copy of the program.
                ours = int(fields[3]) == self.pid
                if not ours:
                    try:
                        ours = os.readlink("/proc/%d/exe" % pid).startswith(PROG_DIR + "/")
                    except OSError:
                        pass
                self.known[key] = ours
            if self.known[key]:
                out.append((pid, int(fields[11]) + int(fields[12])))
        return out

    def windows_of_pid(self, pids=None):
        """The visible managed windows of the program and of the programs it started, bottom first."""
        if pids is None:
            pids = {p for p, _ in self.pids()}
        return [w for w in self.x.stacking() if self.x.pid(w) in pids and self.x.viewable(w)]

    def snapshot(self, procs=None):
        """The program's visible windows (bottom first) as (id, caption), the active window and the
        number of its popup menus."""
        if not self.alive():
            return ("exited",)
        pids = {p for p, _ in (self.pids() if procs is None else procs)}
        wins = tuple((w, self.x.name(w)) for w in self.windows_of_pid(pids))
        return (wins, self.x.active(), self.x.popups(pids))

    def settle(self, quiet=QUIET, limit=SETTLE_LIMIT):
        """Waits until the program has settled: its windows, the active window and its popups
        unchanged for the quiet spell, its CPU time too (a tick allowed), and the keyboard with
        one of its windows. Returns "" or a word on how it settled otherwise: "busy" (windows
        steady while it still works), "no keyboard" (steady, but the keyboard is elsewhere),
        "never settled"."""
        start = time.time()
        last, since = None, start
        samples = []
        while True:
            now = time.time()
            procs = self.pids()
            snap = self.snapshot(procs)
            if snap == ("exited",):
                return ""
            cpu = sum(t for _, t in procs)
            samples.append((now, cpu))
            while len(samples) > 1 and samples[1][0] <= now - quiet:
                samples.pop(0)
            if snap != last:
                last, since = snap, now
            steady = now - since
            own = any(w == snap[1] for w, _ in snap[0])
            cpu_quiet = samples[0][0] <= now - quiet and cpu - samples[0][1] <= 1
            if steady >= quiet and cpu_quiet and own:
                return ""
            if steady >= BUSY_LIMIT and own:
                return "busy"
            if steady >= BUSY_LIMIT and cpu_quiet:
                return "no keyboard"
            if now - start >= limit:
                return "never settled"
            time.sleep(0.04)


# ---- The set-ups ----------------------------------------------------------------------------------

FIXED_TIME = 1262347200  # 1 January 2010, noon
SHOW_HEAD = '"Corvala Slide Show"\r\n"Version 1.5"\r\n0\r\n""\r\n0\r\n0\r\n5\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n'


def make_fixtures():
    """The pictures every set-up copies, made once."""
    if os.path.isdir(FIXTURES):
        return
    os.makedirs(FIXTURES)

    def picture(name, spec, fmt):
        subprocess.run(["convert", "-size", spec[0], spec[1], "%s:%s" % (fmt, os.path.join(FIXTURES, name))],
                       check=True)
    picture("sea.gif", ("320x240", "gradient:blue-cyan"), "GIF")
    picture("b.gif", ("80x60", "xc:orange"), "GIF")
    for n in range(1, 6):
        picture("s%d.bmp" % n, ("40x30", "xc:rgb(%d,90,30)" % (n * 40)), "BMP3")
    picture("f1.bmp", ("40x30", "xc:navy"), "BMP3")
    picture("f2.bmp", ("40x30", "xc:teal"), "BMP3")
    picture("big.bmp", ("800x600", "gradient:red-blue"), "BMP3")


def fresh_copy(row):
    """A fresh user and fresh drives for one run of the row."""
    for d in ("home", "data", "cache", "config/corvala", "drive_c", "drive_a", "runtime/corvala"):
        shutil.rmtree(os.path.join(E2E_DIR, d), ignore_errors=True)
    for d in ("home/Documents", "data", "cache", "config/corvala", "drive_c/WINDOWS/SYSTEM",
              "drive_c/WINDOWS/TEMP", "drive_c/Pics", "drive_c/Shows", "drive_a"):
        os.makedirs(os.path.join(E2E_DIR, d), exist_ok=True)
    with open(os.path.join(E2E_DIR, "config/corvala/platform.conf"), "w") as f:
        # Z: (the whole file system) is a network drive, so that searches of the fixed disks
        # walk C: alone.
        f.write("[A:]\nroot=%s\ntype=removable\ncapacity=1457664\n\n[C:]\nroot=%s\ntype=fixed\nlabel=E2E\n\n"
                "[Z:]\nroot=/\ntype=network\n" % (DRIVE_A, DRIVE_C))
    exe = "Z:" + PROG_DIR.replace("/", "\\") + "\\"
    with open(os.path.join(E2E_DIR, "config/corvala/registry.ini"), "w", newline="") as f:
        f.write("[Software\\Corvala Program Settings\\CorvMain\\Settings]\r\nEXEPath=%s\r\nProgramRun=1\r\n"
                "Show Tips at Startup=0\r\n" % exe)
    with open(os.path.join(PROG_DIR, "corvala.ini"), "w", newline="") as f:
        f.write("[Tessaly]\r\nStartupDialog=0\r\nSaveSlides=False\r\nLastSlideShow=C:\\Shows\\Trip.cvq\r\n"
                "DefaultFloppy=A:\\\r\n")
    shutil.rmtree(os.path.join(PROG_DIR, "SLIDES"), ignore_errors=True)
    os.makedirs(os.path.join(PROG_DIR, "SLIDES"))
    for n in ("sea.gif", "b.gif"):
        shutil.copy(os.path.join(FIXTURES, n), os.path.join(DRIVE_C, "Pics", n))
    with open(os.path.join(DRIVE_C, "Shows", "Trip.cvq"), "w", newline="") as f:
        f.write(SHOW_HEAD + "".join('"s%d.bmp"\r\n""\r\n' % n for n in range(1, 6)))
    for n in range(1, 6):
        shutil.copy(os.path.join(FIXTURES, "s%d.bmp" % n), os.path.join(DRIVE_C, "Shows"))
    if "floppymany" in row["setup"]:
        for n in range(1, 25):
            shutil.copy(os.path.join(FIXTURES, "big.bmp"), os.path.join(DRIVE_A, "m%02d.bmp" % n))
    else:
        floppy = [t for t in row["setup"] if t.startswith("floppy")]
        for n in range(1, int(floppy[0][6:] or 1) + 1 if floppy else 1):
            shutil.copy(os.path.join(FIXTURES, "f%d.bmp" % n), DRIVE_A)
    # One date for every file, so that a dialog that shows dates shows the same in every run.
    for root in (DRIVE_C, DRIVE_A):
        for d, _, files in os.walk(root):
            for n in files:
                os.utime(os.path.join(d, n), (FIXED_TIME, FIXED_TIME))


def start_args(row):
    return [os.path.join(DRIVE_C, "Pics", "sea.gif")] if "pic" in row["setup"] else []


def prelude(row):
    p = list(row["prelude"])
    if "editor" in row["setup"]:
        p = ["F4", "@^Corvala - \\[Slide Show Editor\\]$"] + p
    return p


# ---- One run -------------------------------------------------------------------------------------

def xdo(*args):
    subprocess.run(["xdotool"] + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def typing(keys, gap=0.0):
    """xdotool's commands that type the keys as a person does: a chord's modifiers go down
    first and up last (xdotool's own "key shift+F3" lets Shift go before F3, so that a window
    acting on the release of F3 sees no Shift); gap seconds between keys."""
    args = []
    for i, k in enumerate(keys):
        if i and gap:
            args += ["sleep", "%.3f" % gap]
        parts = k.split("+") if len(k) > 1 else [k]
        mods, key = parts[:-1], parts[-1]
        if mods:
            args += ["keydown", "--delay", "0"] + mods
        args += ["key", "--delay", "0", key]
        if mods:
            args += ["keyup", "--delay", "0"] + mods[::-1]
    return args


class Run:
    def __init__(self, x, row, mode):
        self.x, self.row, self.mode = x, row, mode
        self.prog = Program(x)
        self.notes = []
        self.last_key = 0.0

    def note(self, text):
        if text and text not in self.notes:
            self.notes.append(text)

    def paced(self, key):
        r = self.prog.settle()
        if r:
            self.note("before %s: %s" % (key, r))
        wait = self.last_key + GAP - time.time()
        if wait > 0:
            time.sleep(wait)
        xdo(*typing([key]))
        self.last_key = time.time()

    def wait_caption(self, pattern, seconds=20):
        limit = time.time() + seconds
        while time.time() < limit:
            snap = self.prog.snapshot()
            if snap == ("exited",):
                return False
            if any(re.search(pattern, n) for _, n in snap[0]):
                return True
            time.sleep(0.05)
        return False

    def go(self):
        """Runs the row this way; returns the result (None when the set-up failed) and the
        dialog check's fault ("" when none)."""
        fresh_copy(self.row)
        self.baseline = read_settings()
        xdo("mousemove", "1020", "764")
        self.prog.start(start_args(self.row))
        try:
            if not self.wait_caption("^Corvala", 30):
                self.note("set-up: no main window")
                return None, ""
            for t in prelude(self.row):
                if not self.step(t):
                    return None, ""
            r = self.prog.settle()
            if r:
                self.note("before the keys: " + r)
            self.send(self.row["keys"])
            r = self.prog.settle()
            if r:
                self.note("after the keys: " + r)
            result = self.result()
            return result, self.takes_keys()
        finally:
            self.prog.stop()

    def step(self, t):
        """One step of a prelude: a key at a person's pace, "@pattern" (wait for a window whose
        caption holds it), "click:x,y" or "rclick:x,y" (a click of the left or right button at
        that place of the window with the keyboard). False when the set-up failed."""
        if t.startswith("@"):
            self.prog.settle()
            if not self.wait_caption(t[1:]):
                self.note("set-up: no window %s (%s)" % (t[1:], self.captions()))
                return False
        elif t.startswith(("click:", "rclick:")):
            r = self.prog.settle()
            if r:
                self.note("before %s: %s" % (t, r))
            kind, at = t.split(":")
            x, y = at.split(",")
            xdo("mousemove", "--window", str(self.x.active()), x, y, "click", "1" if kind == "click" else "3")
            self.last_key = time.time()
            if kind == "click":
                # Away, so that no tooltip comes up where the mouse rests.
                xdo("mousemove", "1020", "764")
        else:
            self.paced(t)
        return True

    def send(self, keys):
        if self.mode == "once":
            xdo(*typing(keys))
        elif self.mode == "pace":
            for k in keys:
                self.paced(k)
        elif self.mode in ("held", "hpace"):
            pids = [p for p, _ in self.prog.pids()]
            self.signal(pids, signal.SIGSTOP)
            t = time.time()
            xdo(*typing(keys, 0.0 if self.mode == "held" else GAP))
            time.sleep(max(0.0, t + HOLD - time.time()))
            self.signal(pids, signal.SIGCONT)
        else:
            sys.exit("no such mode: " + self.mode)

    @staticmethod
    def signal(pids, sig):
        for p in pids:
            try:
                os.kill(p, sig)
            except ProcessLookupError:
                pass

    def captions(self):
        snap = self.prog.snapshot()
        return "exited" if snap == ("exited",) else " | ".join(n for _, n in snap[0])

    def result(self):
        out = []
        snap = self.prog.snapshot()
        if snap == ("exited",):
            out.append("program: ended (status %s)" % self.prog.proc.returncode)
        else:
            wins, active, popups = snap
            for c in sorted(n for _, n in wins):
                out.append("window: " + c)
            out.append("keyboard: " + next((n for w, n in wins if w == active), "(no window of the program)"))
            if popups:
                out.append("popup menus: %d" % popups)
            pids = {p for p, _ in self.prog.pids()}
            # The accessibility bus hears of a window a little after the display: wait until it
            # knows every window that shows (a program it started registers there later still).
            limit = time.time() + 5
            while time.time() < limit:
                known = accessible_captions(pids)
                missing = [n for _, n in wins if n not in known]
                if not missing:
                    break
                time.sleep(0.2)
            for n in missing:
                out.append("(the accessibility bus shows no window %s)" % n)
            # A program busy elsewhere (another of the machine's) can miss a question of the bus
            # now and then: its windows are read again until each that shows has been read.
            limit = time.time() + 10
            while True:
                contents, seen = window_contents(pids, next((n for w, n in wins if w == active), None), popups)
                if time.time() > limit or all(n in seen for _, n in wins if n not in missing):
                    break
                time.sleep(0.2)
            out.extend(contents)
        out.extend(settings_changes(self.baseline))
        out.extend(drive_files())
        # The test's own folder, as the program spells it, is the same place in every session.
        here = "Z:" + E2E_DIR.replace("/", "\\")
        return [l.replace(here, "<test folder>").replace(E2E_DIR, "<test folder>") for l in out]

    def takes_keys(self):
        """Esc to the topmost dialog: it must close or answer. Returns the fault or ""."""
        if not self.prog.alive():
            return ""
        wins = self.prog.windows_of_pid()
        if not wins:
            return ""
        top = wins[-1]
        before = self.prog.snapshot()
        if before == ("exited",):
            return ""
        popups = before[2]
        if home_window(self.x, top) and not popups:
            return ""
        caption = "a popup menu" if popups else self.x.name(top)

        def moved(a, b):
            return a == ("exited",) or [w for w, _ in a[0]] != [w for w, _ in b[0]] or a[2] != b[2]
        xdo(*typing(["Escape"]))
        self.prog.settle()
        after = self.prog.snapshot()
        if moved(after, before):
            return ""
        fault = "%s took no key: Esc left it open (the keyboard with %s)" % (
            caption, next((n for w, n in before[0] if w == before[1]), "no window of the program"))
        # Tell a dialog that takes no key at all from one whose Cancel is no cancel button.
        xdo(*typing(["alt+c"]))
        self.prog.settle()
        again = self.prog.snapshot()
        if moved(again, after):
            return ""  # its Cancel is no cancel button (Open Image): it takes keys
        return fault + "; Alt+C did nothing either"


def home_window(x, win):
    """The main window, the slide show editor and the help window: windows where Esc is no
    dialog's Cancel (it ends the program, closes the editor for good, or is no key of help)."""
    name = x.name(win)
    if name == "Corvala Help":
        return True
    return (x.prop(win, "WM_TRANSIENT_FOR") is None
            and re.match(r"^Corvala( - \[([A-Z]:\\.*|Slide Show Editor)\])?$", name) is not None)


ITEM_ROLES = ("list item", "table cell", "tree item")


def focused_nodes(node, depth=0):
    if node is None or depth > 12:
        return
    in_time()
    try:
        if depth and node.getState().contains(pyatspi.STATE_FOCUSED):
            yield node
        for i in range(node.childCount):
            yield from focused_nodes(node.getChildAtIndex(i), depth + 1)
    except Exception:
        return


def describe_focus(window):
    """A list's current item says it has the focus whether or not its list has it: the control is
    the focused node that is no item; a list is told by its current item."""
    nodes = list(focused_nodes(window))
    for n in nodes:
        role = n.getRoleName()
        if role in ITEM_ROLES:
            continue
        if role in ("filler", "panel"):
            # A window's own frame: whether Qt names it or nothing at all is no state of the program.
            break
        name = (n.name or "").replace("&", "").strip()
        if role == "text" and n.description:
            return "text:" + n.description
        if role in ("list", "table", "tree"):
            cur = [m.name for m in nodes if m.getRoleName() in ITEM_ROLES and m.parent == n]
            return "%s:(current item %s)" % (role, cur[0] if cur else "none")
        return role + ":" + (name or n.description or "")
    return "(no control)"


def program_windows(pids):
    """The showing top-level accessibles of the program."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        try:
            if a is None or a.get_process_id() not in pids:
                continue
        except Exception:
            continue
        for j in range(a.childCount):
            w = a.getChildAtIndex(j)
            try:
                if w.getState().contains(pyatspi.STATE_SHOWING):
                    yield w
            except Exception:
                pass


class TooSlow(BaseException):
    pass


A11Y = {"deadline": 0.0}


def in_time():
    """A program that no longer answers the accessibility bus must not hold the table up."""
    if time.time() > A11Y["deadline"]:
        raise TooSlow()


def accessible_captions(pids):
    names = set()
    try:
        for w in program_windows(pids):
            names.add(w.name)
    except Exception:
        pass
    return names


def window_contents(pids, active_caption, popups=0):
    """What the program's windows show that a key can change: the texts of its message boxes,
    the control with the focus in the window with the keyboard, the rows of their lists
    (selected ones starred), the texts of their text boxes, the choices of their combo boxes,
    their ticked check boxes and option buttons."""
    out, seen = [], set()
    A11Y["deadline"] = time.time() + 15
    try:
        for w in program_windows(pids):
            caption = w.name
            seen.add(caption)
            role = w.getRoleName()
            if role in ("alert", "dialog"):
                out.append("box: " + " / ".join(labels(w)).replace("\n", " / "))

            if caption == active_caption:
                out.append("focus: " + describe_focus(w))
            found = {"list": [], "text": [], "combo": [], "ticked": []}
            contents_of(w, found, 0)
            for kind in ("list", "text", "combo"):
                for n, v in enumerate(found[kind]):
                    out.append("%s %d in %s: %s" % (kind, n + 1, caption, v))
            if found["ticked"]:
                out.append("ticked in %s: %s" % (caption, ", ".join(found["ticked"])))
            if popups:
                items = []
                open_menu_items(w, items)
                if items:
                    out.append("open menu in %s: %s" % (caption, ", ".join(items[:12])))
    except TooSlow:
        out.append("(the program answered the accessibility bus too slowly)")
    except Exception as e:
        out.append("(the accessibility bus did not answer: %s)" % e)
    return sorted(out), seen


MENU_ROLES = ("menu item", "check menu item", "radio menu item", "menu")


def open_menu_items(node, out, depth=0):
    """The items of the menus that are open: items that show, in a menu (the menus of a menu bar
    show as its items whether open or not)."""
    if node is None or depth > 12:
        return
    in_time()
    try:
        role = node.getRoleName()
        if role in MENU_ROLES and node.getState().contains(pyatspi.STATE_SHOWING):
            parent = node.parent
            if parent is not None and parent.getRoleName() in ("menu", "popup menu"):
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if box.width > 0 and box.height > 0:
                    out.append((node.name or "").replace("&", ""))
        if role in ("list", "table", "tree", "text"):
            return
        for i in range(node.childCount):
            open_menu_items(node.getChildAtIndex(i), out, depth + 1)
    except Exception:
        return


def contents_of(node, found, depth):
    if node is None or depth > 12:
        return
    in_time()
    try:
        role = node.getRoleName()
        if depth and role in ("list", "table", "tree"):
            rows = []
            for i in range(min(node.childCount, 60)):
                it = node.getChildAtIndex(i)
                if it is None or it.getRoleName() not in ITEM_ROLES:
                    continue
                mark = "*" if it.getState().contains(pyatspi.STATE_SELECTED) else ""
                rows.append(mark + (it.name or ""))
            found["list"].append(", ".join(rows) if rows else "(empty)")
            return
        if role == "text" and node.getState().contains(pyatspi.STATE_EDITABLE):
            t = node.queryText()
            found["text"].append(repr(t.getText(0, -1)))
            return
        if role == "combo box":
            found["combo"].append(node.name or "")
            return
        if role in ("check box", "radio button") and node.getState().contains(pyatspi.STATE_CHECKED):
            found["ticked"].append((node.name or "").replace("&", ""))
        for i in range(node.childCount):
            contents_of(node.getChildAtIndex(i), found, depth + 1)
    except TooSlow:
        raise
    except Exception:
        return


SETTINGS = (("corvala.ini", lambda: os.path.join(PROG_DIR, "corvala.ini")),
            ("registry.ini", lambda: os.path.join(E2E_DIR, "config/corvala/registry.ini")))


def read_settings():
    """The keys of the settings files: {(file, section, key): value}."""
    keys = {}
    for name, path in SETTINGS:
        section = ""
        try:
            with open(path(), encoding="utf-8", errors="replace") as f:
                for line in f:
                    line = line.strip()
                    if line.startswith("[") and line.endswith("]"):
                        section = line[1:-1].lower()
                    elif "=" in line:
                        k, v = line.split("=", 1)
                        keys[(name, section, k.strip().lower())] = v.strip()
        except OSError:
            pass
    return keys


def settings_changes(baseline):
    """The settings the run wrote: the files themselves are left out (they hold what every
    start writes), their keys that changed are not."""
    now = read_settings()
    out = []
    for k in sorted(set(now) | set(baseline)):
        if now.get(k) != baseline.get(k):
            out.append("setting: %s [%s] %s=%s" % (k[0], k[1], k[2], now.get(k, "(removed)")))
    return out


def labels(node, depth=0):
    if node is None or depth > 8:
        return
    in_time()
    try:
        if node.getRoleName() == "label" and node.name:
            yield node.name
        for i in range(node.childCount):
            yield from labels(node.getChildAtIndex(i), depth + 1)
    except TooSlow:
        raise
    except Exception:
        return


def drive_files():
    """Every file and folder on C: and A:, files with their checksum."""
    out = []
    for letter, root in (("C:", DRIVE_C), ("A:", DRIVE_A), ("program folder SLIDES", os.path.join(PROG_DIR, "SLIDES"))):
        for d, dirs, files in os.walk(root):
            dirs.sort()
            rel = os.path.relpath(d, root)
            base = letter + ("" if rel == "." else "/" + rel)
            for n in sorted(dirs):
                p = os.path.join(d, n)
                if os.path.islink(p):
                    out.append("link: %s/%s -> %s" % (base, n, os.readlink(p)))
                else:
                    out.append("folder: %s/%s" % (base, n))
            for n in sorted(files):
                p = os.path.join(d, n)
                if os.path.islink(p):
                    out.append("link: %s/%s -> %s" % (base, n, os.readlink(p)))
                    continue
                try:
                    with open(p, "rb") as f:
                        h = hashlib.md5(f.read()).hexdigest()
                except OSError as e:
                    h = "unreadable (%s)" % e.strerror
                out.append("file: %s/%s %s" % (base, n, h))
    return out


# ---- The table -----------------------------------------------------------------------------------

MODES = ("pace", "once", "held", "hpace")


def log(text):
    print(text, flush=True)
    path = os.environ.get("KEYS_TABLE_LOG")
    if path:
        with open(path, "a") as f:
            f.write(text + "\n")


def diff(a, b):
    sa, sb = set(a), set(b)
    return ["  - " + l for l in a if l not in sb] + ["  + " + l for l in b if l not in sa]


def run_row(x, row, modes):
    """Runs one row in every way (each way but "pace" KEYS_TABLE_ROUNDS times); returns its
    cells ("ok", or what went wrong: DIFF, NOKEY, SETUP, with the count of rounds when more
    than one), the lines that tell what went wrong, and its time."""
    rt = time.time()
    rounds = max(1, int(os.environ.get("KEYS_TABLE_ROUNDS", "1")))
    name = row["name"]
    lines = []
    ways = list(modes) + (["pace2"] if os.environ.get("REPEAT_PACE") == "1" else [])
    outcomes = {}
    ref = None
    for mode in ways:
        outcomes[mode] = []
        for n in range(1 if mode in ("pace", "pace2") else rounds):
            run = Run(x, row, "pace" if mode == "pace2" else mode)
            result, fault = run.go()
            tag = "%s [%s%s]" % (name, mode, " round %d" % (n + 1) if rounds > 1 and mode not in ("pace", "pace2") else "")
            faults = []
            if result is None:
                faults.append("SETUP")
                lines.append("%s: the set-up failed: %s" % (tag, "; ".join(run.notes)))
            else:
                if run.notes:
                    lines.append("%s: note: %s" % (tag, "; ".join(run.notes)))
                if fault:
                    faults.append("NOKEY")
                    lines.append("%s: %s" % (tag, fault))
                if mode == "pace":
                    ref = result
                elif ref is not None and result != ref:
                    faults.append("DIFF")
                    lines.append("%s differs from [pace] (%s):\n%s" % (
                        tag, " ".join(row["keys"]), "\n".join(diff(ref, result))))
            outcomes[mode].append(faults)
        if mode == "pace" and ref is not None and os.environ.get("KEYS_TABLE_VERBOSE") == "1":
            lines.append("%s [pace] result:\n%s" % (name, "\n".join("    " + l for l in ref)))
    cells = {}
    for mode, runs in outcomes.items():
        kinds = [k for k in ("SETUP", "DIFF", "NOKEY") if any(k in f for f in runs)]
        if not kinds:
            cells[mode] = "ok"
        elif len(runs) == 1:
            cells[mode] = "+".join(kinds)
        else:
            cells[mode] = "+".join(kinds) + " %d/%d" % (sum(1 for f in runs if f), len(runs))
    return {"name": name, "cells": cells, "lines": lines, "secs": time.time() - rt}


def run_table(rows, modes, jobs):
    make_fixtures()
    t0 = time.time()
    done = {}
    if jobs <= 1:
        x = X()
        for row in rows:
            r = run_row(x, row, modes)
            for l in r["lines"]:
                log(l)
            done[row["name"]] = r
    else:
        for r in run_workers(rows, jobs):
            for l in r["lines"]:
                log(l)
            done[r["name"]] = r
    cols = list(modes) + (["pace2"] if os.environ.get("REPEAT_PACE") == "1" else [])
    failed = []
    log("")
    log("%-34s %s %6s" % ("row", " ".join("%-11s" % c for c in cols), "secs"))
    for row in rows:
        r = done.get(row["name"])
        if r is None:
            cells, secs = {c: "LOST" for c in cols}, 0.0
        else:
            cells, secs = r["cells"], r["secs"]
        if any(c != "ok" for c in cells.values()):
            failed.append(row["name"])
        log("%-34s %s %6.1f" % (row["name"], " ".join("%-11s" % cells.get(c, "-") for c in cols), secs))
    log("%d of %d rows differ or leave a dialog that takes no key; %d ways; %d session(s); %.0f s"
        % (len(failed), len(rows), len(cols), jobs, time.time() - t0))
    return failed


# ---- Sessions side by side -------------------------------------------------------------------------
# With KEYS_TABLE_JOBS above 1 the rows are shared out among that many sessions, each a display
# (Xvfb) with its own window manager, its own user folders and drives and its own copy of the
# program folder; the accessibility bus is the one of the test. A session takes the next row when
# it has finished its last one.

def run_workers(rows, jobs):
    by_name = {r["name"]: r for r in rows}
    queue = [r["name"] for r in rows]
    workers = []
    for i in range(min(jobs, len(rows))):
        env = dict(os.environ)
        base = os.path.join(E2E_DIR, "session%d" % (i + 1))
        prog = os.path.join(base, "Corvala")
        shutil.rmtree(base, ignore_errors=True)
        os.makedirs(os.path.join(prog, "SLIDES"))
        for n in os.listdir(PROG_DIR):
            src = os.path.join(PROG_DIR, n)
            if os.path.isfile(src) and n != "corvala.ini":
                try:
                    os.link(src, os.path.join(prog, n))
                except OSError:
                    shutil.copy2(src, os.path.join(prog, n))
        for d in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(base, d), exist_ok=True)
        os.chmod(os.path.join(base, "runtime"), 0o700)
        env.update({"E2E_DIR": base, "PROG_DIR": prog, "CORVMAIN": os.path.join(prog, "CorvMain"),
                    "HOME": os.path.join(base, "home"), "XDG_CONFIG_HOME": os.path.join(base, "config"),
                    "XDG_DATA_HOME": os.path.join(base, "data"), "XDG_CACHE_HOME": os.path.join(base, "cache"),
                    "XDG_RUNTIME_DIR": os.path.join(base, "runtime"), "KEYS_TABLE_FIXTURES": FIXTURES})
        env.pop("KEYS_TABLE_LOG", None)
        w = subprocess.Popen([sys.executable, os.path.abspath(__file__), "worker"], env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True, bufsize=1)
        workers.append(w)
    busy = {}

    def give(w):
        if queue:
            name = queue.pop(0)
            busy[w.pid] = name
            w.stdin.write(name + "\n")
            w.stdin.flush()
        else:
            busy.pop(w.pid, None)
            w.stdin.close()

    import json
    import selectors
    sel = selectors.DefaultSelector()
    for w in workers:
        sel.register(w.stdout, selectors.EVENT_READ, w)
        give(w)
    open_workers = len(workers)
    while open_workers:
        for key, _ in sel.select():
            w = key.data
            line = w.stdout.readline()
            if not line:
                sel.unregister(w.stdout)
                open_workers -= 1
                lost = busy.pop(w.pid, None)
                if lost:
                    log("%s: its session ended before the row did" % lost)
                continue
            if not line.startswith("{"):
                log(line.rstrip("\n"))
                continue
            r = json.loads(line)
            if r["name"] in by_name:
                yield r
            give(w)
    for w in workers:
        w.wait()


def worker():
    """A session of its own: a display and its window manager; runs the rows named on stdin."""
    import json
    r, wfd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(wfd,), stderr=subprocess.DEVNULL)
    os.close(wfd)
    display = b""
    with os.fdopen(r, "rb") as f:
        display = f.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display.decode()
    # Openbox claims the screen before it has taken stock of the windows already there; a
    # window mapped in between is never managed. It runs its start-up command once it is up.
    ready = tempfile.NamedTemporaryFile(prefix="keys-table-wm.", delete=False).name
    os.unlink(ready)
    wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + ready],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        x = X()
        limit = time.time() + 120
        while time.time() < limit and not os.path.exists(ready) and wm.poll() is None:
            time.sleep(0.1)
        if not os.path.exists(ready):
            sys.exit("openbox did not start")
        os.unlink(ready)
        rows = {r["name"]: r for r in all_rows()}
        modes = chosen_modes()
        for line in sys.stdin:
            name = line.strip()
            res = run_row(x, rows[name], modes)
            print(json.dumps(res), flush=True)
    finally:
        for p in (wm, xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


def probe(setup, keys):
    """Runs keys at a person's pace from a set-up and prints the result after each."""
    x = X()
    make_fixtures()
    row = {"name": "probe", "setup": setup.replace(",", " ").split(), "prelude": [], "keys": []}
    run = Run(x, row, "pace")
    fresh_copy(row)
    run.baseline = read_settings()
    run.prog.start(start_args(row))
    try:
        run.wait_caption("^Corvala", 30)
        for t in prelude(row) + keys:
            if t.startswith("@"):
                run.wait_caption(t[1:])
                continue
            if t.startswith("!"):
                subprocess.run(t[1:], shell=True)
                continue
            run.step(t)
            print("-- after %s: %s" % (t, run.prog.settle() or "settled"))
            for l in run.result():
                if not l.startswith(("file: C:/Shows", "folder: C:/WINDOWS", "file: C:/Pics")):
                    print("   " + l)
            for w in run.prog.windows_of_pid():
                print("   %s transient=%s types=%s" % (x.name(w), x.prop(w, "WM_TRANSIENT_FOR"), x.types(w)))
        if run.notes:
            print("notes:", run.notes)
    finally:
        run.prog.stop()


def all_rows():
    if os.environ.get("ROWS_FILE"):
        with open(os.environ["ROWS_FILE"]) as f:
            return parse_rows(f.read())
    return parse_rows(ROWS_TEXT, DIALOGS_TEXT)


def chosen_modes():
    modes = os.environ.get("MODES", " ".join(MODES)).split()
    for m in modes:
        if m not in MODES:
            sys.exit("no such way: %s (the ways: %s)" % (m, " ".join(MODES)))
    return ("pace",) + tuple(m for m in modes if m != "pace")


def main():
    rows = all_rows()
    if len(sys.argv) > 1 and sys.argv[1] == "list":
        for r in rows:
            print("%-34s %-14s %-24s %s" % (r["name"], " ".join(r["setup"]), " ".join(r["prelude"]), " ".join(r["keys"])))
        return 0
    if len(sys.argv) > 1 and sys.argv[1] == "probe":
        probe(sys.argv[2], sys.argv[3:])
        return 0
    if len(sys.argv) > 1 and sys.argv[1] == "worker":
        worker()
        return 0
    wanted = os.environ.get("ROWS", "").split()
    if wanted:
        rows = [r for r in rows if any(fnmatch.fnmatchcase(r["name"], w) for w in wanted)]
        if not rows:
            sys.exit("no row matches ROWS=%s" % " ".join(wanted))
    jobs = int(os.environ.get("KEYS_TABLE_JOBS", "1"))
    failed = run_table(rows, chosen_modes(), jobs)
    if not failed:
        return 0
    # A row that differed is run again: one that differs only now and then is a race to be told
    # apart from a rule broken every time; both are named.
    log("")
    log("again: %s" % " ".join(failed))
    again = run_table([r for r in rows if r["name"] in failed], chosen_modes(), jobs)
    now_and_then = [n for n in failed if n not in again]
    if now_and_then:
        log("differed once, not again (races to look at): %s" % " ".join(now_and_then))
    known = [n for n in again if n in KNOWN]
    for n in known:
        log("%s: known: %s" % (n, KNOWN[n]))
    broken = [n for n in again if n not in KNOWN]
    if broken:
        log("differ every time: %s" % " ".join(broken))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
