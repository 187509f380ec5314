// Calls from the accessibility bus that Qt 6.4's bridge to it (AT-SPI)
// would spend minutes on, or loop on for ever, answered here instead.
#pragma once

#include <QRect>

class QAccessibleInterface;

// The rectangle round the characters start to end of an accessible text,
// as AT-SPI's Text.GetRangeExtents asks (end itself included, -1 for the
// end of the text), on the screen or, when inWindow, in its window. Qt
// 6.4's bridge asks the text for the rectangle of every int from start to
// end as they come: from -2^31, two billion questions; up to 2^31 - 1, no
// end. Here the offsets are brought into the text first.
QRect RangeExtents(QAccessibleInterface* text, int start, int end, bool inWindow);

// The rectangle of the character at offset, as Text.GetCharacterExtents
// asks: on the screen or, when inWindow, in its window (Qt 6.4's bridge
// answers on the screen whatever was asked). Null past the text.
QRect CharacterExtents(QAccessibleInterface* text, int offset, bool inWindow);

// Once a screen reader turns accessibility on, the program's objects on the
// bus answer GetRangeExtents with RangeExtents and GetCharacterExtents with
// CharacterExtents, and either call with any other arguments than AT-SPI's
// with an InvalidArgs error; every other call goes to Qt's bridge as
// before. Done once, as the application starts.
void GuardAccessibilityBus();
