// Shows the launcher's message where a user started from the menu sees it:
// a modal error box captioned 素因数分解, with the text given, one OK button.
// usage: soinsu-message TEXT
#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.soinsu.Soinsu"));
    if (argc != 2)
        return 2;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("素因数分解"), QString::fromLocal8Bit(argv[1]),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
}
