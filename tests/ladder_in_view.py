#!/usr/bin/python3
"""Whether the result list shows its whole text at once, as a screen reader
measures it over the AT-SPI bus: the first and the last character of the
text lie within the list's visible area. Prints the measures; exits 1 when
something is out of view or the list cannot be found within 20 s.

usage: ladder_in_view.py
"""
import sys
import time

import pyatspi


def result_list():
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == "素因数分解":
                return pyatspi.findDescendant(window, lambda a: a is not None and a.name == "因数分解の結果"
                                              and a.getRole() == pyatspi.ROLE_TEXT)
    return None


deadline = time.monotonic() + 20
found = None
while found is None and time.monotonic() < deadline:
    try:
        found = result_list()
    except Exception:  # the tree changes while it is read
        found = None
    if found is None:
        time.sleep(0.1)
if found is None:
    print("no result list on the accessibility bus")
    sys.exit(1)

box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
text = found.queryText()
content = text.getText(0, -1).rstrip("\n")
inside = True
for offset in (0, len(content) - 1):
    x, y, w, h = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
    shown = box.x <= x and x + w <= box.x + box.width and box.y <= y and y + h <= box.y + box.height
    print(f"character {offset} {content[offset]!r} at {x},{y} {w}x{h}, list at {box.x},{box.y} "
          f"{box.width}x{box.height}: {'in view' if shown else 'out of view'}")
    inside = inside and shown
sys.exit(0 if inside and content else 1)
