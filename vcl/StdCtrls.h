// The platform's standard controls on Qt Widgets. Each takes its place with
// SetBounds (left, top, width, height in pixels of the client area).
#pragma once

#include "Classes.h"
#include "Forms.h"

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

    // What the user typed into the view, taken into the lines; done as every
    // command starts (TApplication::CommandStarting), so the lines are the
    // truth whenever a command reads them.
    void TakeUserEdits();

    // The most characters the user may make the view hold, by typing,
    // pasting or dropping: a paste past it is refused whole, never cut. Far
    // more than any report (31 lines of at most some 1,200 characters) and
    // a note beside it; few enough that the view lays them out at once, even
    // as one line with no break.
    static constexpr int LongestUserText = 20000;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // Brings the view up to date with the lines; runs from the event loop.
    virtual void refreshView();

private:
    // Whether replacing the selection by added characters keeps the view
    // within LongestUserText.
    bool roomFor(qsizetype added) const;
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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    class PanelStyle;
    class Accessible;
    QString filtered(QString text) const;
    // The clipboard's text, filtered, in place of the selection.
    void pasteFiltered();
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
