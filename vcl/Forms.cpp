#include "Forms.h"

#include "AtSpiGuard.h"
#include "Dialogs.h"
#include "Focus.h"
#include "Folder.h"
#include "Notice.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>

TApplication* Application = nullptr;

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
    // The folder the program started in, by which it finds it again.
    RememberWorkingFolder();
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
