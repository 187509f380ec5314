// The platform's multi-line text control: the result list (shown) and the
// work list (never shown).
#pragma once

#include "Classes.h"

#include <QTextEdit>

// A multi-line text control holding a line list. The list is the truth; the
// view follows it once control returns to the event loop, and only while it
// is shown, so a command may add thousands of lines cheaply.
class TMemo : public QTextEdit {
    Q_OBJECT

public:
    // The height of every line, in pixels: that of the 16-pixel fonts the
    // layout was made for.
    static constexpr int LinePitch = 17;

    explicit TMemo(QWidget* parent);
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    // What the user typed into the view, taken into the lines: done as
    // each command of the window starts (CommandStarts).
    void TakeUserEdits();

    // The most characters the user may make the view hold, by typing,
    // pasting or dropping: a paste past it is refused whole, never cut. Far
    // more than any report (31 lines of at most some 1,200 characters) and
    // a note beside it; few enough that the view lays them out at once, even
    // as one line with no break.
    static constexpr int LongestUserText = 20000;

    // Puts text in place of from..to as the user's own edit, one undo step,
    // unless that would take the list past LongestUserText; says whether
    // it did. The way in for an assistive tool.
    bool ReplaceBounded(int from, int to, const QString& text);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab or Shift+Tab into the list brings the line the caret is on into
    // view: that is the line a screen reader reads, and where the user is.
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Brings the view up to date with the lines; runs from the event loop.
    virtual void refreshView();

private:
    // Whether replacing the characters from..to by added ones keeps the
    // view within LongestUserText (from..to: the selection when not given).
    bool roomFor(qsizetype added, int from = -1, int to = -1) const;
    // Beeps, and tells the eye and the ear that the list takes no more.
    void refuse();
    // Up and Down (with Shift or not) move a line of the report at a time;
    // true when the key was one of them.
    bool movedByReportLine(QKeyEvent* event);
    void linesChanged();
    // Shows the text, every line LinePitch tall, as nothing the user typed.
    void replaceShownText(const QString& text);

    TStrings lines_;
    // Whether the view shows the lines, or a refresh will run from the event
    // loop, or the lines changed while the memo was hidden.
    enum class View { Current, RefreshQueued, Stale };
    View view_ = View::Current;

public:
    TStrings* const Lines = &lines_;
};
