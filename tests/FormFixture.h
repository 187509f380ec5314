// The real main window in a fresh working folder, driven as a user drives it.
#pragma once

#include "Fixture.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

#include <memory>

struct FormFixture {
    WorkDir dir;
    TForm1 form;

    FormFixture()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
    }

    // Types the text into the input field as a user would (a text that
    // Qt Test cannot type is put there whole), presses "因数分解" and answers
    // every box; the views are brought up to date before returning.
    QList<SeenBox> press(const QString& input)
    {
        form.Edit1->clear();
        bool ascii = true;
        for (const QChar c : input)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(form.Edit1, input);
        else
            form.Edit1->setText(input);
        const QList<SeenBox> boxes = answerBoxes([this] { QTest::mouseClick(form.Button4, Qt::LeftButton); });
        QApplication::processEvents();
        return boxes;
    }

    QList<QByteArray> resultLines() const
    {
        QList<QByteArray> lines;
        for (int i = 0; i < form.Memo2->Lines->Count(); ++i)
            lines << QByteArray::fromStdString(form.Memo2->Lines->Strings(i));
        return lines;
    }
};

// The platform objects every window test needs, made once per test program.
struct ApplicationFixture {
    TApplication application;
    ApplicationFixture() { Application->Initialize(); }
};
