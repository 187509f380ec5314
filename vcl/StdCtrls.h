// The platform's standard controls on Qt Widgets. Each takes its place with
// SetBounds (left, top, width, height in pixels of the client area).
#pragma once

#include "Classes.h"
#include "Forms.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>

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

    // What the user typed into the view, taken into the lines.
    void TakeUserEdits();
    // The same for every memo of the window: done as each of its commands
    // starts, before it reads anything, so the lines are the truth whenever
    // a command reads them.
    static void TakeUserEditsIn(const QWidget& window);

    // The most characters the user may make the view hold, by typing,
    // pasting or dropping: a paste past it is refused whole, never cut. Far
    // more than any report (31 lines of at most some 1,200 characters) and
    // a note beside it; few enough that the view lays them out at once, even
    // as one line with no break.
    static constexpr int LongestUserText = 20000;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab or Shift+Tab into the list brings the line the caret is on into
    // view: that is the line a screen reader reads, and where the user is.
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Brings the view up to date with the lines; runs from the event loop.
    virtual void refreshView();

private:
    class Accessible;
    void followPalette();
    // Whether replacing the characters from..to by added ones keeps the
    // view within LongestUserText (from..to: the selection when not given).
    bool roomFor(qsizetype added, int from = -1, int to = -1) const;
    // Beeps, and tells the eye and the ear that the list takes no more.
    void refuse();
    // Puts text in place of from..to as the user's own edit, one undo step,
    // unless that would take the list past LongestUserText; says whether
    // it did. The way in for an assistive tool.
    bool replaceBounded(int from, int to, const QString& text);
    void linesChanged();
    // Shows the text, every line LinePitch tall, as nothing the user typed.
    void showText(const QString& text);

    TStrings lines_;
    // Whether the view shows the lines, or a refresh will run from the event
    // loop, or the lines changed while the memo was hidden.
    enum class View { Current, RefreshQueued, Stale };
    View view_ = View::Current;

public:
    TStrings* const Lines = &lines_;
};

// A one-line input field of at most LongestText characters. What is typed or
// pasted past that is refused whole, never cut: a cut paste could turn into
// another number.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    // Far more than any number needs (a report's name holds at most 251
    // characters of it), and few enough that the field and the result list
    // lay the text out in a few milliseconds.
    static constexpr int LongestText = 1024;

    explicit TEdit(QWidget* parent);
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

    AnsiString Text() const { return FromUnicode(text()); }
    void SetText(const AnsiString& text) { setText(ToUnicode(text)); }

    // Applied to what the user puts into the field (typed, pasted or
    // committed by an input method) before it is taken, so that the field
    // shows what it made of it and undo undoes it as it was put in; and,
    // for any other way in, to the whole text. It keeps the text's length.
    std::function<void(QString& text)> InputFilter;

    // Beeps, and tells the eye and the ear that the field takes no more.
    void Refuse();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class PanelStyle;
    class Accessible;
    QString filtered(QString text) const;
    // The clipboard's text (or the X selection's), filtered, in place of the
    // selection.
    void pasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);
    // Text put in by the user, filtered, in place of the selection: an undo
    // step of its own, as Qt's own paste makes it.
    void insertFiltered(const QString& text);
};

// A push button: a click runs OnClick; Enter and Space answer when it has
// focus.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent);
    void SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    void SetCaption(const AnsiString& caption) { setText(ToUnicode(caption)); }

    TNotifyEvent OnClick;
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
