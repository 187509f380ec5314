#include "StdCtrls.h"

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    lines_.OnChange = [this] { scheduleRefresh(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            userEdited_ = true;
    });
}

void TMemo::TakeUserEdits()
{
    if (!userEdited_)
        return;
    userEdited_ = false;
    lines_.SetText(FromUnicode(toPlainText()));
}

void TMemo::scheduleRefresh()
{
    // Edits not yet taken in are overwritten by the command's lines, as a
    // command replaces the text.
    userEdited_ = false;
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(this, &TMemo::refreshView, Qt::QueuedConnection);
}

void TMemo::refreshView()
{
    refreshPending_ = false;
    if (!isVisible()) {
        viewStale_ = true;
        return;
    }
    viewStale_ = false;
    const std::string_view text = lines_.Text();
    // Lines are joined by line feeds; the break after the last line shows nothing.
    QString shown = ToUnicode(text.substr(0, text.empty() ? 0 : text.size() - 2));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    refreshing_ = true;
    setPlainText(shown);
    refreshing_ = false;
    // The caret follows the lines as they are added, so the last one (the
    // product formula of a report) is in view.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

void TMemo::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    if (viewStale_)
        refreshView();
}

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    // A focused button answers Enter as well as Space; none is the default.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick && Application)
            Application->Dispatch(window(), [this] { OnClick(this); });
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
