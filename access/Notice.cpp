#include "Notice.h"

#include "AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// How long an object told stays once hidden: a screen reader that has not
// yet read it when the next one comes can still ask for its name.
constexpr int kKeptMilliseconds = 60000;

// One text told: its name is the text, given as it is made, never changed.
class Told : public QWidget {
public:
    Told(QWidget* window, const QString& text)
        : QWidget(window)
        , text_(text)
    {
        setGeometry(0, 0, 1, 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    const QString text_;
};

class ToldAccessible : public QAccessibleWidget {
public:
    explicit ToldAccessible(Told* told)
        : QAccessibleWidget(told, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<Told*>(widget())->Text() : QString();
    }
};

// The name of a window's notice that tells at once.
const QString kAtOnce = QStringLiteral("notice told at once");

} // namespace

TNotice::TNotice(QWidget* window, bool waitsForBoxes)
    : QObject(window)
    , window_(window)
    , waitsForBoxes_(waitsForBoxes)
{
    if (!waitsForBoxes)
        setObjectName(kAtOnce);
    UseAccessibleInterface<Told, ToldAccessible>();
}

void AnnounceNowIn(const QWidget* control, const QString& text)
{
    if (auto* notice = control->window()->findChild<TNotice*>(kAtOnce, Qt::FindDirectChildrenOnly))
        notice->Tell(text);
}

void TNotice::Tell(const QString& text)
{
    text_ = text;
    if (shown_) {
        // Hidden, so that it is no longer news; kept a while for a screen
        // reader still reading it.
        shown_->hide();
        QTimer::singleShot(kKeptMilliseconds, shown_, &QObject::deleteLater);
        shown_ = nullptr;
    }
    if (text_.isEmpty())
        return;
    shown_ = new Told(window_, text_);
    // After what the event loop has still to do for this command (the
    // focus it moves, the list it shows).
    QMetaObject::invokeMethod(this, [this, told = QPointer<QWidget>(shown_)] { showOnceFree(told); },
                              Qt::QueuedConnection);
}

void TNotice::showOnceFree(QWidget* told)
{
    // Only the text told last is shown; one withdrawn or followed by
    // another meanwhile never is.
    if (!told || told != shown_)
        return;
    if (QWidget* box = QApplication::activeModalWidget(); box && waitsForBoxes_) {
        connect(box, &QObject::destroyed, this, [this, told = QPointer<QWidget>(told)] { showOnceFree(told); },
                Qt::QueuedConnection);
        return;
    }
    told->show();
}
