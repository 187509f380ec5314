// Seeing where the keys go and where each control ends, in any palette:
// WCAG's 3:1 for a focus indicator and for a control's boundary. The style
// (Fusion) draws frames and focus from the window's colour, darkened, which
// fades on a dark window: the window draws its own there.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// WCAG's contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// Whether the window is darker than its text.
bool IsDarkPalette(const QPalette& palette);
// Colours 3:1 or more apart from the palette's window and base colours. The
// focus ring's: the highlight, lightened or darkened as far as needed.
QColor FocusColour(const QPalette& palette);
// A field's or the list's boundary on a dark window: between window and text.
QColor BoundaryColour(const QPalette& palette);
// Draws on a window (a form or a box), beside its controls, what the style
// leaves unseen: a focus ring round the result list, for which the style
// draws none, and on a dark window round any control with the focus; there
// also a boundary round each field and list. Called from its paintEvent.
void DrawFocusAndBoundaries(QWidget& window);
// Has the window draw those rings again as the focus moves.
void FollowFocus(QWidget& window);
