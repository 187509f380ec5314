// What a screen reader is told unasked: an object of the notification role
// whose name is the text. Screen readers (Orca) speak such an object as it
// is shown; a changed name or an alert event is not spoken. It paints
// nothing and takes neither clicks nor the focus, so the window looks and
// works as it did. Qt 6.4 has no other way: from Qt 6.8 on,
// QAccessibleAnnouncementEvent sends AT-SPI's announcement signal, which
// Orca speaks at once, and this stand-in can go (keep the wait for a box).
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Says text to a screen reader at once through the notice that the
// control's window keeps for that (a TNotice that does not wait for boxes);
// nothing where the window keeps none. For what must be heard now: a
// refusal, a menu opened or closed.
void AnnounceNowIn(const QWidget* control, const QString& text);

// Tells a window's texts, each in an object of its own whose name never
// changes: a screen reader reads an object some time after it is shown, and
// one object renamed for the next answer was read with the next answer's
// text, or not at all, when answers came a second apart. An object told is
// hidden when the next one is shown, and kept a while for a screen reader
// that still reads it.
class TNotice : public QObject {
    Q_OBJECT

public:
    // waitsForBoxes: held back while a box is open, as an answer is; else
    // told at once, even over a box (AnnounceNowIn finds it).
    TNotice(QWidget* window, bool waitsForBoxes);

    // Tells the text once the event loop has done what it still has to do
    // for the running command; an empty text withdraws the last one.
    void Tell(const QString& text);
    // The text told last, whether or not it is shown yet.
    const QString& Text() const { return text_; }

private:
    // A box open now (an error after the answer was shown) is read first;
    // the notification follows once it is closed.
    void showOnceFree(QWidget* told);

    QWidget* const window_;
    const bool waitsForBoxes_;
    QString text_;
    QWidget* shown_ = nullptr; // the object of the text told last
};
