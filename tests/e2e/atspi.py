#!/usr/bin/python3
# Reads and answers CorvMain's message boxes through the accessibility bus (a box shows as an
# alert, or as a dialog holding its text as a label).
#   atspi.py box <text part> <button> [seconds]   waits for an alert holding the text, prints
#                                                  its text and presses the named button
#   atspi.py nobox [seconds]                       fails when an alert shows within the time
#   atspi.py enabled <button>                      prints yes or no for a showing push button
#   atspi.py wait <text part> [seconds]            waits for an alert holding the text and
#                                                  prints its text, leaving it open
#   atspi.py texts                                 prints the list entries and labels that show,
#                                                  one a line
#   atspi.py menu <item> <item>... [--wait S]      clicks a menu path with the mouse at the items'
#                                                  places on the screen ("File", then an item of
#                                                  it); a menu that did not open is clicked again
#   atspi.py items                                 prints the menu items that show, one a line
#   atspi.py where <role> <name> [seconds] [n]     prints "x y", the screen centre of the n-th
#                                                  (1st) showing accessible of that role and name
#   atspi.py focused <caption> [seconds]           prints the control with the focus in the window
#                                                  of that caption: "role:name", "role:tooltip" for
#                                                  a text box or one without a name, else "role#n",
#                                                  n counting the window's visible controls of that
#                                                  role from the top left (1 first)
#   atspi.py place <caption> <role> <n>            prints "x y width height" of the n-th visible
#                                                  control of that role in the window, counted so
#   atspi.py default <caption>                     prints the push button drawn as the default one
#                                                  in the window of that caption (Enter presses it)
import subprocess
import sys
import time

import pyatspi


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name and "CorvMain" in a.name:
            return a
    return None


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass


def alerts():
    a = app()
    if a is None:
        return []
    out = []
    for n in walk(a):
        try:
            if n.getRoleName() in ("alert", "dialog") and n.getState().contains(pyatspi.STATE_SHOWING):
                out.append(n)
        except Exception:
            pass
    return out


def text_of(alert):
    parts = []
    for n in walk(alert):
        try:
            if n.getRoleName() == "label" and n.name:
                parts.append(n.name)
        except Exception:
            pass
    return "\n".join(parts)


def press(alert, button):
    for n in walk(alert):
        try:
            if n.getRoleName() == "push button" and n.name.replace("&", "") == button:
                n.queryAction().doAction(0)
                return True
        except Exception:
            pass
    return False


MENU_ROLES = ("menu item", "menu", "check menu item", "radio menu item")


def plain(name):
    return (name or "").replace("&", "").strip()


def showing_item(name):
    a = app()
    for n in walk(a) if a is not None else []:
        try:
            if (n.getRoleName() in MENU_ROLES and plain(n.name) == name
                    and n.getState().contains(pyatspi.STATE_SHOWING)):
                box = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if box.width > 0 and box.height > 0:
                    return box
        except Exception:
            pass
    return None


def wait_item(name, seconds):
    limit = time.time() + seconds
    while time.time() < limit:
        box = showing_item(name)
        if box is not None:
            return box
        time.sleep(0.2)
    return None


def click(box):
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=False)
    time.sleep(0.2)
    subprocess.run(["xdotool", "click", "1"], check=False)


def menu(path, seconds):
    box = wait_item(path[0], seconds)
    if box is None:
        sys.exit("no menu item " + path[0])
    click(box)
    for prev, name in zip(path, path[1:]):
        box = None
        for attempt in range(3):
            box = wait_item(name, 5)
            if box is not None:
                break
            # The click that should have opened the menu was lost: once more.
            again = showing_item(prev)
            if again is not None:
                click(again)
        if box is None:
            sys.exit("menu item %s did not show; showing: %s" % (name, showing_items()))
        click(box)


def showing_items():
    a = app()
    out = []
    for n in walk(a) if a is not None else []:
        try:
            if n.getRoleName() in MENU_ROLES and n.getState().contains(pyatspi.STATE_SHOWING):
                out.append(n.name)
        except Exception:
            pass
    return out


def where(role, name, seconds, nth=1):
    limit = time.time() + seconds
    while time.time() < limit:
        a = app()
        seen = 0
        for n in walk(a) if a is not None else []:
            try:
                if (n.getRoleName() == role and plain(n.name) == name
                        and n.getState().contains(pyatspi.STATE_SHOWING)):
                    box = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    seen += 1
                    if box.width > 0 and box.height > 0 and seen == nth:
                        return box.x + box.width // 2, box.y + box.height // 2
            except Exception:
                pass
        time.sleep(0.2)
    return None


def window_of(caption):
    a = app()
    for n in walk(a) if a is not None else []:
        try:
            if (n.getRoleName() in ("frame", "dialog", "window") and n.name == caption
                    and n.getState().contains(pyatspi.STATE_SHOWING)):
                return n
        except Exception:
            pass
    return None


def with_depth(node, depth=0):
    if node is None or depth > 12:
        return
    yield node, depth
    for i in range(node.childCount):
        try:
            yield from with_depth(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass


def of_role(nodes, role):
    """The visible controls of a role among (node, depth) pairs, from the top left."""
    same = []
    for m, depth in nodes:
        try:
            if m.getRoleName() == role and m.getState().contains(pyatspi.STATE_VISIBLE):
                box = m.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                same.append(((box.y, box.x, depth), m))
        except Exception:
            pass
    same.sort(key=lambda e: e[0])
    return [m for _, m in same]


def focused(caption, seconds):
    limit = time.time() + seconds
    while time.time() < limit:
        win = window_of(caption)
        nodes = list(with_depth(win))[1:] if win is not None else []
        for n, _ in nodes:
            try:
                if not n.getState().contains(pyatspi.STATE_FOCUSED):
                    continue
                role = n.getRoleName()
                # A text box takes its frame's caption as name: its tooltip tells it apart.
                if role == "text" and n.description:
                    return role + ":" + n.description
                if plain(n.name):
                    return role + ":" + plain(n.name)
                if n.description:
                    return role + ":" + n.description
                same = of_role(nodes, role)
                for i, m in enumerate(same):
                    if m == n:
                        return "%s#%d" % (role, i + 1)
                return role + "#?"
            except Exception:
                pass
        time.sleep(0.2)
    return None


def main():
    if sys.argv[1] == "place":
        win = window_of(sys.argv[2])
        same = of_role(list(with_depth(win))[1:], sys.argv[3]) if win is not None else []
        n = int(sys.argv[4])
        if len(same) < n:
            sys.exit("no %s %d in %s" % (sys.argv[3], n, sys.argv[2]))
        box = same[n - 1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print("%d %d %d %d" % (box.x, box.y, box.width, box.height))
        return
    if sys.argv[1] == "default":
        win = window_of(sys.argv[2])
        for n, _ in list(with_depth(win))[1:] if win is not None else []:
            try:
                if n.getRoleName() == "push button" and n.getState().contains(pyatspi.STATE_IS_DEFAULT):
                    print(plain(n.name))
            except Exception:
                pass
        return
    if sys.argv[1] == "focused":
        got = focused(sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 5)
        if got is None:
            sys.exit("nothing has the focus in " + sys.argv[2])
        print(got)
        return
    if sys.argv[1] == "where":
        at = where(sys.argv[2], sys.argv[3], float(sys.argv[4] if len(sys.argv) > 4 else 10),
                   int(sys.argv[5]) if len(sys.argv) > 5 else 1)
        if at is None:
            sys.exit("no showing %s %s" % (sys.argv[2], sys.argv[3]))
        print("%d %d" % at)
        return
    if sys.argv[1] == "menu":
        args, seconds = sys.argv[2:], 30.0
        if "--wait" in args:
            i = args.index("--wait")
            seconds = float(args[i + 1])
            del args[i:i + 2]
        menu(args, seconds)
        return
    if sys.argv[1] == "items":
        for name in showing_items():
            print(name)
        return
    if sys.argv[1] == "box":
        part, button = sys.argv[2], sys.argv[3]
        limit = time.time() + float(sys.argv[4] if len(sys.argv) > 4 else 30)
        while time.time() < limit:
            for al in alerts():
                t = text_of(al)
                if part in t:
                    print(t)
                    if not press(al, button):
                        print("no button " + button, file=sys.stderr)
                        sys.exit(2)
                    return
            time.sleep(0.2)
        shown = [text_of(a) for a in alerts()]
        print("no box with: %s; shown: %s" % (part, shown), file=sys.stderr)
        sys.exit(1)
    if sys.argv[1] == "enabled":
        a = app()
        for n in walk(a) if a is not None else []:
            try:
                if (n.getRoleName() == "push button" and n.name.replace("&", "") == sys.argv[2]
                        and n.getState().contains(pyatspi.STATE_SHOWING)):
                    print("yes" if n.getState().contains(pyatspi.STATE_ENABLED) else "no")
                    return
            except Exception:
                pass
        print("no button " + sys.argv[2], file=sys.stderr)
        sys.exit(1)
    if sys.argv[1] == "wait":
        part = sys.argv[2]
        limit = time.time() + float(sys.argv[3] if len(sys.argv) > 3 else 30)
        while time.time() < limit:
            for al in alerts():
                t = text_of(al)
                if part in t:
                    print(t)
                    return
            time.sleep(0.2)
        print("no box with: %s" % part, file=sys.stderr)
        sys.exit(1)
    if sys.argv[1] == "texts":
        for n in walk(app(), 0):
            try:
                if n.getRoleName() in ("list item", "label") and n.name and n.getState().contains(pyatspi.STATE_SHOWING):
                    print(n.name)
            except Exception:
                pass
        return
    if sys.argv[1] == "nobox":
        limit = time.time() + float(sys.argv[2] if len(sys.argv) > 2 else 2)
        while time.time() < limit:
            shown = alerts()
            if shown:
                print("unexpected box: %s" % [text_of(a) for a in shown], file=sys.stderr)
                sys.exit(1)
            time.sleep(0.2)


main()
