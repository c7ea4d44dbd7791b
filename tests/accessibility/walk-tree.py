#!/usr/bin/python3
# Walks the accessible tree of the running program over AT-SPI, as a screen reader sees
# it, and fails naming every focusable control without a name.
#
#   walk-tree.py wait TITLE            waits until a window of the program is named TITLE
#   walk-tree.py check LABEL WINDOWS [TEXT]
#                                      checks every window the program shows now, at least
#                                      WINDOWS of them (a dialog opened counts); TEXT: a text
#                                      that must reach the tree too (the page's, a result's)
#   walk-tree.py window TITLE          waits until a window (a dialog) named TITLE shows
#   walk-tree.py fill NAME TEXT        writes TEXT into the shown editable text whose name
#                                      holds NAME, as a screen reader's user would
#   walk-tree.py press NAME            presses the shown button named NAME
#
# Run with Debian's Python (pyatspi is a Debian package, not a pip one). Every call to the
# program is bounded: a walk stops after kNodes nodes, and the caller runs it under timeout.
import sys
import time

import pyatspi

kApplication = "Folioweaver"
kNodes = 20000
kWaitSeconds = 90
kTextWaitSeconds = 20  # a text the tree lacks this long after the keys is not coming


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == kApplication:
            return app
    return None


def windows():
    app = application()
    return [] if app is None else [w for w in app if w is not None]


def wait_for_window(title):
    end = time.monotonic() + kWaitSeconds
    while time.monotonic() < end:
        try:
            for window in windows():
                if title in (window.name or ""):
                    return window
        except Exception:  # the program is still starting its bridge
            pass
        time.sleep(0.5)
    names = [w.name for w in windows()] if application() else "no application"
    sys.exit(f"walk-tree: no window named '{title}' (windows: {names})")


def describe(node):
    try:
        role = node.getRoleName()
    except Exception:
        role = "?"
    path = []
    up = node
    while up is not None and len(path) < 6:
        try:
            path.append(f"{up.getRoleName()} '{up.name}'")
            up = up.parent
        except Exception:
            break
    return f"{role} in " + " < ".join(path[1:])


def walk(root, seen, faults, texts):
    stack = [root]
    while stack and len(seen) < kNodes:
        node = stack.pop()
        if node is None:
            continue
        try:
            key = (node.path if hasattr(node, "path") else None, node.name, node.getRoleName())
            states = node.getState()
        except Exception:
            continue
        if states.contains(pyatspi.STATE_DEFUNCT):
            continue
        seen.append(key)
        name = node.name or ""
        showing = states.contains(pyatspi.STATE_SHOWING)
        if showing:
            texts.append(name)
        role = node.getRole()
        if showing and role in (pyatspi.ROLE_STATIC, pyatspi.ROLE_TEXT, pyatspi.ROLE_PARAGRAPH):
            try:
                text = node.queryText()
                texts.append(text.getText(0, min(text.characterCount, 400)))
            except Exception:
                pass
        if states.contains(pyatspi.STATE_FOCUSABLE) and not name.strip():
            faults.append(describe(node))
        try:
            count = node.childCount
        except Exception:
            count = 0
        for i in range(min(count, 2000)):
            try:
                stack.append(node.getChildAtIndex(i))
            except Exception:
                pass


def check(label, least, page_text):
    faults, texts = [], []
    end = time.monotonic() + kTextWaitSeconds
    while True:
        seen = []
        faults.clear()
        texts.clear()
        shown = windows()
        for window in shown:
            walk(window, seen, faults, texts)
        found = page_text is None or any(page_text in t for t in texts)
        if (found and len(shown) >= least) or time.monotonic() > end:
            break
        time.sleep(1)  # the engine builds the page's tree when first asked
    print(f"walk-tree: {label}: {len(shown)} windows, {len(seen)} nodes, "
          f"{len(faults)} unnamed focusable controls")
    ok = True
    for fault in faults:
        print(f"walk-tree: {label}: unnamed focusable control: {fault}")
        ok = False
    if page_text is not None and not found:
        print(f"walk-tree: {label}: the text '{page_text}' is not in the tree")
        ok = False
    if len(shown) < least:
        print(f"walk-tree: {label}: {len(shown)} windows, {least} expected (did it open?)")
        ok = False
    return ok


def find_shown(matches, seconds=kTextWaitSeconds):
    """The first shown node of the program's windows for which matches(node) holds, waiting
    up to `seconds` for it."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for window in windows():
            stack, count = [window], 0
            while stack and count < kNodes:
                node = stack.pop()
                count += 1
                try:
                    if not node.getState().contains(pyatspi.STATE_SHOWING):
                        continue
                    if matches(node):
                        return node
                    stack.extend(node.getChildAtIndex(i)
                                 for i in range(min(node.childCount, 2000)))
                except Exception:
                    continue
        time.sleep(0.5)
    return None


def fill(name, text):
    def matches(node):
        if name not in (node.name or ""):
            return False
        try:
            node.queryEditableText()
            return node.getRole() == pyatspi.ROLE_TEXT
        except NotImplementedError:
            return False
    node = find_shown(matches)
    if node is None:
        names = []
        find_shown(lambda n: n.getRole() == pyatspi.ROLE_TEXT and names.append(n.name), 1)
        sys.exit(f"walk-tree: no editable text named '{name}' (shown: {names})")
    node.queryEditableText().setTextContents(text)
    return 0


def press(name):
    heard = lambda text: (text or "").replace("&", "")
    node = find_shown(lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and heard(n.name) == name)
    if node is None:
        sys.exit(f"walk-tree: no button named '{name}'")
    node.queryAction().doAction(0)
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    command, argument = sys.argv[1], sys.argv[2]
    if command in ("wait", "window"):
        wait_for_window(argument)
        return 0
    if command == "check":
        least = int(sys.argv[3]) if len(sys.argv) > 3 else 1
        text = sys.argv[4] if len(sys.argv) > 4 else None
        return 0 if check(argument, least, text) else 1
    if command == "fill" and len(sys.argv) > 3:
        return fill(argument, sys.argv[3])
    if command == "press":
        return press(argument)
    sys.exit(f"walk-tree: unknown command {command}")


if __name__ == "__main__":
    sys.exit(main())
