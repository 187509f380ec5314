// Seeing where the keys go and where each control ends, in any palette:
// WCAG's 3:1 for a focus indicator and for a control's boundary. The style
// (Fusion) draws frames and focus from the window's colour, darkened, which
// fades (2:1 in its own light palette, less on a dark window): the window
// draws its own wherever what the style draws stands less than 3:1.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// How far a control's focus ring reaches out of it: 2 pixels wide, a pixel
// away from the control (the layout leaves at least 4 pixels between
// controls).
constexpr int kRingReach = 3;
// The caret's width in the field and the list: 2 pixels, where Fusion draws
// 1, which is hard to find (WCAG's focus appearance asks 2).
constexpr int kCaretWidth = 2;

// WCAG's contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// Whether the window is darker than its text.
bool IsDarkPalette(const QPalette& palette);
// Colours 3:1 or more apart from the palette's window and base colours. The
// focus ring's: the highlight, lightened or darkened as far as needed.
QColor FocusColour(const QPalette& palette);
// A field's or the list's boundary, where the style's fades: between the
// window's colour and its text's.
QColor BoundaryColour(const QPalette& palette);
// The palette with selected text 4.5:1 from its highlight (WCAG's contrast
// for text), in the active and the inactive window: the highlight made
// darker under light text, lighter under dark, as far as needed. (Fusion's
// own light palette has white on #308CC6, 3.7:1.)
QPalette WithReadableSelection(QPalette palette);
// What a scroll bar's handle needs round it to stand 3:1 from the groove
// it moves in, as its style draws both in the palette: nothing (an invalid
// colour) where it stands out already, else an outline of this colour.
QColor ScrollHandleOutline(const QWidget& bar, const QPalette& palette);

// Draws on a surface (a form, the content of a form fitted to a small
// screen, or a box), beside the controls on it, what the style
// leaves unseen: a focus ring round the result list, for which the style
// draws none, and on a dark window round any control with the focus; and a
// boundary round each field, list and button whose own, as the style draws
// it in the window's palette, stands less than 3:1 from the window. Called
// from its paintEvent.
void DrawFocusAndBoundaries(QWidget& surface);
// Has the surface draw those rings again as the focus moves.
void FollowFocus(QWidget& surface);
