// The folder the program works in, and what a box says of it. Every file is
// named relative to the current directory, the folder the program started
// in: it keeps working there when the folder is renamed or moved (it holds
// the folder itself, as a shell does), and when the folder is deleted and
// made again at the path it started at by the user, it works there. What
// another user puts at that path (a folder, a link, a file) is never used.
#pragma once

#include "SysUtils.h"

#include <QByteArray>
#include <QString>

class WorkingFolder {
public:
    // The current directory, known by the path the user reached it by: the
    // system's, or the shell's PWD where the system cannot tell it (the
    // folder deleted and made again since the shell went there). The
    // application makes one as it starts and owns it; while it lives, the
    // file operations below find it as the current one.
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // Before a file is looked at or written: when the current directory has
    // been deleted and a folder of the user's own stands at the start path
    // (a folder the user owns, or a link the user owns to one), the program
    // works there from now on. It is opened without following any other
    // link, its owner checked on what was opened, and entered by that
    // descriptor: nothing can be swapped in between.
    void FindAgain();
    // Whether the current directory has been deleted (and no folder of the
    // user's own stands at its path to work in).
    bool Gone() const;
    // The folder's path as the system has it: where it is now, or, when it
    // is gone, where it was.
    QString Path() const;
    // When the folder is gone, what the user can do, to follow the folder's
    // name in a box: what stands at its path now and why it is not used.
    QString WhyGone() const;

    // The working folder of the running program; none before it has one.
    static const WorkingFolder* Current();

private:
    QByteArray startedIn_;        // the start path, in the system's bytes
    int enterError_ = 0;          // why the folder found again could not be entered
    WorkingFolder* previous_;     // the current one before this one
};

// Before a file is looked at or written: the current working folder's
// FindAgain, when there is one.
void FindWorkingFolderAgain();

// Why a file of the working folder could not be written, to follow a
// sentence that says so (it begins with "。"): the folder, named by its
// path, and what the user can do about the error (an errno value) the save
// met. The one wording for reports and tables alike.
QString WhyNotWritten(const AnsiString& fileName, int error);
