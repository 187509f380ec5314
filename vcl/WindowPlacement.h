// Where top-level windows open, and how large they may be.
#pragma once

#include <QSize>

class QWidget;

// The largest client area the window may have on its screen, frame and all
// within the screen's free area: the frame as the window manager drew it
// once known, until then as window managers draw theirs (a title bar, a
// thin border), in the screen's own pixels however the window is scaled.
QSize RoomOnScreen(const QWidget* window);

// The client area of a window whose content (client) scrolls where room
// has too little: as large as the content and any scroll bar (bar wide)
// need, within the room. A scroll bar only the way the content overflows,
// or the other way too where the first bar leaves too little room. With
// no room at all (a screen with no active output), the content's size.
QSize FittedSize(const QSize& client, const QSize& room, int bar);

// Moves a window, frame included, to the middle of its screen: before it is
// shown as far as its size is known, and on X11 once more when the window
// manager states the size of the frame it adds.
void CentreOnScreen(QWidget* window);
// Moves a shown window whose frame reaches out of its screen's free area
// back within it, as far as it fits (its top-left corner first).
void KeepOnScreen(QWidget* window);
