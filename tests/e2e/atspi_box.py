#!/usr/bin/python3
# Answers a message box of CorvMain through the accessibility bus: waits for an alert whose
# text contains the given words, prints its text and presses the named button.
#
#   atspi_box.py <text> <button> [seconds]      exit 0 when answered, 1 when no such box came
import sys
import time

import pyatspi


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def alerts():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for node in walk(app):
            try:
                if node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                    yield node
            except Exception:
                continue


def texts(box):
    out = []
    for node in walk(box):
        try:
            if node.getRole() == pyatspi.ROLE_LABEL and node.name:
                out.append(node.name)
        except Exception:
            pass
    return out


def main():
    want, button = sys.argv[1], sys.argv[2]
    limit = time.time() + float(sys.argv[3] if len(sys.argv) > 3 else 20)
    while time.time() < limit:
        for box in alerts():
            shown = texts(box)
            if any(want in t for t in shown):
                print(" | ".join(shown))
                for node in walk(box):
                    try:
                        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name.replace("&", "") == button:
                            node.queryAction().doAction(0)
                            return 0
                    except Exception:
                        continue
        time.sleep(0.2)
    return 1


sys.exit(main())
