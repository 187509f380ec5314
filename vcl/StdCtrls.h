// The platform's standard controls on Qt Widgets. Each takes its place with
// SetBounds (left, top, width, height in pixels of the client area).
#pragma once

#include "Edit.h"
#include "Forms.h"
#include "Memo.h"

#include <QLabel>
#include <QPushButton>

// A push button: a click runs OnClick; Enter and Space answer when it has
// focus.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent);
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    void SetCaption(const AnsiString& caption) { setText(ToUnicode(caption)); }

    TNotifyEvent OnClick;

    // A press by an assistive tool over the accessibility bus: queued, so
    // that the bus's call returns first, and done as the event loop next
    // runs (no order with a later call of the bus is promised), on what the
    // window holds then; refused at once while a command's box is open. Qt presses for a tool with a click it shows,
    // 0.1 s later: the window may have changed, or a box opened and closed.
    void PressForAssistiveTool();

signals:
    // After a press whose command ran (not one refused while a box was open).
    void Pressed();

private:
    void press();
};

// A label that sizes itself to its text, about the vertical middle of the
// bounds it was given.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent);
    void SetBounds(int left, int top, int width, int height);
    void SetCaption(const AnsiString& caption);

private:
    int middle_ = 0;
};
