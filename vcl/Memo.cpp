#include "Memo.h"

#include "FieldStyle.h"
#include "Focus.h"
#include "Forms.h"
#include "Keys.h"
#include "Menus.h"
#include "OutlinedScrollBar.h"
#include "Refusal.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

// What a refusal says: the limit, and that nothing went in.
const QString kListFull = QStringLiteral("結果の欄に入るのは 20,000 文字までです。入力は取り消されました");
static_assert(TMemo::LongestUserText == 20000, "the refusal names the limit");

} // namespace

TMemo::TMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setCursorWidth(kCaretWidth);
    // Its handle seen in any palette.
    setVerticalScrollBar(new OutlinedScrollBar(Qt::Vertical, this));
    replaceShownText(QString());
    lines_.OnChange = [this] { linesChanged(); };
}

bool TMemo::event(QEvent* event)
{
    if (event->type() != CommandStarts())
        return QTextEdit::event(event);
    TakeUserEdits();
    return true;
}

void TMemo::replaceShownText(const QString& text)
{
    // Every line the same height, whatever Japanese font is installed:
    // Noto Sans CJK's natural line is half as tall again as IPA's, and would
    // show 7 lines where the layout has room for 11. Lines the user starts
    // take the format of the line they start from. The text is replaced in
    // one edit: clearing the document instead rebuilds its frame and
    // formats, a third of what a refresh costs.
    //
    // The new text goes in after the old, which is then removed: the caret,
    // unless it stood at the very end, so ends at the start without being
    // moved (a move scrolls the view to it, and repaints).
    QTextDocument* shown = document();
    shown->setUndoRedoEnabled(false);
    QTextBlockFormat pitch;
    pitch.setLineHeight(LinePitch, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(shown);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    const int oldEnd = cursor.position();
    cursor.setBlockFormat(pitch);
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(text);
    cursor.setPosition(0);
    cursor.setPosition(oldEnd, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(pitch); // the first line, whatever format it had
    cursor.endEditBlock();
    shown->setUndoRedoEnabled(true);
    shown->setModified(false);
}

void TMemo::TakeUserEdits()
{
    // The document is modified only by what the user typed: every refresh
    // sets new text, which clears the flag.
    if (!document()->isModified())
        return;
    document()->setModified(false);
    lines_.SetText(FromUnicode(toPlainText()));
}

void TMemo::linesChanged()
{
    // Edits not yet taken in are overwritten by the command's lines, as a
    // command replaces the text.
    document()->setModified(false);
    if (view_ == View::RefreshQueued)
        return;
    // A memo never shown (the work list) does no view work at all.
    if (!isVisible()) {
        view_ = View::Stale;
        return;
    }
    view_ = View::RefreshQueued;
    QMetaObject::invokeMethod(
        this, [this] { Application->Dispatch([this] { refreshView(); }); }, Qt::QueuedConnection);
}

void TMemo::refreshView()
{
    view_ = View::Current;
    // Each line is shown ending in its line break, so what is typed at the end
    // starts a new line.
    QString shown = ToUnicode(lines_.Text());
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    replaceShownText(shown);
    // The view scrolls as little as brings the end of the text (the empty
    // line after the last break) into view, so the last line, the product
    // formula of a report, is in view just above it.
    QScrollBar* bar = verticalScrollBar();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QRect atEnd = cursorRect(end).translated(0, bar->value()); // in the text's own coordinates
    int shownFrom = bar->value();
    if (atEnd.top() < shownFrom)
        shownFrom = atEnd.top();
    else if (atEnd.top() + atEnd.height() > shownFrom + viewport()->height())
        shownFrom = atEnd.top() + atEnd.height() - viewport()->height();
    shownFrom = std::clamp(shownFrom, bar->minimum(), bar->maximum());
    bar->setValue(shownFrom);
    // The caret waits at the first line: a screen reader reads it on the
    // way in, and Down walks the lines in order. The new text usually leaves
    // it there already.
    const QTextCursor caret = textCursor();
    if (caret.position() != 0 || caret.anchor() != 0) {
        moveCursor(QTextCursor::Start);
        bar->setValue(shownFrom);
    }
}

bool TMemo::roomFor(qsizetype added, int from, int to) const
{
    if (from < 0) {
        const QTextCursor selection = textCursor();
        from = selection.selectionStart();
        to = selection.selectionEnd();
    }
    const qsizetype held = document()->characterCount() - 1; // less the final paragraph mark
    return held - (to - from) + added <= LongestUserText;
}

void TMemo::refuse()
{
    TellRefusal(this, cursorRect().translated(viewport()->pos()), kListFull);
}

bool TMemo::ReplaceBounded(int from, int to, const QString& text)
{
    const int length = document()->characterCount() - 1;
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (isReadOnly())
        return false;
    if (!roomFor(text.size(), from, to)) {
        refuse();
        return false;
    }
    QTextCursor edit(document());
    edit.setPosition(from);
    edit.setPosition(to, QTextCursor::KeepAnchor);
    edit.insertText(text);
    setTextCursor(edit);
    return true;
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() && QTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    // Plain text only, and only what fits: a paste, a drop or a middle
    // click past the limit is refused whole.
    const QString text = source->text();
    if (!roomFor(text.size())) {
        refuse();
        return;
    }
    insertPlainText(text);
    ensureCursorVisible();
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    if (OpenedMenuByKey(event, viewport(), cursorRect()))
        return;
    if (movedByReportLine(event))
        return;
    // Enter puts in a paragraph break, or with Shift a line separator.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (const qsizetype typed = enter ? 1 : TypedLength(event); typed > 0 && !roomFor(typed)) {
        refuse();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool TMemo::movedByReportLine(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || (held != Qt::NoModifier && held != Qt::ShiftModifier))
        return false;
    // To the next or the last line of the report, however the view wraps
    // either, at the same place in it as far as it goes: a screen reader
    // reads each line once, and the caret shows on the line it reads.
    // Shift takes the selection along.
    const auto mode = held == Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor caret = textCursor();
    const int column = caret.positionInBlock();
    if (caret.movePosition(key == Qt::Key_Down ? QTextCursor::NextBlock : QTextCursor::PreviousBlock, mode)) {
        caret.setPosition(caret.block().position() + std::min(column, caret.block().length() - 1), mode);
        setTextCursor(caret);
        ensureCursorVisible();
    }
    event->accept();
    return true;
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !roomFor(event->commitString().size())) {
        refuse();
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // Only the keys that move the focus here: a click puts the caret where
    // it lands, in view already, and the focus coming back from a menu or
    // another window leaves the view where the user scrolled it. At the
    // first line the view shows the top of the list, as a new report's does.
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason)
        return;
    if (textCursor().position() == 0)
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    else
        ensureCursorVisible();
}

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    PopUp(createStandardContextMenu(event->pos()), this, event->globalPos());
}

void TMemo::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    if (view_ == View::Stale)
        Application->Dispatch([this] { refreshView(); });
}
