#include "StdCtrls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextBlock>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

namespace {

// What a refusal says: the limit, and that nothing went in.
const AnsiString kListFull = Sjis("結果の欄に入るのは 20,000 文字までです。入力は取り消されました");
const AnsiString kFieldFull = Sjis("数字の欄に入るのは 1,024 文字までです。入力は取り消されました");
// A press made while a box is open, and what to do instead.
const AnsiString kPressRefused = Sjis("メッセージが開いているため、「%s」は実行されませんでした。メッセージを閉じてから押してください");
static_assert(TMemo::LongestUserText == 20000 && TEdit::LongestText == 1024, "the refusals name the limits");

// A refusal, told where the user looks and to a screen reader: a beep, a
// tip at the caret, and the window's notification, as a press's answer is
// told. The focus stays where it is.
void tellRefusal(QWidget* control, const QRect& caret, const AnsiString& text)
{
    QApplication::beep();
    QToolTip::showText(control->mapToGlobal(caret.bottomLeft()), ToUnicode(text), control);
    if (auto* form = qobject_cast<TForm*>(control->window()))
        form->Alert(text);
}

// Whether a key's text is put into a text: printable characters (a
// character outside the BMP comes as two surrogates, neither printable
// alone) and Enter's line break. Tab moves the focus; a key with Ctrl
// (Ctrl+Z, whatever text it carries) is a command, as Qt's text controls
// take it.
bool insertsText(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QString typed = event->text();
    return std::any_of(typed.begin(), typed.end(),
                       [](QChar c) { return c.isPrint() || c.isSurrogate() || c == u'\r'; });
}

// Shift+F10, the context-menu key of other desktops, opens a control's
// menu at its caret as the Menu key does: sent to the area that shows the
// text (caret in its coordinates). True when the key was Shift+F10.
bool openedMenuByKey(QKeyEvent* event, QWidget* area, const QRect& caret)
{
    if (event->key() != Qt::Key_F10 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret.center(), area->mapToGlobal(caret.center()));
    QCoreApplication::sendEvent(area, &menu);
    event->accept();
    return true;
}

// The lines of a text as a screen reader gets them: each ends at its line
// break, however the view wraps it. start..end of the line holding offset,
// its break included; at the very end of a text that ends in a break, the
// empty line there.
void lineAround(const QString& text, int offset, int* start, int* end)
{
    offset = std::clamp(offset, 0, int(text.size()));
    *start = offset == 0 ? 0 : int(text.lastIndexOf(u'\n', offset - 1)) + 1;
    const qsizetype lineBreak = text.indexOf(u'\n', offset);
    *end = lineBreak < 0 ? int(text.size()) : int(lineBreak) + 1;
}

} // namespace

namespace {

// What a screen reader needs of a control holding the user's plain text:
// the text, told as one run of attributes (Qt 6.4 tells each run of a text
// control as empty, and Orca, which reads a line a run at a time to choose
// a voice for each, then read the field as its first character alone), and
// edits from the accessibility bus taken as the user's own, through the
// control's way in (replace).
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
        return startOffset > endOffset ? QString() : plainText().mid(startOffset, endOffset - startOffset);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replace(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replace(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        replace(startOffset, endOffset, text);
    }

protected:
    virtual QString plainText() const = 0;
    // Puts text in place of from..to, as the user's own edit would.
    virtual void replace(int from, int to, const QString& text) = 0;
};

} // namespace

// What a screen reader reads of the result list, as Qt tells it of any
// text edit but for its lines: Qt 6.4 answers a line query with the line
// as the view wraps it, so a long formula was read in two parts, the
// second sounding like the ladder's foot. Here a line is a line of the
// report. Text put in over the accessibility bus takes the user's way in:
// bounded, and undoable. (Where Qt answers with text lines itself, this
// can go.)
class TMemo::Accessible : public PlainTextAccessible {
public:
    explicit Accessible(TMemo* memo)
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
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        if (!isLines(boundaryType))
            return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
        const QString shown = memo()->toPlainText();
        lineAround(shown, offset, startOffset, endOffset);
        return shown.mid(*startOffset, *endOffset - *startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override
    {
        if (!isLines(boundaryType))
            return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
        const QString shown = memo()->toPlainText();
        lineAround(shown, offset, startOffset, endOffset);
        if (*startOffset == 0) {
            *endOffset = 0;
            return {};
        }
        lineAround(shown, *startOffset - 1, startOffset, endOffset);
        return shown.mid(*startOffset, *endOffset - *startOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override
    {
        if (!isLines(boundaryType))
            return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
        const QString shown = memo()->toPlainText();
        lineAround(shown, offset, startOffset, endOffset);
        if (*endOffset >= shown.size()) {
            *startOffset = *endOffset = int(shown.size());
            return {};
        }
        lineAround(shown, *endOffset, startOffset, endOffset);
        return shown.mid(*startOffset, *endOffset - *startOffset);
    }

protected:
    QString plainText() const override { return memo()->toPlainText(); }
    // Bounded, and undoable.
    void replace(int from, int to, const QString& text) override { memo()->replaceBounded(from, to, text); }

private:
    TMemo* memo() const { return static_cast<TMemo*>(widget()); }
    static bool isLines(QAccessible::TextBoundaryType type)
    {
        return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    }
    void select(int from, int to)
    {
        const int length = characterCount();
        QTextCursor caret(memo()->document());
        caret.setPosition(std::clamp(from, 0, length));
        caret.setPosition(std::clamp(to, 0, length), QTextCursor::KeepAnchor);
        memo()->setTextCursor(caret);
    }
};

TMemo::TMemo(QWidget* parent)
    : QTextEdit(parent)
{
    UseAccessibleInterface<TMemo, Accessible>();
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    followPalette();
    showText(QString());
    lines_.OnChange = [this] { linesChanged(); };
}

void TMemo::TakeUserEditsIn(const QWidget& window)
{
    for (TMemo* memo : window.findChildren<TMemo*>())
        memo->TakeUserEdits();
}

void TMemo::showText(const QString& text)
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
    showText(shown);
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
    tellRefusal(this, cursorRect().translated(viewport()->pos()), kListFull);
}

bool TMemo::replaceBounded(int from, int to, const QString& text)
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
    if (openedMenuByKey(event, viewport(), cursorRect()))
        return;
    if (insertsText(event) && !roomFor(event->text().size())) {
        refuse();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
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

void TMemo::followPalette()
{
    // On a dark window the style draws the scroll bar's handle from the
    // window's colours, and it fades into the groove: it takes the colour
    // the window gives its boundaries instead.
    QPalette bar;
    if (IsDarkPalette(palette())) {
        bar = palette();
        bar.setColor(QPalette::Button, BoundaryColour(palette()));
    }
    verticalScrollBar()->setPalette(bar);
}

void TMemo::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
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

namespace {

// Shows a field's own right-click menu in the field's window's font, which
// a platform theme's font cannot override.
void popUp(QMenu* menu, const QWidget* field, const QPoint& at)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(field->window()->font());
    menu->popup(at);
}

} // namespace

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    popUp(createStandardContextMenu(event->pos()), this, event->globalPos());
}

void TMemo::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    if (view_ == View::Stale)
        Application->Dispatch([this] { refreshView(); });
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's 貼り付け pastes as Ctrl+V does. Qt 6.4's line edit names
    // none of its menu's actions: the paste is known by its text, Qt's own
    // (translated, with the shortcut after a tab where shortcuts are shown).
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, [this] { pasteFiltered(); });
        }
    }
    popUp(menu, this, event->globalPos());
}

QString TEdit::filtered(QString text) const
{
    // Past the limit the text is refused whole anyway: not worth a look.
    if (InputFilter && text.size() <= LongestText)
        InputFilter(text);
    return text;
}

void TEdit::pasteFiltered(QClipboard::Mode mode)
{
    insertFiltered(QGuiApplication::clipboard()->text(mode));
}

void TEdit::insertFiltered(const QString& text)
{
    const QString taken = filtered(text);
    if (isReadOnly() || (taken.isEmpty() && !hasSelectedText()))
        return;
    // An undo step of its own, as Qt's own paste makes it: the field starts
    // one whenever its cursor moves (how Qt 6.4's line control groups its
    // undo steps; not a documented promise). The cursor is stepped off and
    // back for that alone. Should a later Qt group steps otherwise,
    // narrowedPasteCanBeUndone and everyWayInKeepsTheRule fail.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    if (!this->text().isEmpty()) {
        setCursorPosition(start > 0 ? start - 1 : start + 1);
        setSelection(start, length);
    }
    insert(taken);
    // And what is typed next, another.
    const int end = cursorPosition();
    if (end > 0) {
        setCursorPosition(end - 1);
        setCursorPosition(end);
    }
}

void TEdit::Refuse()
{
    tellRefusal(this, cursorRect(), kFieldFull);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes the X selection where the platform has one: as
    // any paste, narrowed, an undo step of its own.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            pasteFiltered(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event)
{
    // A drop puts its text where it lands, as a paste does there. (A drag
    // within the field moves its own text, already narrow: Qt's way.)
    if (event->source() == this || isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (openedMenuByKey(event, this, cursorRect()))
        return;
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        event->accept();
        return;
    }
    const QString typed = filtered(event->text());
    if (typed == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent narrowed(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(),
                       ushort(event->count()));
    QLineEdit::keyPressEvent(&narrowed);
    event->setAccepted(narrowed.isAccepted());
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = filtered(event->commitString());
    if (committed == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent narrowed(event->preeditString(), event->attributes());
    narrowed.setCommitString(committed, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&narrowed);
    event->setAccepted(narrowed.isAccepted());
}

namespace {

// Passes every edit through the field's InputFilter, then refuses one that
// would make the text longer than the field takes: the field then undoes it
// whole, and the refusal is told. (Every way in narrows its text before
// this; narrowing here, a last resort, costs the field its undo steps.)
class FieldValidator : public QValidator {
public:
    explicit FieldValidator(TEdit* field) : QValidator(field), field_(field) {}
    State validate(QString& text, int&) const override
    {
        if (field_->InputFilter)
            field_->InputFilter(text);
        if (text.size() <= TEdit::LongestText)
            return Acceptable;
        field_->Refuse();
        return Invalid;
    }

private:
    TEdit* field_;
};

} // namespace

// The style strokes a field's rounded frame, antialiased, on each repaint,
// and a field repaints all of itself whenever its text or selection
// changes: that stroke was most of what a press cost to paint. The panel,
// frame and all, is drawn once for each look it takes, over the window's
// background, and copied from then on: every pixel comes out the same.
class TEdit::PanelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        const QColor background =
            element == PE_PanelLineEdit && frame && widget ? plainBackgroundUnder(*frame, *painter, *widget) : QColor();
        if (background.isValid())
            drawCopy(*frame, *painter, *widget, background);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // The window's background under the field, when a copy drawn over it is
    // exactly the drawing: the background is plain, and the field lies on
    // whole pixels of the screen. Otherwise none (invalid).
    static QColor plainBackgroundUnder(const QStyleOptionFrame& frame, const QPainter& painter, const QWidget& field)
    {
        const QTransform& toDevice = painter.deviceTransform();
        const QRectF onDevice = toDevice.mapRect(QRectF(frame.rect));
        if (toDevice.type() > QTransform::TxScale || QRectF(onDevice.toRect()) != onDevice)
            return {};
        const QWidget* under = field.parentWidget();
        if (!under || !(under->isWindow() || under->autoFillBackground()))
            return {};
        const QBrush brush = under->palette().brush(under->backgroundRole());
        return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
    }

    void drawCopy(const QStyleOptionFrame& frame, QPainter& painter, const QWidget& field,
                  const QColor& background) const
    {
        const qreal ratio = painter.device()->devicePixelRatio();
        const QString key = QString::asprintf("soinsu-field-%d-%dx%d-%d-%lld-%x-%g", int(frame.state),
                                              frame.rect.width(), frame.rect.height(), frame.lineWidth,
                                              frame.palette.cacheKey(), background.rgba(), ratio);
        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            panel = QPixmap(painter.deviceTransform().mapRect(QRectF(frame.rect)).size().toSize());
            panel.setDevicePixelRatio(ratio);
            panel.fill(background);
            QStyleOptionFrame atOrigin = frame;
            atOrigin.rect.moveTopLeft(QPoint(0, 0));
            QPainter drawn(&panel);
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &atOrigin, &drawn, &field);
            drawn.end();
            QPixmapCache::insert(key, panel);
        }
        painter.drawPixmap(frame.rect.topLeft(), panel);
    }
};

// What a screen reader reads of the field, as Qt tells it of any line edit
// but for the text's attributes, one run of the whole text (Orca read "1
// selected" for 12), and text from the bus taken through the field's
// narrowing. Qt 6.4's own interface for a line edit is private (it cannot
// be derived from to change one method), hence this whole one. When Qt's
// attributes() answers a run of the whole text (check Orca on "12"
// selected), all but the editable part can go.
class TEdit::Accessible : public PlainTextAccessible {
public:
    explicit Accessible(TEdit* field)
        : PlainTextAccessible(field)
    {
    }

    // QAccessibleTextInterface
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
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
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        // From where the field shows its cursor, which takes its margins
        // and scrolling into account.
        const QRect cursor = field()->cursorRect();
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
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }

protected:
    QString plainText() const override { return field()->text(); }
    // As a paste there: narrowed, bounded, undoable.
    void replace(int from, int to, const QString& text) override
    {
        if (to > from)
            field()->setSelection(from, to - from);
        else
            field()->setCursorPosition(from);
        field()->insertFiltered(text);
    }

private:
    TEdit* field() const { return static_cast<TEdit*>(widget()); }
};

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
    UseAccessibleInterface<TEdit, Accessible>();
    // The application's style, with the panel copied; it lives as long as
    // the field.
    auto* style = new PanelStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
    // The field's own limit alone would cut a paste; one character past it
    // tells the validator that the paste was too long, and it is undone. The
    // limit also keeps a huge paste cheap: the field keeps one undo step for
    // every character it takes in.
    setMaxLength(LongestText + 1);
    setValidator(new FieldValidator(this));
}

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    // A focused button answers Enter as well as Space; none is the default.
    setAutoDefault(true);
    // A press while a command's box is open (only an assistive tool can
    // make one) is refused and told, never run later unasked: the user may
    // have moved on by the time the box is closed.
    connect(this, &QPushButton::clicked, this, [this] {
        const auto command = [this] {
            TMemo::TakeUserEditsIn(*window());
            OnClick(this);
        };
        if (OnClick && Application && !Application->RunCommand(command))
            tellRefusal(this, rect(), Format(kPressRefused, FromUnicode(text())));
    });
}

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    middle_ = top + height / 2;
}

void TLabel::SetCaption(const AnsiString& caption)
{
    setText(ToUnicode(caption));
    // Sized to its text, and kept level with what it was placed beside: a
    // font with a taller line (Noto Sans CJK) grows it both ways.
    adjustSize();
    move(x(), middle_ - height() / 2);
}
