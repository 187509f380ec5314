#include "StdCtrls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextBlock>
#include <QValidator>

#include <algorithm>

TMemo::TMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    showText(QString());
    lines_.OnChange = [this] { linesChanged(); };
    if (Application)
        connect(Application, &TApplication::CommandStarting, this, &TMemo::TakeUserEdits);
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
    // formula of a report, is in view just above it. A view that would end
    // at the very end of the text stops a pixel short of it.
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
    if (shownFrom > 0 && shownFrom == bar->maximum())
        --shownFrom;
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

bool TMemo::roomFor(qsizetype added) const
{
    const QTextCursor selection = textCursor();
    const qsizetype held = document()->characterCount() - 1; // less the final paragraph mark
    return held - (selection.selectionEnd() - selection.selectionStart()) + added <= LongestUserText;
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() && QTextEdit::canInsertFromMimeData(source);
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    // Plain text only, and only what fits: a paste past the limit is
    // refused whole.
    const QString text = source->text();
    if (!roomFor(text.size())) {
        QApplication::beep();
        return;
    }
    insertPlainText(text);
    ensureCursorVisible();
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!typed.isEmpty() && (typed[0].isPrint() || typed[0] == u'\r') && !roomFor(typed.size())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !roomFor(event->commitString().size())) {
        QApplication::beep();
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QTextEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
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
    // The menu's 貼り付け pastes as Ctrl+V does.
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        paste->disconnect(this);
        connect(paste, &QAction::triggered, this, &TEdit::pasteFiltered);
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

void TEdit::pasteFiltered()
{
    const QString pasted = filtered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    if (isReadOnly() || (pasted.isEmpty() && !hasSelectedText()))
        return;
    // A paste is an undo step of its own, as Qt's own paste makes it: the
    // field starts one whenever its cursor moves.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    if (!text().isEmpty()) {
        setCursorPosition(start > 0 ? start - 1 : start + 1);
        setSelection(start, length);
    }
    insert(pasted);
    // And what is typed next, another.
    const int end = cursorPosition();
    if (end > 0) {
        setCursorPosition(end - 1);
        setCursorPosition(end);
    }
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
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
// whole.
class FieldValidator : public QValidator {
public:
    explicit FieldValidator(TEdit* field) : QValidator(field), field_(field) {}
    State validate(QString& text, int&) const override
    {
        if (field_->InputFilter)
            field_->InputFilter(text);
        return text.size() <= TEdit::LongestText ? Acceptable : Invalid;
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
            element == PE_PanelLineEdit && frame && widget ? copyBackground(*frame, *painter, *widget) : QColor();
        if (background.isValid())
            drawCopy(*frame, *painter, *widget, background);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // The window's background under the field, when a copy drawn over it is
    // exactly the drawing: the background is plain, and the field lies on
    // whole pixels of the screen. Otherwise none (invalid).
    static QColor copyBackground(const QStyleOptionFrame& frame, const QPainter& painter, const QWidget& field)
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
// but for the text's attributes. Qt tells every run of them as empty, and
// Orca, which cuts a line into runs to choose a voice for each, then read
// the field as its first character alone ("1 selected" for 12): here the
// whole text is one run. The field has no attributes, and shows its text
// as typed.
class TEdit::Accessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit Accessible(TEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText)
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
        state.readOnly = field()->isReadOnly();
        state.editable = !field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? field()->text() : QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // As the field takes text from anywhere: through its validator.
        QString taken = text;
        int at = 0;
        if (field()->validator()->validate(taken, at) == QValidator::Acceptable)
            field()->setText(taken);
    }

    // QAccessibleTextInterface
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    int characterCount() const override { return int(field()->text().size()); }
    QString text(int startOffset, int endOffset) const override
    {
        return startOffset > endOffset ? QString() : field()->text().mid(startOffset, endOffset - startOffset);
    }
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

    // QAccessibleEditableTextInterface: edits as the user's, undoable.
    void deleteText(int startOffset, int endOffset) override
    {
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->del();
    }
    void insertText(int offset, const QString& text) override
    {
        field()->setCursorPosition(offset);
        field()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        field()->setSelection(startOffset, endOffset - startOffset);
        field()->insert(text);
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
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick && Application)
            Application->RunCommand([this] { OnClick(this); });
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
