// A refusal, told where the user looks and to a screen reader: a beep, a
// tip by the caret, and the window's notification, as a press's answer is
// told. The focus stays where it is.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// caret: where the refused input was to go, in the control's coordinates.
// The tip shows beside the control, clear of its focus ring and of the
// window's buttons; it goes after a while, or at once on Escape (which does
// nothing else), any other key, a click, or the focus moving.
void TellRefusal(QWidget* control, const QRect& caret, const QString& text);

// The refusal's tip while it shows; else none.
const QLabel* ShownRefusalTip();
