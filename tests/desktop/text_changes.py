#!/usr/bin/python3
"""Prints every object:text-changed event on the accessibility bus, one a
line, as a screen reader receives them: the kind, the source's name, the
offset and the length. Prints "listening" first, once registered.

usage: text_changes.py
"""
import pyatspi


def heard(event):
    print("%s|%s|%d|%d" % (event.type, event.source.name if event.source else "", event.detail1, event.detail2),
          flush=True)


pyatspi.Registry.registerEventListener(heard, "object:text-changed")
print("listening", flush=True)
pyatspi.Registry.start()
