#include "Edit.h"

#include "FieldStyle.h"
#include "Keys.h"
#include "Menus.h"
#include "Refusal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

namespace {

// What a refusal says: the limit, and that nothing went in.
const QString kFieldFull = QStringLiteral("数字の欄に入るのは 1,024 文字までです。入力は取り消されました");
static_assert(TEdit::LongestText == 1024, "the refusal names the limit");

// Passes every edit through the field's InputFilter, then refuses one that
// would make the text longer than the field takes: the field then undoes it
// whole, and the refusal is told. A last resort: every way in narrows its
// text, and refuses what does not fit, before the field changes (here a
// screen reader would hear of the change and not of its undoing, and
// narrowing costs the field its undo steps).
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

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // The application's style, with the panel copied; it lives as long as
    // the field.
    setStyle(new FieldStyle(this));
    // The field's own limit alone would cut a paste; one character past it
    // lets the validator see that what came in by a way not checked
    // beforehand was too long, and undo it. The limit also keeps a huge
    // paste cheap: the field keeps one undo step for every character it
    // takes in.
    setMaxLength(LongestText + 1);
    setValidator(new FieldValidator(this));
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
    PopUp(menu, this, event->globalPos());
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
    InsertFiltered(QGuiApplication::clipboard()->text(mode));
}

void TEdit::InsertFiltered(const QString& text)
{
    const QString taken = filtered(text);
    if (isReadOnly() || (taken.isEmpty() && !hasSelectedText()))
        return;
    if (!RoomFor(selectedText().size(), taken.size())) {
        Refuse();
        return;
    }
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
    TellRefusal(this, cursorRect(), kFieldFull);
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
    InsertFiltered(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    if (OpenedMenuByKey(event, this, cursorRect()))
        return;
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        event->accept();
        return;
    }
    if (const qsizetype typing = TypedLength(event);
        typing > 0 && !isReadOnly() && !RoomFor(selectedText().size(), typing)) {
        Refuse();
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
    // A commit past the limit is refused; the composition goes on.
    if (!event->commitString().isEmpty()
        && !RoomFor(selectedText().size() + event->replacementLength(), event->commitString().size())) {
        Refuse();
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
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
