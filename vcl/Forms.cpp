#include "Forms.h"

#include "AccessibleFactory.h"
#include "AtSpiGuard.h"
#include "Dialogs.h"
#include "Focus.h"
#include "Folder.h"
#include "Notice.h"
#include "OutlinedScrollBar.h"
#include "Surface.h"
#include "WindowPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTranslator>
#include <QWindow>

#include <algorithm>

TApplication* Application = nullptr;

namespace {

// A window is a frame to a screen reader (Qt 6.4 makes a plain widget a
// filler), with the controls it shows.
class FormAccessible : public SurfaceAccessible {
public:
    explicit FormAccessible(TForm* form) : SurfaceAccessible(form, QAccessible::Window) {}
};

// What the controls of a form fitted to a small screen stand on: the form's
// client area at its full size, scrolled; it draws what the form would.
class FormContent : public QWidget {
public:
    explicit FormContent(const QSize& size)
    {
        setFixedSize(size);
        FollowFocus(*this);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        DrawFocusAndBoundaries(*this);
    }
};

class FormContentAccessible : public SurfaceAccessible {
public:
    explicit FormContentAccessible(FormContent* content) : SurfaceAccessible(content, QAccessible::Client) {}
};

} // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint)
    , notice_(new TNotice(this, true))
    , alert_(new TNotice(this, false))
{
    keepSelectionReadable();
    UseAccessibleInterface<TForm, FormAccessible>();
    UseAccessibleInterface<FormContent, FormContentAccessible>();
    FollowFocus(*this);
}

void TForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!scroller_)
        DrawFocusAndBoundaries(*this);
}

void TForm::AnnounceWhenDone(const QString& text)
{
    alert_->Tell({});
    notice_->Tell(text);
}

void TForm::AnnounceNow(const QString& text)
{
    alert_->Tell(text);
}

void TForm::SetCaption(const AnsiString& caption)
{
    setWindowTitle(ToUnicode(caption));
}

void TForm::SetClientSize(int width, int height)
{
    clientSize_ = QSize(width, height);
    setFixedSize(clientSize_);
}

void TForm::fitToScreen()
{
    const QSize size =
        FittedSize(clientSize_, RoomOnScreen(this), style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    if (clientSize_.isEmpty() || (size == clientSize_ && !scroller_))
        return;
    if (size == clientSize_) {
        // Room again: the controls back on the form, as they were.
        moveControls(scroller_->widget(), this);
        delete scroller_;
        scroller_ = nullptr;
        setFixedSize(clientSize_);
        update();
        return;
    }
    if (!scroller_) {
        scroller_ = new QScrollArea(this);
        scroller_->setFrameShape(QFrame::NoFrame);
        scroller_->setFocusPolicy(Qt::NoFocus);
        // Handles that stand out from their grooves, as the list's do.
        scroller_->setHorizontalScrollBar(new OutlinedScrollBar(Qt::Horizontal, scroller_));
        scroller_->setVerticalScrollBar(new OutlinedScrollBar(Qt::Vertical, scroller_));
        // (The controls move once their surface is in the window: a
        // control given the focus on a surface of its own takes it from
        // the window.)
        scroller_->setWidget(new FormContent(clientSize_));
        moveControls(this, scroller_->widget());
        scroller_->show();
        // While fitted (what follows goes with the scroller): what has the
        // focus kept in view, once the control has scrolled its own view to
        // its caret; Alt with an arrow key scrolls a view's width or height.
        const auto follow = [this] { QMetaObject::invokeMethod(this, &TForm::keepInView, Qt::QueuedConnection); };
        connect(qApp, &QApplication::focusChanged, scroller_, follow);
        connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, scroller_, follow);
        const std::pair<Qt::Key, QAbstractSlider::SliderAction> steps[] = {
            {Qt::Key_Left, QAbstractSlider::SliderPageStepSub}, {Qt::Key_Right, QAbstractSlider::SliderPageStepAdd},
            {Qt::Key_Up, QAbstractSlider::SliderPageStepSub}, {Qt::Key_Down, QAbstractSlider::SliderPageStepAdd}};
        for (const auto& [key, step] : steps) {
            QScrollBar* bar = key == Qt::Key_Left || key == Qt::Key_Right ? scroller_->horizontalScrollBar()
                                                                           : scroller_->verticalScrollBar();
            connect(new QShortcut(QKeySequence(Qt::ALT | key), scroller_), &QShortcut::activated, bar,
                    [bar, step = step] { bar->triggerAction(step); });
        }
    }
    setFixedSize(size);
    scroller_->setGeometry(rect());
    keepInView();
}

void TForm::moveControls(QWidget* from, QWidget* to)
{
    // The controls move as they were, in the same order for Tab; the
    // notifications and the scrolling stay the form's own.
    QList<QWidget*> order;
    for (QWidget* next = window()->nextInFocusChain(); next && next != window(); next = next->nextInFocusChain())
        order << next;
    QWidget* focused = focusWidget();
    for (QWidget* control : from->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const QAccessibleInterface* told = QAccessible::queryAccessibleInterface(control);
            control == scroller_ || (told && told->role() == QAccessible::Notification))
            continue;
        const bool hidden = control->isHidden();
        const QRect place = control->geometry();
        control->setParent(to);
        control->setGeometry(place);
        control->setVisible(!hidden);
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        if (to->isAncestorOf(order[i - 1]) && to->isAncestorOf(order[i]))
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
    if (focused)
        focused->setFocus();
}

void TForm::keepInView()
{
    QWidget* now = QApplication::focusWidget();
    QWidget* content = scroller_ ? scroller_->widget() : nullptr;
    if (!content || !now || !content->isAncestorOf(now))
        return;
    const QSize view = scroller_->viewport()->size();
    // Shows the part of a rectangle of the content that the view has room
    // for from its top left, scrolling as little as it can.
    const auto show = [this, &view](const QRect& wanted) {
        const auto along = [](QScrollBar* bar, int from, int to, int room) {
            bar->setValue(std::clamp(bar->value(), std::min(to, from + room - 1) - room + 1, from));
        };
        along(scroller_->horizontalScrollBar(), wanted.left(), wanted.right(), view.width());
        along(scroller_->verticalScrollBar(), wanted.top(), wanted.bottom(), view.height());
    };
    const QRect ringed =
        QRect(now->mapTo(content, QPoint(0, 0)), now->size()).adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach);
    QRect wanted = ringed;
    // The label on the control's left, level with it, where both fit.
    for (const QLabel* label : content->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect beside = label->geometry();
        const QRect both = ringed.united(beside);
        if (label->isVisible() && beside.right() < ringed.left() && beside.bottom() >= ringed.top()
            && beside.top() <= ringed.bottom() && both.width() <= view.width() && both.height() <= view.height())
            wanted = both;
    }
    show(wanted);
    // And the caret within it, where the control is larger than the view.
    const QRect caret = now->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (caret.isValid())
        show(QRect(now->mapTo(content, caret.topLeft()), caret.size()).adjusted(-kRingReach, 0, kRingReach, 0));
}

void TForm::followScreen(QScreen* screen)
{
    disconnect(screenResized_);
    if (screen)
        screenResized_ = connect(screen, &QScreen::availableGeometryChanged, this, [this] {
            fitToScreen();
            KeepOnScreen(this);
        });
}

void TForm::keepSelectionReadable()
{
    // From the application's palette as it is now (a platform theme may
    // change it while the window is open), not from the window's own.
    const QPalette readable = WithReadableSelection(QApplication::palette(this));
    if (readable != palette())
        setPalette(readable);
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
    if (event->type() == QEvent::ApplicationPaletteChange)
        keepSelectionReadable();
}

void TForm::showEvent(QShowEvent* event)
{
    // Centred on the desktop the first time it is shown, then where the user puts it.
    if (!shownBefore_) {
        shownBefore_ = true;
        fitToScreen();
        CentreOnScreen(this);
        // Fitted again as the window moves to another screen, or its screen
        // changes (a monitor unplugged, the resolution changed, an output
        // back after none was active).
        followScreen(screen());
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* now) {
            followScreen(now);
            fitToScreen();
            KeepOnScreen(this);
        });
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
    // The folder the program started in, by which it finds it again.
    folder_ = std::make_unique<WorkingFolder>();
    GuardAccessibilityBus();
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
        ShowException(EOutOfMemory(QStringLiteral("メモリが不足しています")));
    } catch (const std::exception& e) {
        ShowException(Exception(QString::fromLocal8Bit(e.what())));
    }
}

QEvent::Type CommandStarts()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool TApplication::RunCommand(QWidget& window, const std::function<void()>& command)
{
    if (commandRunning_)
        return false;
    commandRunning_ = true;
    const auto done = qScopeGuard([this] { commandRunning_ = false; });
    Dispatch([&window, &command] {
        // The working folder looked after once, before the command's files.
        FindWorkingFolderAgain();
        QEvent starts(CommandStarts());
        for (QWidget* control : window.findChildren<QWidget*>())
            QCoreApplication::sendEvent(control, &starts);
        command();
    });
    return true;
}

void TApplication::ShowException(const Exception& e)
{
    ShowErrorBox(e.Message());
}
