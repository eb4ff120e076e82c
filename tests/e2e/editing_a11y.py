"""Plays the user in CorvMain's New Image and Rotate Image dialogs through the accessibility
bus. Usage: editing_a11y.py <pid> newimage <width> <height> | rotate <degrees> <cw|ccw>"""
import sys
import time

import pyatspi


def walk(acc, depth=0):
    if acc is None or depth > 40:
        return
    yield acc
    for i in range(acc.childCount):
        yield from walk(acc.getChildAtIndex(i), depth + 1)


def wait_for(what, find, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit("timed out waiting for " + what)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def window(pid, title):
    app = application(pid)
    if app is None:
        return None
    for acc in walk(app):
        if acc.getRoleName() in ("frame", "dialog", "window") and acc.name == title:
            return acc
    return None


def of_role(root, role):
    return [a for a in walk(root) if a.getRoleName() == role]


def button(root, name):
    for a in of_role(root, "push button") + of_role(root, "radio button") + of_role(root, "check box"):
        if a.name.replace("&", "") == name:
            return a
    sys.exit("no control " + name + " in " + root.name)


def press(acc):
    acc.queryAction().doAction(0)


def type_into(acc, text):
    acc.queryEditableText().setTextContents(text)


def main():
    pid, step = int(sys.argv[1]), sys.argv[2]
    if step == "newimage":
        dlg = wait_for("New Image", lambda: window(pid, "New Image"))
        boxes = of_role(dlg, "text")
        if len(boxes) < 2:
            sys.exit("New Image has %d text boxes" % len(boxes))
        type_into(boxes[0], sys.argv[3])
        type_into(boxes[1], sys.argv[4])
        press(button(dlg, "OK"))
    elif step == "rotate":
        dlg = wait_for("Rotate Image", lambda: window(pid, "Rotate Image"))
        boxes = of_role(dlg, "text")
        if not boxes:
            sys.exit("Rotate Image has no angle box")
        type_into(boxes[0], sys.argv[3])
        press(button(dlg, "Clockwise" if sys.argv[4] == "cw" else "Counter-clockwise"))
        press(button(dlg, "Rotate"))
    else:
        sys.exit("unknown step " + step)
    wait_for("the dialog to close", lambda: window(pid, "New Image" if step == "newimage" else "Rotate Image") is None)


main()
