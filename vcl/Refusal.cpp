#include "Refusal.h"

#include "Forms.h"

#include <QAbstractButton>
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
// The focus ring round a control reaches this far out of it.
constexpr int kRingReach = 3;

// A tip window, as Qt's tool tips look, that goes when asked.
class Tip : public QLabel {
public:
    Tip(QWidget* window, const QString& text)
        : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    {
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

// Where the tip goes: under the control's ring, else over it, else under or
// over the window, the first place that covers neither the ring nor a
// button and lies within the screen; at the caret's left where it can.
QPoint placeFor(const QWidget* control, int caretX, const QSize& size)
{
    const QWidget* window = control->window();
    const QRect ring = withRing(control);
    const QRect whole(window->mapToGlobal(QPoint(0, 0)), window->size());
    QList<QRect> covered{ring};
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            covered << withRing(button);
    }
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
    const int tops[] = {ring.bottom() + 1, ring.top() - size.height(), whole.bottom() + kRingReach + 1,
                        whole.top() - size.height() - kRingReach};
    for (const int top : tops) {
        QRect place(QPoint(caretX, top), size);
        if (screen.isValid() && place.right() > screen.right())
            place.moveRight(screen.right());
        const bool clear = std::none_of(covered.begin(), covered.end(),
                                        [&place](const QRect& r) { return r.intersects(place); });
        if (clear && (!screen.isValid() || screen.contains(place)))
            return place.topLeft();
    }
    return QPoint(caretX, tops[0]);
}

} // namespace

void TellRefusal(QWidget* control, const QRect& caret, const QString& text)
{
    QApplication::beep();
    if (shown())
        shown()->close();
    auto* tip = new Tip(control->window(), text);
    // The tip itself there, not a frame it never has.
    tip->setGeometry(QRect(placeFor(control, control->mapToGlobal(caret.topLeft()).x(), tip->size()), tip->size()));
    tip->show();
    shown() = tip;
    if (auto* form = qobject_cast<TForm*>(control->window()))
        form->Alert(text);
}

const QLabel* ShownRefusalTip()
{
    return shown() && shown()->isVisible() ? shown().data() : nullptr;
}
