#include "Dialogs.h"

#include "Focus.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// A message box that centres itself once its size is known.
class ScreenCentredBox : public QMessageBox {
public:
    ScreenCentredBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                     QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        FollowFocus(*this);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMessageBox::paintEvent(event);
        DrawFocusAndBoundaries(*this);
    }
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }
};

void showBox(QMessageBox::Icon icon, const QString& message)
{
    // The box belongs to the window at work: the active one, or else the
    // first shown (a command may run before its window is activated; on
    // Wayland none may be). Never a tip or a menu: Qt 6.4's Wayland client
    // crashes making a box whose parent is one.
    QWidget* owner = QApplication::activeWindow();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!owner && window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            owner = window;
    }
    ScreenCentredBox box(icon, ApplicationTitle(), BoxText(message), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // In its window's font, whatever the platform theme set.
    if (owner)
        box.setFont(owner->font());
    // The one button reads "OK" in every language and style, without an icon.
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setIcon({});
    box.exec();
}

} // namespace

void ShowMessage(const AnsiString& message)
{
    showBox(QMessageBox::NoIcon, ToUnicode(message));
}

void ShowErrorBox(const QString& message)
{
    showBox(QMessageBox::Critical, ErrorBoxText(message));
}

QString ErrorBoxText(const QString& message)
{
    // Every character beyond ASCII sorts above "." as its Shift-JIS bytes
    // do (a double-byte character's lead byte is at least 0x81).
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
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
