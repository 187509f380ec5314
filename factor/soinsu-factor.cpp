// The worker the window starts for a number the library must factorise: it
// reads the number (decimal) from its argument, and writes each prime
// factor on a line of its own, ascending, then "end". A process of its own,
// so that the window stays free, a cancel ends it at once, and a library
// that fails or exhausts its memory ends the worker, not the window.
//
// Exit status: 0 done; 2 misused; 3 out of memory; 4 the library failed
// (what it said on the standard error).
#include "Library.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whatever the number, the worker holds no more than this: the library's
// stack grows to it, and the address space is capped a little above.
constexpr std::size_t kStack = std::size_t(8) << 20;
constexpr std::size_t kMaxStack = std::size_t(160) << 20;
constexpr rlim_t kAddressSpace = rlim_t(512) << 20;

bool isDecimal(const char* text)
{
    if (!*text)
        return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !isDecimal(argv[1])) {
        std::fputs("usage: soinsu-factor DECIMAL\n", stderr);
        return 2;
    }
#ifndef __SANITIZE_ADDRESS__ // whose shadow memory alone is terabytes of address space
    const rlimit cap{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &cap);
#endif
    try {
        StartLibrary(kStack, kMaxStack);
        const Integer n(argv[1], 10);
        if (n < 2) {
            std::fputs("soinsu-factor: the number must be at least 2\n", stderr);
            return 2;
        }
        for (const Integer& p : LibraryFactor(n))
            std::printf("%s\n", p.get_str(10).c_str());
        std::puts("end");
        return std::fflush(stdout) == 0 ? 0 : 4;
    } catch (const EOutOfMemory&) {
        return 3;
    } catch (const std::bad_alloc&) {
        return 3;
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
}
