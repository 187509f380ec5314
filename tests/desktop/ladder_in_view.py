#!/usr/bin/python3
"""Whether the result list shows its whole text at once, as a screen reader
measures it over the AT-SPI bus: the first and the last character of the
text lie within the list's visible area. Prints the measures; exits 1 when
something is out of view or the list cannot be found within 20 s.

usage: ladder_in_view.py
"""
import sys

import pyatspi

from screen_reader import main_window, named, wait_for


def result_list():
    found = main_window()
    return named(found[1], "因数分解の結果", pyatspi.ROLE_TEXT) if found else None


found = wait_for(result_list)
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
