#!/usr/bin/python3
"""Drives the running program as a screen reader does, over the AT-SPI bus:
finds the input field, the button and the result list by their accessible
names, types a number, presses the button, reads the ladder back, then reads
and answers the error box of a bad input, pressing the button once more
while it is open. Prints PASS/FAIL lines and exits non-zero on a failure.

usage: screen_reader.py WORK_DIR   (the program's working folder)
"""
import os
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import Gio, GLib

failures = 0


def check(name, ok):
    global failures
    print(("PASS: " if ok else "FAIL: ") + name, flush=True)
    failures += 0 if ok else 1
    return ok


def wait_for(what, timeout=300.0):
    """Polls what() until it returns something true; a limit that only ends
    a hang. A long wait is said, so that a slow machine shows where."""
    start = time.monotonic()
    while time.monotonic() < start + timeout:
        try:
            found = what()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            if time.monotonic() - start > 10:
                print("(waited %.0f s)" % (time.monotonic() - start), flush=True)
            return found
        time.sleep(0.1)
    return None


def main_window():
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is not None and window.name == "素因数分解":
                return app, window
    return None


def named(root, name, role):
    return pyatspi.findDescendant(root, lambda a: a is not None and a.name == name and a.getRole() == role)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def open_alert(app):
    return pyatspi.findDescendant(app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_ALERT
                                  and a.getState().contains(pyatspi.STATE_SHOWING))


def shown_notifications(window):
    """The names of the window's notifications that are showing."""
    return [a.name for a in pyatspi.findAllDescendants(window, lambda a: a is not None
                                                       and a.getRole() == pyatspi.ROLE_NOTIFICATION)
            if a.getState().contains(pyatspi.STATE_SHOWING)]


def a11y_bus():
    """A connection of this test's own to the accessibility bus, as any
    client of the session may make."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def owner_of(bus, accessible):
    """The bus name of the program that holds the accessible: the one that
    answers its path with its name."""
    names = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames",
                          None, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    for name in names:
        if not name.startswith(":"):
            continue
        try:
            told = bus.call_sync(name, accessible.path, "org.freedesktop.DBus.Properties", "Get",
                                 GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None,
                                 Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
        except GLib.Error:
            continue
        if told == accessible.name:
            return name
    return None


def raw_call(bus, owner, accessible, member, signature, args):
    """Sends the call as it is; the answer, or the error's D-Bus name. A
    limit of five minutes ends a hang only."""
    try:
        reply = bus.call_sync(owner, accessible.path, "org.a11y.atspi.Text", member,
                              GLib.Variant("(" + signature + ")", args) if signature else None, None,
                              Gio.DBusCallFlags.NONE, 300000, None)
        return reply.unpack()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error) or error.message


def main():
    work = sys.argv[1]
    found = wait_for(main_window)
    if not check("the window is on the accessibility bus", found is not None):
        return 1
    app, window = found

    field = named(window, "元の数字を入力", pyatspi.ROLE_TEXT) or named(window, "元の数字を入力", pyatspi.ROLE_ENTRY)
    button = named(window, "因数分解", pyatspi.ROLE_PUSH_BUTTON)
    results = named(window, "因数分解の結果", pyatspi.ROLE_TEXT)
    check("the input field is found by its name", field is not None)
    check("the button 因数分解 is found by its name", button is not None)
    check("the result list is found by its name", results is not None)
    if not (field and button and results):
        return 1
    check("the window is a frame", window.getRole() == pyatspi.ROLE_FRAME)
    # The work list would be the one text control without a name.
    hidden = pyatspi.findAllDescendants(window, lambda a: a is not None and (
        a.name in ("Prime No.", "Button3") or (a.name == "" and a.getRole() == pyatspi.ROLE_TEXT)))
    check("the hidden work list and buttons are not on the bus", not hidden)

    field.queryEditableText().setTextContents("2147483646")
    button.queryAction().doAction(0)
    ladder = ("2 ) 2147483646\n3 ) 1073741823\n3 ) 357913941\n7 ) 119304647\n11 ) 17043521\n"
              "31 ) 1549411\n151 ) 49981\n331\n"
              "2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331\n")
    check("the ladder is read back from the result list", wait_for(lambda: text_of(results) == ladder))
    # Offsets from the bus are any int: a range over the whole int range is
    # answered with the rectangle round the text, as a screen reader asks
    # it (Qt's bridge alone asked for every int in turn, for ever).
    for control, name in ((field, "the input field"), (results, "the result list")):
        text = control.queryText()
        whole = None
        for i in range(text.characterCount):
            x, y, w, h = text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
            if w > 0 and h > 0:
                box = (x, y, x + w, y + h)
                whole = box if whole is None else (min(whole[0], x), min(whole[1], y),
                                                   max(whole[2], x + w), max(whole[3], y + h))
        try:
            x, y, w, h = text.getRangeExtents(-2147483648, 2147483647, pyatspi.DESKTOP_COORDS)
            answered = (x, y, x + w, y + h)
        except Exception as error:  # the call ran out of time
            answered = str(error)
        check("%s answers a range over every int with its text's rectangle" % name,
              whole is not None and answered == whole)
        wait_for(lambda: text_of(results) == ladder)
    # The calls the guard answers, sent with other arguments than AT-SPI's
    # (Qt's bridge alone crashed on too few, and froze on too many): each is
    # answered with an error, and the window answers the next call.
    bus = a11y_bus()
    owner = owner_of(bus, field)
    check("the program's name on the accessibility bus is found", owner is not None)
    wrong = [("GetRangeExtents", "ii", (0, 5)), ("GetRangeExtents", "iiuu", (0, 2147483647, 0, 0)),
             ("GetRangeExtents", "sss", ("a", "b", "c")), ("GetRangeExtents", "", None),
             ("GetRangeExtents", "iis", (0, 5, "window")), ("GetRangeExtents", "ai", ([7] * 100000,)),
             ("GetCharacterExtents", "i", (0,)), ("GetCharacterExtents", "iuu", (0, 0, 0)),
             ("GetCharacterExtents", "ss", ("0", "0"))]
    for control, name in ((field, "the input field"), (results, "the result list")):
        for member, signature, args in wrong:
            answer = raw_call(bus, owner, control, member, signature, args)
            check("%s answers %s(%s) with InvalidArgs (%s)" % (name, member, signature, str(answer)[:80]),
                  answer == "org.freedesktop.DBus.Error.InvalidArgs")
        # Asked in the window's coordinates, the first character lies within
        # the whole text's rectangle asked the same way (Qt's bridge gave
        # the character on the screen, the window's place added).
        x, y, w, h = raw_call(bus, owner, control, "GetCharacterExtents", "iu", (0, 1))
        left, top, width, height = raw_call(bus, owner, control, "GetRangeExtents", "iiu", (0, -1, 1))
        check("%s answers a character and a range in the same window coordinates" % name,
              w > 0 and left <= x and x + w <= left + width and top <= y and y + h <= top + height)
        check("%s still answers after them" % name, control.queryText().characterCount > 0)
    # Every question of the text, by every boundary, at every offset from -1
    # to past the end, is answered (Qt 6.4 looped for ever at the end of the
    # text, where the caret stands after typing), and at the end with the
    # empty range there. A call that never answers ends in D-Bus's time-out.
    boundaries = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
                  pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
                  pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]
    for control, name in ((field, "the input field"), (results, "the result list")):
        text = control.queryText()
        length = text.characterCount
        unanswered = []
        for boundary in boundaries:
            for offset in range(-1, length + 2):
                for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                    try:
                        ask(offset, boundary)
                    except Exception as error:
                        unanswered.append("%s(%d, %s): %s" % (ask.__name__, offset, boundary, error))
                try:
                    read, start, end = text.getTextAtOffset(offset, boundary)
                except Exception:
                    continue
                if boundary in boundaries[:5] and (offset == -1 or offset >= length) and \
                        (read != "" or start != length or end != length):
                    unanswered.append("at the end (%d, %s): %r %d..%d" % (offset, boundary, read, start, end))
        check("%s answers every text question at every offset (%s)" % (name, "; ".join(unanswered[:3])),
              not unanswered)
    # A number that takes half a minute: the window answers the bus while
    # the worker works, the button is the cancel, and pressing it over the
    # bus ends the work at once, told in the list.
    slow = "300000000000000000000000000000006080000000000000000000000000000005597"
    field.queryEditableText().setTextContents(slow)
    button.queryAction().doAction(0)
    check("while it works, the button is the cancel, 中止",
          wait_for(lambda: named(window, "中止", pyatspi.ROLE_PUSH_BUTTON)) is not None)
    check("while it works, the list tells the digits left",
          wait_for(lambda: "残りの 69 桁を因数分解しています" in text_of(results)))
    check("while it works, the field answers the bus", text_of(field) == slow)
    named(window, "中止", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
    check("a press of 中止 over the bus cancels, told in the list",
          wait_for(lambda: text_of(results).endswith(slow + " の因数分解を中止しました\n")))
    check("after the cancel, the button is 因数分解 again",
          wait_for(lambda: named(window, "因数分解", pyatspi.ROLE_PUSH_BUTTON)) is not None)
    check("nothing is saved for a cancelled number", not os.path.exists(os.path.join(work, slow + ".txt")))
    button = named(window, "因数分解", pyatspi.ROLE_PUSH_BUTTON)
    # A paste the field refuses never reaches its text: no text change is
    # sent for it (Orca said "Selection deleted" for one). Changes sent are
    # heard in order, so the field's next change, heard, shows that none
    # came before it.
    listener = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "text_changes.py")],
                                stdout=subprocess.PIPE, text=True)
    changes = []
    reader = threading.Thread(target=lambda: changes.extend(iter(listener.stdout.readline, "")), daemon=True)
    reader.start()
    inserted = "object:text-changed:insert|元の数字を入力|0|"
    if check("a listener hears text changes on the bus", wait_for(lambda: "listening\n" in changes)):
        field.queryEditableText().setTextContents("12")
        wait_for(lambda: inserted + "2\n" in changes)
        del changes[:]
        field.queryEditableText().insertText(2, "1" * 2000, 2000)
        field.queryEditableText().setTextContents("12345")
        heard_next = wait_for(lambda: inserted + "5\n" in changes)
        before = changes[:changes.index(inserted + "5\n")] if heard_next else changes
        check("a refused paste sends no text change before the next change is heard",
              heard_next and not [c for c in before if "|2000\n" in c] and field.queryText().getText(0, -1) == "12345")
    listener.terminate()
    report = os.path.join(work, "2147483646.txt")
    check("the report file is written", wait_for(lambda: os.path.exists(report)))

    field.queryEditableText().setTextContents("abc")
    button.queryAction().doAction(0)
    alert = wait_for(lambda: open_alert(app))
    if check("a bad input opens an alert", alert is not None):
        check("the alert is captioned Project1", alert.name == "Project1")
        label = pyatspi.findDescendant(alert, lambda a: a is not None and a.getRole() == pyatspi.ROLE_LABEL
                                       and "整数" in (a.name or ""))
        check("the alert reads the error", label is not None and label.name == "'abc' は整数ではありません。因数分解できるのは、0 以上の整数 "
              "(10 進数は何桁でも、$、x、0x に続く 16 進数は 7FFFFFFF まで) です.")
        # Over the bus, 因数分解 can be pressed while the box is open: the
        # press is refused, a notification says so at once, and it is never
        # run later.
        field.queryEditableText().setTextContents("12")
        button.queryAction().doAction(0)
        refusal = "メッセージが開いているため、「因数分解」は実行されませんでした。メッセージを閉じてから押してください"
        check("a press while the box is open is refused, and a notification says so",
              wait_for(lambda: refusal in shown_notifications(window)) is not None)
        ok = named(alert, "OK", pyatspi.ROLE_PUSH_BUTTON)
        check("the alert has one button, OK", ok is not None)
        if ok is not None:
            ok.queryAction().doAction(0)
            check("OK closes the alert", wait_for(lambda: open_alert(app) is None))
    check("no report for the bad input", not os.path.exists(os.path.join(work, "abc.txt")))
    # A press after the box is answered; the refused one, had it been kept,
    # would have run before it.
    field.queryEditableText().setTextContents("49")
    button.queryAction().doAction(0)
    check("the next press is done", wait_for(lambda: os.path.exists(os.path.join(work, "49.txt"))) is not None)
    check("the press refused while the box was open was never done",
          not os.path.exists(os.path.join(work, "12.txt")) and open_alert(app) is None)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
