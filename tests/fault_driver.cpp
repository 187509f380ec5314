// Presses "因数分解" once for each input given, in the current folder, and
// prints "ok" or "error: <message>" for each. Used by tst_faults to meet the
// program with a full disk, a disk that fails to sync or to read, files it
// may not read or write, and what another user puts in a shared folder.
// Files are created under the umask 022.
//   --fsize N             the first press may write only N bytes to any file
//   --fail-sync           on the first press, every fdatasync fails with EIO
//   --fail-folder-sync    on the first press, every fsync and syncfs (the
//                         folder's sync) fails with EIO
//   --fail-read           on the first press, every read fails with EIO
//   --guessable-name      on the first press, the first temporary name drawn
//                         is .soinsu-0000000000000000.tmp
//   --nobody              run as the user nobody when started as root
#include "Unit1.h"

#include <QApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool failSync = false;
bool failFolderSync = false;
bool failRead = false;
bool guessableName = false;

int failing()
{
    errno = EIO;
    return -1;
}
} // namespace

// These take the place of the C library's functions for the whole program.
extern "C" int fdatasync(int fd)
{
    return failSync ? failing() : int(syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    return failFolderSync ? failing() : int(syscall(SYS_fsync, fd));
}

extern "C" int syncfs(int fd)
{
    return failFolderSync ? failing() : int(syscall(SYS_syncfs, fd));
}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    return failRead ? failing() : ssize_t(syscall(SYS_read, fd, buffer, count));
}

extern "C" ssize_t getrandom(void* buffer, size_t count, unsigned flags)
{
    if (guessableName) {
        guessableName = false;
        std::memset(buffer, 0, count);
        return ssize_t(count);
    }
    return ssize_t(syscall(SYS_getrandom, buffer, count, flags));
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication host(argc, argv);
    TApplication application;
    Application->Initialize();
    TForm1* form = nullptr;
    Application->CreateForm(form);

    umask(022);
    long long fsize = -1;
    bool syncFails = false, folderSyncFails = false, readFails = false, guessable = false;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--fsize") == 0 && arg + 1 < argc)
            fsize = std::atoll(argv[++arg]);
        else if (std::strcmp(argv[arg], "--fail-sync") == 0)
            syncFails = true;
        else if (std::strcmp(argv[arg], "--fail-folder-sync") == 0)
            folderSyncFails = true;
        else if (std::strcmp(argv[arg], "--fail-read") == 0)
            readFails = true;
        else if (std::strcmp(argv[arg], "--guessable-name") == 0)
            guessable = true;
        else if (std::strcmp(argv[arg], "--nobody") == 0 && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
    }

    signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG: a full disk
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    for (bool first = true; arg < argc; ++arg, first = false) {
        rlimit limit = unlimited;
        if (first && fsize >= 0)
            limit.rlim_cur = rlim_t(fsize);
        setrlimit(RLIMIT_FSIZE, &limit);
        failSync = first && syncFails;
        failFolderSync = first && folderSyncFails;
        failRead = first && readFails;
        guessableName = first && guessable;

        form->Edit1->setText(QString::fromUtf8(argv[arg]));
        std::string result = "ok";
        try {
            form->Button4Click(form);
        } catch (const Exception& e) {
            result = "error: " + ToUnicode(e.Message()).toStdString();
        }
        failRead = false; // the rest of the run reads as usual
        std::printf("%s\n", result.c_str());
    }
    return 0;
}
