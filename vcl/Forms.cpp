#include "Forms.h"

#include "Dialogs.h"
#include "WindowPlacement.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QTranslator>

TApplication* Application = nullptr;

// What a screen reader is told unasked: an object of the notification role
// whose name is the text. Screen readers (Orca) speak such an object as it
// is shown; a changed name or an alert event is not spoken. It paints
// nothing and takes neither clicks nor the focus, so the window looks and
// works as it did.
class TNotice : public QWidget {
public:
    explicit TNotice(QWidget* parent)
        : QWidget(parent)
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
        if (QWidget* box = QApplication::activeModalWidget()) {
            connect(box, &QObject::destroyed, this, [this] { showOnceFree(); }, Qt::QueuedConnection);
            return;
        }
        if (!text_.isEmpty() && isHidden())
            show();
    }

    QString text_;
};

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint)
    , notice_(new TNotice(this))
{
}

void TForm::Announce(const AnsiString& text)
{
    notice_->Tell(ToUnicode(text));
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

void TApplication::RunCommand(const std::function<void()>& command)
{
    if (commandRunning_)
        return;
    commandRunning_ = true;
    const auto done = qScopeGuard([this] { commandRunning_ = false; });
    Dispatch([this, &command] {
        emit CommandStarting();
        command();
    });
}

void TApplication::ShowException(const Exception& e)
{
    ShowErrorBox(e.Message());
}
