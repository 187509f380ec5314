// Times whole processes, as a user meets them.
//   launch_timer run N PROGRAM [ARGS...]
//       median wall time of N runs of the program to its exit
//   launch_timer window N PROGRAM [ARGS...]
//       median time from the start of the program to its first window shown
//       on the X display (no window manager running), and the median peak
//       memory (VmHWM) of the process by then; the process is then ended
// Prints "median_us=..." and, for window, "peak_kib=...".
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t launch(char** argv)
{
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

long peakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

template <class T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s run|window N PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const bool window = std::strcmp(argv[1], "window") == 0;
    const int runs = std::atoi(argv[2]);
    char** program = argv + 3;

    Display* display = nullptr;
    if (window) {
        display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "no X display\n");
            return 2;
        }
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    }

    std::vector<double> times;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const pid_t pid = launch(program);
        if (window) {
            // The first top-level window mapped on the root.
            for (XEvent event;;) {
                XNextEvent(display, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    break;
            }
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            peaks.push_back(peakKib(pid));
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            XSync(display, True);
        } else {
            waitpid(pid, nullptr, 0);
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
    }
    std::printf("median_us=%.1f\n", median(times));
    if (window)
        std::printf("peak_kib=%ld\n", median(peaks));
    return 0;
}
