// A press on each number given, on the real window offscreen: the seconds
// from the click on 因数分解 to the report saved, one line a number
// ("digits seconds"). bench/sizes runs it beside gp and GNU factor.
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication host(argc, argv);
    TApplication application;
    Application->Initialize();
    TForm1* form = nullptr;
    Application->CreateForm(form);
    form->show();
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    // Both tables built first: their build is a first press's, not a size's.
    form->Edit1->setText(QStringLiteral("12"));
    form->Button4->click();
    for (int i = 1; i < argc; ++i) {
        const QString number = QString::fromLatin1(argv[i]);
        form->Edit1->setText(number);
        // A press follows the typing: a number of 20 digits takes a user
        // seconds to type, in which the window starts the worker.
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        form->Button4->click();
        // Each event as it comes, so that the time is the press's, not a poll's.
        while (form->Working() || !QFile::exists(number + ".txt"))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("%lld %.3f\n", static_cast<long long>(number.size()), double(clock.nsecsElapsed()) / 1e9);
        std::fflush(stdout);
    }
    return 0;
}
