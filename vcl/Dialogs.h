// The platform's message boxes: ShowMessage and the application error box.
#pragma once

#include "SysUtils.h"

class QString;

// A modal box without an icon and with one "OK" button, centred on the
// screen, captioned with the application title.
void ShowMessage(const AnsiString& message);

// The application error box: a modal box with the stop icon and one OK
// button, captioned with the application title, showing ErrorBoxText().
void ShowErrorBox(const AnsiString& message);

// The message, with "." appended when its last character sorts above ".".
AnsiString ErrorBoxText(const AnsiString& message);
