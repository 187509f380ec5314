// The program: one window and its message loop. It reads nothing from the
// command line, the environment or any settings; the launcher (soinsu)
// answers --help and --version and chooses the working folder.
#include "Icon.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication host(argc, argv);
    // The desktop matches the window to its menu entry by the entry's name:
    // the window class on X11, the app id on Wayland.
    QCoreApplication::setApplicationName(QStringLiteral("org.soinsu.Soinsu"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.soinsu.Soinsu"));
    // The program's own icon at once, from pixels built in; then the
    // installed theme's (which an icon theme may restyle) once the window is
    // up: looking it up takes a while, and the window should not wait for it.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(
        QImage(kIconPixels, kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied))));
    QTimer::singleShot(0, [] {
        const QIcon themed = QIcon::fromTheme(QStringLiteral("org.soinsu.Soinsu"));
        if (!themed.isNull())
            QGuiApplication::setWindowIcon(themed);
    });

    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
