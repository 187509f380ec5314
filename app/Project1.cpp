// The program: one window, its message loop, and nothing read from the
// command line, the environment or any settings.
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication host(argc, argv);
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
