#!/usr/bin/python3
"""What the program's input field holds, as a screen reader reads it over
the AT-SPI bus. With TEXT, waits until the field holds TEXT exactly and
exits 0, or prints what it holds and exits 1 after SECONDS (300 unless
given). Without TEXT, prints what it holds.

usage: field_text.py [TEXT [SECONDS]]
"""
import sys

import pyatspi

from screen_reader import main_window, named, text_of, wait_for


def field():
    found = main_window()
    return found and (named(found[1], "元の数字を入力", pyatspi.ROLE_TEXT)
                      or named(found[1], "元の数字を入力", pyatspi.ROLE_ENTRY))


entry = wait_for(field)
if entry is None:
    print("no input field on the accessibility bus")
    sys.exit(1)
if len(sys.argv) < 2:
    print(text_of(entry))
    sys.exit(0)
if wait_for(lambda: text_of(entry) == sys.argv[1], timeout=float(sys.argv[2]) if len(sys.argv) > 2 else 300.0):
    sys.exit(0)
print(text_of(entry))
sys.exit(1)
