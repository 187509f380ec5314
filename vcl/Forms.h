// The platform's application object and form on Qt Widgets: one window per
// form, the message loop, and the one place that catches errors.
#pragma once

#include "SysUtils.h"

#include <QAccessible>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using TObject = QObject;

// Gives every widget of class W the accessible interface Interface (made
// from the W*) in place of Qt's; a call after the first changes nothing.
template <class W, class Interface>
void UseAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = dynamic_cast<W*>(object))
                return new Interface(widget);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Whether the window is darker than its text. The style (Fusion) draws
// frames and focus from the window's colour darkened, which shows on no dark
// window: the program draws its own there.
bool IsDarkPalette(const QPalette& palette);
// Colours 3:1 or more apart from the palette's window and base colours, the
// contrast WCAG asks of a focus indicator and of a control's boundary. The
// focus ring's: the highlight, lightened or darkened as far as needed.
QColor FocusColour(const QPalette& palette);
// A field's or the list's boundary on a dark window: between window and text.
QColor BoundaryColour(const QPalette& palette);
// Draws on a window (a form or a box), beside its controls, what the style
// leaves unseen: a focus ring round the result list, for which the style
// draws none, and on a dark window round any control with the focus; there
// also a boundary round each field and list. Called from its paintEvent.
void DrawFocusAndBoundaries(QWidget& window);
// Has the window draw those rings again as the focus moves.
void FollowFocus(QWidget& window);

class TNotice;

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    void SetCaption(const AnsiString& caption);
    // The client area, fixed: the window cannot be resized or maximized.
    void SetClientSize(int width, int height);
    void Close() { close(); }

    // Says text to a screen reader, unasked, as a notification of this
    // window; shows nothing. It is given once the running command, any box
    // it opens and the focus it leaves are done, so nothing cuts it short.
    // An empty text withdraws the last one.
    void Announce(const AnsiString& text);
    // Says text to a screen reader at once, as a notification of its own,
    // even over an open box: a refusal the user must hear now (text past a
    // control's limit, a press made while a box is open). It leaves an
    // announcement held back for a box untouched.
    void Alert(const AnsiString& text);

protected:
    // Puts Qt's boxes and menus in the form's font.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Draws DrawFocusAndBoundaries.
    void paintEvent(QPaintEvent* event) override;

private:
    bool shownBefore_ = false;
    TNotice* notice_;
    TNotice* alert_;
};

class TApplication : public QObject {
    Q_OBJECT

public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Loads Qt's own Japanese texts (context menus and the like): the whole
    // interface is Japanese, whatever the locale.
    void Initialize();
    // Creates a form owned by the application; the first one is the main form.
    template <class T>
    void CreateForm(T*& form)
    {
        auto created = std::make_unique<T>();
        form = created.get();
        forms_.push_back(std::move(created));
    }
    // Shows the main form and dispatches events until it is closed.
    int Run();

    // Runs work (a command, or what a control does later in the event loop);
    // an error that escapes it is shown in the application error box.
    void Dispatch(const std::function<void()>& work);
    // Dispatches a command, unless one is running: a box a command opens
    // blocks the mouse and the keyboard, but an assistive tool can still
    // press a button, and a press must never run inside another. False when
    // it was refused: the caller tells the user.
    bool RunCommand(const std::function<void()>& command);
    // The application error box for an error that escaped.
    void ShowException(const Exception& e);

private:
    bool commandRunning_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;
