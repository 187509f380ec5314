#!/usr/bin/python3
"""Prints the text of the message box the program shows, as a screen reader
reads it over the AT-SPI bus; exits 1 when no box shows within 20 s.

usage: box_text.py
"""
import sys

import pyatspi

from screen_reader import wait_for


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


text = wait_for(box_text)
if not text:
    sys.exit(1)
print(text)
