#include "Forms.h"

#include "AtSpiGuard.h"
#include "Dialogs.h"
#include "Focus.h"
#include "Folder.h"
#include "Notice.h"
#include "WindowPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>

#include <algorithm>

TApplication* Application = nullptr;

namespace {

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

// The focus chain of the window's controls, from the first.
QList<QWidget*> tabOrder(QWidget* window)
{
    QList<QWidget*> order;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
        order << next;
    return order;
}

} // namespace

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
    if (!scroller_)
        DrawFocusAndBoundaries(*this);
}

void TForm::Announce(const QString& text)
{
    alert_->Tell({});
    notice_->Tell(text);
}

void TForm::Alert(const QString& text)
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
    const QSize room = RoomOnScreen(this);
    if (scroller_ || clientSize_.isEmpty()
        || (clientSize_.width() <= room.width() && clientSize_.height() <= room.height()))
        return;
    // The controls move onto the content, as they were, in the same order
    // for Tab; the notifications stay the form's own.
    const QList<QWidget*> order = tabOrder(this);
    QWidget* focused = focusWidget();
    auto* content = new FormContent(clientSize_);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const QAccessibleInterface* told = QAccessible::queryAccessibleInterface(control);
            told && told->role() == QAccessible::Notification)
            continue;
        const bool hidden = control->isHidden();
        const QRect place = control->geometry();
        control->setParent(content);
        control->setGeometry(place);
        control->setVisible(!hidden);
    }
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setWidget(content);
    setFixedSize(clientSize_.boundedTo(room));
    scroller_->setGeometry(rect());
    content->show();
    scroller_->show();
    for (qsizetype i = 1; i < order.size(); ++i) {
        if (content->isAncestorOf(order[i - 1]) && content->isAncestorOf(order[i]))
            QWidget::setTabOrder(order[i - 1], order[i]);
    }
    if (focused)
        focused->setFocus();
    // The control with the focus in view, ring and all, or as much of it as
    // the view has room for from its top left. (QScrollArea's own way makes
    // sure of a field's caret alone.)
    connect(qApp, &QApplication::focusChanged, scroller_, [this, content](QWidget*, QWidget* now) {
        if (!now || !content->isAncestorOf(now))
            return;
        const QRect wanted = QRect(now->mapTo(content, QPoint(0, 0)), now->size()).adjusted(-3, -3, 3, 3);
        const QSize view = scroller_->viewport()->size();
        const auto shown = [](QScrollBar* bar, int from, int to, int room) {
            bar->setValue(std::clamp(bar->value(), to - room + 1, from));
        };
        shown(scroller_->horizontalScrollBar(), wanted.left(), std::min(wanted.right(), wanted.left() + view.width() - 1),
              view.width());
        shown(scroller_->verticalScrollBar(), wanted.top(), std::min(wanted.bottom(), wanted.top() + view.height() - 1),
              view.height());
    });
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
        fitToScreen();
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
