// Presses "因数分解" once for each input given, in the current folder, and
// prints "ok" or "error: <message>" for each, after "box: <text>" for each
// message box the press showed (answered at once). Used by tst_faults to
// meet the program with a full disk, a disk that fails to sync or to read,
// files it may not read or write, what another user puts in a shared
// folder, and another instance of the program at work in the same folder.
// Files are created under the umask 022. Each fault is for the first press:
//   --fsize N             it may write only N bytes to any file
//   --fail-sync           every sync of a file (fdatasync, or fsync of a
//                         regular file) fails with EIO
//   --trace-syncs         after the presses, print "calls: …", the file
//                         calls that make a save durable, in their order
//   --fail-folder-sync    every fsync and syncfs (the folder's sync) fails
//                         with EIO
//   --fail-read           every read fails with EIO
//   --guessable-name      the first temporary name drawn is
//                         .soinsu-0000000000000000.tmp
//   --fifo-at-open NAME   just before NAME is first opened, a FIFO takes its
//                         place (another user racing the press)
//   --vanish-after-rename the first open of a name right after it was
//                         renamed into place fails with ENOENT (a FUSE
//                         folder where another instance renamed its own
//                         copy over it)
//   --swap-after-rename   right after a report is renamed into place,
//                         another file takes its name
//   --missing-once NAME   the first look at whether NAME exists finds none
//                         (another instance saves it meanwhile)
//   --look-fails-once NAME the first look at NAME fails with EIO
//   --same-after-rename NAME right after NAME is renamed into place, a copy
//                         of it takes its name (another instance saving
//                         the same table at the same moment)
//   --altered-after-rename NAME  the same, but the copy's last byte is
//                         another: the same size, other bytes
//   --theirs-after-rename NAME   the same, but the copy is another user's:
//                         nobody's when run as root; run as a user, the
//                         copy is the user's own and the program's next
//                         look at who it runs as answers another user
//   --read-only-medium    the folder is on a medium mounted read-only:
//                         every file opened to be written, created, renamed
//                         or asked whether it may be written answers EROFS
//   --refuse-name NAME ERRNO  the file system holds no file of that name:
//                         creating it, or renaming a file to it, fails with
//                         EPERM or EINVAL (as FAT drivers answer)
//   --folder-deleted      the working folder is deleted before the first
//                         press, and made again at its path before the
//                         second (the folder must start empty)
//   --folder-moved        the working folder is renamed before the first
//                         press, and an empty folder made at its old path
//                         before the second
//   --folder-taken KIND PRIVATE  the working folder is deleted before the
//                         first press, and KIND put at its path, as another
//                         user might: "others-folder" (a folder of nobody's,
//                         mode 777), "others-link" (a link of nobody's to
//                         PRIVATE, a folder of the user's own), "file" or
//                         "fifo" (nobody's, where the driver may chown)
//   --count-looks         after the presses, print "looks: N", the number
//                         of times a temporary file's name was looked at
//   --nobody              run as the user nobody when started as root
#include "Folder.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The faults of one press: those asked for, for the first; none after it.
// A name is cleared once its fault has happened.
struct Faults {
    long long fsize = -1; // no limit
    bool failSync = false;
    bool failFolderSync = false;
    bool failRead = false;
    bool guessableName = false;
    bool vanishAfterRename = false;
    bool swapAfterRename = false;
    bool readOnlyMedium = false;
    std::string refusedName;
    int refusedWith = 0;
    std::string fifoAtOpen;
    std::string missingOnce;
    std::string lookFailsOnce;
    std::string sameAfterRename;
    enum class Copy { Same, Altered, Theirs } copy = Copy::Same; // what sameAfterRename puts there
};
Faults active;
long looks = 0; // at temporary names (.soinsu-…), by fstatat
std::string renamed;     // the name last renamed into place, while it may vanish
bool otherUserOnce = false; // the next geteuid() answers another user

std::string syncCalls; // the calls --trace-syncs prints
bool traceSyncs = false;
void traced(const char* call)
{
    if (traceSyncs)
        syncCalls += syncCalls.empty() ? call : std::string(" ") + call;
}

int failing(int error = EIO)
{
    errno = error;
    return -1;
}

bool endsWith(const char* path, const std::string& name)
{
    const std::size_t length = std::strlen(path);
    return !name.empty() && length >= name.size() && name == path + length - name.size();
}

bool writes(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
}

// What a read-only medium or a name the file system refuses answers an
// open, else 0.
int refusal(const char* path, int flags)
{
    if (active.readOnlyMedium && writes(flags))
        return EROFS;
    if ((flags & O_CREAT) && endsWith(path, active.refusedName))
        return active.refusedWith;
    return 0;
}

int openHooked(const char* path, int flags, mode_t mode)
{
    if (const int error = refusal(path, flags))
        return failing(error);
    if (!active.fifoAtOpen.empty() && endsWith(path, active.fifoAtOpen) && (flags & O_ACCMODE) == O_RDONLY) {
        active.fifoAtOpen.clear();
        ::unlink(path);
        ::mkfifo(path, 0666);
    }
    if (!renamed.empty() && endsWith(path, renamed)) {
        renamed.clear();
        return failing(ENOENT);
    }
    return int(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}
} // namespace

// These take the place of the C library's functions for the whole program.
extern "C" int fdatasync(int fd)
{
    traced("fdatasync");
    return active.failSync ? failing() : int(syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    struct stat info {};
    const bool file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    traced(file ? "fsync" : "fsync(folder)");
    return (file ? active.failSync : active.failFolderSync) ? failing() : int(syscall(SYS_fsync, fd));
}

extern "C" int fchmod(int fd, mode_t mode)
{
    traced("fchmod");
    return int(syscall(SYS_fchmod, fd, mode));
}

extern "C" int syncfs(int fd)
{
    return active.failFolderSync ? failing() : int(syscall(SYS_syncfs, fd));
}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    return active.failRead ? failing() : ssize_t(syscall(SYS_read, fd, buffer, count));
}

extern "C" ssize_t getrandom(void* buffer, size_t count, unsigned flags)
{
    if (active.guessableName) {
        active.guessableName = false;
        std::memset(buffer, 0, count);
        return ssize_t(count);
    }
    return ssize_t(syscall(SYS_getrandom, buffer, count, flags));
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openHooked(path, flags, mode);
}

// The same function under its large-file name, which Qt's own opens use.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));

extern "C" int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    if (const int error = refusal(path, flags))
        return failing(error);
    return int(syscall(SYS_openat, folder, path, flags, mode));
}

extern "C" int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

extern "C" int faccessat(int folder, const char* path, int mode, int flags)
{
    if (active.readOnlyMedium && (mode & W_OK))
        return failing(EROFS);
    return int(syscall(SYS_faccessat2, folder, path, mode, flags));
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    traced("rename");
    if (active.readOnlyMedium)
        return failing(EROFS);
    if (endsWith(to, active.refusedName))
        return failing(active.refusedWith);
    const int result = int(syscall(SYS_renameat, fromFolder, from, toFolder, to));
    if (result == 0 && active.vanishAfterRename) {
        active.vanishAfterRename = false;
        renamed = to;
    }
    if (result == 0 && !active.sameAfterRename.empty() && endsWith(to, active.sameAfterRename)) {
        active.sameAfterRename.clear();
        // Read, written under another name and renamed over it: its own
        // file, with the same bytes.
        std::string bytes;
        char buffer[65536];
        const int saved = int(syscall(SYS_openat, toFolder, to, O_RDONLY));
        for (ssize_t n; saved >= 0 && (n = ssize_t(syscall(SYS_read, saved, buffer, sizeof buffer))) > 0;)
            bytes.append(buffer, size_t(n));
        ::close(saved);
        if (active.copy == Faults::Copy::Altered && !bytes.empty())
            bytes.back() = bytes.back() == '\n' ? '\r' : '\n';
        const int copy = int(syscall(SYS_openat, toFolder, "copy.tmp", O_WRONLY | O_CREAT | O_EXCL, 0644));
        // Another user's: given away where the driver may (as root); else
        // the program takes itself for another user at its next look.
        if (active.copy == Faults::Copy::Theirs && copy >= 0) {
            if (syscall(SYS_geteuid) == 0)
                syscall(SYS_fchown, copy, 65534, 65534);
            else
                otherUserOnce = true;
        }
        if (copy >= 0 && syscall(SYS_write, copy, bytes.data(), bytes.size()) == ssize_t(bytes.size()))
            syscall(SYS_renameat, toFolder, "copy.tmp", toFolder, to);
        ::close(copy);
    }
    if (result == 0 && active.swapAfterRename && endsWith(to, ".txt") && !endsWith(to, "素数.txt")) {
        active.swapAfterRename = false;
        syscall(SYS_unlinkat, toFolder, to, 0);
        const int other = int(syscall(SYS_openat, toFolder, to, O_WRONLY | O_CREAT | O_EXCL, 0644));
        if (other >= 0)
            ::close(other);
    }
    return result;
}

extern "C" uid_t geteuid()
{
    const auto uid = uid_t(syscall(SYS_geteuid));
    if (!otherUserOnce)
        return uid;
    otherUserOnce = false;
    return uid + 1;
}

extern "C" int fstatat(int folder, const char* path, struct stat* buffer, int flags)
{
    if (std::strncmp(path, ".soinsu-", 8) == 0)
        ++looks;
    return int(syscall(SYS_newfstatat, folder, path, buffer, flags));
}

extern "C" int statx(int folder, const char* path, int flags, unsigned mask, struct statx* buffer)
{
    if (!active.missingOnce.empty() && endsWith(path, active.missingOnce)) {
        active.missingOnce.clear();
        return failing(ENOENT);
    }
    if (!active.lookFailsOnce.empty() && endsWith(path, active.lookFailsOnce)) {
        active.lookFailsOnce.clear();
        return failing(EIO);
    }
    return int(syscall(SYS_statx, folder, path, flags, mask, buffer));
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication host(argc, argv);
    TApplication application;
    Application->Initialize();
    Application->CreateForm(Form1); // as the program makes its window
    TForm1* const form = Form1;

    // Every message box is answered as soon as it shows, and noted.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            std::printf("box: %s\n", box->text().toStdString().c_str());
            box->buttons().value(0)->click();
        }
    });
    answer.start(5);

    umask(022);
    Faults first;
    bool countLooks = false;
    bool folderDeleted = false;
    bool folderMoved = false;
    std::string folderTaken;
    std::string privateFolder;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        const bool named = arg + 1 < argc;
        if (std::strcmp(argv[arg], "--fsize") == 0 && named)
            first.fsize = std::atoll(argv[++arg]);
        else if (std::strcmp(argv[arg], "--fail-sync") == 0)
            first.failSync = true;
        else if (std::strcmp(argv[arg], "--fail-folder-sync") == 0)
            first.failFolderSync = true;
        else if (std::strcmp(argv[arg], "--fail-read") == 0)
            first.failRead = true;
        else if (std::strcmp(argv[arg], "--guessable-name") == 0)
            first.guessableName = true;
        else if (std::strcmp(argv[arg], "--fifo-at-open") == 0 && named)
            first.fifoAtOpen = argv[++arg];
        else if (std::strcmp(argv[arg], "--vanish-after-rename") == 0)
            first.vanishAfterRename = true;
        else if (std::strcmp(argv[arg], "--swap-after-rename") == 0)
            first.swapAfterRename = true;
        else if (std::strcmp(argv[arg], "--missing-once") == 0 && named)
            first.missingOnce = argv[++arg];
        else if (std::strcmp(argv[arg], "--look-fails-once") == 0 && named)
            first.lookFailsOnce = argv[++arg];
        else if (std::strcmp(argv[arg], "--same-after-rename") == 0 && named)
            first.sameAfterRename = argv[++arg];
        else if (std::strcmp(argv[arg], "--altered-after-rename") == 0 && named) {
            first.sameAfterRename = argv[++arg];
            first.copy = Faults::Copy::Altered;
        } else if (std::strcmp(argv[arg], "--theirs-after-rename") == 0 && named) {
            first.sameAfterRename = argv[++arg];
            first.copy = Faults::Copy::Theirs;
        }
        else if (std::strcmp(argv[arg], "--read-only-medium") == 0)
            first.readOnlyMedium = true;
        else if (std::strcmp(argv[arg], "--refuse-name") == 0 && arg + 2 < argc) {
            first.refusedName = argv[++arg];
            first.refusedWith = std::strcmp(argv[++arg], "EINVAL") == 0 ? EINVAL : EPERM;
        } else if (std::strcmp(argv[arg], "--folder-deleted") == 0)
            folderDeleted = true;
        else if (std::strcmp(argv[arg], "--folder-moved") == 0)
            folderMoved = true;
        else if (std::strcmp(argv[arg], "--folder-taken") == 0 && arg + 2 < argc) {
            folderTaken = argv[++arg];
            privateFolder = argv[++arg];
        }
        else if (std::strcmp(argv[arg], "--count-looks") == 0)
            countLooks = true;
        else if (std::strcmp(argv[arg], "--trace-syncs") == 0)
            traceSyncs = true;
        else if (std::strcmp(argv[arg], "--nobody") == 0 && geteuid() == 0
                 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
    }

    signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG: a full disk
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    for (bool isFirst = true; arg < argc; ++arg, isFirst = false) {
        active = isFirst ? first : Faults{};
        rlimit limit = unlimited;
        if (active.fsize >= 0)
            limit.rlim_cur = rlim_t(active.fsize);
        setrlimit(RLIMIT_FSIZE, &limit);

        // The path it started in, the one way back to a folder deleted.
        static const std::string path = QDir::currentPath().toStdString();
        if (folderDeleted && (isFirst ? ::rmdir(path.c_str()) : ::mkdir(path.c_str(), 0755)) != 0)
            return 3;
        if (folderMoved && (isFirst ? ::rename(path.c_str(), (path + ".moved").c_str()) : ::mkdir(path.c_str(), 0755)) != 0)
            return 3;
        if (!folderTaken.empty() && isFirst) {
            const char* at = path.c_str();
            bool taken = ::rmdir(at) == 0;
            if (folderTaken == "others-folder")
                taken = taken && ::mkdir(at, 0777) == 0 && ::chmod(at, 0777) == 0;
            else if (folderTaken == "others-link")
                taken = taken && ::symlink(privateFolder.c_str(), at) == 0;
            else if (folderTaken == "file")
                taken = taken && ::close(::open(at, O_WRONLY | O_CREAT | O_EXCL, 0644)) == 0;
            else if (folderTaken == "fifo")
                taken = taken && ::mkfifo(at, 0644) == 0;
            else
                taken = false;
            // Another user's, where the driver may make it so (as root).
            if (!taken || (geteuid() == 0 && ::lchown(at, 65534, 65534) != 0))
                return 3;
        }
        form->Edit1->setText(QString::fromUtf8(argv[arg]));
        std::string result = "ok";
        try {
            // As the window starts every command.
            FindWorkingFolderAgain();
            form->Button4Click(form);
        } catch (const Exception& e) {
            result = "error: " + e.Message().toStdString();
        }
        active.failRead = false; // the rest of the run reads as usual
        std::fflush(stdout);
        std::printf("%s\n", result.c_str());
    }
    if (countLooks)
        std::printf("looks: %ld\n", looks);
    if (traceSyncs)
        std::printf("calls: %s\n", syncCalls.c_str());
    return 0;
}
