#include "Dialogs.h"

#include "Forms.h"

#include <QMessageBox>
#include <QScreen>

namespace {

// A message box that places itself in the middle of the screen once its
// size is known.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
};

int showBox(QMessageBox::Icon icon, const AnsiString& message)
{
    QWidget* owner = Application ? Application->MainForm() : nullptr;
    ScreenCentredBox box(icon, Application ? Application->Title() : QString(),
                         ToUnicode(message), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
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
