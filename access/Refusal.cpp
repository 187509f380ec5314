#include "Refusal.h"

#include "Focus.h"
#include "Notice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

// How long a tip stays when nothing sends it away, as Qt's own tips.
constexpr int kShownMilliseconds = 10000;

// A tip window, as Qt's tool tips look, that goes when asked. Clicks go
// through it to what lies under it: a click that sends it away also does
// what it would have done without it (the field it lands on takes the
// focus, a button presses).
class Tip : public QLabel {
public:
    // screen: where it must fit, wrapping its text if it must.
    Tip(QWidget* window, const QString& text, const QRect& screen)
        : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
        setPalette(QToolTip::palette());
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(3);
        setFont(window->font());
        setText(text);
        ensurePolished(); // its size as it will show
        adjustSize();
        if (screen.isValid() && width() > screen.width()) {
            setWordWrap(true);
            setFixedSize(screen.width(), heightForWidth(screen.width()));
        }
        QTimer::singleShot(kShownMilliseconds, this, &QWidget::close);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                close();
                return true; // Escape asked for this alone
            }
            if (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock)
                break; // a modifier on its own is no key yet
            close();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
            close();
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<Tip>& shown()
{
    static QPointer<Tip> tip;
    return tip;
}

// The screen's rectangle of a control, with its focus ring.
QRect withRing(const QWidget* control)
{
    return QRect(control->mapToGlobal(QPoint(0, 0)), control->size())
        .adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach);
}

// The screen's free area the window is on; invalid when it has none.
QRect screenOf(const QWidget* window)
{
    return window->screen() ? window->screen()->availableGeometry() : QRect();
}

// Where the tip goes: under the control's ring, else over it, else under or
// over the window, else at the screen's foot or head; at the caret's left
// where it can. The first place within the screen that covers no control
// of the window, else the first within the screen that leaves the
// control's ring clear, else the first within the screen.
QPoint placeFor(const QWidget* control, int caretX, const QSize& size)
{
    const QWidget* window = control->window();
    const QRect ring = withRing(control);
    const QRect whole(window->mapToGlobal(QPoint(0, 0)), window->size());
    QList<QRect> controls;
    for (const QWidget* other : window->findChildren<QWidget*>()) {
        if (other->isVisible() && (other->focusPolicy() & Qt::TabFocus))
            controls << withRing(other).intersected(whole);
    }
    const QRect screen = screenOf(window);
    const int tops[] = {ring.bottom() + 1,
                        ring.top() - size.height(),
                        whole.bottom() + kRingReach + 1,
                        whole.top() - size.height() - kRingReach,
                        screen.bottom() + 1 - size.height(),
                        screen.top()};
    int best = -1;
    QPoint bestPlace(caretX, tops[0]);
    for (const int top : tops) {
        QRect place(QPoint(caretX, top), size);
        if (screen.isValid()) {
            if (place.right() > screen.right())
                place.moveRight(screen.right());
            if (place.left() < screen.left())
                place.moveLeft(screen.left());
            if (!screen.contains(place))
                continue;
        }
        const auto clearOf = [&place](const QRect& r) { return !r.intersects(place); };
        const int score = !ring.intersects(place) + std::all_of(controls.begin(), controls.end(), clearOf);
        if (score > best) {
            best = score;
            bestPlace = place.topLeft();
        }
    }
    return bestPlace;
}

} // namespace

void TellRefusal(QWidget* control, const QRect& caret, const QString& text)
{
    QApplication::beep();
    if (shown())
        shown()->close();
    auto* tip = new Tip(control->window(), text, screenOf(control->window()));
    // The tip itself there, not a frame it never has.
    tip->setGeometry(QRect(placeFor(control, control->mapToGlobal(caret.topLeft()).x(), tip->size()), tip->size()));
    tip->show();
    shown() = tip;
    AnnounceNowIn(control, text);
}

const QLabel* ShownRefusalTip()
{
    return shown() && shown()->isVisible() ? shown().data() : nullptr;
}
