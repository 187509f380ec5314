// The program: one window, its message loop, and nothing read from the
// command line, the environment or any settings.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication host(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.soinsu.Soinsu"));
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
