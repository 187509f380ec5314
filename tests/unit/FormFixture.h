// The real main window in a fresh working folder, driven as a user drives it.
#pragma once

#include "Fixture.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

#include <memory>

// Shows a window and waits until it is on the screen.
inline bool showAndWait(QWidget& window)
{
    window.show();
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
    return exposed;
}

// The program's window made as the program makes it: the main form Form1
// of an application (TApplication) of the fixture's own, so that whatever
// goes through Application and its forms is what a user's desktop sees;
// shown, in a fresh working folder. The suite's application is back once
// the fixture is gone.
struct FormFixture {
    WorkDir dir;

private:
    TApplication* const suiteApplication_ = Application;
    std::unique_ptr<TApplication> application_ = std::make_unique<TApplication>();
    static TForm1& created()
    {
        Application->CreateForm(Form1);
        return *Form1;
    }

public:
    TForm1& form = created();

    FormFixture()
    {
        // Recorded as the running test's failure: a window never shown
        // tests nothing.
        if (!showAndWait(form))
            QTest::qFail("the window was not exposed", __FILE__, __LINE__);
    }
    ~FormFixture()
    {
        application_.reset(); // and its form
        Form1 = nullptr;
        Application = suiteApplication_;
    }
    FormFixture(const FormFixture&) = delete;
    FormFixture& operator=(const FormFixture&) = delete;

    // Types the text into the input field as a user would (a text that
    // Qt Test cannot type, or a long one, is pasted), runs "因数分解" with a click
    // on it (or with Enter in the field) and answers every box; the views
    // are brought up to date before returning.
    QList<SeenBox> press(const QString& input, bool enter = false)
    {
        form.Edit1->clear();
        bool ascii = input.size() <= 64;
        for (const QChar c : input)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(form.Edit1, input);
        else
            form.Edit1->insert(input); // as a paste
        const QList<SeenBox> boxes = answerBoxes([this, enter] {
            if (enter)
                QTest::keyClick(form.Edit1, Qt::Key_Return);
            else
                QTest::mouseClick(form.Button4, Qt::LeftButton);
        });
        QApplication::processEvents();
        return boxes;
    }

    QList<QByteArray> resultLines() const
    {
        QList<QByteArray> lines;
        for (int i = 0; i < form.Memo2->Lines->Count(); ++i) {
            const std::string_view line = form.Memo2->Lines->Strings(i);
            lines << QByteArray(line.data(), qsizetype(line.size()));
        }
        return lines;
    }
};

// The platform objects every window test needs, made once per test program.
struct ApplicationFixture {
    TApplication application;
    ApplicationFixture() { Application->Initialize(); }
};
