// The real main window in a fresh working folder, driven as a user drives it.
#pragma once

#include "Fixture.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

// Shows a window and waits until it is on the screen.
inline bool showAndWait(QWidget& window)
{
    window.show();
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    QApplication::processEvents();
    return exposed;
}

struct FormFixture {
    WorkDir dir;
    TForm1 form;

    FormFixture()
    {
        // Recorded as the running test's failure: a window never shown
        // tests nothing.
        if (!showAndWait(form))
            QTest::qFail("the window was not exposed", __FILE__, __LINE__);
    }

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
