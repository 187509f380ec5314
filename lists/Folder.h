// The folder the program works in, and what a box says of it. Every file is
// named relative to the current directory, the folder the program started
// in: it keeps working there when the folder is renamed or moved (it holds
// the folder itself, as a shell does), and when the folder is deleted and
// made again at the path it started at, it works there.
#pragma once

#include "SysUtils.h"

#include <QString>

// Takes the current directory's path as the one the working folder is
// known by. Done once as the program starts.
void RememberWorkingFolder();

// Before a file is looked at or written: when the current directory has
// been deleted and a folder stands at the path the program started in, the
// program works in that folder from now on.
void FindWorkingFolderAgain();

// Whether the current directory has been deleted (and no folder stands at
// its path to work in).
bool WorkingFolderGone();

// The working folder's path as the system has it: where it is now, or,
// when it is gone, where it was.
QString WorkingFolderPath();

// Why a file of the working folder could not be written, to follow a
// sentence that says so (it begins with "。"): the folder, named by its
// path, and what the user can do about the error (an errno value) the save
// met. The one wording for reports and tables alike.
QString WhyNotWritten(const AnsiString& fileName, int error);
