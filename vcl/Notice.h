// What a screen reader is told unasked: an object of the notification role
// whose name is the text. Screen readers (Orca) speak such an object as it
// is shown; a changed name or an alert event is not spoken. It paints
// nothing and takes neither clicks nor the focus, so the window looks and
// works as it did. Qt 6.4 has no other way: from Qt 6.8 on,
// QAccessibleAnnouncementEvent sends AT-SPI's announcement signal, which
// Orca speaks at once, and this stand-in can go (keep the wait for a box).
#pragma once

#include <QString>
#include <QWidget>

class TNotice : public QWidget {
public:
    // waitsForBoxes: held back while a box is open, as an answer is.
    TNotice(QWidget* parent, bool waitsForBoxes);

    // Tells the text once the event loop has done what it still has to do
    // for the running command; an empty text withdraws the last one.
    void Tell(const QString& text);
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    // A box open now (an error after the answer was shown) is read first;
    // the notification follows once it is closed.
    void showOnceFree();

    const bool waitsForBoxes_;
    QString text_;
};
