// Where top-level windows open, and how large they may be.
#pragma once

#include <QSize>

class QWidget;

// The largest client area the window may have on its screen, frame and all
// within the screen's free area: the frame as the window manager drew it
// once known, until then as window managers draw theirs (a title bar, a
// thin border), in the screen's own pixels however the window is scaled.
QSize RoomOnScreen(const QWidget* window);

// Moves a window, frame included, to the middle of its screen: before it is
// shown as far as its size is known, and on X11 once more when the window
// manager states the size of the frame it adds.
void CentreOnScreen(QWidget* window);
