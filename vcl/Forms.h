// The platform's application object and form on Qt Widgets: one window per
// form, the message loop, and the one place that runs commands.
#pragma once

#include "SysUtils.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    void SetCaption(const AnsiString& caption);
    // The client area, fixed: the window cannot be resized or maximized.
    void SetClientSize(int width, int height);
    void Close() { close(); }

    TNotifyEvent OnCreate;

protected:
    // Fires OnCreate; the form that derives calls it once its controls exist.
    void DoCreate();
    void showEvent(QShowEvent* event) override;

private:
    bool centred_ = false;
};

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Creates a form owned by the application; the first one is the main form.
    template <class T>
    void CreateForm(T*& form)
    {
        auto created = std::make_unique<T>();
        form = created.get();
        if (!mainForm_)
            mainForm_ = form;
        forms_.push_back(std::move(created));
    }
    // Shows the main form and dispatches events until it is closed.
    int Run();

    // TitleFromFileName of this program: the caption of every message box.
    const QString& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_; }

    // Runs a command of the form: what the user typed into its memos is
    // taken into their lines first, and an error that escapes is shown in
    // the application error box.
    void Dispatch(QWidget* form, const std::function<void()>& command);
    void ShowException(const Exception& e);

private:
    QString title_;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

// The program file's name up to its first ".", every character after the
// first in lower case.
QString TitleFromFileName(const QString& fileName);
