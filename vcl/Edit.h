// The platform's one-line input field: the number to factorise.
#pragma once

#include "SysUtils.h"

#include <QClipboard>
#include <QLineEdit>

#include <functional>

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

    // Whether the field stays within LongestText when added characters take
    // the place of replaced ones. What would not is refused before the
    // field changes: a screen reader hears of no change that is undone.
    bool RoomFor(qsizetype replaced, qsizetype added) const
    {
        return text().size() - replaced + added <= LongestText;
    }
    // Beeps, and tells the eye and the ear that the field takes no more.
    void Refuse();

    // Text put in by the user, filtered, in place of the selection: an undo
    // step of its own, as Qt's own paste makes it. The way in for every
    // paste, a drop and an assistive tool.
    void InsertFiltered(const QString& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString filtered(QString text) const;
    // The clipboard's text (or the X selection's), filtered, in place of the
    // selection.
    void pasteFiltered(QClipboard::Mode mode = QClipboard::Clipboard);
};
