// Presses "因数分解" once for each input given, in the current folder, and
// prints "ok" or "error: <message>" for each. Used by tst_faults to meet the
// program with a full disk, a disk that fails to sync, and files it may not
// read or write.
//   --fsize N      the first press may write only N bytes to any file
//   --fail-sync    on the first press, every fdatasync fails with EIO
//   --nobody       run as the user nobody when started as root
#include "Unit1.h"

#include <QApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool failSync = false;
}

// Takes the place of the C library's fdatasync for the whole program.
extern "C" int fdatasync(int fd)
{
    if (failSync) {
        errno = EIO;
        return -1;
    }
    return int(syscall(SYS_fdatasync, fd));
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication host(argc, argv);
    TApplication application;
    Application->Initialize();
    TForm1* form = nullptr;
    Application->CreateForm(form);

    long long fsize = -1;
    bool syncFails = false;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--fsize") == 0 && arg + 1 < argc)
            fsize = std::atoll(argv[++arg]);
        else if (std::strcmp(argv[arg], "--fail-sync") == 0)
            syncFails = true;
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

        form->Edit1->setText(QString::fromUtf8(argv[arg]));
        try {
            form->Button4Click(form);
            std::printf("ok\n");
        } catch (const Exception& e) {
            std::printf("error: %s\n", ToUnicode(e.Message()).toUtf8().constData());
        }
    }
    return 0;
}
