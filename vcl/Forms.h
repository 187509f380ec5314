// The platform's application object and form on Qt Widgets: one window per
// form, the message loop, and the one place that catches errors.
#pragma once

#include "SysUtils.h"

#include <QEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using TObject = QObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// The event sent to each control of a window as one of its commands starts.
QEvent::Type CommandStarts();

class QScreen;
class QScrollArea;
class TNotice;
class WorkingFolder;

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    void SetCaption(const AnsiString& caption);
    // The client area, fixed: the window cannot be resized or maximized.
    // Where the screen has no room for it at the window's scale, the window
    // is made as large as there is room for (fitted), and its content
    // scrolls: the control with the focus is kept in view, with its caret
    // and the label beside it where they fit, and Alt with an arrow key
    // scrolls to what the focus never reaches. Fitted again whenever its
    // screen changes, and as it was once there is room again.
    void SetClientSize(int width, int height);
    void Close() { close(); }

    // Says text to a screen reader, unasked, as a notification of this
    // window; shows nothing. It is given once the running command, any box
    // it opens and the focus it leaves are done, so nothing cuts it short:
    // an answer. An empty text withdraws the last one (and one told now).
    void AnnounceWhenDone(const QString& text);
    // Says text to a screen reader at once, as a notification of its own,
    // even over an open box: what the user must hear now (a press that
    // lets the work go on; refusals and menus, through AnnounceNowIn). It
    // leaves an announcement held back for a box untouched.
    void AnnounceNow(const QString& text);

protected:
    // Puts Qt's boxes and menus in the form's font.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Draws DrawFocusAndBoundaries.
    void paintEvent(QPaintEvent* event) override;

private:
    // Fits the window to its screen, or unfits it (SetClientSize).
    void fitToScreen();
    // Moves the controls onto a scrolled surface (fitted), or back.
    void moveControls(QWidget* from, QWidget* to);
    // Scrolls what has the focus into view: its ring, its caret, the label
    // beside it.
    void keepInView();
    // Follows the screen the window is on, and that screen's free area.
    void followScreen(QScreen* screen);
    // Selected text 4.5:1 from its highlight, whatever the palette.
    void keepSelectionReadable();

    bool shownBefore_ = false;
    QSize clientSize_;
    QScrollArea* scroller_ = nullptr;
    QMetaObject::Connection screenResized_;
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
    // interface is Japanese, whatever the locale. Takes the folder the
    // program starts in as its working folder, which it owns.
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
    // Dispatches a command of the window, unless one is running: a box a
    // command opens blocks the mouse and the keyboard, but an assistive tool
    // can still press a button, and a press must never run inside another.
    // First the working folder is looked after (FindWorkingFolderAgain);
    // then every control of the window takes in what the user typed there
    // (it is sent CommandStarts), so that the lines are the truth whenever
    // the command reads them. False when it was refused: the caller tells
    // the user.
    bool RunCommand(QWidget& window, const std::function<void()>& command);
    // Whether a command is running (its box is open, if any).
    bool CommandRunning() const { return commandRunning_; }
    // The application error box for an error that escaped.
    void ShowException(const Exception& e);

private:
    bool commandRunning_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
    // The folder the program works in, taken as it starts.
    std::unique_ptr<WorkingFolder> folder_;
};

extern TApplication* Application;
