// The platform's message boxes: ShowMessage and the application error box,
// both captioned with the application title.
#pragma once

#include "SysUtils.h"

#include <QString>

// A modal box without an icon and with one "OK" button, centred on the screen.
void ShowMessage(const AnsiString& message);

// The application error box: a modal box with the stop icon and one OK
// button, centred on the screen, showing ErrorBoxText().
void ShowErrorBox(const QString& message);

// An error box captioned title, showing the text as it is: the launcher's
// own (soinsu-message), whole on the screen as every box of the window.
void ShowErrorBoxTitled(const QString& title, const QString& text);

// The message, with "." appended when its last character sorts above ".".
QString ErrorBoxText(const QString& message);

// What a box shows of a text: at most its first 1,000 characters, then "…".
QString BoxText(const QString& text);

// The program file's name up to its first ".", every character after the
// first in lower case.
QString TitleFromFileName(const QString& fileName);
// TitleFromFileName of this program: "Project1".
const QString& ApplicationTitle();
