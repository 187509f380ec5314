#include "StdCtrls.h"

#include <QScrollBar>
#include <QValidator>

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    lines_.OnChange = [this] { linesChanged(); };
    lines_.OnRead = [this] { TakeUserEdits(); };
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
    setPlainText(shown);
    // The caret follows the lines as they are added, so the last one (the
    // product formula of a report) is in view; the empty line after its
    // break takes no line of the view until the user types there.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    QScrollBar* bar = verticalScrollBar();
    if (bar->value() > 0 && bar->value() == bar->maximum())
        bar->setValue(bar->value() - 1);
}

void TMemo::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    if (view_ == View::Stale)
        Application->Dispatch([this] { refreshView(); });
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

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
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
            Application->Dispatch([this] { OnClick(this); });
    });
}

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const AnsiString& caption)
{
    setText(ToUnicode(caption));
    adjustSize();
}
