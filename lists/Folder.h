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

// Why a file could not be written, as far as the program can tell, each
// worded once (WhyNotWrittenWords).
enum class WriteTrouble {
    Gone,                     // the working folder deleted or moved away
    GoneOthersInItsPlace,     // ... and another user's folder or link at its path
    GoneNotAFolderInItsPlace, // ... and something else than a folder there
    GoneMadeAgainNotEntered,  // ... made again there, and it cannot be entered
    NameIsAFolder,            // a folder by the file's name
    NameTooLong,
    DiskFull,
    ReadOnlyMedium,
    DiskFailed,               // an I/O error
    FolderNotWritable,
    OwnFileReadOnly,          // the user's own file, write-protected
    OthersFile,               // another user's file by that name
    NameRefused,              // the file system holds no such name
    Other,
};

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
    static bool Gone();
    // The folder's path as the system has it: where it is now, or, when it
    // is gone, where it was.
    QString Path() const;
    // When the folder is gone, what stands at its path now, which says why
    // it is not used.
    WriteTrouble WhyGone() const;
    // Why the folder found again could not be entered, as the system says
    // it; empty when it could.
    QString EnterError() const;

    // The working folder of the running program; none before it has one.
    static const WorkingFolder* Current();

private:
    QByteArray startedIn_;        // the start path, in the system's bytes
    int enterError_ = 0;          // why the folder found again could not be entered
    WorkingFolder* previous_;     // the current one before this one
};

// As a command starts (and as a press's later part goes on), before it
// looks at or writes a file: the current working folder's FindAgain, when
// there is one.
void FindWorkingFolderAgain();

// Why a file of the working folder could not be written, to follow a
// sentence that says so (it begins with "。"): the folder, named by its
// path, and what the user can do about the error (an errno value) the save
// met. The one wording for reports and tables alike:
// WhyNotWrittenWords(WhyNotWrittenCause(...)).
QString WhyNotWritten(const AnsiString& fileName, int error);
// The cause: the error, and what the probes find (the folder gone, and
// what stands at its path; whether the folder may be written to; whose the
// file by that name is).
WriteTrouble WhyNotWrittenCause(const AnsiString& fileName, int error);
// The words for a cause: the folder by its path, and what to do. name is
// the file's; detail, the system's words for a folder that could not be
// entered.
QString WhyNotWrittenWords(WriteTrouble trouble, const QString& folderPath, const QString& name,
                           const QString& detail = {});
