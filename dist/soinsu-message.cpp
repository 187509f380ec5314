// Shows the launcher's message where a user started from the menu sees it:
// a modal error box captioned 素因数分解, with the text given, one OK button;
// the window's own box, so it is whole on any screen at any scale.
// usage: soinsu-message TEXT
#include "Dialogs.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.soinsu.Soinsu"));
    if (argc != 2)
        return 2;
    ShowErrorBoxTitled(QStringLiteral("素因数分解"), QString::fromLocal8Bit(argv[1]));
    return 0;
}
