// Where top-level windows open.
#pragma once

class QWidget;

// Moves a window, frame included, to the middle of its screen: before it is
// shown as far as its size is known, and on X11 once more when the window
// manager states the size of the frame it adds.
void CentreOnScreen(QWidget* window);
