#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace {

// A message box that centres itself once its size is known.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }
};

void showBox(QMessageBox::Icon icon, const AnsiString& message)
{
    ScreenCentredBox box(icon, ApplicationTitle(), BoxText(ToUnicode(message)), QMessageBox::Ok,
                         QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The one button reads "OK" in every language and style, without an icon.
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setIcon({});
    box.exec();
}

} // namespace

void ShowMessage(const AnsiString& message)
{
    showBox(QMessageBox::NoIcon, message);
}

void ShowErrorBox(const AnsiString& message)
{
    showBox(QMessageBox::Critical, ErrorBoxText(message));
}

AnsiString ErrorBoxText(const AnsiString& message)
{
    // Comparing the last byte is enough: a double-byte character's trail
    // byte is at least 0x40, so it sorts above "." as its lead byte does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + '.';
    return message;
}

QString BoxText(const QString& text)
{
    // A box lays out all of its text: a long one would take minutes to show.
    constexpr qsizetype kShown = 1000;
    if (text.size() <= kShown)
        return text;
    const qsizetype cut = text[kShown - 1].isHighSurrogate() ? kShown - 1 : kShown;
    return text.left(cut) + QChar(0x2026);
}

QString TitleFromFileName(const QString& fileName)
{
    const QString stem = fileName.left(fileName.indexOf(u'.'));
    return stem.left(1) + stem.mid(1).toLower();
}

const QString& ApplicationTitle()
{
    static const QString title = TitleFromFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    return title;
}

namespace {

// Centres a window once the window manager has put its frame round it: on
// X11 the frame's size is known only after the window is mapped.
class FrameCentring : public QObject {
public:
    explicit FrameCentring(QWidget* window) : QObject(window->windowHandle()), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any of these may be the first to come once the frame is known.
        const QEvent::Type type = event->type();
        const bool mayKnowFrame = type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize
            || type == QEvent::FocusIn || type == QEvent::UpdateRequest;
        if (mayKnowFrame && !window_->windowHandle()->frameMargins().isNull()) {
            centre(window_);
            watched->removeEventFilter(this); // later moves are the user's
            deleteLater();
        }
        return false;
    }

    static void centre(QWidget* window)
    {
        if (const QScreen* s = window->screen()) {
            const QRect frame = window->frameGeometry();
            window->move(window->pos() + s->availableGeometry().center() - frame.center());
        }
    }

private:
    QWidget* window_;
};

} // namespace

void CentreOnScreen(QWidget* window)
{
    window->winId(); // the native window, whose frame is asked for
    FrameCentring::centre(window);
    QWindow* native = window->windowHandle();
    if (native && native->frameMargins().isNull())
        native->installEventFilter(new FrameCentring(window));
}
