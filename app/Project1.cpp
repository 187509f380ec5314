// The program: one window and its message loop. It reads nothing from the
// command line, the environment or any settings; the launcher (soinsu)
// answers --help and --version and chooses the working folder.
#include "Unit1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication host(argc, argv);
    // The desktop matches the window to its menu entry by the entry's name:
    // the window class on X11, the app id on Wayland.
    QCoreApplication::setApplicationName(QStringLiteral("org.soinsu.Soinsu"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.soinsu.Soinsu"));
    // The icon of the installed theme, or the program's own copy.
    QGuiApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("org.soinsu.Soinsu"), QIcon(QStringLiteral(":/org.soinsu.Soinsu.png"))));

    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
