// The worker the window starts for a number the library must factorise: it
// loads the library, then reads the number (decimal) as a line of its
// standard input, and writes each prime factor on a line of its own,
// ascending, then "end". The window starts it ahead of the number, so that
// loading takes none of the user's time; standard input closed before a
// number comes ends it quietly. A process of its own,
// so that the window stays free, a cancel ends it at once, and a library
// that fails or exhausts its memory ends the worker, not the window.
//
// Exit status: 0 done; 2 misused; 3 out of memory; 4 the library failed
// (what it said on the standard error).
#include "Library.h"

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Whatever the number, the worker holds no more than this: the library's
// stack grows to it, and the address space is capped a little above.
constexpr std::size_t kStack = std::size_t(8) << 20;
constexpr std::size_t kMaxStack = std::size_t(160) << 20;
constexpr rlim_t kAddressSpace = rlim_t(512) << 20;

bool isDecimal(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

int main(int argc, char**)
{
    if (argc != 1) {
        std::fputs("usage: soinsu-factor < NUMBER (one decimal line)\n", stderr);
        return 2;
    }
#ifndef __SANITIZE_ADDRESS__ // whose shadow memory alone is terabytes of address space
    const rlimit cap{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &cap);
#endif
    try {
        StartLibrary(kStack, kMaxStack);
        // The library's first factorisation in a process is slow (its code
        // and stack are touched for the first time): done while waiting, on
        // products of two primes of 10 and of 20 digits, so that the user's
        // is not.
        LibraryFactor(Integer("10000000190000000057"));
        LibraryFactor(Integer("1000000000000000005490000000000000001989"));
        std::string line;
        if (!std::getline(std::cin, line))
            return 0; // no number came
        if (!isDecimal(line) || Integer(line, 10) < 2) {
            std::fputs("soinsu-factor: the number must be decimal, at least 2\n", stderr);
            return 2;
        }
        for (const Integer& p : LibraryFactor(Integer(line, 10)))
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
