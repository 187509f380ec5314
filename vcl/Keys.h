// What a key puts into a text control, as Qt 6.4's text controls take keys
// (QInputControl::isAcceptableInput): known before the key reaches the
// control, so that what the control may not take is refused before it
// changes, and no screen reader hears of a change that is then undone.
#pragma once

#include <QtGlobal>

class QKeyEvent;

// How many characters (UTF-16 units) of its text the key puts in: a format
// character (a zero-width joiner, a soft hyphen, a direction mark) whatever
// is held; otherwise nothing with exactly Ctrl or Ctrl+Shift held (Ctrl+Z
// is a command, whatever text it carries; Ctrl with a keypad key, which
// also carries the keypad modifier, types); a printable or private-use character,
// or a character outside the BMP (two surrogates). Enter and Tab are the
// control's own keys, not counted here.
qsizetype TypedLength(const QKeyEvent* event);
