#include "Notice.h"

#include "Accessible.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace {

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(TNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<TNotice*>(widget())->Text() : QString();
    }
};

} // namespace

TNotice::TNotice(QWidget* parent, bool waitsForBoxes)
    : QWidget(parent)
    , waitsForBoxes_(waitsForBoxes)
{
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    UseAccessibleInterface<TNotice, NoticeAccessible>();
}

void TNotice::Tell(const QString& text)
{
    text_ = text;
    hide();
    if (text_.isEmpty())
        return;
    // After what the event loop has still to do for this command (the
    // focus it moves, the list it shows).
    QMetaObject::invokeMethod(this, [this] { showOnceFree(); }, Qt::QueuedConnection);
}

void TNotice::showOnceFree()
{
    if (QWidget* box = QApplication::activeModalWidget(); box && waitsForBoxes_) {
        connect(box, &QObject::destroyed, this, [this] { showOnceFree(); }, Qt::QueuedConnection);
        return;
    }
    if (!text_.isEmpty() && isHidden())
        show();
}
