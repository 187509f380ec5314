// A refusal, told where the user looks and to a screen reader: a beep, a
// tip at the caret, and the window's notification, as a press's answer is
// told. The focus stays where it is.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

// caret: where the refused input was to go, in the control's coordinates.
void TellRefusal(QWidget* control, const QRect& caret, const QString& text);
