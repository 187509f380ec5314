#include "StdCtrls.h"

#include "Refusal.h"

namespace {

// A press made while a box is open, and what to do instead.
const QString kPressRefused = QStringLiteral("メッセージが開いているため、「%s」は実行されませんでした。メッセージを閉じてから押してください");

} // namespace

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    // A focused button answers Enter as well as Space; none is the default.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, &TButton::press);
}

void TButton::press()
{
    if (!OnClick || !Application)
        return;
    // A press while a command's box is open (only an assistive tool can
    // make one) is refused and told, never run later unasked: the user may
    // have moved on by the time the box is closed.
    if (Application->RunCommand(*window(), [this] { OnClick(this); }))
        emit Pressed();
    else
        TellRefusal(this, rect(), Format(kPressRefused, text()));
}

void TButton::PressForAssistiveTool()
{
    if (Application && Application->CommandRunning())
        TellRefusal(this, rect(), Format(kPressRefused, text()));
    else
        QMetaObject::invokeMethod(this, &QAbstractButton::click, Qt::QueuedConnection);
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
