#include "Dialogs.h"

#include "Focus.h"
#include "OutlinedScrollBar.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextOption>

namespace {

// A message box whole on its screen, centred once its size is known. Qt
// makes a box at most half a small screen wide and lets it grow as tall as
// its text needs, off the screen at a large scale: where it does not fit,
// it takes the screen's width before it grows taller, and if its text still
// does not fit, the text scrolls (Tab reaches it, the arrow and page keys
// scroll it) and the button stays in view.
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
        QMessageBox::showEvent(event); // Qt sizes the box here
        fitToScreen();
        CentreOnScreen(this);
    }
    bool event(QEvent* event) override
    {
        const bool done = QMessageBox::event(event);
        // Qt sizes the box again whenever its layout asks.
        if (event->type() == QEvent::LayoutRequest && isVisible())
            fitToScreen();
        return done;
    }

private:
    void fitToScreen()
    {
        const QSize room = RoomOnScreen(this);
        auto* grid = qobject_cast<QGridLayout*>(layout());
        // The text's label, by the name Qt 6.4 gives it.
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (room.isEmpty() || !grid || !label
            || (!text_ && width() <= room.width() && height() <= room.height()))
            return;
        label->setWordWrap(true);
        // A run too long for a line (a long number) wraps anywhere, as Qt
        // has it only where the box is at its widest: the wrapping is
        // set on the label's document, which Qt 6.4 keeps as a child of
        // the label's text control, and which every change of the label
        // resets.
        if (auto* document = label->findChild<QTextDocument*>()) {
            QTextOption wrapping = document->defaultTextOption();
            wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            document->setDefaultTextOption(wrapping);
        }
        const int width = room.width();
        if (!text_ && grid->totalHeightForWidth(width) > room.height()) {
            text_ = new QScrollArea(this);
            text_->setVerticalScrollBar(new OutlinedScrollBar(Qt::Vertical, text_));
            text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text_->setFocusPolicy(Qt::StrongFocus);
            delete grid->replaceWidget(label, text_);
            text_->setWidget(label);
            text_->setWidgetResizable(true);
            // The button first, as in every box: Enter answers it.
            QWidget::setTabOrder(button(QMessageBox::Ok), text_);
        }
        setFixedSize(width, text_ ? room.height() : grid->totalHeightForWidth(width));
    }

    // The text, scrolling, where the box cannot show it whole.
    QScrollArea* text_ = nullptr;
};

void showBox(QMessageBox::Icon icon, const QString& message, const QString& title = ApplicationTitle())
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
    ScreenCentredBox box(icon, title, BoxText(message), QMessageBox::Ok, owner);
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

void ShowErrorBoxTitled(const QString& title, const QString& text)
{
    showBox(QMessageBox::Critical, text, title);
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
