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


def main():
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
