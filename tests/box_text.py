#!/usr/bin/python3
"""Prints the text of the message box the program shows, as a screen reader
reads it over the AT-SPI bus; exits 1 when no box shows within 20 s.

usage: box_text.py
"""
import sys
import time

import pyatspi


def box_text():
    for app in pyatspi.Registry.getDesktop(0):
        alert = pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_ALERT
                                       and a.getState().contains(pyatspi.STATE_SHOWING))
        if alert is not None:
            label = pyatspi.findDescendant(alert, lambda a: a is not None and a.getRole() == pyatspi.ROLE_LABEL
                                           and a.name)
            if label is not None:
                return label.name
    return None


deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    try:
        text = box_text()
    except Exception:  # the tree changes while it is read
        text = None
    if text:
        print(text)
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
