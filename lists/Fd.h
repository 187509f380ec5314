// A file descriptor that is closed when it goes out of scope, and the
// bounded read that the table loads and the save's check share.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <unistd.h>

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads from fd into bytes until its end, but never more than most + 1
// bytes: one more than allowed tells a file that grew since it was
// measured. expected (its size when measured) sizes the first read. An
// interrupted read is retried; false, with errno set, when a read fails.
inline bool ReadUpTo(int fd, std::size_t most, std::size_t expected, std::string& bytes)
{
    const std::size_t wanted = most + 1;
    bytes.resize(std::min(wanted, expected + 1));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= wanted)
                break;
            bytes.resize(std::min(wanted, got * 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return true;
}
