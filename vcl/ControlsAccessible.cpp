#include "ControlsAccessible.h"

#include "AccessibleFactory.h"
#include "StdCtrls.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace {

// What a screen reader needs of a control holding the user's plain text:
// the text, told as one run of attributes (Qt 6.4 tells each run of a text
// control as empty, and Orca, which reads a line a run at a time to choose
// a voice for each, then read the field as its first character alone), and
// edits from the accessibility bus taken as the user's own, through the
// control's way in (replace). Every offset the bus hands in is brought into
// 0..the text's length before anything is done with it: any program on the
// bus may send any int.
class PlainTextAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit PlainTextAccessible(QWidget* control)
        : QAccessibleWidget(control, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const bool readOnly = widget()->property("readOnly").toBool();
        state.readOnly = readOnly;
        state.editable = !readOnly;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? plainText() : QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            replace(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // QAccessibleTextInterface
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    int characterCount() const override { return int(plainText().size()); }
    QString text(int startOffset, int endOffset) const override
    {
        const int from = clamped(startOffset);
        const int to = clamped(endOffset);
        return to <= from ? QString() : plainText().mid(from, to - from);
    }

    // Qt 6.4's answers for a word, a sentence or a character loop for ever
    // at the end of the text (there is no next boundary, and it walks on
    // looking for one): where the caret stands after typing, and where a
    // screen reader's word echo and say-all ask. At the end, and past it,
    // the answer is AT-SPI's: an empty range at the end. Elsewhere, Qt's.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        if (atEnd(offset, type, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAtOffset(clamped(offset), type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        if (atEnd(offset, type, startOffset, endOffset))
            return {};
        return QAccessibleTextInterface::textAfterOffset(clamped(offset), type, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        const int count = characterCount();
        return QAccessibleTextInterface::textBeforeOffset(offset == -1 ? count : clamped(offset), type,
                                                          startOffset, endOffset);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        const int from = clamped(startOffset);
        replace(from, std::max(from, clamped(endOffset)), text);
    }

protected:
    // Whether offset (-1: the end) is at or past the end of the text for a
    // query by word, sentence or character; if so, the range is set to the
    // empty one at the end. Lines and paragraphs Qt answers at the end too.
    bool atEnd(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const
    {
        const int count = characterCount();
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
            || type == QAccessible::NoBoundary || (offset != -1 && offset < count))
            return false;
        *startOffset = *endOffset = count;
        return true;
    }
    // An offset from the bus, within the text.
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    virtual QString plainText() const = 0;
    // Puts text in place of from..to (0 <= from <= to <= the length), as
    // the user's own edit would.
    virtual void replace(int from, int to, const QString& text) = 0;
};

// What a screen reader reads of the result list. Qt 6.4's own interface
// for a text edit answers a line query with the line as the view wraps it,
// so a long formula was read in two parts, the second sounding like the
// ladder's foot. This one leaves line queries to QAccessibleTextInterface,
// which answers them from the plain text: a line is a line of the report.
// Text put in over the accessibility bus takes the user's way in: bounded,
// and undoable.
class MemoAccessible : public PlainTextAccessible {
public:
    explicit MemoAccessible(TMemo* memo)
        : PlainTextAccessible(memo)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = PlainTextAccessible::state();
        state.multiLine = true;
        return state;
    }

    // QAccessibleTextInterface
    int characterCount() const override { return memo()->document()->characterCount() - 1; }
    int cursorPosition() const override { return memo()->textCursor().position(); }
    void setCursorPosition(int position) override { select(position, position); }
    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor caret = memo()->textCursor();
        if (selectionIndex == 0 && caret.hasSelection()) {
            *startOffset = caret.selectionStart();
            *endOffset = caret.selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { select(startOffset, endOffset); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            select(startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor caret = memo()->textCursor();
        caret.clearSelection();
        memo()->setTextCursor(caret);
    }
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor at(memo()->document());
        at.setPosition(offset);
        const QRect caret = memo()->cursorRect(at);
        at.movePosition(QTextCursor::NextCharacter);
        const QRect next = memo()->cursorRect(at);
        const int width = next.top() == caret.top() ? std::max(next.left() - caret.left(), 1) : 1;
        return QRect(caret.left(), caret.top(), width, caret.height())
            .translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inView = memo()->viewport()->mapFromGlobal(point);
        return memo()->viewport()->rect().contains(inView) ? memo()->cursorForPosition(inView).position() : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        select(endIndex, endIndex);
        select(startIndex, startIndex);
    }
protected:
    QString plainText() const override { return memo()->toPlainText(); }
    // Bounded, and undoable.
    void replace(int from, int to, const QString& text) override { memo()->ReplaceBounded(from, to, text); }

private:
    TMemo* memo() const { return static_cast<TMemo*>(widget()); }
    void select(int from, int to)
    {
        const int length = characterCount();
        QTextCursor caret(memo()->document());
        caret.setPosition(std::clamp(from, 0, length));
        caret.setPosition(std::clamp(to, 0, length), QTextCursor::KeepAnchor);
        memo()->setTextCursor(caret);
    }
};

// What a screen reader reads of the field, as Qt tells it of any line edit
// but for the text's attributes, one run of the whole text (Orca read "1
// selected" for 12), and text from the bus taken through the field's
// narrowing. Qt 6.4's own interface for a line edit is private (it cannot
// be derived from to change one method), hence this whole one. When Qt's
// attributes() answers a run of the whole text (check Orca on "12"
// selected), all but the editable part can go.
class FieldAccessible : public PlainTextAccessible {
public:
    explicit FieldAccessible(TEdit* field)
        : PlainTextAccessible(field)
    {
    }

    // QAccessibleTextInterface
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(clamped(position)); }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        const int from = clamped(startOffset);
        if (selectionIndex == 0)
            field()->setSelection(from, clamped(endOffset) - from);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        const QString character = text(offset, offset + 1);
        // From where the field shows its cursor, which takes its margins
        // and scrolling into account.
        const QRect cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(field()->font());
        const QString shown = field()->text();
        const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset))
                      - metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
        const QRect rect(x, cursor.top(), metrics.horizontalAdvance(character), cursor.height());
        return rect.translated(field()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        field()->setCursorPosition(clamped(endIndex));
        field()->setCursorPosition(clamped(startIndex));
    }

protected:
    QString plainText() const override { return field()->text(); }
    // As a paste there: narrowed, bounded, undoable; refused before the
    // selection moves.
    void replace(int from, int to, const QString& text) override
    {
        if (!field()->RoomFor(to - from, text.size())) {
            field()->Refuse();
            return;
        }
        if (to > from)
            field()->setSelection(from, to - from);
        else
            field()->setCursorPosition(from);
        field()->InsertFiltered(text);
    }

private:
    TEdit* field() const { return static_cast<TEdit*>(widget()); }
};

// A push button as Qt tells it, but pressed for an assistive tool at once
// (TButton::PressForAssistiveTool), not with the click Qt shows 0.1 s
// later. Qt 6.4's own interface for a button is private, hence this one.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(TButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString told = QAccessibleWidget::text(t);
        return t == QAccessible::Name && told.isEmpty() ? button()->text() : told;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            button()->PressForAssistiveTool();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TButton* button() const { return static_cast<TButton*>(widget()); }
};

} // namespace

void UseControlsAccessibleInterfaces()
{
    UseAccessibleInterface<TMemo, MemoAccessible>();
    UseAccessibleInterface<TEdit, FieldAccessible>();
    UseAccessibleInterface<TButton, ButtonAccessible>();
}
