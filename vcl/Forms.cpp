#include "Forms.h"

#include "Dialogs.h"
#include "WindowPlacement.h"

#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QTranslator>

#include <algorithm>
#include <cmath>

TApplication* Application = nullptr;

// What a screen reader is told unasked: an object of the notification role
// whose name is the text. Screen readers (Orca) speak such an object as it
// is shown; a changed name or an alert event is not spoken. It paints
// nothing and takes neither clicks nor the focus, so the window looks and
// works as it did. Qt 6.4 has no other way: from Qt 6.8 on,
// QAccessibleAnnouncementEvent sends AT-SPI's announcement signal, which
// Orca speaks at once, and this stand-in can go (keep the wait for a box).
class TNotice : public QWidget {
public:
    // waitsForBoxes: held back while a box is open, as an answer is.
    TNotice(QWidget* parent, bool waitsForBoxes)
        : QWidget(parent)
        , waitsForBoxes_(waitsForBoxes)
    {
        setGeometry(0, 0, 1, 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        UseAccessibleInterface<TNotice, Accessible>();
    }

    void Tell(const QString& text)
    {
        text_ = text;
        hide();
        if (text_.isEmpty())
            return;
        // After what the event loop has still to do for this command (the
        // focus it moves, the list it shows).
        QMetaObject::invokeMethod(this, [this] { showOnceFree(); }, Qt::QueuedConnection);
    }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    class Accessible : public QAccessibleWidget {
    public:
        explicit Accessible(TNotice* notice)
            : QAccessibleWidget(notice, QAccessible::Notification)
        {
        }
        QString text(QAccessible::Text t) const override
        {
            return t == QAccessible::Name ? static_cast<TNotice*>(widget())->text_ : QString();
        }
    };

    // A box open now (an error after the answer was shown) is read first;
    // the notification follows once it is closed.
    void showOnceFree()
    {
        if (QWidget* box = QApplication::activeModalWidget(); box && waitsForBoxes_) {
            connect(box, &QObject::destroyed, this, [this] { showOnceFree(); }, Qt::QueuedConnection);
            return;
        }
        if (!text_.isEmpty() && isHidden())
            show();
    }

    const bool waitsForBoxes_;
    QString text_;
};

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kLeastContrast = 3.0;

// The colour made lighter on a dark window, darker on a light one, until it
// stands 3:1 apart from both the window and the base; else the window's text.
QColor standingOut(QColor colour, const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    const auto enough = [&](const QColor& c) {
        return contrast(c, window) >= kLeastContrast && contrast(c, base) >= kLeastContrast;
    };
    const bool dark = IsDarkPalette(palette);
    for (int step = 0; step < 16 && !enough(colour); ++step)
        colour = dark ? colour.lighter(120) : colour.darker(120);
    return enough(colour) ? colour : palette.color(QPalette::WindowText);
}

// The pixels from+1 to `to` away from a control, in the form's coordinates:
// its ring is 2 pixels wide, a pixel away from it (the layout leaves at least
// 4 pixels between controls); its boundary is the pixel next to it.
QRegion around(const QRect& control, int from, int to)
{
    return QRegion(control.adjusted(-to, -to, to, to)) - QRegion(control.adjusted(-from, -from, from, from));
}
QRect inWindow(const QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}
QRegion ringRegion(const QWidget* control) { return around(inWindow(control), 1, 3); }
QRegion boundaryRegion(const QWidget* control) { return around(inWindow(control), 0, 1); }

// Whether the control has a ring drawn round it when it has the focus: the
// result list always, every control on a dark window.
bool ringed(const QWidget* control)
{
    return control && control->isVisible() && !control->isWindow()
           && (qobject_cast<const QAbstractScrollArea*>(control) || IsDarkPalette(control->palette()));
}

} // namespace

bool IsDarkPalette(const QPalette& palette)
{
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

QColor FocusColour(const QPalette& palette)
{
    return standingOut(palette.color(QPalette::Highlight), palette);
}

QColor BoundaryColour(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor between((window.red() + text.red()) / 2, (window.green() + text.green()) / 2,
                         (window.blue() + text.blue()) / 2);
    return standingOut(between, palette);
}

void FollowFocus(QWidget& window)
{
    // Only the rings of the controls the focus left and reached are drawn again.
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window](QWidget* from, QWidget* to) {
        for (const QWidget* control : {from, to}) {
            if (control && control != &window && control->window() == &window)
                window.update(ringRegion(control));
        }
    });
}

void DrawFocusAndBoundaries(QWidget& window)
{
    const QPalette& palette = window.palette();
    const bool dark = IsDarkPalette(palette);
    QWidget* focused = QApplication::focusWidget();
    const bool ring = focused && focused->window() == &window && ringed(focused);
    if (!dark && !ring)
        return;
    QPainter painter(&window);
    if (dark) {
        const QColor boundary = BoundaryColour(palette);
        for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible()
                && (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QAbstractScrollArea*>(control))) {
                painter.setClipRegion(boundaryRegion(control));
                painter.fillRect(window.rect(), boundary);
            }
        }
    }
    if (ring) {
        painter.setClipRegion(ringRegion(focused));
        painter.fillRect(window.rect(), FocusColour(palette));
    }
}

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint)
    , notice_(new TNotice(this, true))
    , alert_(new TNotice(this, false))
{
    FollowFocus(*this);
}

void TForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    DrawFocusAndBoundaries(*this);
}

void TForm::Announce(const AnsiString& text)
{
    alert_->Tell({});
    notice_->Tell(ToUnicode(text));
}

void TForm::Alert(const AnsiString& text)
{
    alert_->Tell(ToUnicode(text));
}

void TForm::SetCaption(const AnsiString& caption)
{
    setWindowTitle(ToUnicode(caption));
}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::changeEvent(QEvent* event)
{
    // Qt's own boxes and menus in the form's font: they are windows of their
    // own and inherit none. (A platform theme such as qt6ct may set the
    // application's font later, which drops these: the program's boxes and
    // the fields' menus therefore also take the form's font themselves.)
    if (event->type() == QEvent::FontChange) {
        QApplication::setFont(font(), "QMessageBox");
        QApplication::setFont(font(), "QMenu");
    }
    QWidget::changeEvent(event);
}

void TForm::showEvent(QShowEvent* event)
{
    // Centred on the desktop the first time it is shown, then where the user puts it.
    if (!shownBefore_) {
        shownBefore_ = true;
        CentreOnScreen(this);
    }
    QWidget::showEvent(event);
}

TApplication::TApplication()
{
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

int TApplication::Run()
{
    if (!forms_.empty())
        forms_.front()->show(); // the main form
    return QApplication::exec();
}

void TApplication::Dispatch(const std::function<void()>& work)
{
    // Nothing may escape into Qt's event loop.
    try {
        work();
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::bad_alloc&) {
        ShowException(EOutOfMemory(Sjis("メモリが不足しています")));
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    }
}

bool TApplication::RunCommand(const std::function<void()>& command)
{
    if (commandRunning_)
        return false;
    commandRunning_ = true;
    const auto done = qScopeGuard([this] { commandRunning_ = false; });
    Dispatch(command);
    return true;
}

void TApplication::ShowException(const Exception& e)
{
    ShowErrorBox(e.Message());
}
